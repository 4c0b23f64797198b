/*
 * Plays scripted gestures into the running GUI. Touches reach TouchIMEDispatcher as batches of one
 * finger stamped with mNow, while characters, keys and time pulses go straight to System. The
 * drags and the tap are built from the single touch calls, so mNow moves on by a frame for each
 * move and stands still for a press or a release. Both singletons must exist before a call that
 * uses them.
 */
#include "support/gui/InputDriver.h"

#include <cmath>

#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/input/TouchIMEDispatcher.h"

namespace Gui {
namespace {

// The dispatcher takes parallel arrays. With a count of 1, the address of each parameter serves as
// an array of one element.
void Send(decltype(&TouchIMEDispatcher::handleTouchesBegin) batch, long finger, const Vector2& point, double time,
          float force = 0.0f) {
    (TouchIMEDispatcher::getSingleton().*batch)(1, &finger, &point.x, &point.y, &time, &force);
}

}  // namespace

void InputDriver::TouchDown(const Vector2& point, long finger, float force) {
    Send(&TouchIMEDispatcher::handleTouchesBegin, finger, point, mNow, force);
}

void InputDriver::TouchMove(const Vector2& point, long finger, float force) {
    mNow += kFrameSeconds;
    Send(&TouchIMEDispatcher::handleTouchesMove, finger, point, mNow, force);
}

void InputDriver::TouchUp(const Vector2& point, long finger) {
    Send(&TouchIMEDispatcher::handleTouchesEnd, finger, point, mNow);
}

void InputDriver::TouchCancel(const Vector2& point, long finger) {
    Send(&TouchIMEDispatcher::handleTouchesCancel, finger, point, mNow);
}

void InputDriver::Tap(const Vector2& point) {
    TouchDown(point);
    TouchUp(point);
}

void InputDriver::DragWithoutRelease(const Vector2& from, const Vector2& to, int steps) {
    TouchDown(from);
    // From 0 to 10 in five steps, the moves go to 2, 4, 6, 8 and 10. With no steps the loop is
    // skipped, and so is the division by `steps`.
    for (int step = 1; step <= steps; ++step) {
        const Vector2 scaled = (to - from) * static_cast<float>(step);
        TouchMove(from + Vector2(scaled.x / static_cast<float>(steps), scaled.y / static_cast<float>(steps)));
    }
}

void InputDriver::Drag(const Vector2& from, const Vector2& to, int steps) {
    DragWithoutRelease(from, to, steps);
    TouchUp(to);
}

void InputDriver::Type(const String& text) {
    for (const utf16 unit : text) System::getSingleton().injectChar(unit);
}

void InputDriver::PressKey(unsigned scancode) {
    System::getSingleton().injectKeyDown(scancode);
    System::getSingleton().injectKeyUp(scancode);
}

void InputDriver::Advance(float seconds) {
    // Rounding up keeps each pulse within a frame: 0.05 seconds are 2.5 frames, so three pulses of
    // about 0.0167 seconds are sent. Zero seconds send none.
    const float pulses = std::ceil(seconds / kFrameSeconds);
    for (float pulse = 0; pulse < pulses; ++pulse) System::getSingleton().injectTimePulse(seconds / pulses);
    mNow += seconds;
}

void InputDriver::LiftAllFingers() {
    TouchIMEDispatcher::getSingleton().cancelAllTouches();
    TouchIMEDispatcher::getSingleton().handleTick(0.0f);
}

Vector2 InputDriver::CentreOf(const Window& window) {
    const Rect area = window.getUnclippedOuterRect();
    return Vector2(area.left + area.right, area.top + area.bottom) * 0.5f;
}

}  // namespace Gui
