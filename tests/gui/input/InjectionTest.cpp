/*
 * Feeds mouse, gesture, key and text input into the system by its inject functions and checks
 * which window receives each event, in what order and with which arguments. Most tests use a text
 * entry inside a panel on the root sheet, with the cursor resting over the entry. Watch notes
 * events by name without handling them, so they climb on, while Capture keeps the latest arguments
 * and can answer that the event is handled, which ends the climb. The last tests cover tab order,
 * drops and the mouse cursor.
 */
#include "gui/core/support/Exceptions.h"
#include "gui/input/MouseCursor.h"
#include "gui/resources/ImagesetManager.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TextEntry.h"

namespace Gui {
namespace {

class InjectionTest : public GuiTest {
protected:
    // The body runs after the member initialisers, so the entry already lies under (20, 20) when
    // the mouse gets there.
    InjectionTest() { mSystem.injectMousePosition(20, 20); }

    /// Keeps the arguments of the event's latest firing, and answers `handled`.
    template <typename Args>
    static void Capture(Window* window, const String& event, Args& last, bool handled = false) {
        // The subscriber writes through a reference, so the target has to outlive the events. Args
        // must be the type that the event really sends, as the cast is unchecked.
        window->subscribeEvent(event, [&last, handled](const EventArgs& e) {
            last = static_cast<const Args&>(e);
            return handled;
        });
    }

