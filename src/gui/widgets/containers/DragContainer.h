#pragma once

#include <optional>

#include "gui/core/window/Window.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

enum MouseCursorImage : int { BlankMouseCursor = 0, DefaultMouseCursor = -1 };

/// A window that a finger drags, translucent and above all others, and drops on a drag-drop target. It then returns to
/// where it was, unless the target has moved it. Its content must let the mouse pass through.
class DragContainer : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventDragStarted, EventDragPositionChanged, EventDragEnded;
    static const String EventDragEnabledChanged, EventDragAlphaChanged, EventDragMouseCursorChanged;
    static const String EventDragThresholdChanged;
    /// With DragDropEventArgs whose window is the new target, or null.
    static const String EventDragDropTargetChanged;

    DragContainer(const String& type, const String& name);

    /// In the middle of a drag, a move window is put back first.
    void destroy() override;

    bool isBeingDragged() const { return mDragging; }
    /// The target under the finger, or where the last drag ended; may be null.
    Window* getCurrentDropTarget() const { return mDropTarget; }
    /// Starts a drag with the centre at the cursor, in sticky mode only; a drag gesture carries it on and ends it.
    /// Answers whether the container is picked up, and true when dragging is disabled.
    bool pickUp(bool forceSticky = false);

    bool isDraggingEnabled() const { return mDraggingEnabled; }
    void setDraggingEnabled(bool enabled);
    /// How far the finger must go, on either axis, to start a drag.
    float getPixelDragThreshold() const { return mThreshold; }
    void setPixelDragThreshold(float pixels);
    float getDragAlpha() const { return mDragAlpha; }
    void setDragAlpha(float alpha);
    /// At first the System's default cursor.
    const Image* getDragCursorImage() const;
    void setDragCursorImage(const Image* image) { setDragCursor(ImageRef(image)); }
    void setDragCursorImage(MouseCursorImage image);
    /// Throws UnknownObjectException.
    void setDragCursorImage(const String& imageset, const String& image);
    bool isStickyModeEnabled() const { return mSticky; }
    void setStickyModeEnabled(bool enabled) { mSticky = enabled; }
    /// While in use, the point of the container that lies under the finger, wherever it was pressed.
    const UVector2& getFixedDragOffset() const { return mFixedOffset; }
    void setFixedDragOffset(const UVector2& offset) { mFixedOffset = offset; }
    bool isUsingFixedDragOffset() const { return mUsesFixedOffset; }
    void setUsingFixedDragOffset(bool use) { mUsesFixedOffset = use; }
    /// The window that the next drag moves: an ancestor, or with null the container itself.
    Window* getMoveWindow() const { return mMoveWindow; }
    void setMoveWindow(Window* window) { mMoveWindow = window; }

    void getRenderingContext_impl(RenderingContext& context) const override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    /// Only the end of the gesture ends a drag.
    void onMouseButtonUp(MouseEventArgs& /*e*/) override {}
    void onDrag(MouseEventArgs& e) override;

protected:
    virtual void onDragStarted(WindowEventArgs& e);
    virtual void onDragEnded(WindowEventArgs& e);
    virtual void onDragPositionChanged(WindowEventArgs& e, const Vector2& point);
    virtual void onDragEnabledChanged(WindowEventArgs& e);
    virtual void onDragAlphaChanged(WindowEventArgs& e);
    virtual void onDragMouseCursorChanged(WindowEventArgs& e);
    virtual void onDragThresholdChanged(WindowEventArgs& e);
    virtual void onDragDropTargetChanged(DragDropEventArgs& e);

    void onMoved(WindowEventArgs& e) override;
    void onAlphaChanged(WindowEventArgs& e) override;
    void onClippingChanged(WindowEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& /*e*/) override {}
    bool testClassName_impl(const String& className) const override;

    void initialiseDragging();
    /// Follows the finger to a screen point.
    void doDragging(const Vector2& point);

private:
    /// The window that a drag moves, and what it gets back afterwards.
    struct Carried {
        WindowRef window;
        UVector2 position;
        float alpha = 1;
        bool clipped = true;
    };

    bool isCarryingItself() const { return mDragging && mCarried.window == this; }
    bool isThresholdExceeded(const Vector2& point) const;
    Window* findDropTarget(const Vector2& point) const;
    void putBack();
    /// Empty for the default cursor.
    void setDragCursor(const std::optional<ImageRef>& cursor);
    void updateActiveMouseCursor() const;

    bool mDraggingEnabled = true;
    float mThreshold = 8;
    float mDragAlpha = 0.5f;
    std::optional<ImageRef> mDragCursor;
    bool mSticky = false;
    bool mUsesFixedOffset = false;
    UVector2 mFixedOffset;
    WindowRef mMoveWindow;

    bool mWasPressed = false;
    bool mPickedUp = false;
    bool mDragging = false;
    bool mDropping = false;
    UVector2 mDragPoint;  ///< Where the container is held.
    Carried mCarried;
    WindowRef mDropTarget;
    bool mDropTargetIsCurrent = false;  ///< False while it is still that of an earlier drag.
};

}  // namespace Gui
