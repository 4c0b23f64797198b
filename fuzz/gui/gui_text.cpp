// Markup, which may come from other players, and font and animation files: none may crash or hang the GUI.

#include <sstream>

#include "gui/animation/AnimationManager.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedStringParser.h"
#include "support/gui/GuiHarness.h"
#include "support/gui/TestFonts.h"

namespace {

using namespace Gui;

constexpr const char* kFile = "input";

void ShowMarkup(GuiHarness& gui, const String& text) {
    String plain;
    EditboxStringParser().parse(text, plain);

    const RenderedString string = BasicRenderedStringParser().parse(text, nullptr, nullptr);
    RecordingBuffer buffer(gui.mRenderer);
    buffer.setUseHardwareClipping(true);
    for (const float width : {0.0f, 55.0f}) {
        RenderedStringWordWrapper<JustifiedRenderedString> wrapper(string);
        wrapper.format({width, 100});
        wrapper.draw(buffer, {}, nullptr, nullptr);
    }
}

void LoadFont(GuiHarness&) {
    for (const auto action : {XREA_RETURN, XREA_RETURN, XREA_REPLACE}) {
        const Font& font = FontManager::getSingleton().create(kFile, {}, action);
        font.getTextExtent("AB");
        std::ostringstream out;
        FontManager::getSingleton().writeFontToStream(font.getName(), out);
    }
}

void PlayAnimations(GuiHarness& gui) {
    AnimationManager& animations = AnimationManager::getSingleton();
    animations.loadAnimationsFromXML(kFile);
    for (size_t i = 0; i < animations.getNumAnimations(); ++i) {
        gui.mSheet->startAnimation(animations.getAnimationAtIdx(i));
        for (const float seconds : {0.0f, 0.3f, 7.0f}) gui.mSystem.injectTimePulse(seconds);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(data, data + size);
    GuiHarness gui;
    gui.mFiles.Write(kFile, input);
    gui.mFiles.Write("set.imageset",
                     R"(<Imageset Name="set" Imagefile="a"><Image Name="a" Width="9" Height="9"/></Imageset>)");
    gui.AddPanel("Panel", {0, 0, 20, 20});
    AddBlockFont();

    ShowMarkup(gui, String::fromUtf8(input));
    for (const auto load : {LoadFont, PlayAnimations}) {
        try {
            load(gui);
        } catch (const Exception&) {
        }
    }
    return 0;
}
