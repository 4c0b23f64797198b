// Markup, which may come from other players, and font and animation files: none may crash or hang the GUI. One System
// serves all inputs, so that the parsers, not the start-up, are fuzzed: what an input made is destroyed after it.

#include <set>
#include <sstream>

#include "gui/animation/AnimationManager.h"
#include "gui/animation/Animation_xmlHandler.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/resources/XMLResourceHandler.h"
#include "gui/text/FontManager.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedStringParser.h"
#include "support/gui/GuiHarness.h"
#include "support/gui/TestFonts.h"

namespace {

using namespace Gui;

constexpr const char* kFile = "input";
/// Markup longer than a chat line or a tooltip only makes the wrapping slower; its faults show in shorter texts.
constexpr size_t kMaxMarkup = 512;

void ShowMarkup(GuiHarness& gui, const String& text) {
    String plain;
    EditboxStringParser().parse(text, plain);

    const RenderedString string = BasicRenderedStringParser().parse(text, nullptr, nullptr);
    RecordingBuffer buffer(gui.mRenderer);
    buffer.setUseHardwareClipping(true);
    for (const float width : {55.0f}) {
        RenderedStringWordWrapper<JustifiedRenderedString> wrapper(string);
        wrapper.format({width, 100});
        wrapper.draw(buffer, {}, nullptr, nullptr);
    }
}

void ShowMarkup(GuiHarness& gui, const std::string& input) {
    ShowMarkup(gui, String::fromUtf8(input.substr(0, kMaxMarkup)));
}

void LoadFont(GuiHarness&, const std::string&) {
    for (const auto action : {XREA_RETURN, XREA_RETURN, XREA_REPLACE}) {
        const Font& font = FontManager::getSingleton().create(kFile, {}, action);
        font.getTextExtent("AB");
        std::ostringstream out;
        FontManager::getSingleton().writeFontToStream(font.getName(), out);
    }
}

/// The manager reads each file only once; its handler reads every input.
void LoadAnimations() {
    Animation_xmlHandler handler;
    parseResourceFile(handler, kFile, "Animation.xsd", "", "");
}

void PlayAnimations(GuiHarness& gui, const std::string&) {
    AnimationManager& animations = AnimationManager::getSingleton();
    LoadAnimations();
    Window* const animated = gui.AddPanel("Animated", {0, 0, 20, 20});
    for (size_t i = 0; i < animations.getNumAnimations(); ++i) {
        animated->startAnimation(animations.getAnimationAtIdx(i));
        for (const float seconds : {0.0f, 0.3f, 7.0f}) gui.mSystem.injectTimePulse(seconds);
    }
}

GuiHarness& Harness() {
    static GuiHarness* const gui = [] {
        auto* harness = new GuiHarness;
        harness->mFiles.Write(
            "set.imageset", R"(<Imageset Name="set" Imagefile="a"><Image Name="a" Width="9" Height="9"/></Imageset>)");
        harness->AddPanel("Panel", {0, 0, 20, 20});
        AddBlockFont();
        return harness;
    }();
    return *gui;
}

/// The fonts, imagesets, animations and windows that the input added.
void DestroyWhatWasMade(GuiHarness& gui, const std::set<String>& fonts, const std::set<String>& imagesets) {
    gui.mWindows.destroyWindow("Animated");
    const auto destroyAdded = [](auto& manager, const std::set<String>& kept) {
        std::vector<String> added;
        for (const auto& [name, object] : manager.getIterator()) {
            if (!kept.contains(name)) added.push_back(name);
        }
        for (const String& name : added) manager.destroy(name);
    };
    destroyAdded(FontManager::getSingleton(), fonts);
    destroyAdded(ImagesetManager::getSingleton(), imagesets);
    AnimationManager& animations = AnimationManager::getSingleton();
    while (animations.getNumAnimations() > 0) animations.destroyAnimation(animations.getAnimationAtIdx(0));
}

template <class Manager>
std::set<String> NamesIn(const Manager& manager) {
    std::set<String> names;
    for (const auto& [name, object] : manager.getIterator()) names.insert(name);
    return names;
}

}  // namespace

/// The first byte chooses what the rest is: markup, a font file or an animation file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(data + 1, data + size);
    GuiHarness& gui = Harness();
    gui.mFiles.Write(kFile, input);
    static const std::set<String> fonts = NamesIn(FontManager::getSingleton());
    static const std::set<String> imagesets = NamesIn(ImagesetManager::getSingleton());

    constexpr void (*kReaders[])(GuiHarness&, const std::string&) = {ShowMarkup, LoadFont, PlayAnimations};
    try {
        kReaders[data[0] % std::size(kReaders)](gui, input);
    } catch (const Exception&) {
    }
    DestroyWhatWasMade(gui, fonts, imagesets);
    gui.Render();
    gui.mLog.lines.clear();
    gui.mLog.errors.clear();
    return 0;
}
