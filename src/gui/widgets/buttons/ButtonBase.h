#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// What all buttons share: they are pushed from a left press until their input capture ends, which sliding off them
/// brings about too. A tap is the window's EventMouseClick.
class ButtonBase : public Window {
public:
    using Window::Window;

    bool isPushed() const { return mPushed; }
    /// Whether the pointer was over the button when it last moved or pressed.
    bool isHovering() const { return mHovering; }
    /// Whether the button is at rest and enabled.
    bool isDrawFlash() const { return !mHovering && !mPushed && !isDisabled(); }

    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;

protected:
    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

    /// Brings the hovering state in line with a pointer at that screen point.
    void updateInternalState(const Vector2& point);

    bool mPushed = false;
    bool mHovering = false;
    bool mReleaseOnLeave = true;  ///< Cleared by buttons that follow the finger wherever it goes.
};

}  // namespace Gui
