#pragma once

#include "gui/core/events/EventArgs.h"
#include "gui/core/text/String.h"

namespace Gui {

class DragContainer;
class Window;

/// An event that concerns one window.
class WindowEventArgs : public EventArgs {
public:
    explicit WindowEventArgs(Window* concerned) : window(concerned) {}

    Window* window;
};

class ActivationEventArgs : public WindowEventArgs {
public:
    explicit ActivationEventArgs(Window* concerned, Window* other = nullptr)
        : WindowEventArgs(concerned), otherWindow(other) {}

    Window* otherWindow;  ///< The window that lost or gained activation in exchange; null for none.
};

class DragDropEventArgs : public WindowEventArgs {
public:
    explicit DragDropEventArgs(Window* concerned, DragContainer* item = nullptr)
        : WindowEventArgs(concerned), dragDropItem(item) {}

    DragContainer* dragDropItem;
};

class UpdateEventArgs : public WindowEventArgs {
public:
    UpdateEventArgs(Window* concerned, float elapsed) : WindowEventArgs(concerned), d_timeSinceLastFrame(elapsed) {}

    float d_timeSinceLastFrame;  ///< Seconds.
};

/// Asks the System's subscribers to play a window's click sound.
class SoundEventArgs : public WindowEventArgs {
public:
    SoundEventArgs(Window* concerned, const String& soundName) : WindowEventArgs(concerned), sound(soundName) {}

    String sound;
};

}  // namespace Gui
