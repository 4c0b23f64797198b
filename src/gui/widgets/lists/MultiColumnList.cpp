/*
 * Manages a grid of ListboxItem pointers whose columns belong to a header child window and whose
 * rows live in mRows. The header decides column order, widths and sorting: a change made there
 * comes back as an event, and the handlers subscribed in initialiseComponents bring the cells and
 * the row order into line. Adding or removing rows, columns and items ends in contentsChanged,
 * which refits the scrollbars, repaints and tells subscribers. Hit testing combines the
 * scrollbars' positions with cached row bottoms. The selection methods ending in _impl send no
 * event, so that a caller can send one for a whole operation.
 */
#include "gui/widgets/lists/MultiColumnList.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Logger.h"
#include "gui/core/text/TextUtils.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/lists/ListHeader.h"
#include "gui/widgets/lists/ListParts.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using List = MultiColumnList;

// FitBar divides the page by this to get the scroll step.
constexpr float kStepsPerPage = 10;
/// The hit bands of the rows lie this far below the rows as they are drawn.
constexpr float kHitOffset = 8;
/// How far past an end a released drag must leave the list to turn the page.
constexpr float kPageTurnPull = 20;
// Used when a ColumnHeader value has no readable width: a third of the header's width, with no
// fixed pixels added.
constexpr const char* kDefaultColumnWidth = "{0.33,0}";

// Adapters for the properties that no single method of the list can serve. With no columns there
// is no header segment to ask for an id, so both id getters report 0.
struct ListTraits {
    static unsigned NominatedColumnId(const List& list) {
        return list.getColumnCount() == 0 ? 0 : list.getNominatedSelectionColumnID();
    }
    static unsigned SortColumnId(const List& list) {
        return list.getColumnCount() == 0 ? 0 : list.getColumnID(list.getSortColumn());
    }
    static void AddColumnFrom(List& list, const String& value);
    static void RefuseRowCount(List& list, unsigned) {
        logError("Attempt to set read only property 'RowCount' on MultiColumnListbox '" + list.getName() + "'.");
    }
};

// Binds property names to accessors. Setting ColumnHeader adds a column, and reading it gives an
// empty string. ColumnHeader and SortColumnID are kept out of the general XML output because
// writePropertiesXML writes them itself, the columns first.
const PropertyTable<List> kProperties{
    {"ColumnsSizable", "True", &List::isUserColumnSizingEnabled, &List::setUserColumnSizingEnabled},
    {"ColumnsMovable", "True", &List::isUserColumnDraggingEnabled, &List::setUserColumnDraggingEnabled},
    {"ForceHorzScrollbar", "False", &List::isHorzScrollbarAlwaysShown, &List::setShowHorzScrollbar},
    {"ForceVertScrollbar", "False", &List::isVertScrollbarAlwaysShown, &List::setShowVertScrollbar},
    {"NominatedSelectionColumnID", "0", ListTraits::NominatedColumnId, &List::setNominatedSelectionColumnID},
    {"NominatedSelectionRow", "0", &List::getNominatedSelectionRow, &List::setNominatedSelectionRow},
    {"SelectionMode", "RowSingle", &List::getSelectionMode, &List::setSelectionMode},
    {"SortColumnID", "0", ListTraits::SortColumnId, &List::setSortColumnByID, {.writeXML = false}},
    {"SortDirection", "None", &List::getSortDirection, &List::setSortDirection},
    {"SortSettingEnabled", "True", &List::isUserSortControlEnabled, &List::setUserSortControlEnabled},
    {"ColumnHeader", "", [](const List&) { return String(); }, ListTraits::AddColumnFrom, {.writeXML = false}},
    {"RowCount", "", &List::getRowCount, ListTraits::RefuseRowCount, {.writeXML = false}},
};

/// Row a comes before row b: by the items of a's sort column, empty cells first.
bool RowLess(const List::ListRow& a, const List::ListRow& b) {
    // Both cells are read at a's sort column, so the rows compared must have at least that column
    // in common.
    const ListboxItem* left = a.cell(a.d_sortColumn);
    const ListboxItem* right = b.cell(a.d_sortColumn);
    // Testing the right cell first makes two empty cells equal: the answer is false whichever way
    // round they are compared, as the standard algorithms require of an ordering.
    if (!right) return false;
    if (!left) return true;
    return *left < *right;
}

/// The reverse, empty cells last.
bool RowGreater(const List::ListRow& a, const List::ListRow& b) {
    const ListboxItem* left = a.cell(a.d_sortColumn);
    const ListboxItem* right = b.cell(a.d_sortColumn);
    // The mirror of RowLess: here the left cell is tested first, which again makes two empty cells
    // equal.
    if (!left) return false;
    if (!right) return true;
    return *left > *right;
}

// Gives a bar its range. The step is a tenth of the page but at least 1: a page of 200 steps by
// 20, a page of 5 by 1 and not 0.5.
void FitBar(Scrollbar& bar, float document, float page) {
    bar.setDocumentSize(document);
    bar.setPageSize(page);
    bar.setStepSize(std::max(page / kStepsPerPage, 1.0f));
    // Done last, so that the bar takes its position again under the new document and page sizes.
    bar.setScrollPosition(bar.getScrollPosition());
}

// Being noreturn, it can end a function that returns a value, as in getRowWithID, without a return
// statement after it.
[[noreturn]] void Refuse(const char* message) {
    throw InvalidRequestException(message);
}

// Parses the form that writePropertiesXML writes, with the parts in the order text, width, id.
// From "text:Name width:{0.5,0} id:3" it takes the heading "Name", the width "{0.5,0}" and the id
// 3. A part that is left out keeps its default: an empty heading, kDefaultColumnWidth or id 0.
void ListTraits::AddColumnFrom(List& list, const String& value) {
    String heading;
    String width(kDefaultColumnWidth);
    String id("0");
    const auto widthAt = value.find("width:");
    const auto idAt = value.find("id:");
    if (value.find("text:") != String::npos) {
        const auto start = value.find(':') + 1;
        // The heading runs up to the next part that is present. In the example above it is
        // characters 5 to 9, "Name" and a space, and the space is trimmed off below.
        const auto end = widthAt != String::npos ? widthAt : idAt != String::npos ? idAt : value.length();
        heading = end > start ? value.substr(start, end - start) : String();
        TextUtils::trimTrailingChars(heading, TextUtils::DefaultWhitespace);
    }
    if (widthAt != String::npos) {
        const String rest = value.substr(widthAt);
        const auto open = rest.find('{');
        const auto close = rest.rfind('}');
        // Without a proper pair of braces the default width stays in place.
        if (open != String::npos && close != String::npos && close > open) width = rest.substr(open, close - open + 1);
    }
    if (idAt != String::npos) {
        const String rest = value.substr(idAt);
        // Takes everything after the colon to the end of the string, which is why the id has to be
        // the last part.
        id = rest.substr(rest.find(':') + 1);
    }
    list.addColumn(heading, PropertyHelper::stringToUint(id), PropertyHelper::stringToUDim(width));
}

