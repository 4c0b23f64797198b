/*
 * Keeps the pushed and hovering flags of a button in step with the mouse and the input capture. A
 * left press takes the capture and sets mPushed; the release only gives the capture up, and
 * onCaptureLost clears the flag, so a capture lost for another reason ends the push too.
 */
#include "gui/widgets/buttons/ButtonBase.h"

#include "gui/core/system/System.h"
#include "gui/input/MouseCursor.h"

namespace Gui {

bool ButtonBase::testClassName_impl(const String& className) const {
    return className == "ButtonBase" || Window::testClassName_impl(className);
}

void ButtonBase::updateInternalState(const Vector2& point) {
    const Window* captor = getCaptureWindow();
    // While a window holds the capture, it alone can count as hovered, whatever lies under the
    // pointer.
    const Window* pointerOwner = captor ? captor : System::getSingleton().getWindowContainingMouse();
    const bool hit = isHit(point);
    const bool wasHovering = std::exchange(mHovering, hit && pointerOwner == this);
    if (mReleaseOnLeave && !hit) releaseInput();
    if (mHovering != wasHovering) invalidate();
}

void ButtonBase::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    updateInternalState(e.position);
    ++e.handled;
}

void ButtonBase::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    if (captureInput()) {
        // Set before updateInternalState, which may release the capture again; onCaptureLost must
        // then find the flag set and have the last word.
        mPushed = true;
        updateInternalState(e.position);
        invalidate();
    }
    ++e.handled;
}

void ButtonBase::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button != LeftButton) return;
    releaseInput();
    ++e.handled;
}

void ButtonBase::onCaptureLost(WindowEventArgs& e) {
    Window::onCaptureLost(e);
    mPushed = false;
    updateInternalState(getUnprojectedPosition(MouseCursor::getSingleton().getPosition()));
    invalidate();
    ++e.handled;
}

void ButtonBase::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    if (mReleaseOnLeave) releaseInput();
    mHovering = false;
    invalidate();
    ++e.handled;
}

}  // namespace Gui
