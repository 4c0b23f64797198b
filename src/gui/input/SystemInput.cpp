// The System's injected input: mouse, gestures, keys and text.

#include <cmath>

#include "gui/core/events/HandlerScope.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/input/MouseCursor.h"

namespace Gui {
namespace {

constexpr unsigned short kBackspace = 8;
constexpr unsigned short kTab = 9;
constexpr unsigned short kFullWidthZero = 0xFF10;
constexpr unsigned short kFullWidthNine = 0xFF19;

/// What an injected drag or slide carries in `wheelChange`.
enum class Direction { None, Left, Up, Right, Down };

// The larger component decides, and negative y is up: (3, -5) gives Up, sent as 2. Equal
// components, such as (4, 4) or no motion, match neither test and give None, sent as 0.
float DirectionCode(const Vector2& delta) {
    Direction direction = Direction::None;
    if (std::abs(delta.x) > std::abs(delta.y)) direction = delta.x < 0.0f ? Direction::Left : Direction::Right;
    if (std::abs(delta.y) > std::abs(delta.x)) direction = delta.y < 0.0f ? Direction::Up : Direction::Down;
    return static_cast<float>(direction);
}

void DescribeMotion(MouseEventArgs& event, int phase, const Vector2& delta) {
    event.moveDelta = delta;
    event.wheelChange = DirectionCode(delta);
    event.gesturePhase = static_cast<unsigned>(phase);
}

}  // namespace

// ---- Delivery ----

MouseEventArgs System::eventAtCursor(MouseButton button) const {
    MouseEventArgs event(nullptr);
    event.position = MouseCursor::getSingleton().getPosition();
    event.button = button;
    event.sysKeys = mSystemKeys;
    return event;
}

// Converts the event's position in place from screen pixels to the target's own coordinates. A
// caller that sends the same event to a second window must therefore restore the screen position
// first, as injectMouseWheelChange does.
bool System::deliver(Window* target, MouseHandler handler, MouseEventArgs& event) {
    if (!target) return false;
    const HandlerScope scope;
    event.window = target;
    event.position = target->getUnprojectedPosition(event.position);
    (target->*handler)(event);
    return event.handled != 0;
}

bool System::injectAtCursor(MouseButton button, MouseHandler handler) {
    MouseEventArgs event = eventAtCursor(button);
    return deliver(getTargetWindow(event.position, false), handler, event);
}

SystemKey System::mouseButtonToSyskey(MouseButton button) {
    constexpr SystemKey kKeys[MouseButtonCount] = {LeftMouse, RightMouse, MiddleMouse, X1Mouse, X2Mouse};
    // The table follows the order of MouseButton, so the value is its index. NoButton lies past
    // MouseButtonCount and throws; callers then leave mSystemKeys unchanged, because the exception
    // comes before their assignment.
    if (button < LeftButton || button >= MouseButtonCount) {
        throw InvalidRequestException(
            "System::mouseButtonToSyskey - the parameter 'btn' is not a valid MouseButton value.");
    }
    return kKeys[button];
}

// ---- Mouse ----

bool System::injectMousePosition(float x, float y) {
    MouseCursor::getSingleton().setPosition({x, y});
    updateWindowContainingMouse();
    return true;
}

bool System::injectMouseMove(float dx, float dy) {
    const Vector2 delta = Vector2(dx, dy) * mMouseMoveScaling;
    // Tested after scaling, so a scaling of zero also ends here, without touching the time of the
    // last move.
    if (delta == Vector2()) return false;
    mLastMouseMoveTime = currentTime();
    MouseCursor::getSingleton().offsetPosition(delta);
    updateWindowContainingMouse();

    // Built after the cursor has moved, so the position is the constrained one while moveDelta
    // stays the full scaled way. At the right edge the position may stand still and the delta
    // still be 10.
    MouseEventArgs event = eventAtCursor(NoButton);
    event.moveDelta = delta;
    // A window that has captured the input gets the move wherever the cursor is; the window under
    // the cursor gets it only when there is no captor.
    Window* captor = Window::getCaptureWindow();
    return deliver(captor ? captor : mWindowContainingMouse.get(), &Window::onMouseMove, event);
}

bool System::injectMouseLeaves() {
    MouseEventArgs event = eventAtCursor(NoButton);
    const bool handled = deliver(mWindowContainingMouse, &Window::onMouseLeaves, event);
    mWindowContainingMouse = nullptr;
    return handled;
}

void System::OnMouseLeaveWindow() {
    if (!mWindowContainingMouse) return;
    MouseEventArgs event(mWindowContainingMouse);
    mWindowContainingMouse->onMouseLeaves(event);
}

bool System::injectMouseButtonDown(MouseButton button) {
    // Changed before the event is built, so the event already shows the button as held. With Shift
    // down, pressing the left button gives 0x04 | 0x01 = 0x05; injectMouseButtonUp clears its bit
    // equally early and reports 0x04.
    mSystemKeys |= mouseButtonToSyskey(button);
    MouseEventArgs event = eventAtCursor(button);
    // Held as a WindowRef because the handler may destroy the window; the test below then finds
    // null instead of reading a dead window.
    const WindowRef target = getTargetWindow(event.position, false);
    const bool handled = deliver(target, &Window::onMouseButtonDown, event);
    if (target && target->canInput()) HandleClickEditArea(target->getText());
    return handled;
}

bool System::injectMouseButtonUp(MouseButton button) {
    mSystemKeys &= ~mouseButtonToSyskey(button);
    MouseEventArgs event = eventAtCursor(button);
    Window* target = getTargetWindow(event.position, false);
    const bool handled = deliver(target, &Window::onMouseButtonUp, event);
    // The release of any button over a target ends the capture. It follows the delivery, so the
    // handler still sees the captor. The target is only compared with null here, as the handler
    // may have destroyed it.
    if (target) Window::d_captureWindow = nullptr;
    return handled;
}

bool System::injectMouseButtonClick(MouseButton button) {
    return injectAtCursor(button, &Window::onMouseClicked);
}

bool System::injectMouseButtonDoubleClick(MouseButton button) {
    return injectAtCursor(button, &Window::onMouseDoubleClicked);
}

bool System::injectMouseButtonTripleClick(MouseButton button) {
    return injectAtCursor(button, &Window::onMouseTripleClicked);
}

bool System::injectMouseWheelChange(float delta) {
    MouseEventArgs event = eventAtCursor(NoButton);
    event.wheelChange = delta;
    const Vector2 cursor = event.position;
    Window* window = getTargetWindow(cursor, false);
    if (!window) return false;
    deliver(window, &Window::onMouseWheel, event);

    // Every window counts the wheel once by itself; a count beyond that means that a subscriber has handled it.
    for (unsigned plainCount = std::min(event.handled, 1u); event.handled <= plainCount; ++plainCount) {
        // Each round allows one more plain count. If the first window adds 1, handled and
        // plainCount are both 1 and the parent is next; if the parent also adds 1, both are 2 and
        // its parent follows. Had a subscriber added another, handled would be 3 against 2 and the
        // climb would stop.
        window = window->getParent();
        if (!window) break;
        event.position = cursor;
        deliver(window, &Window::onMouseWheel, event);
    }
    return event.handled != 0;
}

// ---- Gestures ----

Window* System::trackGestureTarget(int phase, const Vector2& position) {
    // The target is looked up only when a gesture begins and then kept, so later phases reach the
    // same window even after the pointer has left it. Drags and long presses share this one field,
    // and a slide reads it without a lookup of its own.
    if (phase == kGestureBegan) mGestureTarget = getTargetWindow(position, false);
    return mGestureTarget;
}

void System::reportEditArea(const Window* window) const {
    if (window && window->canInput()) HandleClickEditArea(window->getEditAreaText());
}

bool System::injectMouseDrag(int phase, float /*x*/, float /*y*/, float dx, float dy) {
    MouseEventArgs event = eventAtCursor(NoButton);
    DescribeMotion(event, phase, {dx, dy});
    // The window is set directly instead of through deliver(), so onDrag and onMouseLeaves see the
    // position in screen pixels. The WindowRef lets the second call notice that the first has
    // destroyed the target.
    const WindowRef target = event.window = trackGestureTarget(phase, event.position);
    const bool onSheet = target == getGUISheet();

    if (target && !onSheet && !target->isMousePassThroughEnabled()) target->onDrag(event);
    if (target && phase == kGestureEnded) target->onMouseLeaves(event);
    // A target other than the sheet makes the drag count as handled, even when no handler has
    // raised the count.
    return event.handled != 0 || !onSheet;
}

bool System::injectMouseSlide(float x, float y, float dx, float dy) {
    MouseCursor::getSingleton().setPosition({x, y});
    // Uses the window of the preceding drag or long press. The cursor has already moved by now,
    // even when there is no target and the result is false.
    const WindowRef target = mGestureTarget;
    if (!target) return false;

    MouseEventArgs event = eventAtCursor(NoButton);
    event.window = target;
    DescribeMotion(event, kGestureBegan, {dx, dy});
    target->onSlide(event);
    reportEditArea(target);
    return event.handled != 0;
}

bool System::injectLongPress(MouseButton button, int phase) {
    mSystemKeys |= mouseButtonToSyskey(button);
    MouseEventArgs event = eventAtCursor(button);
    event.gesturePhase = static_cast<unsigned>(phase);
    // The screen position is saved before deliver() converts the event's own. A press that begins
    // at (100, 100) and continues at (110, 100) reports a delta of (10, 0); the first phase keeps
    // zero, since the saved point belongs to an earlier press.
    const Vector2 previous = std::exchange(mLastLongPressPosition, event.position);
    if (phase != kGestureBegan) event.moveDelta = event.position - previous;

    const WindowRef target = trackGestureTarget(phase, event.position);
    const bool handled = deliver(target, &Window::onLongPress, event);
    reportEditArea(target);
    return handled;
}

bool System::injectTwoFingerGesture(MouseHandler handler, int phase, float amount, const Vector2& position) {
    // Looked up anew for each phase from the given point. Neither the cursor nor mGestureTarget
    // takes part, and the position is passed on in screen pixels.
    Window* target = getTargetWindow(position, false);
    if (!target) return false;
    MouseEventArgs event(target);
    event.position = position;
    event.wheelChange = amount;
    event.gesturePhase = static_cast<unsigned>(phase);
    (target->*handler)(event);
    return event.handled != 0;
}

bool System::injectGestureZoom(int phase, float scale, float x, float y) {
    return injectTwoFingerGesture(&Window::onGestureZoom, phase, scale, {x, y});
}

bool System::injectGestureRotation(int phase, float angle, float x, float y) {
    return injectTwoFingerGesture(&Window::onGestureRotation, phase, angle, {x, y});
}

// ---- Keys and text ----

unsigned System::keyCodeToSyskey(unsigned scancode, bool down) {
    constexpr struct {
        Key::Scan left, right;
        SystemKey bit;
    } kModifiers[] = {
        {Key::LeftControl, Key::RightControl, Control},
        {Key::LeftShift, Key::RightShift, Shift},
        {Key::LeftAlt, Key::RightAlt, Alt},
    };
    // Left and right keys are tracked apart, and the result is the bit that the caller must set or
    // clear in mSystemKeys. With both Shift keys down, releasing the left one returns 0 because
    // the right still holds the bit; releasing the right one then returns Shift. Keys that are no
    // modifiers return 0 and change nothing.
    for (const auto& [left, right, bit] : kModifiers) {
        if (scancode != left && scancode != right) continue;
        unsigned& thisSide = scancode == left ? mLeftModifiers : mRightModifiers;
        const unsigned otherSide = scancode == left ? mRightModifiers : mLeftModifiers;
        thisSide = down ? thisSide | bit : thisSide & ~bit;
        return bit & ~otherSide;
    }
    return 0;
}

bool System::injectKey(unsigned scancode, void (Window::*handler)(KeyEventArgs&)) {
    Window* target = mKeyboardTarget;
    if (!target) return false;
    KeyEventArgs event(target);
    event.scancode = static_cast<Key::Scan>(scancode);
    event.sysKeys = mSystemKeys;
    (target->*handler)(event);
    return event.handled != 0;
}

bool System::injectKeyDown(unsigned scancode) {
    // Done before the target is looked up, so modifiers stay correct for mouse events even while
    // no window has the keyboard.
    mSystemKeys |= keyCodeToSyskey(scancode, true);
    return injectKey(scancode, &Window::onKeyDown);
}

bool System::injectKeyUp(unsigned scancode) {
    mSystemKeys &= ~keyCodeToSyskey(scancode, false);
    return injectKey(scancode, &Window::onKeyUp);
}

bool System::injectChar(unsigned short codepoint) {
    // Swallowed and reported as handled, with or without a target; both keys have scan codes that
    // arrive through injectKeyDown.
    if (codepoint == kBackspace || codepoint == kTab) return true;
    const WindowRef target = mKeyboardTarget;
    if (!target) return false;

    KeyEventArgs event(target);
    const bool fullWidthDigit = codepoint >= kFullWidthZero && codepoint <= kFullWidthNine;
    // Full-width digits become ASCII ones: 0xFF15 - 0xFF10 = 5 gives '5'. Other characters pass
    // unchanged.
    event.codepoint = fullWidthDigit ? static_cast<unsigned short>(u'0' + (codepoint - kFullWidthZero)) : codepoint;
    event.sysKeys = mSystemKeys;
    target->onCharacter(event);
    if (target) target->activate();
    return event.handled != 0;
}

bool System::injectText(const String& text, bool replace, void (Window::*insert)(const String&)) {
    const WindowRef target = mKeyboardTarget;
    if (!target) return false;
    // The text may be the target's own, and each step's handlers may destroy the target.
    const String inserted = text;
    if (replace) target->setText(String());
    if (target) (target.get()->*insert)(inserted);
    if (target) target->activate();
    return true;
}

bool System::injectChar(const String& text, bool replace) {
    // Empty text is refused unless it replaces: then it clears the target's text.
    return (replace || !text.empty()) && injectText(text, replace, &Window::insertComposedText);
}

bool System::injectString(const String& text) {
    return injectText(text, true, &Window::InsertText);
}

}  // namespace Gui
