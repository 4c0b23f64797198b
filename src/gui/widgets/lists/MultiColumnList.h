#pragma once

#include <algorithm>
#include <compare>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"
#include "gui/widgets/lists/ListHeaderSegment.h"

namespace Gui {

class ListHeader;
class ListboxItem;
class Scrollbar;

/// A cell of a multi-column list, ordered row first.
struct MCLGridRef {
    unsigned row = 0;
    unsigned column = 0;

    constexpr MCLGridRef() = default;
    constexpr MCLGridRef(unsigned row, unsigned column) : row(row), column(column) {}
    constexpr auto operator<=>(const MCLGridRef&) const = default;
};

/// Rows of cells under a list header; each cell is empty or holds an item. It selects rows, columns, cells, or only
/// those of a nominated row or column, sorts whole rows by the items of the header's sort column, and scrolls by drag
/// with page-turn events past its ends. Indices out of range throw InvalidRequestException. Auto-deleted items belong
/// to the list, which forgets an item the moment the item leaves it.
class MultiColumnList : public Window {
public:
    enum SelectionMode : int {
        RowSingle,
        RowMultiple,
        CellSingle,
        CellMultiple,
        NominatedColumnSingle,
        NominatedColumnMultiple,
        ColumnSingle,
        ColumnMultiple,
        NominatedRowSingle,
        NominatedRowMultiple,
    };

    struct ListRow {
        std::vector<ListboxItem*> d_items;  ///< One per column; null for an empty cell.
        unsigned d_sortColumn = 0;
        unsigned d_rowID = 0;

        ListboxItem* cell(unsigned column) const { return column < d_items.size() ? d_items[column] : nullptr; }
    };

    using SortDirection = ListHeaderSegment::SortDirection;

    static const String WidgetTypeName, EventNamespace;
    static const String EventSelectionModeChanged, EventNominatedSelectColumnChanged, EventNominatedSelectRowChanged;
    static const String EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged, EventSelectionChanged;
    static const String EventListContentsChanged, EventSortColumnChanged, EventSortDirectionChanged;
    static const String EventListColumnSized, EventListColumnMoved;
    /// With the MouseEventArgs of the move or drag that caused them.
    static const String EventSelectRowChange, EventPrePage, EventNextPage;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix, ListHeaderNameSuffix;

    MultiColumnList(const String& type, const String& name);
    ~MultiColumnList() override;

    void initialiseComponents() override;

    // ---- Columns, kept by the header ----

    unsigned getColumnCount() const { return mColumnCount; }
    void addColumn(const String& text, unsigned id, const UDim& width) { insertColumn(text, id, width, mColumnCount); }
    void insertColumn(const String& text, unsigned id, const UDim& width, unsigned position);
    void removeColumn(unsigned column);
    void removeColumnWithID(unsigned id) { removeColumn(getColumnWithID(id)); }
    void moveColumn(unsigned column, unsigned position);
    void moveColumnWithID(unsigned id, unsigned position) { moveColumn(getColumnWithID(id), position); }
    unsigned getColumnWithID(unsigned id) const;
    unsigned getColumnWithHeaderText(const String& text) const;
    unsigned getColumnID(unsigned column) const;
    UDim getColumnHeaderWidth(unsigned column) const;
    void setColumnHeaderWidth(unsigned column, const UDim& width);
    UDim getTotalColumnHeadersWidth() const;
    /// As wide as its widest item, and at least as wide as a segment must be.
    void autoSizeColumnHeader(unsigned column);
    ListHeaderSegment& getHeaderSegmentForColumn(unsigned column) const;
    ListHeader* getListHeader() const;

    // ---- Rows ----

    unsigned getRowCount() const { return static_cast<unsigned>(mRows.size()); }
    /// Where the sort direction puts the row, else at the end; answers its index.
    unsigned addRow(unsigned rowId = 0) { return addRow(nullptr, 0, rowId); }
    unsigned addRow(ListboxItem* item, unsigned columnId, unsigned rowId = 0);
    /// At the index while the list is not sorted; an index past the end appends.
    unsigned insertRow(unsigned row, unsigned rowId = 0) { return insertRow(nullptr, 0, row, rowId); }
    unsigned insertRow(ListboxItem* item, unsigned columnId, unsigned row, unsigned rowId = 0);
    void removeRow(unsigned row);
    unsigned getRowID(unsigned row) const;
    void setRowID(unsigned row, unsigned rowId);
    unsigned getRowWithID(unsigned rowId) const;
    void resetList();
    /// After items changed their ids or texts: sorts again and fits the bars.
    void handleUpdatedItemData();

