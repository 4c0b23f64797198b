#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// The base of the buttons that show images of the game's choosing. They announce a click as the finger lands, and
/// keep their own idea of what the pointer is over.
class PictureButton : public Window {
public:
    using Window::Window;

    void onMouseEnters(MouseEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    void onCaptureLost(WindowEventArgs& e) override;
    /// The pointer has entered, or else it has left or the capture has ended.
    virtual void resetHover(bool entered) = 0;

private:
    void notePointer(bool entered, EventArgs& e);
};

}  // namespace Gui