// One row for each SelectionMode, indexed directly by the enum value in applySelectionMode. The
// rows must keep the order of the enum, and a new mode needs a row at the matching place.
constexpr struct {
    bool multi, fullRow, fullColumn, nominatedRow, nominatedColumn;
} kModeFlags[] = {
    {false, true, false, false, false},   // RowSingle
    {true, true, false, false, false},    // RowMultiple
    {false, false, false, false, false},  // CellSingle
    {true, false, false, false, false},   // CellMultiple
    {false, false, false, false, true},   // NominatedColumnSingle
    {true, false, false, false, true},    // NominatedColumnMultiple
    {false, false, true, false, false},   // ColumnSingle
    {true, false, true, false, false},    // ColumnMultiple
    {false, false, false, true, false},   // NominatedRowSingle
    {true, false, false, true, false},    // NominatedRowMultiple
};

}  // namespace

// The strings below are what callers use when they work by text, and some differ from the
// constant's name: EventSelectionModeChanged is "SelectModeChanged", for example. Changing a
// string breaks whoever subscribes with it.
const String MultiColumnList::WidgetTypeName("Gui/MultiColumnList");
const String MultiColumnList::EventNamespace("MultiColumnList");
const String MultiColumnList::EventSelectionModeChanged("SelectModeChanged");
const String MultiColumnList::EventNominatedSelectColumnChanged("NomSelColChanged");
const String MultiColumnList::EventNominatedSelectRowChanged("NomSelRowChanged");
const String MultiColumnList::EventVertScrollbarModeChanged("VertBarModeChanged");
const String MultiColumnList::EventHorzScrollbarModeChanged("HorzBarModeChanged");
const String MultiColumnList::EventSelectionChanged("SelectionChanged");
const String MultiColumnList::EventListContentsChanged("ContentsChanged");
const String MultiColumnList::EventSortColumnChanged("SortColChanged");
const String MultiColumnList::EventSortDirectionChanged("SortDirChanged");
const String MultiColumnList::EventListColumnSized("ColSized");
const String MultiColumnList::EventListColumnMoved("ColMoved");
const String MultiColumnList::EventSelectRowChange("SelectRowChange");
const String MultiColumnList::EventPrePage("PrePage");
const String MultiColumnList::EventNextPage("NextPage");
// The child windows are looked up by these suffixes, so the children must be created with the same
// ones.
const String MultiColumnList::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String MultiColumnList::HorzScrollbarNameSuffix("__auto_hscrollbar__");
const String MultiColumnList::ListHeaderNameSuffix("__auto_listheader__");

MultiColumnList::MultiColumnList(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    setSelectionMode(RowSingle);
}

// Uses resetList_impl and not resetList, so the items are released without a contents event being
// sent from a list that is being destroyed.
MultiColumnList::~MultiColumnList() {
    resetList_impl();
}

// Hides both bars and connects the header and the bars to the list. The three child windows must
// be attached by now, since their pointers are used without a null test.
void MultiColumnList::initialiseComponents() {
    ListHeader* header = getListHeader();
    Scrollbar* vertical = getVertScrollbar();
    Scrollbar* horizontal = getHorzScrollbar();
    vertical->hide();
    horizontal->hide();

    header->subscribeEvent(ListHeader::EventSegmentRenderOffsetChanged, {&List::headerOffsetChanged, this});
    header->subscribeEvent(ListHeader::EventSegmentSequenceChanged, {&List::headerSegmentMoved, this});
    header->subscribeEvent(ListHeader::EventSegmentSized, {&List::headerSegmentSized, this});
    header->subscribeEvent(ListHeader::EventSortColumnChanged, {&List::headerSortColumnChanged, this});
    header->subscribeEvent(ListHeader::EventSortDirectionChanged, {&List::headerSortDirectionChanged, this});
    header->subscribeEvent(ListHeader::EventSplitterDoubleClicked, {&List::headerSplitterDoubleClicked, this});
    header->subscribeEvent(ListHeader::EventSegmentRemoved, {&List::headerSegmentRemoved, this});
    // One half of a pair with headerOffsetChanged: scrolling the bar shifts the header, and
    // shifting the header scrolls the bar, so headings and cells stay lined up. The parts are
    // looked up again on each call because they may have gone since the subscription was made.
    horizontal->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
        if (const Scrollbar* bar = FindComponent<Scrollbar>(*this, HorzScrollbarNameSuffix)) {
            if (ListHeader* owned = FindComponent<ListHeader>(*this, ListHeaderNameSuffix)) {
                owned->setSegmentOffset(bar->getScrollPosition());
            }
        }
        invalidate();
        return true;
    });
    // Nothing but a repaint is needed, as the vertical position is read from the bar whenever it
    // is wanted.
    vertical->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
        invalidate();
        return true;
    });

    // Starts unsorted, so addRow appends rows until a direction is set.
    header->setSortDirection(ListHeaderSegment::None);
    configureScrollbars();
    performChildWindowLayout();
}

// Callers use the result without testing it. Code that can also run while the header is absent
// calls FindComponent instead and tests for null.
ListHeader* MultiColumnList::getListHeader() const {
    return RequirePart<ListHeader>(*this, ListHeaderNameSuffix, "MultiColumnList::getListHeader");
}

Scrollbar* MultiColumnList::getVertScrollbar() const {
    return RequirePart<Scrollbar>(*this, VertScrollbarNameSuffix, "MultiColumnList::getVertScrollbar");
}

Scrollbar* MultiColumnList::getHorzScrollbar() const {
    return RequirePart<Scrollbar>(*this, HorzScrollbarNameSuffix, "MultiColumnList::getHorzScrollbar");
}

// The area comes from the window renderer, so one must be set. getItemUnder and
// configureScrollbars test for it before they get here.
Rect MultiColumnList::getListRenderArea() const {
    return RequireRenderer<MultiColumnListWindowRenderer>(*this, "MultiColumnList::getListRenderArea -")
        .getListRenderArea();
}

// Falls back to the base class, so the list also answers to the names that Window accepts.
bool MultiColumnList::testClassName_impl(const String& className) const {
    return className == "MultiColumnList" || Window::testClassName_impl(className);
}

// ---- Columns ----

void MultiColumnList::insertColumn(const String& text, unsigned id, const UDim& width, unsigned position) {
    // Any position past the end appends: with 3 columns, position 10 becomes 3.
    position = std::min(position, mColumnCount);
    ListHeader* header = getListHeader();
    header->insertColumn(text, id, width, position);
    ++mColumnCount;
    // Segments hold a font of their own, so the new one has to be given the list's.
    for (unsigned column = 0; column < header->getColumnCount(); ++column) {
        header->getSegmentFromColumn(column).setFont(getFont());
    }
    // Every row gains an empty cell at the same place, which keeps the cell index equal to the
    // column index. The position is also limited by the row's own length, so the iterator cannot
    // pass its end.
    for (ListRow& row : mRows)
        row.d_items.insert(row.d_items.begin() + std::min<size_t>(position, row.d_items.size()), nullptr);
    // Keeps the same column nominated: with column 1 nominated, an insertion at 0 makes it 2. The
    // very first column leaves the index at 0, since no column was there to be pushed along.
    if (mNominatedSelectCol >= position && mColumnCount > 1) ++mNominatedSelectCol;
    contentsChanged();
}