    // ---- Cells ----

    /// Destroys the auto-deleted item that was in the cell. Null empties the cell; an item that is in a list already
    /// is refused.
    void setItem(ListboxItem* item, const MCLGridRef& position);
    void setItem(ListboxItem* item, unsigned columnId, unsigned row);
    ListboxItem* getItemAtGridReference(const MCLGridRef& position) const;
    MCLGridRef getItemGridReference(const ListboxItem* item) const;
    unsigned getItemRowIndex(const ListboxItem* item) const;
    unsigned getItemColumnIndex(const ListboxItem* item) const;
    bool isListboxItemInList(const ListboxItem* item) const;
    bool isListboxItemInRow(const ListboxItem* item, unsigned row) const;
    bool isListboxItemInColumn(const ListboxItem* item, unsigned column) const;
    /// Each searches after `start`; null when nothing matches.
    ListboxItem* findColumnItemWithText(const String& text, unsigned column, const ListboxItem* start) const;
    ListboxItem* findRowItemWithText(const String& text, unsigned row, const ListboxItem* start) const;
    /// Every cell after the start's, row by row.
    ListboxItem* findListItemWithText(const String& text, const ListboxItem* start) const;
    float getWidestColumnItemWidth(unsigned column) const;
    float getHighestRowItemHeight(unsigned row) const;
    float getTotalRowsHeight() const;
    /// The item drawn under a point of the list's pixels; null for none.
    ListboxItem* getItemAtPoint(const Vector2& point) const;

    // ---- Selection ----

    SelectionMode getSelectionMode() const { return mSelectMode; }
    void setSelectionMode(SelectionMode mode);
    unsigned getNominatedSelectionColumn() const { return mNominatedSelectCol; }
    void setNominatedSelectionColumn(unsigned column);
    unsigned getNominatedSelectionColumnID() const;
    void setNominatedSelectionColumnID(unsigned id) { setNominatedSelectionColumn(getColumnWithID(id)); }
    unsigned getNominatedSelectionRow() const { return mNominatedSelectRow; }
    void setNominatedSelectionRow(unsigned row);
    unsigned getSelectedCount() const;
    ListboxItem* getFirstSelectedItem() const { return getNextSelected(nullptr); }
    /// Every cell after the start's, row by row.
    ListboxItem* getNextSelected(const ListboxItem* start) const;
    bool isItemSelected(const MCLGridRef& position) const;
    void setItemSelectState(const MCLGridRef& position, bool state);
    void setItemSelectState(ListboxItem* item, bool state);
    void clearAllSelections();

    // ---- Sorting and what the user may change, kept by the header ----

    unsigned getSortColumn() const;
    void setSortColumn(unsigned column);
    void setSortColumnByID(unsigned id);
    SortDirection getSortDirection() const;
    void setSortDirection(SortDirection direction);
    bool isUserSortControlEnabled() const;
    void setUserSortControlEnabled(bool enabled);
    bool isUserColumnSizingEnabled() const;
    void setUserColumnSizingEnabled(bool enabled);
    bool isUserColumnDraggingEnabled() const;
    void setUserColumnDraggingEnabled(bool enabled);

    // ---- Scrolling ----

    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    bool isVertScrollbarAlwaysShown() const { return mForceVertScroll; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mForceHorzScroll; }
    void setShowHorzScrollbar(bool shown);
    /// Throws InvalidRequestException without a window renderer.
    Rect getListRenderArea() const;

    /// Rows in order, and the bottom of each, in pixels from the top of the first, as they are drawn.
    const std::vector<ListRow>& getRows() const { return mRows; }
    const std::vector<float>& getRowBottoms() const;
    /// The pixel width of each column.
    std::vector<float> getColumnPixelWidths() const;
    /// An item of the list changed its text, font or colours.
    void notifyItemSizeChanged() { invalidateRowsFrom(0); }

