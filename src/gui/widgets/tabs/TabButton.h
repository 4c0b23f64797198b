#pragma once

#include "gui/widgets/buttons/ButtonBase.h"

namespace Gui {

/// The button that stands for one tab of a TabControl, which makes it and listens to it.
class TabButton : public ButtonBase {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventClicked;
    /// With MouseEventArgs: the press and the moves of a middle-button drag, and the wheel.
    static const String EventDragged, EventScrolled;

    using ButtonBase::ButtonBase;

    bool isSelected() const { return mSelected; }
    virtual void setSelected(bool selected);
    Window* getTargetWindow() const { return mTarget; }
    /// The button takes the target's text.
    void setTargetWindow(Window* target);

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;

protected:
    virtual void onClicked(WindowEventArgs& e);

    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    WindowRef mTarget;
    bool mSelected = false;
    bool mDragging = false;
};

}  // namespace Gui