void MultiColumnList::removeColumn(unsigned column) {
    if (column >= mColumnCount) Refuse("MultiColumnList::removeColumn - the specified column index is out of range.");
    // Must come before the header's own removal. That removal reports back to
    // headerSegmentRemoved, which does nothing when the column counts already agree; in the other
    // order the cells could be taken out twice.
    removeCells(column);
    getListHeader()->removeColumn(column);
    contentsChanged();
}

// Takes one column out of the rows and lowers mColumnCount, leaving the header and the contents
// event to the caller. The column must be in range, as it is not checked here.
void MultiColumnList::removeCells(unsigned column) {
    if (mNominatedSelectCol == column) mNominatedSelectCol = 0;
    for (ListRow& row : mRows) {
        // The cell is erased before the item is dropped, so no row still points to an item that
        // dropItem may delete.
        ListboxItem* item = row.d_items[column];
        row.d_items.erase(row.d_items.begin() + column);
        if (item) dropItem(item);
    }
    --mColumnCount;
    // A removed cell may have been the tallest of its row, so the row bottoms have to be measured
    // again from the top.
    invalidateRowsFrom(0);
}

// Moves the heading only. The cells follow when the header reports the new sequence to
// headerSegmentMoved.
void MultiColumnList::moveColumn(unsigned column, unsigned position) {
    if (column >= mColumnCount) {
        Refuse("MultiColumnList::moveColumn - the specified source column index is out of range.");
    }
    getListHeader()->moveColumn(column, position);
}

unsigned MultiColumnList::getColumnWithID(unsigned id) const {
    return getListHeader()->getColumnFromID(id);
}

unsigned MultiColumnList::getColumnWithHeaderText(const String& text) const {
    return getListHeader()->getColumnWithText(text);
}

unsigned MultiColumnList::getColumnID(unsigned column) const {
    return getListHeader()->getSegmentFromColumn(column).getID();
}

UDim MultiColumnList::getColumnHeaderWidth(unsigned column) const {
    return getListHeader()->getColumnWidth(column);
}

void MultiColumnList::setColumnHeaderWidth(unsigned column, const UDim& width) {
    getListHeader()->setColumnWidth(column, width);
}

UDim MultiColumnList::getTotalColumnHeadersWidth() const {
    const ListHeader* header = getListHeader();
    UDim total;
    for (unsigned column = 0; column < mColumnCount; ++column) total += header->getColumnWidth(column);
    return total;
}

// Fits the column to its widest item; the heading's text is not considered. A column with no items
// gets the header's minimum width.
void MultiColumnList::autoSizeColumnHeader(unsigned column) {
    if (column >= mColumnCount) {
        Refuse("MultiColumnList::autoSizeColumnHeader - the column index given is out of range.");
    }
    const float width = std::max(getWidestColumnItemWidth(column), ListHeader::MinimumSegmentPixelWidth);
    // The width is given purely in pixels, so a column sized this way no longer follows the
    // header's width.
    setColumnHeaderWidth(column, UDim(0, width));
}

ListHeaderSegment& MultiColumnList::getHeaderSegmentForColumn(unsigned column) const {
    return getListHeader()->getSegmentFromColumn(column);
}

// Resolves each width against the header's pixel width: a relative width of 0.33 in a header 300
// wide gives 99. Without a header the result is empty, and getItemAtPoint then finds no column.
std::vector<float> MultiColumnList::getColumnPixelWidths() const {
    std::vector<float> widths;
    const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix);
    if (!header) return widths;
    const float base = header->getPixelSize().width;
    for (unsigned column = 0; column < header->getColumnCount(); ++column) {
        widths.push_back(header->getColumnWidth(column).asAbsolute(base));
    }
    return widths;
}

// ---- Rows ----

void MultiColumnList::refuseOwnedItem(const ListboxItem* item, const ListboxItem* replaced, const char* caller) {
    // Two owners, or two cells, would destroy it twice.
    if (item && item != replaced && item->getOwnerWindow()) {
        // An owned item passes only if it is `replaced`, the item already in the target cell, so
        // that a cell may be set to its own item again. addRow and insertRow pass null there and
        // so refuse any owned item.
        throw InvalidRequestException(String(caller) + " - the ListboxItem is attached to a list already.");
    }
}

// Adds a row holding at most one item and returns the index where it ended up, which depends on
// the sort direction. The list becomes the item's owner.
unsigned MultiColumnList::addRow(ListboxItem* item, unsigned columnId, unsigned rowId) {
    refuseOwnedItem(item, nullptr, "MultiColumnList::addRow");
    ListRow row;
    row.d_sortColumn = getSortColumn();
    row.d_rowID = rowId;
    row.d_items.assign(mColumnCount, nullptr);
    if (item) {
        // The column is looked up before the owner is set: if the lookup throws, the item is still
        // free and still the caller's.
        row.d_items[getColumnWithID(columnId)] = item;
        item->setOwnerWindow(this, true);
    }
    auto place = mRows.end();
    // Descending runs from the smallest to the largest and Ascending from the largest to the
    // smallest, as in sortRows. upper_bound puts the row after its equals: adding a 3 to 1, 3, 3,
    // 5 in Descending order gives index 3.
    switch (getSortDirection()) {
        case ListHeaderSegment::Descending: place = std::upper_bound(mRows.begin(), mRows.end(), row, RowLess); break;
        case ListHeaderSegment::Ascending: place = std::upper_bound(mRows.begin(), mRows.end(), row, RowGreater); break;
        case ListHeaderSegment::None: break;
    }
    const auto inserted = mRows.insert(place, std::move(row));
    const auto index = static_cast<unsigned>(inserted - mRows.begin());
    // The rows above the new one keep their measured bottoms; those from here on have moved down.
    invalidateRowsFrom(index);
    contentsChanged();
    return index;
}

// The requested row counts only while the list is unsorted. With a sort direction set, the row
// goes where addRow puts it, so callers should use the returned index.
unsigned MultiColumnList::insertRow(ListboxItem* item, unsigned columnId, unsigned row, unsigned rowId) {
    if (getSortDirection() != ListHeaderSegment::None) return addRow(item, columnId, rowId);
    // Checked before the row is made, so that a refused item leaves no empty row behind.
    refuseOwnedItem(item, nullptr, "MultiColumnList::insertRow");
    ListRow fresh;
    fresh.d_sortColumn = getSortColumn();
    fresh.d_rowID = rowId;
    fresh.d_items.assign(mColumnCount, nullptr);
    // A row past the end appends.
    row = std::min(row, getRowCount());
    mRows.insert(mRows.begin() + row, std::move(fresh));
    invalidateRowsFrom(row);
    if (item) setItem(item, columnId, row);
    contentsChanged();
    return row;
}

