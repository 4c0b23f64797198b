/*
 * Drives the button widgets with simulated touches and compares their scale, the pictures drawn
 * and the events sent. A test adds a widget, names the events to record through Watch, acts, and
 * reads the record with TakeEvents. Reading also empties the record, so an expectation covers just
 * what came since the previous read. Most taps go to kCentre, while the widgets made of areas are
 * touched at points a few pixels from the corner of kArea.
 */
#include <climits>

#include "gui/resources/ImagesetManager.h"
#include "gui/widgets/buttons/AnimationButton.h"
#include "gui/widgets/buttons/Checkbox.h"
#include "gui/widgets/buttons/GroupButton.h"
#include "gui/widgets/buttons/IrregularButton.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/buttons/Switch.h"
#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

using testing::IsEmpty;
using Buttons = DefaultLookTest;

// The area is 200 by 60, so kCentre is its exact middle and kOutside misses it.
constexpr Rect kArea{100, 100, 300, 160};
constexpr Vector2 kCentre{200, 130};
constexpr Vector2 kOutside{500, 400};

TEST_F(Buttons, AButtonShrinksWhileHeldAndGivesOneClick) {
    auto* button = Add<PushButton>("DefaultLook/Button", "B", kArea);
    // A scale other than 1 shows that pushing multiplies: 2 becomes 1.8 and 1 becomes 0.9, and the
    // release must bring back 2 and 1 rather than a plain 1.
    button->setScale({2, 2, 1});
    Watch(button, {Window::EventMouseClick, PushButton::EventClicked});

    TouchDown(kCentre);
    EXPECT_EQ(button->getScale(), Vector3(1.8f, 1.8f, 0.9f));
    EXPECT_EQ(PicturesOf(*button), Names{"ButtonPushed"});
    TouchUp(kCentre);
    EXPECT_EQ(button->getScale(), Vector3(2, 2, 1));
    EXPECT_EQ(PicturesOf(*button), Names{"ButtonNormal"});
    // Both click events are watched but a single entry is expected, so one tap must not be
    // reported twice.
    EXPECT_EQ(TakeEvents(), Names{"B:MouseClick"});

    // Sliding off the button pops it out and restores its scale before the finger is lifted.
    DragWithoutRelease(kCentre, kOutside);
    EXPECT_FALSE(button->isPushed());
    EXPECT_EQ(button->getScale(), Vector3(2, 2, 1));
    TouchUp(kOutside);
    button->disable();
    Tap(kCentre);
    // Covers two cases at once: the release outside the button and the tap on the disabled button
    // both send nothing.
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(PicturesOf(*button), Names{"ButtonDisabled"});
}

TEST_F(Buttons, OnlyBecomingPushedScalesAButton) {
    auto* button = Add<PushButton>("DefaultLook/Button", "B", kArea);
    mSystem.injectMousePosition(kCentre.x, kCentre.y);
    // A press of the right button must leave the scale alone.
    mSystem.injectMouseButtonDown(RightButton);
    EXPECT_EQ(button->getScale(), Vector3(1, 1, 1));

    TouchDown(kCentre);
    // The double click arrives while the button is already held. Scaling again would give 0.81, so
    // 0.9 shows that it is applied once.
    mSystem.injectMouseButtonDoubleClick(LeftButton);
    EXPECT_EQ(button->getScale(), Vector3(0.9f, 0.9f, 0.9f));
    TouchUp(kCentre);
    EXPECT_EQ(button->getScale(), Vector3(1, 1, 1));
}