    // Declared before the entry, which needs it as its parent during initialisation.
    Window* mPanel = AddPanel("Panel", {0, 0, 200, 200});
    TextEntry* mEntry = AddTextEntry(*this, "Entry", {10, 10, 100, 40}, mPanel);
    MouseEventArgs mMouse{nullptr};
    KeyEventArgs mKey{nullptr};
};

TEST_F(InjectionTest, APressAnnouncesItsSoundCapturesAndKeepsTheMoves) {
    mEntry->setProperty("ClickSound", "tick");
    mSystem.subscribeEvent(System::EventPlaySound, [&](const EventArgs& e) {
        mEvents.push_back(static_cast<const SoundEventArgs&>(e).sound.toUtf8());
        return true;
    });
    Watch(mEntry, {"MouseButtonDown", "MouseMove", "CaptureLost", "MouseButtonUp"});

    // A move reaches a window only while one holds the mouse, so this one leaves no MouseMove in
    // the list below.
    EXPECT_FALSE(mSystem.injectMouseMove(1, 1)) << "nobody holds the mouse";
    EXPECT_TRUE(mSystem.injectMouseButtonDown(LeftButton));
    EXPECT_EQ(mSystem.getSystemKeys(), LeftMouse);
    // A move by nothing is not reported and adds no event either.
    EXPECT_FALSE(mSystem.injectMouseMove(0, 0));
    EXPECT_TRUE(mSystem.injectMouseMove(5, 0));
    EXPECT_TRUE(mSystem.injectMouseButtonUp(LeftButton));
    // The sound comes before the press itself, and the capture ends before the window hears of the
    // release.
    EXPECT_EQ(TakeEvents(),
              (Names{"tick", "Entry:MouseButtonDown", "Entry:MouseMove", "Entry:CaptureLost", "Entry:MouseButtonUp"}));
    EXPECT_THROW(mSystem.injectMouseButtonDown(NoButton), InvalidRequestException);
    EXPECT_EQ(mSystem.getSystemKeys(), 0u);
}

TEST_F(InjectionTest, ARightPressOnADraggableChildClosesItsDialog) {
    mPanel->SetDragMoveEnable(true);
    mPanel->setProperty("DragMoveEnable", "True");
    for (Window* window : {mPanel, static_cast<Window*>(mEntry)}) Watch(window, {"MouseButtonDown"});
    mSystem.injectMouseButtonDown(RightButton);
    mEntry->SetDragMoveEnable(true);
    mSystem.injectMouseButtonDown(RightButton);
    // Both presses are made at (20, 20), over the entry. Once the entry may be dragged, the press
    // passes it by and goes to the panel.
    EXPECT_EQ(TakeEvents(), (Names{"Entry:MouseButtonDown", "Panel:MouseButtonDown"}));
}

TEST_F(InjectionTest, APassThroughRootLeavesInputToTheGame) {
    // Only the root sheet lies at this point. It accepts the click until it lets the mouse
    // through, and then the input is reported as unused.
    mSystem.injectMousePosition(700, 500);
    EXPECT_TRUE(mSystem.injectMouseButtonClick(LeftButton));
    mSheet->setMousePassThroughEnabled(true);
    EXPECT_FALSE(mSystem.injectMouseButtonDown(LeftButton));
    EXPECT_FALSE(mSystem.injectMouseButtonClick(LeftButton));
}

TEST_F(InjectionTest, TheWheelClimbsUntilASubscriberHandlesIt) {
    for (Window* window : {mSheet, mPanel, static_cast<Window*>(mEntry)}) Watch(window, {"MouseWheel"});
    mSystem.injectMouseWheelChange(1);
    EXPECT_EQ(TakeEvents(), (Names{"Entry:MouseWheel", "Panel:MouseWheel", "Sheet:MouseWheel"}));
    // The panel's watcher still notes the event, but the new subscriber handles it, so the sheet
    // is not reached.
    Capture(mPanel, "MouseWheel", mMouse, true);
    mSystem.injectMouseWheelChange(1);
    EXPECT_EQ(TakeEvents(), (Names{"Entry:MouseWheel", "Panel:MouseWheel"}));
    Capture(mEntry, "MouseWheel", mMouse, true);
    mSystem.injectMouseWheelChange(1);
    EXPECT_EQ(TakeEvents(), Names{"Entry:MouseWheel"});
}

TEST_F(InjectionTest, ADragStaysWithItsFirstWindowAndCarriesItsDirection) {
    Capture(mEntry, "Drag", mMouse);
    EXPECT_TRUE(mSystem.injectMouseDrag(2, 0, 0, 1, 0));
    EXPECT_EQ(mMouse.window, nullptr) << "no first phase yet";

    // Phase 1 fixes the target as the entry under the cursor. The drags that follow go there
    // although the cursor has left it.
    mSystem.injectMouseDrag(1, 0, 0, 0, 0);
    mSystem.injectMousePosition(700, 500);
    // The larger component decides the code: 1 for left, 2 for up, 3 for right and 4 for down.
    // Equal components, as in {3, -3}, give 0.
    const std::pair<Vector2, float> codes[] = {{{-5, 2}, 1}, {{1, -2}, 2}, {{3, 0}, 3}, {{1, 7}, 4}, {{3, -3}, 0}};
    for (const auto& [delta, code] : codes) {
        mSystem.injectMouseDrag(2, 0, 0, delta.x, delta.y);
        EXPECT_EQ(mMouse.moveDelta, delta);
        EXPECT_EQ(mMouse.wheelChange, code);
    }

    mWindows.destroyWindow(mEntry);
    Render();
    // The drag target has been destroyed, so the slide must find no window instead of using the
    // old pointer.
    EXPECT_FALSE(mSystem.injectMouseSlide(0, 0, 1, 1));
}

TEST_F(InjectionTest, ALongPressReportsTheMovementSinceItsLastPhase) {
    Capture(mEntry, "LongPress", mMouse);
    mSystem.injectLongPress(LeftButton, 1);
    EXPECT_EQ(mMouse.moveDelta, Vector2());
    mSystem.injectMousePosition(300, 25);
    mSystem.injectLongPress(LeftButton, 2);
    // The cursor went from (20, 20) to (300, 25) between the two phases. The first phase has
    // nothing to compare with and reports zero.
    EXPECT_EQ(mMouse.moveDelta, Vector2(280, 5));
}

TEST_F(InjectionTest, ClicksGoToTheWindowAtTheCursorAndTwoFingerGesturesBubbleFromTheirPoint) {
    Window* target = AddPanel("Target", {700, 500, 750, 550});
    Watch(target, {Window::EventMouseClick, Window::EventMouseDoubleClick, Window::EventMouseTripleClick});
    mSystem.injectMousePosition(710, 510);
    EXPECT_TRUE(mSystem.injectMouseButtonClick(LeftButton));
    EXPECT_TRUE(mSystem.injectMouseButtonDoubleClick(LeftButton));
    EXPECT_TRUE(mSystem.injectMouseButtonTripleClick(LeftButton));
    EXPECT_EQ(TakeEvents(), (Names{"Target:MouseClick", "Target:MouseDoubleClick", "Target:MouseTripleClick"}));

    // The cursor is moved away, so the gestures below can find the target only by the point that
    // they carry.
    mSystem.injectMousePosition(0, 0);
    std::vector<std::pair<unsigned, float>> seen;
    for (const String& event : {Window::EventGestureZoom, Window::EventGestureRotation}) {
        Watch(target, {event});
        mSheet->subscribeEvent(event, [&](const EventArgs& args) {
            const auto& gesture = static_cast<const MouseEventArgs&>(args);
            seen.emplace_back(gesture.gesturePhase, gesture.wheelChange);
            return true;
        });
    }
    EXPECT_TRUE(mSystem.injectGestureZoom(2, 1.5f, 710, 510));
    EXPECT_TRUE(mSystem.injectGestureRotation(3, 40, 710, 510));
    EXPECT_EQ(TakeEvents(), (Names{"Target:Zoom", "Target:Rotation"}));
    EXPECT_EQ(seen, (decltype(seen){{2, 1.5f}, {3, 40.0f}}));
}

TEST_F(InjectionTest, KeysBubbleToTheRootWithTheModifiersHeld) {
    mSystem.setKeyboardTargetWindow(mEntry);
    Capture(mSheet, "KeyUp", mKey);
    mSystem.injectKeyDown(Key::LeftShift);
    mSystem.injectKeyDown(Key::RightShift);
    mSystem.injectKeyUp(Key::LeftShift);
    EXPECT_EQ(mKey.window, mSheet);
    // The right key still holds the modifier after the left one is released, so each side has to
    // be tracked separately.
    EXPECT_EQ(mKey.sysKeys, Shift);
    mSystem.injectKeyUp(Key::RightShift);
    EXPECT_EQ(mKey.sysKeys, 0u);
}

TEST_F(InjectionTest, CharactersAreFilteredAndTextIsInsertedOrReplaced) {
    mSystem.setKeyboardTargetWindow(mEntry);
    Capture(mEntry, "CharacterKey", mKey, true);
    Type("\uFF15\b\t");
    // The full-width digit becomes a plain 5. Backspace and tab are dropped; otherwise one of them
    // would be the latest code captured.
    EXPECT_EQ(mKey.codepoint, '5');
    EXPECT_TRUE(mEntry->isActive());

    EXPECT_FALSE(mSystem.injectChar("", false));
    mSystem.injectChar("ab", false);
    mSystem.injectChar("cd", false);
    // Giving the box its own text leaves "abcd" and does not double it, while injectChar without
    // replacing appends.
    mSystem.injectString(mEntry->getText());
    EXPECT_EQ(mEntry->getText(), "abcd");
    mSystem.injectChar("x", true);
    EXPECT_EQ(mEntry->getText(), "x");
}

TEST_F(InjectionTest, TheTabOrderSkipsHiddenBoxesAndWrapsToTheLowest) {
    std::map<int, TextEntry*> boxes;
    for (const int stop : {5, 2, 4, 1}) (boxes[stop] = AddTextEntry(*this, "", {}, mPanel))->tabStop = stop;
    boxes[1]->hide();
    // From 3 the search gives box 5, which was added before box 4. From 5 it wraps to 2, because
    // box 1 is hidden.
    EXPECT_EQ(mPanel->GetNextEditBox(3), boxes[5]);
    EXPECT_EQ(mPanel->GetNextEditBox(5), boxes[2]);
    // The sheet holds no edit box directly, and those inside the panel do not count.
    EXPECT_EQ(mSheet->GetNextEditBox(0), nullptr);
}

TEST_F(InjectionTest, DropsBubbleUntilHandled) {
    auto* item = reinterpret_cast<DragContainer*>(mEntry);
    DragDropEventArgs dropped(nullptr);
    Capture(mPanel, "DragDropItemDropped", dropped, true);
    Watch(mSheet, {"DragDropItemDropped"});
    // A null item is not offered to the panel, whose subscriber would have answered 1.
    EXPECT_EQ(mEntry->notifyDragDropItemDropped(nullptr), 0u);
    EXPECT_EQ(mEntry->notifyDragDropItemDropped(item), 1u);
    // The arguments keep the window the item was dropped on, although the panel handled the event.
    EXPECT_EQ(dropped.window, mEntry);
    EXPECT_EQ(TakeEvents(), Names{});
}

TEST_F(InjectionTest, TheCursorKeepsToItsAreaAndDrawsItsImage) {
    MouseCursor& cursor = MouseCursor::getSingleton();
    cursor.setPosition({2000, -5});
    // The last pixel of the 800 by 600 display is 799, and the negative coordinate is raised to 0.
    EXPECT_EQ(cursor.getPosition(), Vector2(799, 0));
    const Rect area(100, 150, 400, 900);
    cursor.setConstraintArea(&area);
    // The area is cut to the display, from 900 down to 600. The cursor is then pulled in at once,
    // to one pixel short of the right edge.
    EXPECT_EQ(cursor.getConstraintArea(), Rect(100, 150, 400, 600));
    EXPECT_EQ(cursor.getPosition(), Vector2(399, 150));

    mFiles.Write("art.imageset", R"(<Imageset Name="art" Imagefile="art.png">
        <Image Name="arrow" XPos="0" YPos="0" Width="16" Height="24"/></Imageset>)");
    ImagesetManager::getSingleton().create("art.imageset");
    int changes = 0;
    cursor.subscribeEvent(MouseCursor::EventImageChanged, [&](const EventArgs&) { return ++changes != 0; });
    mSystem.setDefaultMouseCursor("art", "arrow");
    cursor.setImage("art", "arrow");
    // Setting the image that is already shown fires no second event.
    EXPECT_EQ(changes, 1);
    cursor.draw();
    // The quad starts at the cursor's position and has the image's size of 16 by 24. It may reach
    // past the constraint area, which limits only the position.
    EXPECT_EQ(mRenderer.drawn.at(0)->Quads().at(0).area, Rect(399, 150, 415, 174));

    mSystem.setDefaultMouseCursor(reinterpret_cast<const Image*>(UINTPTR_MAX));
    // The all-ones address leaves the cursor without an image.
    EXPECT_EQ(cursor.getImage(), nullptr);

    mSystem.setDefaultMouseCursor("art", "arrow");
    ImagesetManager::getSingleton().destroy("art");
    // After the set is destroyed and the display has changed, neither the cursor nor the default
    // may keep a pointer to the image.
    mSystem.notifyDisplaySizeChanged({640, 480});
    EXPECT_EQ(cursor.getImage(), nullptr);
    EXPECT_EQ(mSystem.getDefaultMouseCursor(), nullptr);
}

}  // namespace
}  // namespace Gui