// Removes the row and releases its items. The rows below move up by one, so indices held by
// callers go stale.
void MultiColumnList::removeRow(unsigned row) {
    if (row >= mRows.size()) Refuse("MultiColumnList::removeRow - The specified row index is out of range.");
    // The cells are moved out and the row erased before any item is dropped, so the list never
    // holds a pointer to a deleted item.
    const std::vector<ListboxItem*> items = std::move(mRows[row].d_items);
    mRows.erase(mRows.begin() + row);
    invalidateRowsFrom(row);
    for (ListboxItem* item : items) {
        if (item) dropItem(item);
    }
    if (mNominatedSelectRow == row) mNominatedSelectRow = 0;
    contentsChanged();
}

unsigned MultiColumnList::getRowID(unsigned row) const {
    if (row >= mRows.size()) Refuse("MultiColumnList::getRowID - the row index given is out of range.");
    return mRows[row].d_rowID;
}

// Ids are not checked for duplicates; getRowWithID finds the topmost row with a given id.
void MultiColumnList::setRowID(unsigned row, unsigned rowId) {
    if (row >= mRows.size()) Refuse("MultiColumnList::setRowID - the row index given is out of range.");
    mRows[row].d_rowID = rowId;
}

unsigned MultiColumnList::getRowWithID(unsigned rowId) const {
    for (unsigned row = 0; row < mRows.size(); ++row) {
        if (mRows[row].d_rowID == rowId) return row;
    }
    Refuse("MultiColumnList::getRowWithID - no row with the requested ID is present.");
}

// Releases the whole content and returns whether there was any, which lets resetList stay silent
// on an empty list. It sends no event itself.
bool MultiColumnList::resetList_impl() {
    if (mRows.empty()) return false;
    // mRows is emptied by the exchange before the first item is dropped, so the list is already
    // consistent while items are being deleted.
    for (ListRow& row : std::exchange(mRows, {})) {
        for (ListboxItem* item : row.d_items) {
            if (item) dropItem(item);
        }
    }
    mNominatedSelectRow = 0;
    mLastSelected = nullptr;
    mHovered = nullptr;
    mMeasuredRows = 0;
    return true;
}

void MultiColumnList::resetList() {
    if (resetList_impl()) contentsChanged();
}

// To be called after items have been changed from outside, since the list does not notice new
// sizes or ids by itself. The row heights are marked stale first, because configureScrollbars
// reads the total height. No event is sent.
void MultiColumnList::handleUpdatedItemData() {
    invalidateRowsFrom(0);
    sortRows();
    configureScrollbars();
    invalidate();
}

// mHovered and mLastSelected are plain pointers into the grid. Both have to be cleared when their
// item leaves, or they would dangle.
void MultiColumnList::forgetItem(const ListboxItem* item) {
    if (mHovered == item) mHovered = nullptr;
    if (mLastSelected == item) mLastSelected = nullptr;
}

// Gives up one item that the caller has already taken out of its cell. An item that is not
// auto-deleted survives with no owner, so it can be put into a list again.
void MultiColumnList::dropItem(ListboxItem* item) {
    forgetItem(item);
    item->setOwnerWindow(nullptr, false);
    if (item->isAutoDeleted()) delete item;
}

void MultiColumnList::contentsChanged() {
    notify(&List::onListContentsChanged);
}

// ---- Cells ----

void MultiColumnList::checkGridReference(const MCLGridRef& position, const char* columnError,
                                         const char* rowError) const {
    // The column is tested first, so a position wrong in both ways reports the column.
    if (position.column >= mColumnCount) Refuse(columnError);
    if (position.row >= mRows.size()) Refuse(rowError);
}

// Puts an item into an existing cell and releases the one it replaces; null just empties the cell.
// The row keeps its place even if the cell is in the sort column; handleUpdatedItemData sorts
// again.
void MultiColumnList::setItem(ListboxItem* item, const MCLGridRef& position) {
    checkGridReference(position, "MultiColumnList::setItem - the specified column index is invalid.",
                       "MultiColumnList::setItem - the specified row index is invalid.");
    ListboxItem*& cell = mRows[position.row].d_items[position.column];
    refuseOwnedItem(item, cell, "MultiColumnList::setItem");
    // The cell is set to null before its old item is dropped. Setting the same item again skips
    // this, as it would otherwise be deleted while still in use.
    if (cell && cell != item) dropItem(std::exchange(cell, nullptr));
    if (item) item->setOwnerWindow(this, true);
    cell = item;
    invalidateRowsFrom(position.row);
    contentsChanged();
}

void MultiColumnList::setItem(ListboxItem* item, unsigned columnId, unsigned row) {
    setItem(item, MCLGridRef(row, getColumnWithID(columnId)));
}

// Returns null for an empty cell and throws for a position outside the grid.
ListboxItem* MultiColumnList::getItemAtGridReference(const MCLGridRef& position) const {
    checkGridReference(position,
                       "MultiColumnList::getItemAtGridReference - the column given in the grid reference is out of "
                       "range.",
                       "MultiColumnList::getItemAtGridReference - the row given in the grid reference is out of "
                       "range.");
    return mRows[position.row].d_items[position.column];
}

// Makes two linear searches through the grid, one for the row and one for the column.
MCLGridRef MultiColumnList::getItemGridReference(const ListboxItem* item) const {
    return {getItemRowIndex(item), getItemColumnIndex(item)};
}

// Compares pointers, so null would match the first row with an empty cell. Pass an item that is in
// the list; any other is refused with an exception.
unsigned MultiColumnList::getItemRowIndex(const ListboxItem* item) const {
    for (unsigned row = 0; row < mRows.size(); ++row) {
        if (isListboxItemInRow(item, row)) return row;
    }
    Refuse("MultiColumnList::getItemRowIndex - the given ListboxItem is not attached to this MultiColumnList.");
}

unsigned MultiColumnList::getItemColumnIndex(const ListboxItem* item) const {
    for (const ListRow& row : mRows) {
        const auto found = std::find(row.d_items.begin(), row.d_items.end(), item);
        if (found != row.d_items.end()) return static_cast<unsigned>(found - row.d_items.begin());
    }
    Refuse("MultiColumnList::getItemColumnIndex - the given ListboxItem is not attached to this MultiColumnList.");
}

bool MultiColumnList::isListboxItemInList(const ListboxItem* item) const {
    return std::any_of(mRows.begin(), mRows.end(), [item](const ListRow& row) {
        return std::find(row.d_items.begin(), row.d_items.end(), item) != row.d_items.end();
    });
}

bool MultiColumnList::isListboxItemInRow(const ListboxItem* item, unsigned row) const {
    if (row >= mRows.size()) Refuse("MultiColumnList::isListboxItemInRow - the row index given is out of range.");
    const auto& items = mRows[row].d_items;
    return std::find(items.begin(), items.end(), item) != items.end();
}

bool MultiColumnList::isListboxItemInColumn(const ListboxItem* item, unsigned column) const {
    if (column >= mColumnCount) {
        Refuse("MultiColumnList::isListboxItemInColumn - the column index given is out of range.");
    }
    return std::any_of(mRows.begin(), mRows.end(), [&](const ListRow& row) { return row.cell(column) == item; });
}

