/*
 * Carries input from the display into the application's logical coordinates. Touches, gestures and
 * window messages take the same route: check that there is an application, scale the position by
 * the ratio of logical to display size, then hand it on. The scale is computed afresh from the
 * adapter for each event. Key presses have no position and are passed on as they are.
 */
#include "base/log/MLogManager.h"
#include "runtime/Engine.h"

namespace Zandrel {
namespace {

// Tested against the application's result in OnWindowsMessage: 3 has this bit set and counts as
// handled, 1 does not.
constexpr int kMessageHandledBit = 1 << 1;

/// 1 for a display that has no size yet.
float Ratio(int logic, int display) {
    return display > 0 ? static_cast<float>(logic) / static_cast<float>(display) : 1;
}

}  // namespace

// x and y have their own ratios. A logical width of 1280 on a display of 2560 gives 0.5, so a
// touch at 1000 becomes 500.
FPOINT Engine::DisplayToLogicScale() const {
    return {Ratio(mAdapter->get_logic_w(), mAdapter->get_display_w()),
            Ratio(mAdapter->get_logic_h(), mAdapter->get_display_h())};
}

/// False, with nothing scaled, when there is no application to pass the touches to.
bool Engine::ScaleTouches(int count, float* xs, float* ys) const {
    if (!GetApp()) return false;
    const FPOINT scale = DisplayToLogicScale();
    for (int i = 0; i < count; ++i) {
        xs[i] *= scale.x;
        ys[i] *= scale.y;
    }
    return true;
}

// The scaling overwrites the caller's arrays. Because of the &&, the application is reached only
// after ScaleTouches has found it; the move, end and cancel handlers work the same way.
bool Engine::handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return ScaleTouches(count, xs, ys) && GetApp()->handleTouchesBegin(count, ids, xs, ys, times, forces);
}

bool Engine::handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return ScaleTouches(count, xs, ys) && GetApp()->handleTouchesMove(count, ids, xs, ys, times, forces);
}

bool Engine::handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return ScaleTouches(count, xs, ys) && GetApp()->handleTouchesEnd(count, ids, xs, ys, times, forces);
}

bool Engine::handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    return ScaleTouches(count, xs, ys) && GetApp()->handleTouchesCancel(count, ids, xs, ys, times, forces);
}

bool Engine::OnGestureMessage(QVGestureParam& gesture) {
    if (!GetApp()) return false;
    const FPOINT scale = DisplayToLogicScale();
    gesture.x1 *= scale.x;
    gesture.y1 *= scale.y;
    gesture.x2 *= scale.x;
    gesture.y2 *= scale.y;
    Fennibar::MLogManager::Log(nullptr, Fennibar::ELogLevel::Warn, "OnGestureMessage\n");
    return GetApp()->OnGestureMessage(gesture);
}

bool Engine::OnWindowsMessage(unsigned message, unsigned wparam, int x, int y) {
    if (!GetApp()) return false;
    const FPOINT scale = DisplayToLogicScale();
    const int result = GetApp()->OnWindowsMessage(message, wparam, TruncateToInt(static_cast<float>(x) * scale.x),
                                                  TruncateToInt(static_cast<float>(y) * scale.y));
    return (result & kMessageHandledBit) != 0;
}

void Engine::handleKeyDown(int key) {
    if (GetApp()) GetApp()->handleKeyDown(key);
}

bool Engine::shouldResignFirstResponder() {
    // With no application nothing objects, so the answer is true.
    return !GetApp() || GetApp()->shouldResignFirstResponder();
}

}  // namespace Zandrel
