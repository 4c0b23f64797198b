#pragma once

#include <map>

#include "gui/core/window/Window.h"

namespace Gui {

/// Carries the content of a ScrollablePane, which moves it about, and keeps track of the area that the content takes.
/// Wherever it has moved, it clips and takes touches as its parent does.
class ScrolledContainer : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventContentChanged, EventAutoSizeSettingChanged;

    ScrolledContainer(const String& type, const String& name);
    ~ScrolledContainer() override;

    /// While auto-sized, the content area is the children's extents and cannot be set.
    bool isContentPaneAutoSized() const { return mAutoSized; }
    void setContentPaneAutoSized(bool autoSized);
    const Rect& getContentArea() const { return mContentArea; }
    void setContentArea(const Rect& area);
    /// The smallest rectangle around the origin and the children that are not hidden.
    Rect getChildExtentsArea() const;

protected:
    virtual void onContentChanged(WindowEventArgs& e);
    virtual void onAutoSizeSettingChanged(WindowEventArgs& e);

    void onChildAdded(WindowEventArgs& e) override;
    void onChildRemoved(WindowEventArgs& e) override;
    Rect getUnclippedInnerRect_impl() const override;
    Rect getInnerRectClipper_impl() const override;
    Rect getHitTestRect_impl() const override;
    bool testClassName_impl(const String& className) const override;

private:
    Rect mContentArea;
    bool mAutoSized = true;
    std::multimap<const Window*, Event::Connection> mChildConnections;
};

/// A container that draws nothing itself, and keeps a clip area and a clipping window for its owner.
class ClippedContainer : public Window {
public:
    static const String WidgetTypeName, EventNamespace;

    using Window::Window;

    const Rect& getClipArea() const { return mClipArea; }
    void setClipArea(const Rect& area);
    Window* getClipperWindow() const { return mClipperWindow; }
    void setClipperWindow(Window* window);

protected:
    void drawSelf(const RenderingContext& /*context*/) override {}
    Rect getUnclippedInnerRect_impl() const override { return getUnclippedOuterRect(); }
    bool testClassName_impl(const String& className) const override;

private:
    void refreshClipping();

    Rect mClipArea;
    WindowRef mClipperWindow;
};

}  // namespace Gui
