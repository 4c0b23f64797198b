#pragma once

#include "gui/core/properties/PropertyText.h"
#include "gui/core/window/Window.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// One column heading of a list header. It is clicked to sort, dragged by its right edge to size it, and dragged
/// elsewhere to move it. Its text is the heading, its window id the column id.
class ListHeaderSegment : public Window {
public:
    enum SortDirection : int { None = 0, Ascending = 1, Descending = 2 };

    static const String WidgetTypeName, EventNamespace;
    static const String EventSegmentClicked, EventSplitterDoubleClicked, EventSizingSettingChanged;
    static const String EventSortDirectionChanged, EventMovableSettingChanged, EventSegmentDragStart;
    /// The segment's own input never raises it.
    static const String EventSegmentDragStop;
    static const String EventSegmentDragPositionChanged, EventSegmentSized, EventClickableSettingChanged;
    /// Pixels that the pointer moves before a pushed segment starts to be dragged.
    static constexpr float SegmentMoveThreshold = 12.0f;
    /// The width of the strip at the right edge that sizes the segment.
    static constexpr float DefaultSizingArea = 8.0f;

    ListHeaderSegment(const String& type, const String& name);

    bool isSizingEnabled() const { return mSizingEnabled; }
    void setSizingEnabled(bool enabled);
    bool isDragMovingEnabled() const { return mMovingEnabled; }
    void setDragMovingEnabled(bool enabled);
    bool isClickable() const { return mClickable; }
    void setClickable(bool clickable);
    SortDirection getSortDirection() const { return mSortDirection; }
    void setSortDirection(SortDirection direction);
    const Image* getSizingCursorImage() const { return mSizingCursor; }
    void setSizingCursorImage(const Image* image) { mSizingCursor = image; }
    /// Throws UnknownObjectException for an unknown imageset or image.
    void setSizingCursorImage(const String& imageset, const String& image);
    const Image* getMovingCursorImage() const { return mMovingCursor; }
    void setMovingCursorImage(const Image* image) { mMovingCursor = image; }
    void setMovingCursorImage(const String& imageset, const String& image);
    /// How far a dragged segment is from its place.
    const Vector2& getDragMoveOffset() const { return mDragPosition; }

    bool isSegmentHovering() const { return mSegmentHover; }
    bool isSegmentPushed() const { return mSegmentPushed; }
    bool isSplitterHovering() const { return mSplitterHover; }
    bool isBeingDragMoved() const { return mDragMoving; }
    bool isBeingDragSized() const { return mDragSizing; }

    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseDoubleClicked(MouseEventArgs& e) override;

protected:
    virtual void onSegmentClicked(WindowEventArgs& e);
    virtual void onSplitterDoubleClicked(WindowEventArgs& e);
    virtual void onSizingSettingChanged(WindowEventArgs& e);
    virtual void onSortDirectionChanged(WindowEventArgs& e);
    virtual void onMovableSettingChanged(WindowEventArgs& e);
    virtual void onSegmentDragStart(WindowEventArgs& e);
    virtual void onSegmentDragStop(WindowEventArgs& e);
    virtual void onSegmentDragPositionChanged(WindowEventArgs& e);
    virtual void onSegmentSized(WindowEventArgs& e);
    virtual void onClickableSettingChanged(WindowEventArgs& e);

    void onCaptureLost(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    bool isOverSplitter(const Vector2& local) const { return local.x > getPixelSize().width - mSplitterSize; }
    void doDragSizing(const Vector2& local);
    void doDragMoving(const Vector2& local);
    void initDragMoving();
    void initSplitterHover();
    void initSegmentHoverState();

    ImageRef mSizingCursor;
    ImageRef mMovingCursor;
    float mSplitterSize = DefaultSizingArea;
    bool mSplitterHover = false;
    bool mDragSizing = false;
    Vector2 mDragPoint;
    SortDirection mSortDirection = None;
    bool mSegmentHover = false;
    bool mSegmentPushed = false;
    bool mSizingEnabled = true;
    bool mMovingEnabled = true;
    bool mDragMoving = false;
    Vector2 mDragPosition;
    bool mClickable = true;
};

template <>
inline constexpr EnumName<ListHeaderSegment::SortDirection> kEnumNames<ListHeaderSegment::SortDirection>[] = {
    {ListHeaderSegment::None, "None"},
    {ListHeaderSegment::Ascending, "Ascending"},
    {ListHeaderSegment::Descending, "Descending"},
};

}  // namespace Gui
