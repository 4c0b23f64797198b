#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// The caption of a FrameWindow. It never moves the frame itself; a double click on it unrolls the frame.
class Titlebar : public Window {
public:
    static const String WidgetTypeName, EventNamespace;

    Titlebar(const String& type, const String& name);

    bool isDraggingEnabled() const { return mDraggingEnabled; }
    void setDraggingEnabled(bool enabled);

    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;

protected:
    virtual void onDraggingModeChanged(WindowEventArgs& /*e*/) {}
    void onFontChanged(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    bool mDraggingEnabled = true;
};

}  // namespace Gui
