#pragma once

#include "gui/core/window/WindowRef.h"
#include "gui/input/InputEvent.h"

namespace Gui {

class TouchIMEDispatcher;

/// One finger from touch-down to release. It picks its target window once, at touch-down, and recognises a click, a
/// drag with its closing slide, a long press, a pinch and a hard press. A gesture other than the click is possible only
/// where a window has its event. Owned by the TouchIMEDispatcher.
class Touch {
public:
    enum class State { Possible, Off, InProgress };

    Touch(TouchIMEDispatcher& dispatcher, long index) : mDispatcher(dispatcher), mIndex(index) {}
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    /// The enabled window that a finger at the point would touch; null when there is none, or no System.
    static Window* findWindowAt(const Vector2& point);

    long getIndex() const { return mIndex; }
    const Vector2& getCurrentPoint() const { return mCurrent; }
    State getZoomState() const { return mZoom; }
    Window* getTargetWindow() const { return mTarget; }
    /// Moves the touch's count from the old target to the new one.
    void setTargetWindow(Window* window);

    void handleTouchBegin(float x, float y, double time, float force);
    void handleTouchMove(float x, float y, double time, float force);
    void handleTouchEnd(float x, float y, double time, float force);
    void handleTouchCancel(float x, float y, double time, float force);
    void handleTick(float seconds);
    void handleTargetWindowDestroy(const Window* window);

private:
    using Handler = void (Window::*)(MouseEventArgs&);

    void initializeGestrueState();
    void chooseKeyboardTarget() const;
    void checkForce();
    void trackZoom();
    void trackDrag(double time);
    void lift(float x, float y, float force);
    void endGestures();

    void performMouseButtonDown();
    void performMouseMove();
    void performMouseUp();
    void performClick();
    void perform3DTouch();
    void performDragBegin(double time);
    void performDragChange(double time);
    void performDragEnd();
    void performSlide();
    void performLongPressBegin();
    void performLongPressEnd();
    void performZoomBegin();
    void performZoomChange();
    void performZoomEnd();

    bool checkZoomBeginAndUpateTarget();
    bool checkZoomEnd() const;
    void calculateZoomCenter();
    float calculateZoomScale() const;

    MouseEventArgs makeEvent(GesturePhase phase = kNoGesture) const;
    MouseEventArgs makeButtonEvent() const;
    void emit(const String& name, Handler handler, MouseEventArgs event) const;
    void emitDrag(GesturePhase phase) const;
    void emitZoom(GesturePhase phase, float scale) const;

    TouchIMEDispatcher& mDispatcher;
    const long mIndex;
    /// Stays after the finger lifts, for the closing events; by then the touch is no longer counted on it.
    WindowRef mTarget;
    bool mLifted = false;

    Vector2 mBegin{0.0f, 0.0f};
    Vector2 mCurrent{0.0f, 0.0f};
    Vector2 mPrevious{0.0f, 0.0f};
    Vector2 mZoomCentre{0.0f, 0.0f};
    Vector2 mVelocity{0.0f, 0.0f};  ///< Pixels per second.
    double mLastDragSampleTime = 0.0;
    float mHeldSeconds = 0.0f;
    float mForce = 0.0f;

    State mClick = State::Possible;
    State mDrag = State::Off;
    State mLongPress = State::Off;
    State mZoom = State::Off;
    State mHardPress = State::Off;
    /// The drag state at touch-down, which the end of a zoom restores.
    State mSavedDrag = State::Off;
};

}  // namespace Gui
