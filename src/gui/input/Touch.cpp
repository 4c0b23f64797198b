/*
 * Turns the raw positions, pressure and ticks of one finger into window events. Touch-down picks
 * the target and decides from its events which gestures are possible; moves and ticks then let the
 * gestures compete through their State fields, where one that starts switches off its rivals.
 * Events go through emit(), which offers them to the dispatcher before the target window. Lifting
 * sends the button release first, then a click if one is still possible, and last the closing
 * events of running gestures. Pinches also depend on the dispatcher's list of other touches on the
 * same window.
 */
#include "gui/input/Touch.h"

#include <algorithm>
#include <cmath>

#include "gui/core/events/HandlerScope.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/input/TouchIMEDispatcher.h"

namespace Gui {
namespace {

/// Pixels from the touch-down point beyond which a finger drags.
constexpr float kDragThreshold = 10.0f;
/// Moves closer together than this many seconds say too little about the velocity.
constexpr double kMinVelocityInterval = 0.01;
constexpr float kLongPressSeconds = 1.0f;
/// On a window that takes hard presses: the pressure beyond which a touch is no click, drag or zoom any more, and the
/// one beyond which it is a hard press.
constexpr float kCancelForce = 0.2f;
constexpr float kHardPressForce = 0.8f;
constexpr size_t kZoomFingers = 2;

float Distance(const Vector2& a, const Vector2& b) {
    const Vector2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

Touch::State PossibleIf(bool condition) {
    return condition ? Touch::State::Possible : Touch::State::Off;
}

// Climbs the parent chain until a window has the event; running past the root ends with false.
bool HasEventOrInherits(const Window* window, const String& event) {
    return window && (window->isEventPresent(event) || HasEventOrInherits(window->getParent(), event));
}

}  // namespace

Window* Touch::findWindowAt(const Vector2& point) {
    const System* system = System::getSingletonPtr();
    return system ? system->getTargetWindow(point, false) : nullptr;
}

// A touch counts on its target only while the finger is down. After lift() has removed the count,
// changing the target must not touch either window's count again.
void Touch::setTargetWindow(Window* window) {
    if (window == mTarget) return;
    if (mTarget && !mLifted) mTarget->reduceTouchesCount();
    mTarget = window;
    if (mTarget && !mLifted) mTarget->increaseTouchesCount();
}

void Touch::handleTargetWindowDestroy(const Window* window) {
    // Unless the finger has lifted, this still calls the window to lower its count, so it must run
    // while the window can be used. Afterwards emit() finds no target and sends nothing.
    if (window == mTarget) setTargetWindow(nullptr);
}

// ---- The finger's way ----

void Touch::handleTouchBegin(float x, float y, double /*time*/, float force) {
    mBegin = mCurrent = mPrevious = {x, y};
    mForce = force;
    setTargetWindow(findWindowAt(mCurrent));
    // Comes before the first event, so the gestures follow from what the target has at touch-down.
    // checkForce() comes last: a finger that lands hard sends its button press before the hard
    // press.
    initializeGestrueState();
    performMouseButtonDown();
    chooseKeyboardTarget();
    checkForce();
}

void Touch::initializeGestrueState() {
    const Window* target = mTarget;
    // Long and hard presses need the event on the target itself, while zooms, drags and slides may
    // also find it on an ancestor.
    mLongPress = PossibleIf(target && target->isEventPresent(Window::EventLongPress));
    mHardPress = PossibleIf(target && target->isEventPresent(Window::Event3DTouch));
    mZoom = PossibleIf(HasEventOrInherits(target, Window::EventGestureZoom));
    mDrag = PossibleIf(HasEventOrInherits(target, Window::EventDrag) || HasEventOrInherits(target, Window::EventSlide));
    mSavedDrag = mDrag;
}

void Touch::chooseKeyboardTarget() const {
    System* system = System::getSingletonPtr();
    if (!system) return;
    Window* entry = mTarget && mTarget->canInput() ? mTarget.get() : nullptr;
    // Touching anything that takes no input passes null and so takes the keyboard from the
    // previous window.
    system->setKeyboardTargetWindow(entry);
    if (entry) system->HandleClickEditArea(entry->getText());
}

void Touch::handleTouchMove(float x, float y, double time, float force) {
    mCurrent = {x, y};
    mForce = force;
    // The order matters. Pressure may rule out a drag or zoom before they are tracked, and zoom
    // comes before drag because a starting pinch ends a running drag. mPrevious is updated last,
    // since the deltas and the zoom scale measure from it.
    performMouseMove();
    checkForce();
    trackZoom();
    if (mZoom != State::InProgress) trackDrag(time);
    mPrevious = mCurrent;
}

void Touch::handleTouchEnd(float x, float y, double /*time*/, float force) {
    lift(x, y, force);
    // A click needs the finger to lift over the window it is bound to. handleTouchCancel leaves
    // this step out but still closes running gestures.
    if (mClick == State::Possible && findWindowAt(mCurrent) == mTarget) performClick();
    endGestures();
}

void Touch::handleTouchCancel(float x, float y, double /*time*/, float force) {
    lift(x, y, force);
    endGestures();
}

void Touch::lift(float x, float y, float force) {
    mCurrent = {x, y};
    mForce = force;
    if (mTarget) mTarget->reduceTouchesCount();
    mLifted = true;
    performMouseUp();
}

void Touch::endGestures() {
    if (mDrag == State::InProgress) performDragEnd();
    if (mLongPress == State::InProgress) performLongPressEnd();
    // A finger that leaves while enough others remain does not end the pinch.
    if (mZoom == State::InProgress && checkZoomEnd()) performZoomEnd();
}

// ---- Events ----

MouseEventArgs Touch::makeEvent(GesturePhase phase) const {
    MouseEventArgs event(mTarget);
    event.position = mCurrent;
    event.gesturePhase = phase;
    return event;
}

MouseEventArgs Touch::makeButtonEvent() const {
    MouseEventArgs event = makeEvent();
    if (mHardPress == State::Possible) event.force = mForce;
    return event;
}

void Touch::emit(const String& name, Handler handler, MouseEventArgs event) const {
    const HandlerScope scope;
    // A true result from the dispatcher keeps the event from the window.
    if (!mTarget || mDispatcher.handleWindowEventNotify(name, &event)) return;
    // The notify function may have destroyed the target.
    if (Window* target = mTarget) (target->*handler)(event);
}

void Touch::performMouseButtonDown() {
    emit(Window::EventMouseButtonDown, &Window::onMouseButtonDown, makeButtonEvent());
}

void Touch::performMouseMove() {
    MouseEventArgs event = makeButtonEvent();
    event.moveDelta = mCurrent - mPrevious;
    emit(Window::EventMouseMove, &Window::onMouseMove, event);
}

void Touch::performMouseUp() {
    emit(Window::EventMouseButtonUp, &Window::onMouseButtonUp, makeButtonEvent());
}

void Touch::performClick() {
    emit(Window::EventMouseClick, &Window::onMouseClicked, makeEvent());
}

// ---- Hard press ----

void Touch::checkForce() {
    // Drag, long press and zoom all switch mHardPress off when they begin, so pressure cannot
    // break off a running gesture. Before that, a force of 0.5 rules out click, drag and zoom but
    // leaves the long press possible; 0.9 also sends the hard press, once, because its state goes
    // Off.
    if (mHardPress != State::Possible) return;
    if (mForce > kCancelForce) mClick = mDrag = mZoom = State::Off;
    if (mForce > kHardPressForce) perform3DTouch();
}

void Touch::perform3DTouch() {
    mClick = mLongPress = mZoom = mHardPress = mDrag = State::Off;
    emit(Window::Event3DTouch, &Window::on3DTouch, makeEvent());
}

// ---- Drag and slide ----

void Touch::trackDrag(double time) {
    if (mDrag == State::InProgress) {
        performDragChange(time);
    } else if (mDrag == State::Possible && Distance(mBegin, mCurrent) > kDragThreshold) {
        performDragBegin(time);
    }
}

void Touch::emitDrag(GesturePhase phase) const {
    MouseEventArgs event = makeEvent(phase);
    event.moveDelta = mCurrent - mPrevious;
    emit(Window::EventDrag, &Window::onDrag, event);
}

void Touch::performDragBegin(double time) {
    mLastDragSampleTime = time;
    mClick = mLongPress = mHardPress = State::Off;
    mDrag = State::InProgress;
    emitDrag(kGestureBegan);
}

void Touch::performDragChange(double time) {
    const double interval = time - mLastDragSampleTime;
    // A move of 5 pixels, 0.02 seconds after the last sample, gives 250 pixels per second. At 0.01
    // seconds or less the former velocity stays, which also avoids dividing by zero; the change
    // event is sent either way.
    if (interval > kMinVelocityInterval) {
        const Vector2 moved = mCurrent - mPrevious;
        mVelocity = {static_cast<float>(moved.x / interval), static_cast<float>(moved.y / interval)};
        mLastDragSampleTime = time;
    }
    emitDrag(kGestureChanged);
}

void Touch::performDragEnd() {
    // Back to Possible rather than Off, because a starting pinch also ends the drag while the
    // finger is still down.
    mDrag = State::Possible;
    emitDrag(kGestureEnded);
    performSlide();
}

void Touch::performSlide() {
    MouseEventArgs event = makeEvent(kGestureEnded);
    event.moveDelta = mVelocity;
    emit(Window::EventSlide, &Window::onSlide, event);
}

// ---- Long press ----

void Touch::handleTick(float seconds) {
    if (mLongPress != State::Possible) return;
    mHeldSeconds += seconds;
    // The limit must be exceeded: with ticks of 0.5 seconds the third one fires. Movement alone
    // does not stop the count; only a drag, pinch or hard press that starts does.
    if (mHeldSeconds > kLongPressSeconds) performLongPressBegin();
}

void Touch::performLongPressBegin() {
    mLongPress = State::InProgress;
    mDrag = mClick = mHardPress = State::Off;
    emit(Window::EventLongPress, &Window::onLongPress, makeEvent(kGestureBegan));
}

void Touch::performLongPressEnd() {
    emit(Window::EventLongPress, &Window::onLongPress, makeEvent(kGestureEnded));
}

// ---- Zoom ----

void Touch::trackZoom() {
    if (mZoom == State::Possible) {
        if (checkZoomBeginAndUpateTarget()) performZoomBegin();
    } else if (mZoom == State::InProgress) {
        // The end is checked first, because another finger may have left since this one last
        // moved.
        checkZoomEnd() ? performZoomEnd() : performZoomChange();
    }
}

bool Touch::checkZoomBeginAndUpateTarget() {
    // The nearest window with the zoom event and enough touches wins, and this touch moves to it,
    // so its later events go there too.
    for (Window* window = mTarget; window; window = window->getParent()) {
        if (window->isEventPresent(Window::EventGestureZoom) &&
            mDispatcher.getSameTargetTouches(window).size() >= kZoomFingers) {
            setTargetWindow(window);
            return true;
        }
    }
    return false;
}

bool Touch::checkZoomEnd() const {
    return mDispatcher.getSameTargetTouches(mTarget).size() < kZoomFingers;
}

void Touch::calculateZoomCenter() {
    const std::vector<Touch*> touches = mDispatcher.getSameTargetTouches(mTarget);
    // Runs once, when this finger joins the pinch, so the centre it reports stays fixed. Fingers
    // at (100, 100) and (300, 200) give (200, 150).
    if (touches.size() >= kZoomFingers) mZoomCentre = (touches[0]->mCurrent + touches[1]->mCurrent) * 0.5f;
}

float Touch::calculateZoomScale() const {
    // The spread of the two latest fingers now, over the distance from where this finger was to the earliest other.
    const std::vector<Touch*> touches = mDispatcher.getSameTargetTouches(mTarget);
    if (touches.size() < kZoomFingers) return 1.0f;
    const Touch* other = touches[0] != this ? touches[0] : touches[1];
    // mPrevious still holds the point before this move, so the scale is a factor per step and not
    // since the start. With two fingers, going from 100 to 110 pixels apart gives 1.1.
    const float before = Distance(mPrevious, other->mCurrent);
    const float now = Distance(touches.rbegin()[0]->mCurrent, touches.rbegin()[1]->mCurrent);
    return before > 0.0f ? now / before : 1.0f;
}

void Touch::emitZoom(GesturePhase phase, float scale) const {
    MouseEventArgs event = makeEvent(phase);
    event.position = mZoomCentre;
    event.wheelChange = scale;
    emit(Window::EventGestureZoom, &Window::onGestureZoom, event);
}

void Touch::performZoomBegin() {
    if (mDrag == State::InProgress) performDragEnd();

    // A finger that joins a running zoom does so silently.
    const std::vector<Touch*> touches = mDispatcher.getSameTargetTouches(mTarget);
    // Must be evaluated before this touch's own state changes, as the list may contain it. The
    // first finger finds the others still Possible and announces the pinch; the next one finds it
    // InProgress.
    const bool startsZoom =
        std::all_of(touches.begin(), touches.end(), [](const Touch* touch) { return touch->mZoom == State::Possible; });
    mClick = mLongPress = mHardPress = State::Off;
    mZoom = State::InProgress;
    calculateZoomCenter();
    if (startsZoom) emitZoom(kGestureBegan, 1.0f);
}

void Touch::performZoomChange() {
    emitZoom(kGestureChanged, calculateZoomScale());
}

void Touch::performZoomEnd() {
    mZoom = State::Possible;
    // The drag is measured from touch-down again. When a move ends the pinch, handleTouchMove goes
    // on to trackDrag(), so a remaining finger that is already beyond the threshold starts
    // dragging within that same move.
    mDrag = mSavedDrag;
    emitZoom(kGestureEnded, 1.0f);
}

}  // namespace Gui
