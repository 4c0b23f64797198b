/*
 * Checks which state imagery the thumb, checkbox, switch and tab button draw through their
 * renderers, and which state stands in when a look lacks the wanted one. The tests define looks
 * whose states draw different letters, place a window over kArea, drive it with touches or
 * setters, and compare the recorded picture with the letter expected. The states that a look
 * leaves out are thus the real input of a case.
 */
#include <functional>

#include "gui/widgets/buttons/Switch.h"
#include "gui/widgets/tabs/TabButton.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

// Left, top, right and bottom; kInside is the centre of this area and kOutside lies clear of it on
// both axes.
constexpr Rect kArea{100, 100, 200, 150};
constexpr Vector2 kInside{150, 125};
constexpr Vector2 kOutside{400, 400};

/// Looks whose states each draw one lettered image, so that the picture drawn names the state.
class ButtonRenderers : public LookTest {
protected:
    /// A look whose states are "name=letter" pairs.
    void Look(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> states) {
        std::string body;
        for (const auto& [state, image] : states) body += StateXml(state, ImageXml(image));
        DefineLook(name, body);
    }

    Window* Button(const String& type, const String& look, const String& renderer) {
        Window* window = AddWindow(type, "", kArea);
        window->setWindowRenderer(renderer);
        window->setLookNFeel(look);
        return window;
    }

    Names Drawn(const Window& window) {
        Render();
        return PicturesOf(window);
    }
};

TEST_F(ButtonRenderers, EachDrawsTheStateItIsInOrTheOneItFallsBackTo) {
    Look("Off", {{"Normal", "A"}, {"Pushed", "B"}, {"PushedOff", "C"}});
    Look("NoOff", {{"Normal", "A"}, {"Pushed", "B"}});
    Look("Full", {{"Normal", "A"}, {"Pushed", "B"}, {"SelectedNormal", "C"}, {"SelectedPushed", "D"}});
    Look("Short", {{"Normal", "A"}, {"Pushed", "B"}, {"SelectedNormal", "C"}});
    Look("Prefixed", {{"ONNormal", "A"}, {"OFFNormal", "B"}, {"OFFPushed", "C"}});
    Look("Bare", {{"ONNormal", "A"}, {"OFFNormal", "B"}, {"OFFPushed", "C"}, {"Pushed", "D"}});

    using Step = std::function<void(Window&)>;
    const Step asItIs = [](Window&) {};
    const Step selected = [](Window& box) { box.setProperty("Selected", "True"); };
    const Step off = [](Window& toggle) { dynamic_cast<Switch&>(toggle).setStatus(Switch::OFF); };
    // A thumb keeps its press when the finger leaves it, and is drawn as a button.
    const Step pressAndLeave = [this](Window&) {
        TouchDown(kInside);
        TouchMove(kOutside);
    };
    const Step press = [this](Window&) { TouchDown(kInside); };
    const Step releaseOutside = [this](Window&) { TouchUp(kOutside); };
    const Step release = [this](Window&) { TouchUp(kInside); };
    const Step cancel = [this](Window&) { TouchCancel(kInside); };
    // Each row gives the letter drawn at rest and under touch. NoOff has no PushedOff, so the
    // thumb that is pressed and left draws Normal, A, and not Pushed, B. Short has no
    // SelectedPushed, so the pressed checkbox stays on SelectedNormal, C. The switch draws
    // OFFPushed, C, in Bare, where a plain Pushed exists too, but stays on OFFNormal, B, in
    // Prefixed, where it does not.
    const struct {
        const char* type;
        const char* renderer;
        const char* look;
        Step prepare;
        const char* resting;
        Step touch;
        const char* touched;
        Step lift;
    } cases[] = {
        {"Gui/Thumb", "Skin/Button", "Off", asItIs, "A", pressAndLeave, "C", releaseOutside},
        {"Gui/Thumb", "Skin/Button", "NoOff", asItIs, "A", pressAndLeave, "A", releaseOutside},
        {"Gui/Checkbox", "Skin/ToggleButton", "Full", selected, "C", press, "D", release},
        {"Gui/Checkbox", "Skin/ToggleButton", "Short", selected, "C", press, "C", release},
        {"Gui/Switch", "Skin/Switch", "Prefixed", off, "B", press, "B", cancel},
        {"Gui/Switch", "Skin/Switch", "Bare", off, "B", press, "C", cancel},
    };
    for (const auto& c : cases) {
        Window* button = Button(c.type, c.look, c.renderer);
        c.prepare(*button);
        EXPECT_EQ(Drawn(*button), Names{c.resting}) << c.type << " in " << c.look;
        c.touch(*button);
        EXPECT_EQ(Drawn(*button), Names{c.touched}) << c.type << " touched in " << c.look;
        c.lift(*button);
        // The rows share one area, so this window has to go before the next one can get the touch
        // at kInside.
        button->destroy();
    }
}

TEST_F(ButtonRenderers, ATabButtonFallsBackToItsPositionsNormalStateAndThenToTheBareOne) {
    Look("Top", {{"TopNormal", "A"}, {"TopSelected", "B"}});
    Look("Bare", {{"Normal", "C"}});
    auto* tab = dynamic_cast<TabButton*>(Button("Gui/TabButton", "Top", "Skin/TabButton"));
    // Top has no pushed state, so the pressed tab draws TopNormal.
    TouchDown(kInside);
    EXPECT_EQ(Drawn(*tab), Names{"A"}) << "pushed";
    // The press ends first, so that the selection alone decides the state drawn next.
    TouchUp(kInside);
    tab->setSelected(true);
    EXPECT_EQ(Drawn(*tab), Names{"B"});
    // The tab is still selected, but Bare has neither a selected state nor one for the top
    // position, so Normal is what is left.
    tab->setLookNFeel("Bare");
    EXPECT_EQ(Drawn(*tab), Names{"C"});
}

}  // namespace
}  // namespace Gui