TEST_F(Buttons, SizeTypesFixTheSize) {
    // One row per attempt: the value written, the value read back and the resulting pixel size.
    // The unknown name "huge" reads back as Auto and keeps the 200 by 60 of kArea, and so does
    // "Image" on the plain button, while the image button accepts it and becomes 88 by 44.
    const struct {
        const char *type, *set, *read;
        Size size;
    } cases[] = {
        {"DefaultLook/Button", "Small", "Small", {40, 22}},      {"DefaultLook/Button", "Big", "Big", {120, 22}},
        {"DefaultLook/Button", "huge", "Auto", {200, 60}},       {"DefaultLook/Button", "Image", "Auto", {200, 60}},
        {"DefaultLook/ImageButton", "Image", "Image", {88, 44}},
    };
    for (const auto& c : cases) {
        Window* button = AddWindow(c.type, "", kArea);
        if (button->isPropertyPresent("NormalImage"))
            button->setProperty("NormalImage", "set:DefaultLook image:SwitchOn");
        // Starting from Normal shows that a refused value ends in Auto instead of leaving the
        // former setting in place.
        button->setProperty("SizeType", "Normal");
        button->setProperty("SizeType", c.set);
        EXPECT_EQ(button->getProperty("SizeType"), c.read);
        EXPECT_EQ(button->getPixelSize(), c.size) << c.set;
    }
}

TEST_F(Buttons, ATapTogglesACheckBox) {
    auto* box = Add<Checkbox>("DefaultLook/Checkbox", "C", kArea);
    Watch(box, {Checkbox::EventCheckStateChanged, Window::EventMouseClick});
    Tap(*box);
    // The tap has already selected the box, so setting the same state again must add no second
    // CheckStateChanged. The change is also reported ahead of the click.
    box->setSelected(true);
    EXPECT_EQ(TakeEvents(), (Names{"C:CheckStateChanged", "C:MouseClick"}));
    EXPECT_EQ(PicturesOf(*box), (Names{"CheckBox", "CheckMark"}));
    Tap(*box);
    EXPECT_EQ(PicturesOf(*box), Names{"CheckBox"});
}

TEST_F(Buttons, RadioAndGroupButtonsExcludeTheirOwnKindAndGroup) {
    // Each button is 50 high and the next starts 60 lower, so the taps cannot hit a neighbour.
    float top = 0;
    const auto add = [&](const char* type, const char* name) {
        auto* button = Add<ExclusiveButton>(type, name, {0, top, 200, top + 50});
        top += 60;
        Watch(button, {ExclusiveButton::EventSelectStateChanged});
        return button;
    };
    auto *r1 = add("DefaultLook/RadioButton", "R1"), *r2 = add("DefaultLook/RadioButton", "R2");
    auto* other = add("DefaultLook/RadioButton", "Other");
    auto *g1 = add("DefaultLook/GroupButton", "G1"), *g2 = add("Gui/GroupButton", "G2");
    other->setProperty("GroupID", "7");
    // A tap alone does not select a group button. The click handlers added below do that, which is
    // why they are needed before the rounds of taps.
    Tap(*g1);
    EXPECT_FALSE(g1->isSelected());
    for (auto* button : {g1, g2}) {
        button->subscribeEvent(Window::EventMouseClick,
                               [button](const EventArgs&) { return button->setSelected(true), true; });
    }

    // The first round selects one button in each of three sets: radio group 7, the other radio
    // buttons and the group buttons. Its events are thrown away.
    for (auto* button : {other, r1, g1}) Tap(*button);
    TakeEvents();
    for (auto* button : {r2, g2}) Tap(*button);
    // R1 reports that it was deselected, but G1 gives way to G2 without an entry of its own.
    EXPECT_EQ(TakeEvents(), (Names{"R1:SelectStateChanged", "R2:SelectStateChanged", "G2:SelectStateChanged"}));
    EXPECT_EQ(r1->getSelectedButtonInGroup(), r2);
    EXPECT_EQ(g1->getSelectedButtonInGroup(), g2);
    EXPECT_TRUE(other->isSelected());

    // Group 0 is where R1 and R2 are. A selected button that moves there takes the selection over
    // from R2.
    other->setGroupID(0);
    EXPECT_EQ(r1->getSelectedButtonInGroup(), other);
}

TEST_F(Buttons, AGroupButtonKnowsTheColoursOfItsState) {
    auto* button = Add<GroupButton>("DefaultLook/GroupButton", "G", kArea);
    button->setSelected(true);
    EXPECT_EQ(button->GetStateColour(), ColourRect(colour(0xFFF4EBD3)));
    button->setStateBordcerColour(GroupButton::StateDisabled, 0xFF123456);
    // State 9 stands for a value outside the known states: the write must not be kept, and reading
    // it gives opaque black.
    button->setStateBordcerColour(GroupButton::enumGroupButtonState{9}, 0xFFFFFFFF);
    // The button is still selected here, so the colour read next shows that the disabled state
    // goes before the selected one.
    button->disable();
    EXPECT_EQ(button->GetStateBorderColour().getARGB(), 0xFF123456);
    EXPECT_EQ(button->GetStateBorderColour(GroupButton::enumGroupButtonState{9}).getARGB(), 0xFF000000);
}