// Looks for an exact match in the rows below the one that holds `start`, or from the top when it
// is null. Only the row of `start` matters, so it may sit in another column.
ListboxItem* MultiColumnList::findColumnItemWithText(const String& text, unsigned column,
                                                     const ListboxItem* start) const {
    if (column >= mColumnCount) {
        Refuse("MultiColumnList::findColumnItemWithText - specified column index is out of range.");
    }
    for (unsigned row = start ? getItemRowIndex(start) + 1 : 0; row < mRows.size(); ++row) {
        ListboxItem* item = mRows[row].cell(column);
        if (item && item->getText() == text) return item;
    }
    return nullptr;
}

// The same search along a row: it begins one column to the right of `start`, whichever row that is
// in.
ListboxItem* MultiColumnList::findRowItemWithText(const String& text, unsigned row, const ListboxItem* start) const {
    if (row >= mRows.size()) Refuse("MultiColumnList::findRowItemWithText - specified row index is out of range.");
    for (unsigned column = start ? getItemColumnIndex(start) + 1 : 0; column < mColumnCount; ++column) {
        ListboxItem* item = mRows[row].cell(column);
        if (item && item->getText() == text) return item;
    }
    return nullptr;
}

namespace {

/// The first item after `start`'s cell, row by row and every cell of each row, that meets the condition.
template <class Condition>
ListboxItem* FindAfter(const List& list, const ListboxItem* start, Condition condition) {
    MCLGridRef from(0, 0);
    if (start) {
        from = list.getItemGridReference(start);
        // This may step past the end of the row. In a grid of 3 columns, a start at row 1, column
        // 2 gives column 3, so nothing is left of row 1 and the search goes on at row 2, column 0.
        ++from.column;
    }
    const auto& rows = list.getRows();
    for (size_t row = from.row; row < rows.size(); ++row) {
        const auto& items = rows[row].d_items;
        // Only the first row begins part of the way along; the later ones begin at column 0.
        for (size_t column = row == from.row ? from.column : 0; column < items.size(); ++column) {
            if (items[column] && condition(*items[column])) return items[column];
        }
    }
    return nullptr;
}

}  // namespace

// Passing the last result back as `start` goes on to the next match.
ListboxItem* MultiColumnList::findListItemWithText(const String& text, const ListboxItem* start) const {
    return FindAfter(*this, start, [&](const ListboxItem& item) { return item.getText() == text; });
}

float MultiColumnList::getWidestColumnItemWidth(unsigned column) const {
    if (column >= mColumnCount) {
        Refuse("MultiColumnList::getWidestColumnItemWidth - specified column is out of range.");
    }
    float widest = 0;
    for (const ListRow& row : mRows) {
        if (const ListboxItem* item = row.cell(column)) widest = std::max(widest, item->getPixelSize().width);
    }
    return widest;
}

// A row is as high as its tallest item. A row with no items has height 0 and therefore can't be
// hit by the mouse.
float MultiColumnList::getHighestRowItemHeight(unsigned row) const {
    if (row >= mRows.size()) Refuse("MultiColumnList::getHighestRowItemHeight - specified row is out of range.");
    float highest = 0;
    for (const ListboxItem* item : mRows[row].d_items) {
        if (item) highest = std::max(highest, item->getPixelSize().height);
    }
    return highest;
}

// Entry n is the distance from the top of the first row to the bottom of row n. The first
// mMeasuredRows entries are still valid and are kept. With heights 10, 20 and 15 the result is 10,
// 30, 45; if two rows were measured already, the sum resumes from 30 and only the third is
// measured. Changes to rows or items must lower mMeasuredRows, or old heights are used.
const std::vector<float>& MultiColumnList::getRowBottoms() const {
    mRowBottoms.resize(mRows.size());
    float bottom = mMeasuredRows > 0 && mMeasuredRows <= mRows.size() ? mRowBottoms[mMeasuredRows - 1] : 0;
    for (size_t row = std::min(mMeasuredRows, mRows.size()); row < mRows.size(); ++row) {
        bottom += getHighestRowItemHeight(static_cast<unsigned>(row));
        mRowBottoms[row] = bottom;
    }
    mMeasuredRows = mRows.size();
    return mRowBottoms;
}

float MultiColumnList::getTotalRowsHeight() const {
    const auto& bottoms = getRowBottoms();
    return bottoms.empty() ? 0 : bottoms.back();
}

float MultiColumnList::getScrollPosition() const {
    const Scrollbar* bar = FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
    return bar ? bar->getScrollPosition() : 0;
}

// Takes a point in window coordinates. Returns null below the last row, right of the last column
// and on an empty cell.
ListboxItem* MultiColumnList::getItemAtPoint(const Vector2& point) const {
    const Rect area = getListRenderArea();
    const Scrollbar* horizontal = FindComponent<Scrollbar>(*this, HorzScrollbarNameSuffix);
    const float top = area.top - getScrollPosition() + kHitOffset;
    const auto& bottoms = getRowBottoms();
    // Finds the first row whose bottom lies beyond the point. With bottoms 10, 30, 45, an
    // unscrolled list and the area at 0, a y of 18 less the offset of 8 gives 10, which is row 1:
    // a bottom edge belongs to the row below it.
    const auto row = std::upper_bound(bottoms.begin(), bottoms.end(), point.y - top) - bottoms.begin();
    if (row == static_cast<long>(bottoms.size())) return nullptr;

    // Walks along the right edges of the columns. With widths 50 and 70 scrolled by 20, the edges
    // lie at 30 and 100, so an x of 40 falls in column 1.
    float x = area.left - (horizontal ? horizontal->getScrollPosition() : 0);
    const std::vector<float> widths = getColumnPixelWidths();
    for (size_t column = 0; column < widths.size(); ++column) {
        x += widths[column];
        if (point.x < x) return mRows[row].cell(static_cast<unsigned>(column));
    }
    return nullptr;
}

// Without a renderer there is no render area to measure against, so nothing is under the point.
ListboxItem* MultiColumnList::getItemUnder(const Vector2& screenPoint) const {
    if (!getWindowRenderer()) return nullptr;
    return getItemAtPoint(CoordConverter::screenToWindow(*this, screenPoint));
}

// ---- Selection ----

void MultiColumnList::applySelectionMode(SelectionMode mode) {
    // The mode is used as an array index and must have been range-checked by the caller.
    const auto& flags = kModeFlags[mode];
    mMultiSelect = flags.multi;
    mFullRowSelect = flags.fullRow;
    mFullColSelect = flags.fullColumn;
    mUseNominatedRow = flags.nominatedRow;
    mUseNominatedCol = flags.nominatedColumn;
}

// Clears the selection because it was made under the old mode's rules: several selected items, for
// example, would not fit a single-selection mode.
void MultiColumnList::setSelectionMode(SelectionMode mode) {
    if (mode == mSelectMode) return;
    mSelectMode = mode;
    clearAllSelections();
    if (mode < RowSingle || mode > NominatedRowMultiple) {
        Refuse("MultiColumnList::setSelectionMode - invalid or unknown SelectionMode value supplied.");
    }
    applySelectionMode(mode);
    notify(&List::onSelectionModeChanged);
}

