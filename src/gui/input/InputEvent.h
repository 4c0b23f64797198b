#pragma once

#include "gui/core/values/Geometry.h"
#include "gui/core/window/WindowEventArgs.h"

namespace Gui {

enum MouseButton : int { LeftButton, RightButton, MiddleButton, X1Button, X2Button, MouseButtonCount, NoButton };

/// Bits for the buttons and modifier keys that are held.
enum SystemKey : unsigned {
    LeftMouse = 0x01,
    RightMouse = 0x02,
    Shift = 0x04,
    Control = 0x08,
    MiddleMouse = 0x10,
    X1Mouse = 0x20,
    X2Mouse = 0x40,
    Alt = 0x80,
};

/// The values of MouseEventArgs::gesturePhase.
enum GesturePhase : unsigned { kNoGesture, kGestureBegan, kGestureChanged, kGestureEnded };

struct Key {
    /// The keyboard scan codes that the GUI acts on. Any other code may be injected and reaches the subscribers.
    enum Scan : unsigned {
        Unknown = 0,
        Backspace = 14,
        Tab = 15,
        Return = 28,
        LeftControl = 29,
        A = 30,
        LeftShift = 42,
        C = 46,
        V = 47,
        RightShift = 54,
        LeftAlt = 56,
        Space = 57,
        NumpadEnter = 156,
        RightControl = 157,
        RightAlt = 184,
        Home = 199,
        ArrowUp = 200,
        PageUp = 201,
        ArrowLeft = 203,
        ArrowRight = 205,
        End = 207,
        ArrowDown = 208,
        PageDown = 209,
        Delete = 211,
    };
};

/// Pointer, touch and gesture input.
class MouseEventArgs : public WindowEventArgs {
public:
    explicit MouseEventArgs(Window* target) : WindowEventArgs(target) {}

    Vector2 position{0.0f, 0.0f};   ///< Screen pixels.
    Vector2 moveDelta{0.0f, 0.0f};  ///< Pixels since the previous event; in a slide, pixels per second.
    MouseButton button = LeftButton;
    unsigned sysKeys = 0;      ///< SystemKey bits.
    float wheelChange = 0.0f;  ///< Wheel steps; in a gesture its scale, angle or direction code.
    unsigned gesturePhase = kNoGesture;
    float force = 0.0f;  ///< Touch pressure, 0..1.
};

class KeyEventArgs : public WindowEventArgs {
public:
    explicit KeyEventArgs(Window* target) : WindowEventArgs(target) {}

    unsigned short codepoint = 0;
    Key::Scan scancode = Key::Unknown;
    unsigned sysKeys = 0;  ///< SystemKey bits.
};

class DisplayEventArgs : public EventArgs {
public:
    explicit DisplayEventArgs(const Size& newSize) : size(newSize) {}

    Size size;
};

}  // namespace Gui
