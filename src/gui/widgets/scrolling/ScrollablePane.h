#pragma once

#include <map>

#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {

class ScrolledContainer;

/// Shows a larger content through a window and scrolls it by touch, along one axis. The windows added to the pane go
/// onto its ScrolledContainer; those out of view are not drawn. Its two bars, which the look makes, are always hidden.
class ScrollablePane : public Window {
public:
    static const String WidgetTypeName, EventNamespace, ScrolledContainerNameSuffix;
    static const String EventContentPaneChanged, EventContentPaneScrolled, EventAutoSizeSettingChanged;
    static const String EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    /// With the MouseEventArgs of a drag that ended more than 20 pixels past the start, or the end.
    static const String EventPrePage, EventNextPage;

    ScrollablePane(const String& type, const String& name);
    ~ScrollablePane() override;

    void initialiseComponents() override;
    void destroy() override;
    void cleanupNonAutoChildren() override;

    // ---- Components. Each throws UnknownObjectException when it is missing. ----

    ScrolledContainer* getContentPane() const;
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;

    // ---- The content (see ScrolledContainer) ----

    bool isContentPaneAutoSized() const;
    void setContentPaneAutoSized(bool autoSized);
    const Rect& getContentPaneArea() const;
    void setContentPaneArea(const Rect& area);
    bool ExistNonAutoChildren() const;
    /// The part of the pane through which the content is seen. Throws without a window renderer.
    Rect getViewableArea() const;

    // ---- The bars. Steps and overlaps are fractions of the view, positions fractions of the content. ----

    float getVerticalStepSize() const { return mVertical.step; }
    void setVerticalStepSize(float step) { configure(mVertical.step, step); }
    float getVerticalOverlapSize() const { return mVertical.overlap; }
    void setVerticalOverlapSize(float overlap) { configure(mVertical.overlap, overlap); }
    float getVerticalScrollPosition() const;
    void setVerticalScrollPosition(float position);
    float getHorizontalStepSize() const { return mHorizontal.step; }
    void setHorizontalStepSize(float step) { configure(mHorizontal.step, step); }
    float getHorizontalOverlapSize() const { return mHorizontal.overlap; }
    void setHorizontalOverlapSize(float overlap) { configure(mHorizontal.overlap, overlap); }
    float getHorizontalScrollPosition() const;
    void setHorizontalScrollPosition(float position);
    /// Kept and announced; the bars stay hidden.
    bool isVertScrollbarAlwaysShown() const { return mVertical.alwaysShown; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mHorizontal.alwaysShown; }
    void setShowHorzScrollbar(bool shown);

    // ---- Touch ----

    /// Choose the axis that the finger scrolls; the vertical one to begin with.
    void EnableHorzScrollBar(bool horizontal);
    void EnableVertScrollBar(bool vertical) { EnableHorzScrollBar(!vertical); }
    /// Makes a touch on any present descendant of the window stop the scrolling. Adding a window does this itself.
    void EnableAllChildDrag(Window* window);
    /// In this mode every drag ends with StartPageScroll instead of a fling.
    bool getPageScrollMode() const { return mPageScrollMode; }
    void EnablePageScrollMode(bool enabled) { mPageScrollMode = enabled; }
    float getPageScrollTime() const { return mPageScrollSeconds; }
    void setPageScrollTime(float seconds) { mPageScrollSeconds = seconds; }
    /// Scrolls the child at the far edge of the view wholly in if more than half of it shows, else wholly out.
    void StartPageScroll();

    bool HandleMouseDrag(const EventArgs& e);
    bool HandleSlide(const EventArgs& e);
    bool HandleChildMouseButtonDown(const EventArgs& e);
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;

    // ---- Layout. These do nothing until the pane has its look. ----

    void configureScrollbars();
    void updateContainerPosition();
    /// Lets only the children in view draw.
    void UpdateChildsShow();

protected:
    virtual void onContentPaneChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    virtual void onAutoSizeSettingChanged(WindowEventArgs& e);
    virtual void onContentPaneScrolled(WindowEventArgs& e);

    void onSized(WindowEventArgs& e) override;
    void updateSelf(float elapsed) override;
    void addChild_impl(Window* child) override;
    void removeChild_impl(Window* child) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

private:
    struct BarSettings {
        void applyTo(Scrollbar& bar, float document, float page) const;

        float step = 0.1f;
        float overlap = 0.01f;
        bool alwaysShown = false;
    };
    /// A child's place along the scrolling axis, measured as the bar's position is.
    struct Span {
        float start;
        float extent;
    };
    struct PageScroll {
        float target;
        float speed;  ///< Pixels per second.
        float elapsed = 0;
    };

    ScrolledContainer* findContainer() const;
    /// The bar of the scrolling axis, or null.
    Scrollbar* findBar() const;
    Span spanOf(const Window& child) const;
    void configure(float& setting, float value);
    void stopAtTouchOf(Window& window);
    void finishDrag(Scrollbar& bar, MouseEventArgs drag);
    bool handleContentChanged(const EventArgs& e);
    void disconnect();

    Rect mContentArea;  ///< The container's, as last seen.
    BarSettings mVertical;
    BarSettings mHorizontal;
    bool mHorizontalMode = false;
    bool mPageScrollMode = false;
    float mPageScrollSeconds = 0.5f;
    std::optional<PageScroll> mPageScroll;
    std::vector<Event::Connection> mContainerConnections;
    /// The keys may be dead windows, whose connections have ended with them.
    std::map<const Window*, Event::Connection> mTouchConnections;
};

class ScrollablePaneWindowRenderer : public WindowRenderer {
public:
    explicit ScrollablePaneWindowRenderer(const String& name) : WindowRenderer(name, ScrollablePane::EventNamespace) {}

    virtual Rect getViewableArea() const = 0;
};

}  // namespace Gui