// Clears the selection first. setItemSelectState_impl ignores cells outside the nominated column,
// so items left selected in the old one could not be deselected through it.
void MultiColumnList::setNominatedSelectionColumn(unsigned column) {
    if (column == mNominatedSelectCol) return;
    clearAllSelections();
    mNominatedSelectCol = column;
    notify(&List::onNominatedSelectColumnChanged);
}

unsigned MultiColumnList::getNominatedSelectionColumnID() const {
    return getColumnID(mNominatedSelectCol);
}

// Works like the nominated column, with the same need to clear the selection first.
void MultiColumnList::setNominatedSelectionRow(unsigned row) {
    if (row == mNominatedSelectRow) return;
    clearAllSelections();
    mNominatedSelectRow = row;
    notify(&List::onNominatedSelectRowChanged);
}

// Counts items and not rows: one fully selected row of three items counts as 3.
unsigned MultiColumnList::getSelectedCount() const {
    unsigned count = 0;
    for (const ListRow& row : mRows) {
        for (const ListboxItem* item : row.d_items) count += item && item->isSelected();
    }
    return count;
}

// Start with null and pass each result back in to visit the selected items row by row; null marks
// the end.
ListboxItem* MultiColumnList::getNextSelected(const ListboxItem* start) const {
    return FindAfter(*this, start, [](const ListboxItem& item) { return item.isSelected(); });
}

bool MultiColumnList::isItemSelected(const MCLGridRef& position) const {
    const ListboxItem* item = getItemAtGridReference(position);
    return item && item->isSelected();
}

// Applies the rules of the selection mode to one cell and returns whether anything changed. The
// position must be in range. An empty cell can't be selected, even in the full-row and full-column
// modes.
bool MultiColumnList::setItemSelectState_impl(const MCLGridRef& position, bool state) {
    ListboxItem* item = mRows[position.row].d_items[position.column];
    if (!item || item->isSelected() == state) return false;
    // In the nominated modes other cells are left as they are, for selecting and deselecting
    // alike.
    if (mUseNominatedCol && position.column != mNominatedSelectCol) return false;
    if (mUseNominatedRow && position.row != mNominatedSelectRow) return false;
    // Comes after all the refusals, so a selection that is refused does not cost the user the
    // present one.
    if (state && !mMultiSelect) clearAllSelections_impl();

    if (mFullRowSelect) {
        for (ListboxItem* each : mRows[position.row].d_items) {
            if (each) each->setSelected(state);
        }
    } else if (mFullColSelect) {
        for (const ListRow& row : mRows) {
            if (ListboxItem* each = row.cell(position.column)) each->setSelected(state);
        }
    } else {
        item->setSelected(state);
    }
    return true;
}

void MultiColumnList::setItemSelectState(const MCLGridRef& position, bool state) {
    checkGridReference(position, "MultiColumnList::setItemSelectState - the specified column index is invalid.",
                       "MultiColumnList::setItemSelectState - the specified row index is invalid.");
    if (setItemSelectState_impl(position, state)) notify(&List::onSelectionChanged);
}

void MultiColumnList::setItemSelectState(ListboxItem* item, bool state) {
    setItemSelectState(getItemGridReference(item), state);
}

// Returns whether anything was selected, so callers can avoid an event when nothing changed.
bool MultiColumnList::clearAllSelections_impl() {
    bool any = false;
    for (const ListRow& row : mRows) {
        for (ListboxItem* item : row.d_items) {
            if (item && item->isSelected()) {
                item->setSelected(false);
                any = true;
            }
        }
    }
    return any;
}

void MultiColumnList::clearAllSelections() {
    if (clearAllSelections_impl()) notify(&List::onSelectionChanged);
}

// Selects the block between two corners given in any order: from row 3, column 0 to row 1, column
// 2 covers rows 1 to 3 and columns 0 to 2. It needs a multi-selection mode, since otherwise each
// cell selected would clear the one before.
bool MultiColumnList::selectRange(const MCLGridRef& from, const MCLGridRef& to) {
    const unsigned firstRow = std::min(from.row, to.row), lastRow = std::max(from.row, to.row);
    const unsigned firstColumn = std::min(from.column, to.column), lastColumn = std::max(from.column, to.column);
    bool any = false;
    for (unsigned row = firstRow; row <= lastRow; ++row) {
        for (unsigned column = firstColumn; column <= lastColumn; ++column) {
            // The call stands to the left of `||` so that it runs for each item; the other way
            // round, the first change would stop all later ones.
            if (mRows[row].d_items[column]) any = setItemSelectState_impl({row, column}, true) || any;
        }
    }
    return any;
}

// ---- Sorting, forwarded to the header ----

unsigned MultiColumnList::getSortColumn() const {
    return getListHeader()->getSortColumn();
}

// With no columns the header has no sort column to compare with, so the request goes straight to
// it. The rows are sorted when the header reports the change to headerSortColumnChanged.
void MultiColumnList::setSortColumn(unsigned column) {
    ListHeader* header = getListHeader();
    if (header->getColumnCount() == 0 || header->getSortColumn() != column) header->setSortColumn(column);
}

void MultiColumnList::setSortColumnByID(unsigned id) {
    ListHeader* header = getListHeader();
    // The column count is tested first because getSortSegment needs a column to exist.
    if (header->getColumnCount() == 0 || header->getSortSegment().getID() != id) header->setSortColumnFromID(id);
}

MultiColumnList::SortDirection MultiColumnList::getSortDirection() const {
    return getListHeader()->getSortDirection();
}

// Sorting is left to headerSortDirectionChanged, which runs when the header reports the change.
void MultiColumnList::setSortDirection(SortDirection direction) {
    if (getSortDirection() != direction) getListHeader()->setSortDirection(direction);
}

bool MultiColumnList::isUserSortControlEnabled() const {
    return getListHeader()->isSortingEnabled();
}

void MultiColumnList::setUserSortControlEnabled(bool enabled) {
    getListHeader()->setSortingEnabled(enabled);
}

bool MultiColumnList::isUserColumnSizingEnabled() const {
    return getListHeader()->isColumnSizingEnabled();
}

void MultiColumnList::setUserColumnSizingEnabled(bool enabled) {
    getListHeader()->setColumnSizingEnabled(enabled);
}

bool MultiColumnList::isUserColumnDraggingEnabled() const {
    return getListHeader()->isColumnDraggingEnabled();
}

void MultiColumnList::setUserColumnDraggingEnabled(bool enabled) {
    getListHeader()->setColumnDraggingEnabled(enabled);
}

