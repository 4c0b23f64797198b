// Layouts, schemes and imagesets: a damaged file may only log, or be refused with one of the GUI's exceptions. One
// System serves all inputs, so that the parsers, not the start-up, are fuzzed: what an input made is destroyed after
// it.

#include <array>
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

bool EveryProperty(Window*, String&, String&, void*) {
    return true;
}

/// Twice: read from the file, which replaces the cached layout, then built from that cache.
void LoadLayout(GuiHarness& gui) {
    gui.mSheet->addChildWindow(gui.mWindows.loadWindowLayout(kFile, "", "", EveryProperty));
    gui.mSheet->addChildWindow(gui.mWindows.loadWindowLayout(kFile, "again/"));
    gui.Render();
    std::ostringstream out;
    gui.mWindows.writeWindowLayoutToStream(*gui.mSheet, out);
}

GuiHarness& Harness() {
    static GuiHarness* const gui = [] {
        auto* harness = new GuiHarness;
        harness->mFiles.Write("set.imageset", R"(<Imageset Name="set"/>)");
        return harness;
    }();
    return *gui;
}

/// Every window but the sheet, and every imageset and scheme.
void DestroyWhatWasMade(GuiHarness& gui) {
    std::vector<String> names;
    for (const auto& [name, window] : gui.mWindows.getIterator()) {
        if (window != gui.mSheet) names.push_back(name);
    }
    for (const String& name : names) gui.mWindows.destroyWindow(name);
    SchemeManager::getSingleton().destroyAll();
    ImagesetManager::getSingleton().destroyAll();
    gui.Render();
    gui.mLog.lines.clear();
    gui.mLog.errors.clear();
}

}  // namespace

/// The first byte chooses what the rest is: an imageset, a scheme or a layout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GuiHarness& gui = Harness();
    gui.mFiles.Write(kFile, std::string(data + 1, data + size));
    const auto load = std::array{LoadImageset, LoadScheme, LoadLayout}[data[0] % 3];
    try {
        load(gui);
    } catch (const Exception&) {
        if (load == LoadLayout) throw;  // a layout that cannot be read is logged, not thrown
    }
    DestroyWhatWasMade(gui);
    return 0;
}
