// Layouts, schemes and imagesets: a damaged file may only log, or be refused with one of the GUI's exceptions.

#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/SchemeManager.h"
#include "support/gui/GuiHarness.h"

namespace {

using namespace Gui;

constexpr const char* kFile = "input";

void LoadImageset(GuiHarness& gui) {
    const Imageset& imageset = ImagesetManager::getSingleton().create(kFile);
    RecordingBuffer buffer(gui.mRenderer);
    buffer.setUseHardwareClipping(true);
    for (const auto& [name, image] : imageset.getIterator()) image.draw(buffer, {}, image.getSize(), nullptr, {});
    std::ostringstream out;
    ImagesetManager::getSingleton().writeImagesetToStream(imageset.getName(), out);
}

void LoadScheme(GuiHarness&) {
    for (const auto action : {XREA_RETURN, XREA_RETURN, XREA_REPLACE}) {
        SchemeManager::getSingleton().create(kFile, {}, action).resourcesLoaded();
    }
}

/// Twice, so that the second may come from the cache.
void LoadLayout(GuiHarness& gui) {
    for (const char* prefix : {"", "again/"}) gui.mSheet->addChildWindow(gui.mWindows.loadWindowLayout(kFile, prefix));
    gui.Render();
    std::ostringstream out;
    gui.mWindows.writeWindowLayoutToStream(*gui.mSheet, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GuiHarness gui;
    gui.mFiles.Write(kFile, std::string(data, data + size));
    gui.mFiles.Write("set.imageset", R"(<Imageset Name="set"/>)");
    for (const auto load : {LoadImageset, LoadScheme}) {
        try {
            load(gui);
        } catch (const Exception&) {
        }
    }
    LoadLayout(gui);
    return 0;
}
