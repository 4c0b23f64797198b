#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// The plain container, for the root of the GUI and for panels. It starts out filling its parent. A root sheet that
/// lets the mouse through does not count pointer input as handled, so the game behind it may have it.
class GUISheet : public Window {
public:
    static const String WidgetTypeName;

    GUISheet(const String& type, const String& name);

    /// Makes the sheet a handle: dragging it moves its parent, if that is a sheet too.
    void setDragMovingEnabled(bool enabled) { mDragMovingEnabled = enabled; }
    bool isDragMovingEnabled() const { return mDragMovingEnabled; }

    void onDragMove(const Vector2& delta) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;
    void onMouseTripleClicked(MouseEventArgs& e) override;

protected:
    bool testClassName_impl(const String& className) const override;
    bool moveToFront_impl(bool wasClicked) override;

private:
    bool isPassThroughRoot() const { return !d_parent && d_mousePassThroughEnabled; }
    void uncountIfPassThrough(MouseEventArgs& e) const;

    bool mDragMovingEnabled = false;
};

}  // namespace Gui
