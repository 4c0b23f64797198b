/*
 * Turns mouse input on a tab's button into events: a left click fires EventClicked, the wheel
 * fires EventScrolled, and a middle press with the moves after it fires EventDragged. mDragging
 * spans the drag from the press until the release or the loss of capture.
 */
#include "gui/widgets/tabs/TabButton.h"

namespace Gui {

const String TabButton::WidgetTypeName("Gui/TabButton");
const String TabButton::EventNamespace("TabButton");
const String TabButton::EventClicked("Clicked");
const String TabButton::EventDragged("Dragged");
const String TabButton::EventScrolled("Scrolled");

bool TabButton::testClassName_impl(const String& className) const {
    return className == "TabButton" || ButtonBase::testClassName_impl(className);
}

void TabButton::setSelected(bool selected) {
    mSelected = selected;
    invalidate();
}

void TabButton::setTargetWindow(Window* target) {
    mTarget = target;
    // Copied once; later changes of the target's text have to be passed on by the owner.
    if (target) setText(target->getText());
}

void TabButton::onMouseButtonDown(MouseEventArgs& e) {
    if (e.button == MiddleButton) {
        captureInput();
        ++e.handled;
        mDragging = true;
        fireEvent(EventDragged, e, EventNamespace);
    }
    ButtonBase::onMouseButtonDown(e);
}

void TabButton::onMouseMove(MouseEventArgs& e) {
    if (mDragging) {
        fireEvent(EventDragged, e, EventNamespace);
        ++e.handled;
    }
    ButtonBase::onMouseMove(e);
}

void TabButton::onMouseButtonUp(MouseEventArgs& e) {
    // A middle release without a drag leaves the capture alone, as something else may hold it.
    if (e.button == MiddleButton && std::exchange(mDragging, false)) releaseInput();
    ButtonBase::onMouseButtonUp(e);
}

void TabButton::onCaptureLost(WindowEventArgs& e) {
    // Without this, moves would go on firing EventDragged after the capture has gone elsewhere.
    mDragging = false;
    ButtonBase::onCaptureLost(e);
}

void TabButton::onMouseWheel(MouseEventArgs& e) {
    fireEvent(EventScrolled, e, EventNamespace);
    ButtonBase::onMouseWheel(e);
}

void TabButton::onMouseClicked(MouseEventArgs& e) {
    if (e.button == LeftButton) notify(&TabButton::onClicked);
    ButtonBase::onMouseClicked(e);
}

void TabButton::onClicked(WindowEventArgs& e) {
    fireEvent(EventClicked, e, EventNamespace);
}

}  // namespace Gui