// Leaves the rows alone when no direction is set, so turning sorting off keeps the last order.
// Rows with equal keys may come out in any order, as std::sort is not stable.
void MultiColumnList::sortRows() {
    const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix);
    if (!header || header->getSortDirection() == ListHeaderSegment::None) return;

    // Rows go in the order of their items' ids, which are gathered first so that the sort reads no items. An empty
    // cell has the least key: it comes first from the smallest up, and last from the largest down.
    struct Key {
        uint64_t key;
        unsigned row;
    };
    // Items lie all over the heap: the cells and the items of the rows ahead are fetched while these are read.
    constexpr size_t kCellsAhead = 16, kItemsAhead = 8;
    const auto sortCell = [this](size_t row) { return mRows[row].cell(mRows[row].d_sortColumn); };
    std::vector<Key> keys(mRows.size());
    for (unsigned row = 0; row < mRows.size(); ++row) {
        if (row + kCellsAhead < mRows.size()) __builtin_prefetch(mRows[row + kCellsAhead].d_items.data());
        if (row + kItemsAhead < mRows.size()) {
            // Reading a cell this far ahead is cheap once the loop is under way, since the cells
            // of that row were fetched eight rounds earlier.
            if (const ListboxItem* ahead = sortCell(row + kItemsAhead)) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        const ListboxItem* item = sortCell(row);
        // Bit 32 marks a filled cell, which keeps an item with id 0 apart from an empty cell: the
        // item's key is 4294967296, the empty cell's is 0. An id of 5 gives 4294967301.
        keys[row] = {item ? (uint64_t{1} << 32) | item->getID() : 0, row};
    }
    if (header->getSortDirection() == ListHeaderSegment::Descending) {
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    } else {
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.key > b.key; });
    }
    std::vector<ListRow> sorted;
    sorted.reserve(mRows.size());
    // Each row index occurs once among the keys, so each row is moved once. Only the rows' vectors
    // change hands; the items stay where they are in memory, and pointers to them remain valid.
    for (const Key& key : keys) sorted.push_back(std::move(mRows[key.row]));
    mRows = std::move(sorted);
    invalidateRowsFrom(0);
}

// ---- What the header reports ----

bool MultiColumnList::headerSortColumnChanged(const EventArgs&) {
    // Each row keeps its own copy of the sort column, which sortRows and the row comparisons read.
    // The copies must be updated before sorting.
    const unsigned column = getSortColumn();
    for (ListRow& row : mRows) row.d_sortColumn = column;
    sortRows();
    notify(&List::onSortColumnChanged);
    return true;
}

bool MultiColumnList::headerSortDirectionChanged(const EventArgs&) {
    // Sorted before subscribers are told, so they already see the new order.
    sortRows();
    notify(&List::onSortDirectionChanged);
    return true;
}

bool MultiColumnList::headerSegmentSized(const EventArgs&) {
    configureScrollbars();
    notify(&List::onListColumnSized);
    return true;
}

bool MultiColumnList::headerSegmentMoved(const EventArgs& e) {
    const auto& move = static_cast<const HeaderSequenceEventArgs&>(e);
    const unsigned from = move.d_oldIdx;
    // An index past the end means the last column. The handler relies on there being at least one
    // column.
    const unsigned to = std::min(move.d_newIdx, mColumnCount - 1);
    // Keeps the same column nominated. With column 2 nominated, moving 0 to 3 makes it 1; with
    // column 1 nominated, moving 3 to 0 makes it 2.
    if (from == mNominatedSelectCol) {
        mNominatedSelectCol = to;
    } else if (from < mNominatedSelectCol && mNominatedSelectCol <= to) {
        --mNominatedSelectCol;
    } else if (to <= mNominatedSelectCol && mNominatedSelectCol < from) {
        ++mNominatedSelectCol;
    }
    for (ListRow& row : mRows) {
        // `to` is the index after the cell has been taken out, so it is the final place: moving 0
        // to 2 in A B C D gives B C D and then B C A D.
        ListboxItem* item = row.d_items[from];
        row.d_items.erase(row.d_items.begin() + from);
        row.d_items.insert(row.d_items.begin() + to, item);
    }
    notify(&List::onListColumnMoved);
    return true;
}

bool MultiColumnList::headerSplitterDoubleClicked(const EventArgs& e) {
    // The window in the event arguments is the segment itself, so this handler may be subscribed
    // only to events that a segment raises.
    const auto& segment = static_cast<const ListHeaderSegment&>(*static_cast<const WindowEventArgs&>(e).window);
    autoSizeColumnHeader(getListHeader()->getColumnFromSegment(segment));
    return true;
}

bool MultiColumnList::headerSegmentRemoved(const EventArgs& e) {
    // A segment that was destroyed by itself; removeColumn has taken the cells out already.
    const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix);
    // Equal counts mean that the rows already match the header. While the list itself is being
    // destroyed the cells are left to the destructor.
    if (isDestructionStarted() || !header || header->getColumnCount() == mColumnCount) return true;
    removeCells(static_cast<const HeaderSequenceEventArgs&>(e).d_oldIdx);
    contentsChanged();
    return true;
}

bool MultiColumnList::headerOffsetChanged(const EventArgs&) {
    getHorzScrollbar()->setScrollPosition(getListHeader()->getSegmentOffset());
    return true;
}

// ---- Scrolling ----

void MultiColumnList::setShowVertScrollbar(bool shown) {
    // Stores the new value and compares the old one in a single step; an unchanged setting causes
    // no layout work and no event.
    if (std::exchange(mForceVertScroll, shown) == shown) return;
    configureScrollbars();
    notify(&List::onVertScrollbarModeChanged);
}

void MultiColumnList::setShowHorzScrollbar(bool shown) {
    if (std::exchange(mForceHorzScroll, shown) == shown) return;
    configureScrollbars();
    notify(&List::onHorzScrollbarModeChanged);
}

// Fits both bars to the present content and area. It returns quietly while a part or the renderer
// is absent, since it is also reached from events such as onSized.
void MultiColumnList::configureScrollbars() {
    Scrollbar* vertical = FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
    Scrollbar* horizontal = FindComponent<Scrollbar>(*this, HorzScrollbarNameSuffix);
    const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix);
    if (!vertical || !horizontal || !header || !getWindowRenderer()) return;

    // Visibility is settled before the area is read, so a renderer that leaves room for visible
    // bars measures the final state. A hidden bar still holds the scroll position that the list
    // reads.
    vertical->setVisible(mForceVertScroll);
    horizontal->setVisible(false);
    const Rect area = getListRenderArea();
    FitBar(*vertical, getTotalRowsHeight(), area.getHeight());
    FitBar(*horizontal, header->getTotalSegmentsPixelExtent(), area.getWidth());
}

// ---- Input ----

void MultiColumnList::setRowMouseOn(const ListboxItem* item, bool on) {
    // Marks the whole row of the item. The item must be in the list, or getItemRowIndex throws;
    // forgetItem ensures this for mHovered.
    for (ListboxItem* each : mRows[getItemRowIndex(item)].d_items) {
        if (each) each->SetMouseOn(on);
    }
}

void MultiColumnList::onMouseMove(MouseEventArgs& e) {
    ListboxItem* item = getItemUnder(e.position);
    if (item != mHovered) {
        ListboxItem* old = std::exchange(mHovered, item);
        // Moving between two items of one row is no row change; entering from nowhere or leaving
        // to nowhere is.
        const bool rowChanged = !old || !item || getItemRowIndex(old) != getItemRowIndex(item);
        // The old row is switched off before the new one is switched on. When both are the same
        // row, the other order would leave it unmarked.
        if (old) setRowMouseOn(old, false);
        if (item) setRowMouseOn(item, true);
        // Reports the row under the mouse, not the selected row.
        if (rowChanged) fireEvent(EventSelectRowChange, e, EventNamespace);
        invalidate();
    }
    Window::onMouseMove(e);
}