    void onMouseLeaves(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing.
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onDrag(MouseEventArgs& e) override;

protected:
    virtual void onSelectionModeChanged(WindowEventArgs& e);
    virtual void onNominatedSelectColumnChanged(WindowEventArgs& e);
    virtual void onNominatedSelectRowChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    virtual void onSelectionChanged(WindowEventArgs& e);
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onSortColumnChanged(WindowEventArgs& e);
    virtual void onSortDirectionChanged(WindowEventArgs& e);
    virtual void onListColumnSized(WindowEventArgs& e);
    virtual void onListColumnMoved(WindowEventArgs& e);

    void onSized(WindowEventArgs& e) override;
    void onFontChanged(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }
    int writePropertiesXML(XMLSerializer& xml) const override;

    void configureScrollbars();
    /// Answers whether the change is to be reported.
    bool setItemSelectState_impl(const MCLGridRef& position, bool state);
    bool selectRange(const MCLGridRef& from, const MCLGridRef& to);
    bool clearAllSelections_impl();
    bool resetList_impl();
    void sortRows();

private:
    /// Destroys an auto-deleted item that has left the list, after dropping every pointer to it.
    void dropItem(ListboxItem* item);
    void forgetItem(const ListboxItem* item);
    /// An item that belongs to a list, unless it is the one that it replaces, is refused.
    static void refuseOwnedItem(const ListboxItem* item, const ListboxItem* replaced, const char* caller);
    void setRowMouseOn(const ListboxItem* item, bool on);
    void forgetHoveredRow();
    void contentsChanged();
    /// The rows from this one on have to be measured again.
    void invalidateRowsFrom(size_t row) { mMeasuredRows = std::min(mMeasuredRows, row); }
    void applySelectionMode(SelectionMode mode);
    void checkGridReference(const MCLGridRef& position, const char* columnError, const char* rowError) const;
    float getScrollPosition() const;
    /// The item at a point of the screen; null without a window renderer, which input must not fail for.
    ListboxItem* getItemUnder(const Vector2& screenPoint) const;

    bool headerSortColumnChanged(const EventArgs& e);
    bool headerSortDirectionChanged(const EventArgs& e);
    bool headerSegmentSized(const EventArgs& e);
    bool headerSegmentMoved(const EventArgs& e);
    bool headerSplitterDoubleClicked(const EventArgs& e);
    bool headerOffsetChanged(const EventArgs& e);
    bool headerSegmentRemoved(const EventArgs& e);
    /// Takes the cells of a column out of every row.
    void removeCells(unsigned column);

    bool mForceVertScroll = false;
    bool mForceHorzScroll = false;
    SelectionMode mSelectMode = CellSingle;
    unsigned mNominatedSelectCol = 0;
    unsigned mNominatedSelectRow = 0;
    bool mMultiSelect = false;
    bool mFullRowSelect = false;
    bool mFullColSelect = false;
    bool mUseNominatedRow = false;
    bool mUseNominatedCol = false;
    ListboxItem* mLastSelected = nullptr;
    unsigned mColumnCount = 0;
    std::vector<ListRow> mRows;
    ListboxItem* mHovered = nullptr;

    /// Of the rows before mMeasuredRows; the others are measured when next asked for.
    mutable std::vector<float> mRowBottoms;
    mutable size_t mMeasuredRows = 0;
};

class MultiColumnListWindowRenderer : public WindowRenderer {
public:
    explicit MultiColumnListWindowRenderer(const String& name)
        : WindowRenderer(name, MultiColumnList::EventNamespace) {}

    virtual Rect getListRenderArea() const = 0;
};

template <>
inline constexpr EnumName<MultiColumnList::SelectionMode> kEnumNames<MultiColumnList::SelectionMode>[] = {
    {MultiColumnList::RowSingle, "RowSingle"},
    {MultiColumnList::RowMultiple, "RowMultiple"},
    {MultiColumnList::CellSingle, "CellSingle"},
    {MultiColumnList::CellMultiple, "CellMultiple"},
    {MultiColumnList::NominatedColumnSingle, "NominatedColumnSingle"},
    {MultiColumnList::NominatedColumnMultiple, "NominatedColumnMultiple"},
    {MultiColumnList::ColumnSingle, "ColumnSingle"},
    {MultiColumnList::ColumnMultiple, "ColumnMultiple"},
    {MultiColumnList::NominatedRowSingle, "NominatedRowSingle"},
    {MultiColumnList::NominatedRowMultiple, "NominatedRowMultiple"},
};

}  // namespace Gui
