/*
 * Plays finger movements through the touch dispatcher and checks the mouse and gesture events that
 * come out. A touch belongs to the window it went down on; its moves, pressure and time held
 * decide whether it ends as a click, drag, slide, long press, hard press or zoom. Time passes only
 * as the test advances it or states it with a move, which keeps velocities exact. Later tests
 * break the usual course with cancelled touches, throwing handlers and windows destroyed under a
 * finger, and check that no touch remains counted.
 */
#include "gui/input/MouseCursor.h"
#include "gui/input/TouchIMEDispatcher.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TextEntry.h"

namespace Gui {
namespace {

class TouchTest : public GuiTest {
protected:
    /// Keeps the arguments of a window's event.
    std::vector<MouseEventArgs>& Record(Window* window, const String& event) {
        // References into a map stay valid as entries are added, which the subscriber and the
        // caller rely on. The event name is the key, so two windows recording the same event would
        // share a list.
        auto& records = mRecords[event];
        window->subscribeEvent(event, [&records](const EventArgs& e) {
            records.push_back(static_cast<const MouseEventArgs&>(e));
            return true;
        });
        return records;
    }

    static std::vector<unsigned> Phases(const std::vector<MouseEventArgs>& records) {
        std::vector<unsigned> phases;
        for (const MouseEventArgs& e : records) phases.push_back(e.gesturePhase);
        return phases;
    }

