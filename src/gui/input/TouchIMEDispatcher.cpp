/*
 * Routes batches of device touches to one Touch per finger id, kept in an ordered map. A begin
 * adds the entry, a move looks it up, and an end or cancel takes it out before its handler runs.
 * These four also record the position and move the mouse cursor there first, so handlers find both
 * up to date. Handlers may change the map while a touch is being handled, so the loops that call
 * them hold their own reference and no iterator that must survive the call.
 */
#include "gui/input/TouchIMEDispatcher.h"

#include <exception>

#include "gui/core/window/Window.h"
#include "gui/input/MouseCursor.h"
#include "gui/input/Touch.h"

namespace Gui {
namespace {

/// The time given to a touch that the GUI cancels itself.
constexpr double kNoTime = -1.0;

}  // namespace

TouchIMEDispatcher& TouchIMEDispatcher::getSingleton() {
    // Never destroyed: windows report to it for as long as any exists.
    static auto* const instance = new TouchIMEDispatcher;
    return *instance;
}

void TouchIMEDispatcher::movePointer(float x, float y) {
    mLastPoint = {x, y};
    if (MouseCursor* cursor = MouseCursor::getSingletonPtr()) cursor->setPosition(mLastPoint);
}

void TouchIMEDispatcher::handleTouchesBegin(int count, const long* ids, const float* xs, const float* ys,
                                            const double* times, const float* forces) {
    for (int i = 0; i < count; ++i) {
        // An id that is already down keeps its Touch; a second begin for it is ignored.
        if (mTouches.contains(ids[i])) continue;
        const Window* window = Touch::findWindowAt({xs[i], ys[i]});
        // Fingers earlier in the batch stay down. The dropped ids get no entry, so their later
        // moves and ends are ignored.
        if (window && !window->moreTouchEnable()) return;

        const auto touch = std::make_shared<Touch>(*this, ids[i]);
        // Entered before the handler runs, so that getSameTargetTouches() already counts it, and
        // so that the finger's end still finds it if the handler throws.
        mTouches.emplace(ids[i], touch);
        movePointer(xs[i], ys[i]);
        touch->handleTouchBegin(xs[i], ys[i], times[i], forces[i]);
    }
}

void TouchIMEDispatcher::handleTouchesMove(int count, const long* ids, const float* xs, const float* ys,
                                           const double* times, const float* forces) {
    for (int i = 0; i < count; ++i) {
        const auto found = mTouches.find(ids[i]);
        if (found == mTouches.end()) continue;
        // A copy of the pointer, not a reference into the map: the handler may cause the entry to
        // be removed.
        const auto touch = found->second;
        movePointer(xs[i], ys[i]);
        touch->handleTouchMove(xs[i], ys[i], times[i], forces[i]);
    }
}

void TouchIMEDispatcher::handleTouchesEnd(int count, const long* ids, const float* xs, const float* ys,
                                          const double* times, const float* forces) {
    releaseTouches(&Touch::handleTouchEnd, count, ids, xs, ys, times, forces);
}

void TouchIMEDispatcher::handleTouchesCancel(int count, const long* ids, const float* xs, const float* ys,
                                             const double* times, const float* forces) {
    releaseTouches(&Touch::handleTouchCancel, count, ids, xs, ys, times, forces);
}

void TouchIMEDispatcher::releaseTouches(Release release, int count, const long* ids, const float* xs, const float* ys,
                                        const double* times, const float* forces) {
    // The device reports a lifted finger only once, and one left behind would block all later touches: the rest of the
    // batch is released even when a handler throws.
    std::exception_ptr firstFailure;
    for (int i = 0; i < count; ++i) {
        // The node handle owns the touch until the end of this pass, while the map no longer has
        // it. A handler that looks at the map therefore sees only the other fingers.
        const auto lifted = mTouches.extract(ids[i]);
        if (!lifted) continue;
        movePointer(xs[i], ys[i]);
        try {
            (*lifted.mapped().*release)(xs[i], ys[i], times[i], forces[i]);
        } catch (...) {
            // Later failures of the same batch are dropped; the caller gets the first one.
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

void TouchIMEDispatcher::handleTick(float seconds) {
    for (auto next = mTouches.begin(); next != mTouches.end();) {
        const auto touch = next->second;
        touch->handleTick(seconds);
        // The handler may have erased any entry, so the position is found again by id. With ids 1,
        // 2 and 5, if 2 and 5 vanish during the tick of 2, this gives end(). It relies on
        // getIndex() being the map key.
        next = mTouches.upper_bound(touch->getIndex());
    }

    if (!mCancelAll) return;
    // Taking the first entry anew each time also catches touches that a cancel handler adds.
    while (!mTouches.empty()) {
        const auto lifted = mTouches.extract(mTouches.begin());
        Touch& touch = *lifted.mapped();
        touch.handleTouchCancel(touch.getCurrentPoint().x, touch.getCurrentPoint().y, kNoTime, 0.0f);
    }
    // Cleared last: if a handler throws, the flag stays set and the next tick cancels the
    // remaining touches.
    mCancelAll = false;
}

void TouchIMEDispatcher::handleWindowDestroy(const Window* window) {
    for (const auto& [id, touch] : mTouches) touch->handleTargetWindowDestroy(window);
}

std::vector<Touch*> TouchIMEDispatcher::getSameTargetTouches(const Window* window) const {
    std::vector<Touch*> touches;
    for (const auto& [id, touch] : mTouches) {
        const Window* target = touch->getTargetWindow();
        // Touches without a target are left out. The pointers stay owned by the dispatcher, so
        // callers must not keep them beyond the touch.
        if (target && (target == window || target->isAncestor(window))) touches.push_back(touch.get());
    }
    return touches;
}

}  // namespace Gui
