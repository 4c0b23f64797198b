/*
 * Funnels entering, leaving and losing the capture into notePointer, which lets the derived class
 * reset its hover state and then redraws. A left release gives up the capture.
 */
#include "gui/widgets/buttons/PictureButton.h"

namespace Gui {

void PictureButton::notePointer(bool entered, EventArgs& e) {
    resetHover(entered);
    invalidate();
    ++e.handled;
}

void PictureButton::onMouseEnters(MouseEventArgs& e) {
    Window::onMouseEnters(e);
    notePointer(true, e);
}

void PictureButton::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    notePointer(false, e);
}

// Counts as leaving, even if the pointer is still over the button.
void PictureButton::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    notePointer(false, e);
}

void PictureButton::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    releaseInput();
    ++e.handled;
}

}  // namespace Gui