void MultiColumnList::onMouseLeaves(MouseEventArgs& e) {
    forgetHoveredRow();
    Window::onMouseLeaves(e);
}

void MultiColumnList::onMouseButtonUp(MouseEventArgs& e) {
    forgetHoveredRow();
    Window::onMouseButtonUp(e);
}

// Clearing mHovered makes the next mouse move mark its row afresh, even if it is the same one.
void MultiColumnList::forgetHoveredRow() {
    if (mHovered) {
        setRowMouseOn(mHovered, false);
        mHovered = nullptr;
    }
    invalidate();
}

void MultiColumnList::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    if (const ScrollbarPair bars(*this); bars) bars.scrollByWheel(e.wheelChange);
    // The event counts as handled even when there are no bars to scroll.
    ++e.handled;
}

void MultiColumnList::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    bool changed = false;
    // Everything is deselected first unless Control is held in a multi-selection mode. The clicked
    // item is then unselected when it is read below, so a plain click selects it, while Control
    // toggles it.
    if (!((e.sysKeys & Control) && mMultiSelect)) changed = clearAllSelections_impl();

    if (ListboxItem* item = getItemUnder(e.position)) {
        const MCLGridRef position = getItemGridReference(item);
        // Shift selects the block between the clicked item and mLastSelected.
        if ((e.sysKeys & Shift) && mLastSelected && mMultiSelect) {
            selectRange(position, getItemGridReference(mLastSelected));
        } else {
            setItemSelectState_impl(position, !item->isSelected());
        }
        // The clicked item becomes the anchor for the next Shift click. If it ended up unselected,
        // by a toggle or by a nominated mode, there is no anchor.
        mLastSelected = item->isSelected() ? item : nullptr;
        notify(&List::onSelectionChanged);
    } else if (changed) {
        // A click on no item sends an event only if it cleared something.
        notify(&List::onSelectionChanged);
    }
    ++e.handled;
}

void MultiColumnList::onDrag(MouseEventArgs& e) {
    Window::onDrag(e);
    Scrollbar* bar = FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
    if (!bar) return;
    // The bar moves first, so the values read below are those after this step of the drag.
    bar->HandleDrag(e);
    // Page turns are decided once, on release, and not while the finger or mouse is still moving.
    if (e.gesturePhase != kGestureEnded) return;
    const float position = bar->getScrollPosition();
    const float page = bar->getPageSize();
    const float document = bar->getDocumentSize();
    // Negative positions lie above the first row: a release at -25 asks for the previous page, one
    // at -20 does not.
    if (position < -kPageTurnPull) {
        fireEvent(EventPrePage, e, EventNamespace);
    } else if (page < document && position - (document - page) > kPageTurnPull) {
        fireEvent(EventNextPage, e, EventNamespace);
    }
}

void MultiColumnList::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    // The page size of both bars follows the size of the list.
    configureScrollbars();
    ++e.handled;
}

void MultiColumnList::onFontChanged(WindowEventArgs& e) {
    // The header may not exist yet when a font is set, hence the test.
    if (const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix)) {
        for (unsigned column = 0; column < header->getColumnCount(); ++column) {
            header->getSegmentFromColumn(column).setFont(getFont());
        }
    }
    // Item heights may depend on the font, so all rows are measured again.
    invalidateRowsFrom(0);
    Window::onFontChanged(e);
}

// ---- Layout files ----

int MultiColumnList::writePropertiesXML(XMLSerializer& xml) const {
    // The base class writes the ordinary properties and counts them. The columns follow, and the
    // sort column comes last, because it can only be chosen by id once its column exists.
    int written = Window::writePropertiesXML(xml);
    const ListHeader* header = FindComponent<ListHeader>(*this, ListHeaderNameSuffix);
    if (!header) return written;
    for (unsigned column = 0; column < header->getColumnCount(); ++column) {
        const ListHeaderSegment& segment = header->getSegmentFromColumn(column);
        // Must stay in step with ListTraits::AddColumnFrom, which reads this text back and relies
        // on the order of its parts.
        const String value = "text:" + segment.getText() +
                             " width:" + PropertyHelper::udimToString(segment.getWidth()) +
                             " id:" + PropertyHelper::uintToString(segment.getID());
        xml.openTag("Property").attribute("Name", "ColumnHeader").attribute("Value", value).closeTag();
        ++written;
    }
    // getSortSegment throws when there is no valid sort column. That is logged, and what was
    // written before is still counted.
    try {
        const unsigned id = header->getSortSegment().getID();
        // 0 is the property's default, so it is not written.
        if (id != 0) {
            xml.openTag("Property")
                .attribute("Name", "SortColumnID")
                .attribute("Value", PropertyHelper::uintToString(id));
            xml.closeTag();
            ++written;
        }
    } catch (const InvalidRequestException&) {
        logError("MultiColumnList::writePropertiesXML - invalid sort column requested. Continuing...");
    }
    return written;
}

// ---- Events ----

void MultiColumnList::onSelectionModeChanged(WindowEventArgs& e) {
    fireEvent(EventSelectionModeChanged, e, EventNamespace);
}

void MultiColumnList::onNominatedSelectColumnChanged(WindowEventArgs& e) {
    fireEvent(EventNominatedSelectColumnChanged, e, EventNamespace);
}

void MultiColumnList::onNominatedSelectRowChanged(WindowEventArgs& e) {
    fireEvent(EventNominatedSelectRowChanged, e, EventNamespace);
}

void MultiColumnList::onVertScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void MultiColumnList::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

void MultiColumnList::onSelectionChanged(WindowEventArgs& e) {
    // Selected items may be drawn differently, so the list is repainted before subscribers are
    // told.
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void MultiColumnList::onListContentsChanged(WindowEventArgs& e) {
    // The bars are refitted before the event goes out, so a subscriber can scroll to a row that
    // was just added.
    configureScrollbars();
    invalidate();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void MultiColumnList::onSortColumnChanged(WindowEventArgs& e) {
    // The rows are in their new order by now, as headerSortColumnChanged sorts before it notifies.
    invalidate();
    fireEvent(EventSortColumnChanged, e, EventNamespace);
}

void MultiColumnList::onSortDirectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSortDirectionChanged, e, EventNamespace);
}

void MultiColumnList::onListColumnSized(WindowEventArgs& e) {
    // A new column width changes the total extent that the horizontal bar covers.
    configureScrollbars();
    invalidate();
    fireEvent(EventListColumnSized, e, EventNamespace);
}

void MultiColumnList::onListColumnMoved(WindowEventArgs& e) {
    // Moving a column leaves the total width as it was, so a repaint is enough.
    invalidate();
    fireEvent(EventListColumnMoved, e, EventNamespace);
}

}  // namespace Gui
