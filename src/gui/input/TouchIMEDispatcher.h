#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gui/core/values/Geometry.h"

namespace Gui {

class EventArgs;
class String;
class Touch;
class Window;

/// Turns the device's touches into window events, one Touch per finger, and gives the keyboard to a text entry window
/// that is touched. It lasts as long as the process, with or without a System. Main thread only.
class TouchIMEDispatcher {
public:
    /// Sees every event before its window does, with MouseEventArgs; true keeps it from the window.
    using WindowEventNotifyFunc = bool (*)(const String& eventName, EventArgs* args);

    static TouchIMEDispatcher& getSingleton();
    static TouchIMEDispatcher* getSingletonPtr() { return &getSingleton(); }

    /// Entry i of each array is one finger: its id, position in GUI pixels, time in seconds and pressure (0..1).
    /// Exceptions of window handlers pass to the caller.
    ///
    /// A finger that lands where no more touches are allowed is dropped with the rest of its batch.
    void handleTouchesBegin(int count, const long* ids, const float* xs, const float* ys, const double* times,
                            const float* forces);
    /// These three ignore fingers that are not down.
    void handleTouchesMove(int count, const long* ids, const float* xs, const float* ys, const double* times,
                           const float* forces);
    void handleTouchesEnd(int count, const long* ids, const float* xs, const float* ys, const double* times,
                          const float* forces);
    /// Like the end, but without clicks.
    void handleTouchesCancel(int count, const long* ids, const float* xs, const float* ys, const double* times,
                             const float* forces);

    /// Times long presses and carries out cancelAllTouches.
    void handleTick(float seconds);
    /// Takes effect at the next tick, so it is safe within an event handler.
    void cancelAllTouches() { mCancelAll = true; }
    /// The window's touches go on without a target.
    void handleWindowDestroy(const Window* window);

    /// Where a finger last landed, moved or left.
    const Vector2& getLastPoint() const { return mLastPoint; }
    /// No touch ever holds on to the keyboard.
    bool shouldResignFirstResponder() const { return true; }
    /// The touches on the window or below it, in id order.
    std::vector<Touch*> getSameTargetTouches(const Window* window) const;

    void setWindowEventNotifyFunc(WindowEventNotifyFunc notify) { mNotify = notify; }
    bool handleWindowEventNotify(const String& eventName, EventArgs* args) const {
        return mNotify && mNotify(eventName, args);
    }

private:
    using Release = void (Touch::*)(float x, float y, double time, float force);

    TouchIMEDispatcher() = default;

    void releaseTouches(Release release, int count, const long* ids, const float* xs, const float* ys,
                        const double* times, const float* forces);
    void movePointer(float x, float y);

    WindowEventNotifyFunc mNotify = nullptr;
    /// Shared with the call that is handling a touch, whose handlers may cause the touch to be cancelled.
    std::map<long, std::shared_ptr<Touch>> mTouches;
    Vector2 mLastPoint{0.0f, 0.0f};
    bool mCancelAll = false;
};

}  // namespace Gui
