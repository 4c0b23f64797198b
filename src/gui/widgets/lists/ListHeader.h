#pragma once

#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/widgets/lists/ListHeaderSegment.h"

namespace Gui {

/// The arguments of ListHeader::EventSegmentSequenceChanged: a column's index before and after its move. Those of
/// EventSegmentRemoved have the removed column's index in both.
class HeaderSequenceEventArgs : public WindowEventArgs {
public:
    HeaderSequenceEventArgs(Window* header, unsigned oldIndex, unsigned newIndex)
        : WindowEventArgs(header), d_oldIdx(oldIndex), d_newIdx(newIndex) {}

    unsigned d_oldIdx;
    unsigned d_newIdx;
};

/// The row of column headings above a multi-column list: segments side by side from a horizontal offset, one of
/// them the sort column. Its window renderer makes and destroys the segments. Indices out of range and segments or ids
/// that it does not hold throw InvalidRequestException.
class ListHeader : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventSortColumnChanged, EventSortDirectionChanged, EventSegmentSized, EventSegmentClicked;
    static const String EventSplitterDoubleClicked, EventSegmentSequenceChanged, EventSegmentAdded;
    static const String EventSegmentRemoved, EventSortSettingChanged, EventDragMoveSettingChanged;
    static const String EventDragSizeSettingChanged, EventSegmentRenderOffsetChanged;
    static const String SegmentNameSuffix;
    static constexpr float MinimumSegmentPixelWidth = 20.0f;
    /// Pixels for each step of a drag beyond an end.
    static constexpr float ScrollSpeed = 8.0f;

    using SortDirection = ListHeaderSegment::SortDirection;

    ListHeader(const String& type, const String& name);
    ~ListHeader() override;

    // ---- Columns ----

    unsigned getColumnCount() const { return static_cast<unsigned>(mSegments.size()); }
    ListHeaderSegment& getSegmentFromColumn(unsigned column) const;
    ListHeaderSegment& getSegmentFromID(unsigned id) const;
    ListHeaderSegment& getSortSegment() const;
    unsigned getColumnFromSegment(const ListHeaderSegment& segment) const;
    unsigned getColumnFromID(unsigned id) const;
    unsigned getSortColumn() const;
    unsigned getColumnWithText(const String& text) const;
    float getPixelOffsetToSegment(const ListHeaderSegment& segment) const;
    float getPixelOffsetToColumn(unsigned column) const;
    float getTotalSegmentsPixelExtent() const;
    UDim getColumnWidth(unsigned column) const;
    SortDirection getSortDirection() const { return mSortDirection; }
    bool isSortingEnabled() const { return mSortingEnabled; }
    bool isColumnSizingEnabled() const { return mSizingEnabled; }
    bool isColumnDraggingEnabled() const { return mMovingEnabled; }
    float getSegmentOffset() const { return mSegmentOffset; }

    // ---- Changes ----

    void setSortingEnabled(bool enabled);
    void setSortDirection(SortDirection direction);
    void setSortColumn(unsigned column);
    void setSortSegment(const ListHeaderSegment& segment) { setSortColumn(getColumnFromSegment(segment)); }
    void setSortColumnFromID(unsigned id) { setSortColumn(getColumnFromID(id)); }
    void setColumnSizingEnabled(bool enabled);
    void setColumnDraggingEnabled(bool enabled);
    void addColumn(const String& text, unsigned id, const UDim& width) {
        insertColumn(text, id, width, getColumnCount());
    }
    /// A position past the end appends.
    void insertColumn(const String& text, unsigned id, const UDim& width, unsigned position);
    void insertColumn(const String& text, unsigned id, const UDim& width, const ListHeaderSegment& position) {
        insertColumn(text, id, width, getColumnFromSegment(position));
    }
    void removeColumn(unsigned column);
    void removeSegment(const ListHeaderSegment& segment) { removeColumn(getColumnFromSegment(segment)); }
    /// A position past the end moves the column to the end.
    void moveColumn(unsigned column, unsigned position);
    void moveColumn(unsigned column, const ListHeaderSegment& position) {
        moveColumn(column, getColumnFromSegment(position));
    }
    void moveSegment(const ListHeaderSegment& segment, unsigned position) {
        moveColumn(getColumnFromSegment(segment), position);
    }
    void moveSegment(const ListHeaderSegment& segment, const ListHeaderSegment& position) {
        moveColumn(getColumnFromSegment(segment), getColumnFromSegment(position));
    }
    void setColumnWidth(unsigned column, const UDim& width);
    void setSegmentOffset(float offset);

protected:
    virtual void onSortColumnChanged(WindowEventArgs& e);
    virtual void onSortDirectionChanged(WindowEventArgs& e);
    virtual void onSegmentSized(WindowEventArgs& e);
    virtual void onSegmentClicked(WindowEventArgs& e);
    virtual void onSplitterDoubleClicked(WindowEventArgs& e);
    virtual void onSegmentSequenceChanged(WindowEventArgs& e);
    virtual void onSegmentAdded(WindowEventArgs& e);
    virtual void onSegmentRemoved(WindowEventArgs& e);
    virtual void onSortSettingChanged(WindowEventArgs& e);
    virtual void onDragMoveSettingChanged(WindowEventArgs& e);
    virtual void onDragSizeSettingChanged(WindowEventArgs& e);
    virtual void onSegmentOffsetChanged(WindowEventArgs& e);

    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

    /// Both throw InvalidRequestException without a window renderer.
    ListHeaderSegment* createNewSegment(const String& name) const;
    void destroyListSegment(ListHeaderSegment& segment) const;
    void layoutSegments();

private:
    void fireNaming(void (ListHeader::*handler)(WindowEventArgs&), Window* segment);
    bool segmentSized(const EventArgs& e);
    bool segmentMoved(const EventArgs& e);
    bool segmentClicked(const EventArgs& e);
    bool splitterDoubleClicked(const EventArgs& e);
    bool segmentDragged(const EventArgs& e);
    /// A segment that leaves the header other than by removeColumn, as when it is destroyed, is let go of too.
    bool childRemoved(const EventArgs& e);
    /// Takes the segment out of the sequence, keeping a sort segment if any is left.
    void forgetSegment(unsigned column);

    std::vector<ListHeaderSegment*> mSegments;
    ListHeaderSegment* mSortSegment = nullptr;
    bool mSizingEnabled = true;
    bool mSortingEnabled = true;
    bool mMovingEnabled = true;
    unsigned mUniqueSegmentNumber = 0;
    float mSegmentOffset = 0;
    SortDirection mSortDirection = ListHeaderSegment::None;
};

class ListHeaderWindowRenderer : public WindowRenderer {
public:
    explicit ListHeaderWindowRenderer(const String& name) : WindowRenderer(name, ListHeader::EventNamespace) {}

    virtual ListHeaderSegment* createNewSegment(const String& name) const = 0;
    virtual void destroyListSegment(ListHeaderSegment& segment) const = 0;
};

}  // namespace Gui