TEST_F(Buttons, ASwitchIsToggledByATapAndSetByASlide) {
    auto* toggle = Add<Switch>("DefaultLook/Switch", "S", kArea);
    Watch(toggle, {Switch::EventStatusChanged});
    // The drags of the sheet are recorded too, so a slide that was passed on to it would show up
    // in the list below.
    Watch(mSheet, {Window::EventDrag});
    Tap(kCentre);
    // The lower case "on" is not accepted, so the switch stays off after the tap.
    toggle->setProperty("Status", "on");
    EXPECT_EQ(PicturesOf(*toggle), Names{"SwitchOff"});

    Drag(kCentre, kCentre - Vector2(40, 0));
    EXPECT_EQ(PicturesOf(*toggle), Names{"SwitchOn"});
    Drag(kCentre, kCentre + Vector2(40, 0));
    EXPECT_EQ(toggle->getProperty("Status"), "OFF");
    Drag(kCentre, kCentre + Vector2(40, 0));
    EXPECT_EQ(toggle->getProperty("Status"), "OFF") << "a slide towards the side it is on is no tap";
    // Three changes for four gestures: the tap, the slide to the left and the first slide to the
    // right.
    EXPECT_EQ(TakeEvents(), Names(3, "S:StatusChanged"));

    // Only the sideways part counts. Five pixels leave the switch as it is in spite of the 20
    // downwards, and 5.5 flip it while the finger is still down.
    DragWithoutRelease(kCentre, kCentre + Vector2(-5, 20));
    EXPECT_EQ(toggle->getStatus(), Switch::OFF);
    TouchMove(kCentre + Vector2(-5.5f, 20));
    EXPECT_EQ(toggle->getStatus(), Switch::ON);
}

TEST_F(Buttons, AnAnimationButtonCyclesThroughItsFrames) {
    auto* button = Add<AnimationButton>("DefaultLook/AnimationButton", "A", kArea);
    button->setProperty("AnimationSpeed", "6");
    // An unknown image name must leave the frames of the look in use.
    button->setProperty("ImageName", "Missing");
    EXPECT_EQ(PicturesOf(*button), Names{"Spark1"});
    Advance(0.09f);
    EXPECT_EQ(PicturesOf(*button), Names{"Spark2"});
    // The frames fit 0.09 seconds at speed 6 being 0.54 of a round: just past half, so the second
    // picture shows, and with INT_MAX frames the number must be above the middle without
    // overflowing.
    button->SetTotalFrame(INT_MAX);
    EXPECT_GT(button->GetCurFrame(), INT_MAX / 2);
    // Speed 0 gives the first frame, whatever time has passed.
    button->SetAnimationSpeed(0);
    EXPECT_EQ(button->GetCurFrame(), 1);

    Watch(button, {AnimationButton::EventAnimationButtonClicked});
    // This event comes with the press, without waiting for the release.
    TouchDown(kCentre);
    EXPECT_EQ(TakeEvents(), Names{"A:AnimationButtonClicked"});
}

