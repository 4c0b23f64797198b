#include "gui/widgets/buttons/Switch.h"
#include "gui/widgets/tabs/TabButton.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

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

TEST_F(ButtonRenderers, APushedButtonOffItsFingerDrawsPushedOffOrElseNormal) {
    Look("Off", {{"Normal", "A"}, {"Pushed", "B"}, {"PushedOff", "C"}});
    Look("NoOff", {{"Normal", "A"}, {"Pushed", "B"}});
    // A thumb keeps its press when the finger leaves it, and is drawn as a button.
    for (const auto& [look, offIt] : {std::pair{"Off", "C"}, std::pair{"NoOff", "A"}}) {
        Window* thumb = Button("Gui/Thumb", look, "Skin/Button");
        TouchDown(kInside);
        EXPECT_EQ(Drawn(*thumb), Names{"B"}) << look;
        TouchMove(kOutside);
        EXPECT_EQ(Drawn(*thumb), Names{offIt}) << look;
        TouchUp(kOutside);
        thumb->destroy();
    }
}

TEST_F(ButtonRenderers, ASelectedToggleDrawsItsSelectedStateOrElseSelectedNormal) {
    Look("Full", {{"Normal", "A"}, {"Pushed", "B"}, {"SelectedNormal", "C"}, {"SelectedPushed", "D"}});
    Look("Short", {{"Normal", "A"}, {"Pushed", "B"}, {"SelectedNormal", "C"}});
    for (const auto& [look, pushed] : {std::pair{"Full", "D"}, std::pair{"Short", "C"}}) {
        Window* box = Button("Gui/Checkbox", look, "Skin/ToggleButton");
        box->setProperty("Selected", "True");
        EXPECT_EQ(Drawn(*box), Names{"C"}) << look;
        TouchDown(kInside);
        EXPECT_EQ(Drawn(*box), Names{pushed}) << look;
        TouchUp(kInside);
        box->destroy();
    }
}

TEST_F(ButtonRenderers, ASwitchAsksForTheBareStateBeforeItDrawsTheStatusOne) {
    Look("Prefixed", {{"ONNormal", "A"}, {"OFFNormal", "B"}, {"OFFPushed", "C"}});
    Look("Bare", {{"ONNormal", "A"}, {"OFFNormal", "B"}, {"OFFPushed", "C"}, {"Pushed", "D"}});
    for (const auto& [look, pushed] : {std::pair{"Prefixed", "B"}, std::pair{"Bare", "C"}}) {
        auto& toggle = dynamic_cast<Switch&>(*Button("Gui/Switch", look, "Skin/Switch"));
        toggle.setStatus(Switch::OFF);
        EXPECT_EQ(Drawn(toggle), Names{"B"}) << look;
        TouchDown(kInside);
        EXPECT_EQ(Drawn(toggle), Names{pushed}) << look;
        TouchCancel(kInside);
        toggle.destroy();
    }
}

TEST_F(ButtonRenderers, ATabButtonFallsBackToItsPositionsNormalStateAndThenToTheBareOne) {
    Look("Top", {{"TopNormal", "A"}, {"TopSelected", "B"}});
    Look("Bare", {{"Normal", "C"}});
    auto* tab = dynamic_cast<TabButton*>(Button("Gui/TabButton", "Top", "Skin/TabButton"));
    TouchDown(kInside);
    EXPECT_EQ(Drawn(*tab), Names{"A"}) << "pushed";
    TouchUp(kInside);
    tab->setSelected(true);
    EXPECT_EQ(Drawn(*tab), Names{"B"});
    tab->setLookNFeel("Bare");
    EXPECT_EQ(Drawn(*tab), Names{"C"});
}

}  // namespace
}  // namespace Gui