    std::map<String, std::vector<MouseEventArgs>> mRecords;
    Window* mPanel = AddPanel("Panel", {100, 100, 500, 500});
    // The position is relative to the panel, so on the screen the button covers {100, 100, 300,
    // 300}.
    Window* mButton = AddPanel("Button", {0, 0, 200, 200}, mPanel);
    TouchIMEDispatcher& mDispatcher = TouchIMEDispatcher::getSingleton();
};

using testing::ElementsAre;

TEST_F(TouchTest, ATapIsDownUpAndClickOnTheFrontmostWindow) {
    for (Window* window : {mPanel, mButton}) Watch(window, {"MouseButtonDown", "MouseButtonUp", "MouseClick"});
    Tap({150, 160});
    EXPECT_EQ(TakeEvents(), (Names{"Button:MouseButtonDown", "Button:MouseButtonUp", "Button:MouseClick"}));
    EXPECT_EQ(MouseCursor::getSingleton().getPosition(), Vector2(150, 160));
    EXPECT_EQ(mSheet->getTouchesCount(), 0);

    TouchDown({150, 160});
    // This point is on the panel but outside the button. The button still gets the release, as the
    // touch is its own, but no click.
    TouchUp({400, 400});
    EXPECT_EQ(TakeEvents(), (Names{"Button:MouseButtonDown", "Button:MouseButtonUp"})) << "lifted elsewhere";

    TouchDown({150, 160});
    TouchCancel({150, 160});
    EXPECT_EQ(TakeEvents(), (Names{"Button:MouseButtonDown", "Button:MouseButtonUp"})) << "cancelled";
}

TEST_F(TouchTest, TenPixelsIsNoDragAndElevenIs) {
    Watch(mButton, {"Drag", "MouseClick"});
    // Moving by (6, 8) is a distance of exactly 10, which is still a click. The eleven pixels
    // below start a drag, whose start and end are the two events.
    Drag({150, 150}, {156, 158}, 1);
    EXPECT_EQ(TakeEvents(), Names{"Button:MouseClick"});
    Drag({150, 150}, {161, 150}, 1);
    EXPECT_EQ(TakeEvents(), (Names{"Button:Drag", "Button:Drag"}));
}

TEST_F(TouchTest, WithoutADragEventUpTheChainALongMoveStillClicks) {
    Watch(mButton, {"MouseClick"});
    // Neither the button nor its ancestors subscribe to Drag, so the long move is not turned into
    // one and the click survives.
    Drag({110, 110}, {290, 290});
    EXPECT_EQ(TakeEvents(), Names{"Button:MouseClick"});
}

TEST_F(TouchTest, ReleaseEndsTheDragAndSlidesWithTheFingersVelocity) {
    auto& drags = Record(mPanel, "Drag");
    auto& slides = Record(mPanel, "Slide");
    Watch(mButton, {"MouseClick"});
    Drag({150, 250}, {210, 220}, 3);

    // The first of three steps starts the drag, the other two move it and the release ends it.
    // Each step is (20, -10).
    EXPECT_THAT(Phases(drags), ElementsAre(1, 2, 2, 3));
    EXPECT_EQ(drags[1].moveDelta, Vector2(20, -10));
    EXPECT_EQ(drags[1].window, mButton) << "bubbling keeps the touched window";
    ASSERT_THAT(Phases(slides), ElementsAre(3));
    // The slide carries a velocity in pixels per second: one step divided by the time of one
    // frame.
    EXPECT_NEAR(slides[0].moveDelta.x, 20 / kFrameSeconds, 0.01);
    EXPECT_NEAR(slides[0].moveDelta.y, -10 / kFrameSeconds, 0.01);
    EXPECT_EQ(TakeEvents(), Names{});
}

TEST_F(TouchTest, MovesInQuickSuccessionKeepTheEarlierVelocity) {
    auto& slides = Record(mButton, "Slide");
    const long id = 0;
    const float y = 150;
    const float force = 0;
    TouchDown({150, y});
    for (const auto& [x, time] : {std::pair{170.0f, 1.0}, {180.0f, 1.5}, {280.0f, 1.505}}) {
        mDispatcher.handleTouchesMove(1, &id, &x, &y, &time, &force);
    }
    TouchUp({280, y});
    // The move from 170 to 180 took half a second, which is 20 pixels a second. The last one
    // covers 100 pixels in 0.005 seconds, too short a time to measure by, so the earlier velocity
    // stands.
    EXPECT_EQ(slides.at(0).moveDelta, Vector2(20, 0));
}

TEST_F(TouchTest, HoldingForMoreThanASecondIsALongPressAndNoClick) {
    auto& presses = Record(mButton, "LongPress");
    Watch(mButton, {"MouseClick", "Drag"});
    TouchDown({150, 150});
    Advance(0.98f);
    EXPECT_THAT(presses, testing::IsEmpty());
    // Brings the time held to 1.48 seconds. The press is reported once, and the move that follows
    // no longer starts a drag.
    Advance(0.5f);
    TouchMove({190, 150});
    TouchUp({190, 150});
    EXPECT_THAT(Phases(presses), ElementsAre(1, 3));
    EXPECT_EQ(TakeEvents(), Names{});
}

TEST_F(TouchTest, PressureCancelsTheClickAndThenMakesAHardPress) {
    Watch(mButton, {"3DTouch", "MouseClick"});
    // Light pressure clicks, medium pressure gives nothing at all, and strong pressure gives the
    // hard press in place of the click.
    const std::pair<float, Names> cases[] = {{0.1f, {"Button:MouseClick"}}, {0.5f, {}}, {0.9f, {"Button:3DTouch"}}};
    for (const auto& [force, expected] : cases) {
        TouchDown({150, 150}, 0, force);
        TouchMove({150, 150}, 0, force);
        TouchUp({150, 150});
        EXPECT_EQ(TakeEvents(), expected) << force;
    }
}

TEST_F(TouchTest, TwoFingersPinchTheAncestorThatTakesZooms) {
    // Sheet and panel both have to allow a second finger, since the touches are counted on the way
    // up.
    mSheet->setMaxTouches(2);
    mPanel->setMaxTouches(2);
    auto& zooms = Record(mPanel, "Zoom");
    Watch(mButton, {"MouseClick"});
    TouchDown({250, 200}, 1);
    TouchDown({350, 200}, 2);
    TouchMove({250, 200}, 1);
    TouchMove({150, 200}, 1);
    TouchMove({350, 200}, 2);
    TouchMove({250, 200}, 2);
    TouchUp({150, 200}, 1);
    TouchUp({250, 200}, 2);

    // One start, two changes of distance, and one end for each finger lifted. The moves that stay
    // in place add no change.
    ASSERT_THAT(Phases(zooms), ElementsAre(1, 2, 2, 3, 3));
    EXPECT_EQ(zooms[0].position, Vector2(300, 200));
    EXPECT_EQ(zooms[1].wheelChange, 2.0f);
    // Each change is measured against the one before. The distance goes from 100 to 200, a factor
    // of 2, then back to 100, a factor of 0.5 and not 1.
    EXPECT_EQ(zooms[2].wheelChange, 0.5f);
    EXPECT_EQ(TakeEvents(), Names{});
    for (const Window* window : {mSheet, mPanel, mButton}) EXPECT_EQ(window->getTouchesCount(), 0);
}

TEST_F(TouchTest, ASecondFingerIsDroppedUnlessAllowed) {
    Watch(mPanel, {"MouseButtonDown", "MouseButtonUp"});
    TouchDown({150, 150}, 1);
    // This finger lies on the panel beside the button. Its press would show in the list if it had
    // been accepted.
    TouchDown({400, 400}, 2);
    TouchUp({400, 400}, 2);
    EXPECT_EQ(TakeEvents(), Names{});
}

TEST_F(TouchTest, CancellingAllTouchesEndsTheirGesturesAtTheNextTick) {
    DragWithoutRelease({150, 150}, {150, 150});
    Watch(mButton, {"MouseButtonUp", "MouseClick"});
    // Only marks the touches. Their end events follow at the next tick, so a late release of the
    // same finger must not produce a second one.
    mDispatcher.cancelAllTouches();
    EXPECT_EQ(TakeEvents(), Names{});
    Advance(kFrameSeconds);
    TouchUp({150, 150});
    EXPECT_EQ(TakeEvents(), Names{"Button:MouseButtonUp"});
    EXPECT_TRUE(mButton->moreTouchEnable());
}

TEST_F(TouchTest, AThrowingHandlerLeavesNoFingerBehind) {
    mSheet->setMaxTouches(2);
    // Finger 1 is on the button and finger 2 on the bare sheet. The exception from the first must
    // not keep the second from being removed.
    mButton->subscribeEvent("MouseButtonUp", [](const EventArgs&) -> bool { throw std::runtime_error("script"); });
    TouchDown({150, 150}, 1);
    TouchDown({700, 50}, 2);
    const long ids[] = {1, 2};
    const float zeros[] = {0, 0};
    const double times[] = {0, 0};
    EXPECT_THROW(mDispatcher.handleTouchesCancel(2, ids, zeros, zeros, times, zeros), std::runtime_error);
    EXPECT_EQ(mSheet->getTouchesCount(), 0);
}

TEST_F(TouchTest, AConsumedEventSkipsTheWindowButTheKeyboardStillMoves) {
    // The hook below captures nothing, so the list has to be static, and is emptied as it would
    // outlast a single run.
    static std::vector<String> reported;
    reported.clear();
    Window* entry = AddTextEntry(*this, "Entry", {600, 0, 700, 50});
    entry->setText("hello");
    Watch(entry, {"MouseButtonDown", "MouseClick"});
    mSystem.getHooks().clickEditArea = [](const String& text) { reported.push_back(text); };
    // Answering true consumes the press before the window gets it. The keyboard focus still moves
    // and the click still arrives.
    mDispatcher.setWindowEventNotifyFunc([](const String& name, EventArgs*) { return name == "MouseButtonDown"; });

    Tap(*entry);
    EXPECT_EQ(TakeEvents(), Names{"Entry:MouseClick"});
    EXPECT_TRUE(entry->isInputFocus());
    EXPECT_THAT(reported, ElementsAre("hello"));

    Tap(*mButton);
    // A tap on a window that takes no text gives the keyboard back.
    EXPECT_EQ(mSystem.getKeyboardTargetWindow(), nullptr);
}

TEST_F(TouchTest, AWindowMayDestroyItselfInItsClickHandlerWhileItHasTheKeyboard) {
    Window* entry = AddTextEntry(*this, "Entry", {0, 0, 50, 50}, mButton);
    entry->subscribeEvent("MouseClick", [&](const EventArgs&) {
        EXPECT_TRUE(entry->isInputFocus());
        // The window goes while its own click is being delivered and it is still the keyboard
        // target, so the dispatcher must not use it afterwards.
        mWindows.destroyWindow(entry);
        return true;
    });
    Tap(*entry);
    EXPECT_EQ(Render(), (Names{"Sheet", "Panel", "Button"}));
    // With the target gone, text and keys find no receiver and are reported as unused.
    EXPECT_FALSE(mSystem.injectChar('a'));
    EXPECT_FALSE(mSystem.injectString("b"));
    EXPECT_FALSE(mSystem.injectKeyDown(Key::Return));
}

TEST_F(TouchTest, ATouchWhoseWindowIsDestroyedGoesOnSilently) {
    Watch(mPanel, {"Drag", "MouseButtonUp"});
    TouchDown({150, 150});
    mWindows.destroyWindow(mButton);
    Render();
    // The destroyed window gives up its touch and the capture while the finger is still down, so
    // the count is not left too high.
    EXPECT_EQ(mSheet->getTouchesCount(), 0);
    EXPECT_EQ(Window::getCaptureWindow(), nullptr);
    TouchMove({190, 150});
    TouchUp({190, 150});
    // The panel, now at the front there, does not inherit the touch: the rest of the movement goes
    // to nobody.
    EXPECT_EQ(TakeEvents(), Names{});
    EXPECT_EQ(mSheet->getTouchesCount(), 0);
}

}  // namespace
}  // namespace Gui