TEST_F(Buttons, AnIrregularButtonAnswersByArea) {
    Imageset& images = ImagesetManager::getSingleton().get("DefaultLook");
    // The widget puts its picture names together from the image name, "Area", the area's number
    // and the state, so these three must exist before "Map" is set.
    for (const char* state : {"Normal", "Pushed", "Disable"}) {
        images.defineImage(String("MapArea2") + state, Rect(0, 0, 7, 9), {});
    }
    auto* button = Add<IrregularButton>("DefaultLook/IrregularButton", "I", kArea);
    // The second number of the pair is the area's: it is the 2 at the end of the event and in the
    // picture names.
    button->SetAreaInf(4, 4, {{5, 2}});
    button->setProperty("ImageSetName", "DefaultLook");
    button->setProperty("ImageName", "Map");
    Watch(button, {"IrregularButtonClicked2"});
    const auto shown = [&] { return button->getAreaImages().at(0)->getName(); };
    // The picture keeps its own 7 by 9 pixels and is not stretched over the button.
    EXPECT_EQ(QuadsOf(*button).at(0).area, Rect(100, 100, 107, 109));

    Tap({104, 104});
    EXPECT_EQ(shown(), "MapArea2Normal");
    TouchDown({106, 106});
    EXPECT_EQ(shown(), "MapArea2Pushed");
    TouchUp({106, 106});
    EXPECT_EQ(shown(), "MapArea2Normal");
    // The tap at (104, 104) lies outside area 2 and adds nothing, so one click is left.
    EXPECT_EQ(TakeEvents(), Names{"I:IrregularButtonClicked2"});

    Window* popup = AddPanel("Popup", {400, 400, 500, 500});
    // Activating another window in the middle of a press takes the capture away, and the button
    // must still drop its pushed picture.
    button->subscribeEvent(Window::EventMouseButtonDown, [popup](const EventArgs&) { return popup->activate(), true; });
    Tap({106, 106});
    EXPECT_EQ(shown(), "MapArea2Normal") << "also when a handler has taken the capture";
    button->SetAreaEnableState(2, false);
    Tap({106, 106});
    EXPECT_EQ(shown(), "MapArea2Disable");
    EXPECT_EQ(TakeEvents(), Names{"I:IrregularButtonClicked2"});

    // Two times INT_MAX wraps to -2 in 32 bits, the very number listed here, and the point must
    // still give 0, no area.
    button->SetAreaInf(INT_MAX, 1, {{-2, 1}});
    EXPECT_EQ(button->GetAreaIDByScreenPos({100, 110}), 0);
}

TEST_F(Buttons, TheWheelTurnsTheShorterWayAndIgnoresPressesMeanwhile) {
    auto* wheel = Add<IrregularFigure>("DefaultLook/IrregularFigure", "W", kArea);
    wheel->SetAreaInf(4, 1, {{0, 3}, {1, 4}});
    Watch(wheel, {"IrregularFigureClicked3", "IrregularFigureClicked4"});
    EXPECT_FALSE(wheel->SetRotationTarget(0));

    // Sector 3 lies at 3 * 360 / 7 = 154.28571 degrees. Half a second turns the wheel by 80, and
    // the next half stops at the target instead of running on to 160.
    Tap({102, 102});
    Advance(0.5f);
    // This press comes during the turn and is ignored, so three taps give two entries in the end.
    Tap({107, 102});
    EXPECT_NEAR(wheel->GetAngle(), 80, 0.01);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 154.28571f);
    // Sector 4 lies at 0. Going back 154.3 degrees is shorter than going on 205.7, so the angle
    // falls by 80 to 74.28571 and then stops at 0.
    Tap({107, 102});
    Advance(0.5f);
    EXPECT_NEAR(wheel->GetAngle(), 74.28571, 0.01);
    Advance(0.5f);
    EXPECT_EQ(wheel->GetAngle(), 0);
    EXPECT_EQ(TakeEvents(), (Names{"W:IrregularFigureClicked3", "W:IrregularFigureClicked4"}));
}

TEST_F(Buttons, TheWheelShowsItsHoverImageWhileAFingerIsOverASector) {
    auto* wheel = Add<IrregularFigure>("DefaultLook/IrregularFigure", "W", kArea);
    wheel->SetAreaInf(4, 1, {{0, 3}});
    wheel->SetBackImage(ImageRef::find("DefaultLook", "Spark1"));
    wheel->SetHoverImageName("DefaultLook", "Spark2");
    // The finger comes in from outside the sector and is not lifted, so the hover image is drawn
    // over the back image until the release.
    DragWithoutRelease(kCentre, {102, 102});
    EXPECT_EQ(PicturesOf(*wheel), (Names{"Spark1", "Spark2"}));
    TouchUp({102, 102});
    EXPECT_EQ(PicturesOf(*wheel), Names{"Spark1"});
}

}  // namespace
}  // namespace Gui
