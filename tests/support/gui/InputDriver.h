#pragma once

#include "gui/core/text/String.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

class Window;

/// Plays the user of whatever System exists: touches go through the real dispatcher, on a clock of the driver's own.
class InputDriver {
public:
    static constexpr float kFrameSeconds = 0.02f;

    void TouchDown(const Vector2& point, long finger = 0, float force = 0.0f);
    /// Each move comes one frame after the previous touch event. No time pulse is sent.
    void TouchMove(const Vector2& point, long finger = 0, float force = 0.0f);
    void TouchUp(const Vector2& point, long finger = 0);
    void TouchCancel(const Vector2& point, long finger = 0);

    void Tap(const Vector2& point);
    void Tap(const Window& window) { Tap(CentreOf(window)); }
    /// Presses and moves in equal steps, one frame each, and keeps the finger down.
    void DragWithoutRelease(const Vector2& from, const Vector2& to, int steps = 5);
    void Drag(const Vector2& from, const Vector2& to, int steps = 5);

    /// Sends each character to the keyboard target on its own.
    void Type(const String& text);
    /// Down and up.
    void PressKey(unsigned scancode);
    /// Lets time pass, in time pulses of a frame at most.
    void Advance(float seconds);
    /// Cancels the touches that are still down.
    void LiftAllFingers();

    static Vector2 CentreOf(const Window& window);

private:
    double mNow = 0.0;
};

}  // namespace Gui
