/*
 * Drives a list box, list header, multi-column list and combo box through injected taps, drags,
 * mouse clicks and keys, then checks the state, the events and the quads that result. A fixture
 * for each widget creates it as a member with the default look, fills or configures it in its
 * constructor, and maps rows and cells to screen points, so the expected numbers depend on the
 * block font and on the widget's rectangle. Watched events pile up until TakeEvents returns and
 * clears them, which is why some tests call it merely to drop what earlier steps raised. The last
 * fixture creates the same widgets without a look and checks that they survive input.
 */
#include <algorithm>
#include <set>

#include <sstream>
#include "gui/core/support/Exceptions.h"
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/lists/Combobox.h"
#include "gui/widgets/lists/ListHeader.h"
#include "gui/widgets/lists/ListMetrics.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/lists/MultiColumnList.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/text/Editbox.h"

#include "support/gui/DefaultLookTest.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

/// With the block font a text item is 20 pixels of text and 13 of margin.
constexpr float kItemHeight = kBlockHeight + 13;

// Returns a heap item that no test deletes, so it has to be handed to a list straight away. Items
// that must be refused are made on the stack instead.
ListboxTextItem* Item(const char* text, unsigned id = 0) {
    return new ListboxTextItem(text, id);
}

TEST(ListMetrics, RoundsHalvesAwayFromZeroAndSaturates) {
    // 0.49999997f is the largest float below one half. Adding 0.5f to it gives exactly 1.0f, so
    // rounding by adding a half and truncating would return 1 instead of 0. NaN becomes 0, and
    // 3e9, which is beyond the int range, is held at 2147483647. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const struct {
        float value;
        int rounded;
    } cases[] = {{2.5f, 3},
                 {-2.5f, -3},
                 {0.49999997f, 0},
                 {NAN, 0},
                 {INFINITY, 2147483647},
                 {-INFINITY, -2147483647 - 1},
                 {3e9f, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

// ---- List box ----

class Lists : public DefaultLookTest {
protected:
    // The font must be set before items are measured, as kItemHeight and Row() hold for the block
    // font alone. mList is declared further down but is initialised before this body runs.
    Lists() { mList->setFont(&AddBlockFont()); }

    /// The middle of the item's row on the screen.
    static Vector2 Row(unsigned index) { return {100, 6 + kItemHeight * static_cast<float>(index) + 16}; }
    Names Texts() const {
        Names texts;
        for (size_t i = 0; i < mList->getItemCount(); ++i) {
            texts.push_back(mList->getListboxItemFromIndex(i)->getText().toUtf8());
        }
        return texts;
    }
    // Ids equal the row numbers, so with sorting on the items would keep this order too.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) mList->addItem(Item(("Item" + std::to_string(i)).c_str(), i));
    }

    // Rows start 6 pixels down and are 33 tall, so 20 items need 660 pixels and overflow the 200
    // pixels of the box.
    Listbox* mList = Add<Listbox>("DefaultLook/Listbox", "L", {0, 0, 300, 200});
};

// The two items with id 3 stay in the order they were added, "z" before "a", which shows that the
// text plays no part. While sorting is on, insertItem() ignores the position it is given: null
// would mean the front, but id 9 still goes last.
TEST_F(Lists, SortedListsOrderByIdAloneAndPutNewcomersAfterTheirEquals) {
    mList->setSortingEnabled(true);
    mList->addItem(Item("b", 7));
    mList->addItem(Item("z", 3));
    mList->addItem(Item("a", 3));
    mList->insertItem(Item("first?", 9), nullptr);
    EXPECT_EQ(Texts(), (Names{"z", "a", "b", "first?"}));

    // Switching sorting off keeps the present order. From here a null position means the front,
    // and any other position means just before that item.
    mList->setSortingEnabled(false);
    mList->insertItem(Item("front"), nullptr);
    mList->insertItem(Item("before b"), mList->findItemWithText("b", nullptr));
    EXPECT_EQ(Texts(), (Names{"front", "z", "a", "before b", "b", "first?"}));
    ListboxTextItem stranger("stranger");
    ListboxTextItem refused("refused");
    // The position must be an item of this list. The refusal has to come before the list keeps the
    // new item, since both are local variables and a kept pointer would outlive its object.
    EXPECT_THROW(mList->insertItem(&refused, &stranger), InvalidRequestException);
    EXPECT_EQ(mList->getItemCount(), 6u);
}

TEST_F(Lists, TapsSelectOneOrToggleManyAndLeaveDisabledItemsAlone) {
    Fill(4);
    Watch(mList, {Listbox::EventSelectionChanged});
    // Three taps raise two events, because tapping the item that is already selected changes
    // nothing.
    Tap(Row(1));
    Tap(Row(1));
    Tap(Row(2));
    EXPECT_EQ(TakeEvents(), (Names{"L:ItemSelectionChanged", "L:ItemSelectionChanged"}));
    EXPECT_FALSE(mList->isItemSelected(1));
    EXPECT_TRUE(mList->isItemSelected(2));

    // Item 2 is still selected here, so the taps on 0 and 3 make three. A second tap on 3 does not
    // toggle it because it was selected last, while a second tap on 0 does.
    mList->setMultiselectEnabled(true);
    Tap(Row(0));
    Tap(Row(3));
    Tap(Row(3));  // the last selected: nothing changes
    EXPECT_EQ(mList->getSelectedCount(), 3u);
    Tap(Row(0));
    EXPECT_FALSE(mList->isItemSelected(0));
    TakeEvents();

    mList->getListboxItemFromIndex(1)->setDisabled(true);
    Tap(Row(1));
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());
    // Items 2 and 3 are selected at this point. Leaving multiselection keeps the first one in list
    // order, item 2, and not the one selected last.
    mList->setMultiselectEnabled(false);
    EXPECT_EQ(mList->getSelectedCount(), 1u);
    EXPECT_TRUE(mList->isItemSelected(2));
}

TEST_F(Lists, AShiftPressSelectsTheRangeFromTheLastSelectedItem) {
    Fill(6);
    mList->setMultiselectEnabled(true);
    // Moves the mouse before pressing, because the button events carry no position of their own.
    const auto press = [this](unsigned row) {
        mSystem.injectMousePosition(Row(row).x, Row(row).y);
        mSystem.injectMouseButtonDown(LeftButton);
        mSystem.injectMouseButtonUp(LeftButton);
    };
    // This plain press sets the anchor. The shift press lies above it, so the range has to work
    // upwards as well, from 4 back to 1.
    press(4);
    mSystem.injectKeyDown(Key::LeftShift);
    press(1);
    mSystem.injectKeyUp(Key::LeftShift);
    for (unsigned row = 0; row < 6; ++row) EXPECT_EQ(mList->isItemSelected(row), row >= 1 && row <= 4) << row;
}

TEST_F(Lists, ItemsHaveTheHeightOfTheirLinesAndAMarginOnlyWhenTheyHaveText) {
    // The references stay usable after addItem() because the list takes the pointers and the tests
    // measure the very same objects.
    ListboxTextItem& item = *Item("Text");
    ListboxTextItem& empty = *Item("");
    mList->addItem(&item);
    mList->addItem(&empty);
    // Four block glyphs are 40 pixels wide, and one line gives 20 + 13 = 33. The empty item gets
    // no margin, so it adds nothing to the total.
    EXPECT_EQ(item.getPixelSize(), Size(40, 33));
    EXPECT_EQ(empty.getPixelSize().height, 0);
    EXPECT_EQ(mList->getTotalItemsHeight(), 33);
}

TEST_F(Lists, ADragScrollsByItsDistanceOnceAStepAndTheBarsShowOnlyWhenForced) {
    Fill(20);
    Scrollbar& bar = *mList->getVertScrollbar();
    EXPECT_FALSE(bar.isVisible());
    mList->setShowVertScrollbar(true);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(mList->getHorzScrollbar()->isVisible());
    // Running this a second time must not attach the handlers twice, or the drag below would
    // scroll 120 pixels instead of 60.
    mList->initialiseComponents();  // as when a look is given again

    // Each step is long enough to count: the first starts the drag.
    DragWithoutRelease({100, 150}, {100, 90}, 5);
    EXPECT_EQ(bar.getScrollPosition(), 60);
    LiftAllFingers();

    // Index 20 is one past the last of the 20 items and means the end of the list: the scroll
    // position becomes the document size less one page.
    mList->ensureItemIsVisible(20u);
    EXPECT_EQ(bar.getScrollPosition(), bar.getDocumentSize() - bar.getPageSize());
}

TEST_F(Lists, ALiftedFingerLeavesOnlyTheSelectedRowBrushed) {
    Fill(20);
    // Each step is hit-tested before it scrolls, so the finger, 6 pixels into row 3, hovers row 2 as it drags.
    const Vector2 press = Row(3) - Vector2(0, 10);
    DragWithoutRelease(press, press - Vector2(0, 60), 5);
    EXPECT_TRUE(mList->getListboxItemFromIndex(2)->isMouseOn());
    TouchUp(press - Vector2(0, 60));
    Render();
    // A brush is drawn in several quads that share one top edge, so the set of tops counts brushed
    // rows, not quads. A row that stayed hovered would add a second top.
    std::set<float> brushedRows;
    for (const RecordedQuad& quad : QuadsOf(*mList)) {
        if (!PicturesIn({quad}, "component5").empty()) brushedRows.insert(quad.area.top);
    }
    EXPECT_EQ(mList->getSelectedCount(), 1u);
    EXPECT_EQ(brushedRows.size(), 1u);
}

// The selected item and the one under the finger are both removed while the touch is still going
// on, so the moves, the release and the drawing that follow would run into a pointer the list had
// failed to drop.
TEST_F(Lists, RemovingTheHoveredAndTheSelectedItemLeavesNothingDangling) {
    Fill(5);
    Tap(Row(1));
    TouchDown(Row(3));
    TouchMove(Row(3) + Vector2(0, 2));
    // Index 3 goes first so that index 1 still names the same item afterwards.
    mList->removeItem(mList->getListboxItemFromIndex(3));
    mList->removeItem(mList->getListboxItemFromIndex(1));
    TouchMove(Row(1) + Vector2(0, 1));
    TouchUp(Row(1));
    mList->handleUpdatedItemData();  // brings the dragged list back within its range
    Tap(Row(1));
    Render();
    EXPECT_EQ(Texts(), (Names{"Item0", "Item2", "Item4"}));
    EXPECT_TRUE(mList->isItemSelected(1));
    // After the reset the tap lands where a row used to be, and must find no item there.
    mList->resetList();
    Tap(Row(0));
}

TEST_F(Lists, ASelectedItemShowsABrushOfItsOwnHeightThreePixelsBeyondItsLeftEdge) {
    mList->addItem(Item("Two\nlines"));
    // The index is written as size_t{0} because a plain 0 would fit the overload that takes an
    // item pointer just as well.
    mList->setItemSelectState(size_t{0}, true);
    Render();
    std::vector<Rect> brush;
    for (const RecordedQuad& quad : QuadsOf(*mList)) {
        // The brush comes in three pieces: ends of 8 pixels, 9 to 17 and 282 to 290, and a
        // stretched middle. It begins at 12 - 3 = 9 and is 29 pixels high, from 6 to 35, although
        // two lines make the item 2 * 20 + 13 = 53.
        if (!PicturesIn({quad}, "component5").empty()) brush.push_back(quad.area);
    }
    // The item is one pixel narrower than the area from 12 to 290, and 53 pixels tall.
    EXPECT_EQ(brush, (std::vector<Rect>{{9, 6, 17, 35}, {17, 6, 282, 35}, {282, 6, 290, 35}}));
}

// An item belongs to one place at a time. If two lists, or two cells, held the same heap object,
// removing it from one would leave the other with a pointer it can't rely on.
TEST_F(Lists, AnItemThatIsInAListAlreadyIsRefusedEverywhere) {
    ListboxTextItem* item = Item("Once");
    mList->addItem(item);
    auto* grid = Add<MultiColumnList>("DefaultLook/MultiColumnList", "G", {0, 0, 400, 300});
    grid->addColumn("C", 1, {0, 100});
    EXPECT_THROW(mList->addItem(item), InvalidRequestException);
    EXPECT_THROW(mList->insertItem(item, nullptr), InvalidRequestException);
    // The refused call must leave no row behind. The next addRow() has to create row 0, or the
    // cell read at {0, 0} would be empty and the last setItem() would have nothing to refuse.
    EXPECT_THROW(grid->addRow(item, 1), InvalidRequestException);
    grid->addRow(Item("Cell"), 1);
    grid->setItem(grid->getItemAtGridReference({0, 0}), {0, 0});  // the same item again is no change
    // Adds an empty second row, so that {1, 0} is a valid target and the refusal can only be about
    // the item.
    grid->addRow();
    EXPECT_THROW(grid->setItem(grid->getItemAtGridReference({0, 0}), {1, 0}), InvalidRequestException);
    EXPECT_EQ(mList->getItemCount(), 1u);
    mList->resetList();
    grid->resetList();
}

// ---- List header ----

class Header : public DefaultLookTest {
protected:
    // Columns get ids 10 to 12 so that an id can't be mistaken for a position from 0 to 2.
    // Watching starts after they are added, so events from the setup are not recorded.
    Header() {
        for (unsigned id : {10u, 11u, 12u}) mHeader->addColumn("C" + PropertyHelper::uintToString(id), id, {0, 100});
        Watch(mHeader, {ListHeader::EventSortColumnChanged, ListHeader::EventSortDirectionChanged,
                        ListHeader::EventSegmentClicked});
    }
    // Looks a segment up by its present position, so after a move or a removal the same number
    // gives a different segment.
    ListHeaderSegment& Segment(unsigned column) { return mHeader->getSegmentFromColumn(column); }

    ListHeader* mHeader = Add<ListHeader>("DefaultLook/ListHeader", "H", {0, 0, 400, 36});
};

TEST_F(Header, ClicksMakeASortColumnDescendingThenTurnItsDirection) {
    EXPECT_EQ(mHeader->getSortColumn(), 0u);
    EXPECT_EQ(mHeader->getSortDirection(), ListHeaderSegment::None);
    // The first tap makes the column the sort column and starts at Descending, and further taps
    // flip the direction. The starting direction None does not come back by clicking.
    const ListHeaderSegment::SortDirection expected[] = {ListHeaderSegment::Descending, ListHeaderSegment::Ascending,
                                                         ListHeaderSegment::Descending};
    for (const auto direction : expected) {
        Tap(Segment(1));
        EXPECT_EQ(mHeader->getSortColumn(), 1u);
        EXPECT_EQ(Segment(1).getSortDirection(), direction);
    }
    EXPECT_EQ(Segment(0).getSortDirection(), ListHeaderSegment::None);
    EXPECT_EQ(TakeEvents()[0], "H:SortColumnChanged");
    EXPECT_EQ(PicturesOf(Segment(1)), (Names{"ListHeaderSegmentNormal", "ArrowDown"}));

    // Removing the sort column falls back to column 0 with no direction, rather than passing the
    // direction on to a neighbour.
    mHeader->removeColumn(1);
    EXPECT_EQ(mHeader->getSortColumn(), 0u);
    EXPECT_EQ(mHeader->getSortDirection(), ListHeaderSegment::None);
    // Segment names come from a running number that is not reused. The first three took 0 to 2, so
    // this one gets 3 although it sits at position 2.
    mHeader->addColumn("D", 13, {0, 50});
    EXPECT_EQ(Segment(2).getName(), "H__auto_seg_3");
}

TEST_F(Header, MovesAndWidthsLayTheSegmentsOutSideBySide) {
    std::vector<std::pair<unsigned, unsigned>> moves;
    mHeader->subscribeEvent(ListHeader::EventSegmentSequenceChanged, [&](const EventArgs& e) {
        const auto& move = static_cast<const HeaderSequenceEventArgs&>(e);
        moves.emplace_back(move.d_oldIdx, move.d_newIdx);
        return true;
    });
    // A target past the end is clamped to the last position, and the event reports the clamped 2
    // rather than 99. The ids then run 11, 12, 10.
    mHeader->moveColumn(0, 99);
    EXPECT_EQ(moves, (std::vector<std::pair<unsigned, unsigned>>{{0, 2}}));
    EXPECT_EQ(Segment(2).getID(), 10u);
    EXPECT_EQ(Segment(1).getUnclippedOuterRect().left, 100);

    // The shares add up to 1, so the last segment must end exactly at 398 with no pixel lost to
    // rounding the three widths.
    for (unsigned column = 0; column < 3; ++column) mHeader->setColumnWidth(column, {column == 2 ? 0.34f : 0.33f, 0});
    EXPECT_EQ(Segment(2).getUnclippedOuterRect().right, 398);
    // Unlike the target, the column to move is not clamped: 3 is out of range and throws.
    EXPECT_THROW(mHeader->moveColumn(3, 0), InvalidRequestException);
}

TEST_F(Header, DraggingASplitterStopsAtTheLeastWidthAndStillClicks) {
    const Rect first = Segment(0).getUnclippedOuterRect();
    // Starts 3 pixels inside the right edge, where the splitter takes the drag, and ends 50 pixels
    // left of the segment, which would mean a negative width. The width stops at the minimum, so
    // the next segment starts at 20.
    Drag({first.right - 3, 18}, {first.left - 50, 18}, 4);
    EXPECT_EQ(Segment(0).getPixelSize().width, ListHeader::MinimumSegmentPixelWidth);
    EXPECT_EQ(Segment(1).getUnclippedOuterRect().left, 20);
    // There is no SortColumnChanged, since column 0 is the sort column from the start and the
    // click only changes its direction.
    EXPECT_EQ(TakeEvents(), (Names{"H:SortDirectionChanged", "H:SegmentClicked"}));
}

TEST_F(Header, ASegmentDrawsItsStateAndThenItsSortArrow) {
    // No column has been chosen, so the direction goes to column 0, and its segment alone gets an
    // arrow.
    mHeader->setSortDirection(ListHeaderSegment::Ascending);
    Segment(1).disable();
    Render();
    EXPECT_EQ(PicturesOf(Segment(0)), (Names{"ListHeaderSegmentNormal", "ArrowUp"}));
    EXPECT_EQ(PicturesOf(Segment(1)), (Names{"ListHeaderSegmentDisabled"}));
}

TEST_F(Header, ASegmentTypeMustBeSetBeforeColumnsCanBeMade) {
    mHeader->setProperty("SegmentWidgetType", "");
    // Counts the children of both the sheet and the header, so a segment window left over from the
    // failed call would show up in either place.
    const size_t windows = mSheet->getChildCount() + mHeader->getChildCount();
    EXPECT_THROW(mHeader->addColumn("X", 1, {0, 10}), InvalidRequestException);
    EXPECT_EQ(mSheet->getChildCount() + mHeader->getChildCount(), windows);
}

// ---- Multi-column list ----

class Grid : public DefaultLookTest {
protected:
    Grid() {
        mGrid->setFont(&AddBlockFont());
        for (unsigned id : {1u, 2u, 3u}) mGrid->addColumn("C" + PropertyHelper::uintToString(id), id, {0, 120});
        mGrid->subscribeEvent(Window::EventDrag, [](const EventArgs&) { return true; });
        Watch(mGrid, {MultiColumnList::EventSelectionChanged, MultiColumnList::EventSelectRowChange,
                      MultiColumnList::EventPrePage, MultiColumnList::EventNextPage});
    }
    // Takes all recorded events and drops those with another name, so a second call for a
    // different name would find nothing.
    Names TakeEventsNamed(const std::string& name) {
        Names events = TakeEvents();
        std::erase_if(events, [&](const std::string& event) { return event != name; });
        return events;
    }
    /// Rows whose first cell has each of these ids, and a second cell of the same id plus 100.
    void AddRows(std::initializer_list<unsigned> ids) {
        for (unsigned id : ids) {
            // The 1 is the column's id, not its position, and the last argument is the row's own
            // id. The returned index is needed because with sorting on the row may not land at the
            // end.
            const unsigned row = mGrid->addRow(Item(("R" + std::to_string(id)).c_str(), id), 1, id);
            // With three arguments setItem() takes a column id and then a row index. The
            // two-argument form takes a grid reference of row and column positions, so column id 2
            // here is column 1 there.
            mGrid->setItem(Item("x", id + 100), 2, row);
        }
    }
    std::vector<unsigned> RowIds() const {
        std::vector<unsigned> ids;
        for (unsigned row = 0; row < mGrid->getRowCount(); ++row) ids.push_back(mGrid->getRowID(row));
        return ids;
    }
    /// A point in a cell as it is drawn.
    static Vector2 Cell(unsigned row, unsigned column) {
        return {6 + 120 * static_cast<float>(column) + 60, 42 + kItemHeight * static_cast<float>(row) + 20};
    }
    ListHeaderSegment& Segment(unsigned column) { return mGrid->getHeaderSegmentForColumn(column); }

    MultiColumnList* mGrid = Add<MultiColumnList>("DefaultLook/MultiColumnList", "G", {0, 0, 400, 300});
};

TEST_F(Grid, AHeaderTapSortsTheRowsSmallestIdFirstThenLargestFirst) {
    AddRows({5, 2, 9});
    mGrid->addRow(7);  // no item in the sort column
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{5, 2, 9, 7}));
    // Descending puts the smallest item id first, and a row with no item in the sort column ranks
    // below them all, so row 7 comes first here and last after the second tap.
    Tap(Segment(0));
    EXPECT_EQ(mGrid->getSortDirection(), ListHeaderSegment::Descending);
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{7, 2, 5, 9}));
    Tap(Segment(0));
    EXPECT_EQ(RowIds(), (std::vector<unsigned>{9, 5, 2, 7}));

    // A row that sorts level with another goes after it.
    const unsigned row = mGrid->addRow(Item("again", 5), 1, 55);
    // The rows stand at 9, 5, 2, 7 by row id. The new item also has id 5, so its row goes behind
    // its equal, to index 2.
    EXPECT_EQ(row, 2u);
    mGrid->setSortDirection(ListHeaderSegment::Descending);
    EXPECT_EQ(mGrid->getRowID(0), 7u);
    // Without a direction the requested position counts again, and 99, being past the end, appends
    // the row.
    mGrid->setSortDirection(ListHeaderSegment::None);
    const unsigned appended = mGrid->insertRow(99, 3);
    EXPECT_EQ(appended, mGrid->getRowCount() - 1);
}

TEST_F(Grid, TapsSelectByTheModeAndTheHitBandsLieEightPixelsLow) {
    // Columns 0 and 1 are filled and column 2 stays empty, so a selected row holds 2 items and a
    // selected column 3.
    AddRows({1, 2, 3});
    // A tap on the cell in row 1, column 0; the nominated row and column are both 1.
    const struct {
        MultiColumnList::SelectionMode mode;
        unsigned selected;
    } cases[] = {{MultiColumnList::RowSingle, 2},
                 {MultiColumnList::RowMultiple, 2},
                 {MultiColumnList::CellSingle, 1},
                 {MultiColumnList::CellMultiple, 1},
                 {MultiColumnList::NominatedColumnSingle, 0},
                 {MultiColumnList::NominatedColumnMultiple, 0},
                 {MultiColumnList::ColumnSingle, 3},
                 {MultiColumnList::ColumnMultiple, 3},
                 {MultiColumnList::NominatedRowSingle, 1},
                 {MultiColumnList::NominatedRowMultiple, 1}};
    mGrid->setNominatedSelectionRow(1);
    mGrid->setNominatedSelectionColumn(1);
    for (const auto& c : cases) {
        mGrid->setSelectionMode(c.mode);
        // Drops whatever the mode change raised, so that the single event expected below comes
        // from the tap.
        TakeEvents();
        Tap(Cell(1, 0));
        EXPECT_EQ(mGrid->getSelectedCount(), c.selected) << c.mode;
        // Holds for the nominated column modes too: the tap in column 0 misses nominated column 1
        // and selects nothing, yet one event is raised.
        EXPECT_EQ(TakeEvents(), (Names{"G:SelectionChanged"})) << c.mode;
    }
    // 4 pixels below the drawn bottom of row 0 is still row 0.
    EXPECT_EQ(mGrid->getItemAtPoint({20, 42 + kItemHeight + 4}), mGrid->getItemAtGridReference({0, 0}));
}

TEST_F(Grid, ControlKeepsTheSelectionAndShiftSelectsARectangle) {
    AddRows({1, 2, 3});
    // Key::Unknown counts as false, so by default no key is pressed. A held key goes down before
    // the click and up after it, so it can't affect the next one.
    const auto click = [this](unsigned row, unsigned column, Key::Scan held = Key::Unknown) {
        if (held) mSystem.injectKeyDown(held);
        mSystem.injectMousePosition(Cell(row, column).x, Cell(row, column).y);
        mSystem.injectMouseButtonClick(LeftButton);
        if (held) mSystem.injectKeyUp(held);
    };
    mGrid->setSelectionMode(MultiColumnList::RowMultiple);
    click(0, 0);
    // Control adds row 1 to row 0, two items each. Control on row 0 again takes the whole row out,
    // including the cell that was not clicked, and a plain click then replaces everything with row
    // 2.
    click(1, 1, Key::LeftControl);
    EXPECT_EQ(mGrid->getSelectedCount(), 4u);
    click(0, 0, Key::LeftControl);
    EXPECT_FALSE(mGrid->isItemSelected({0, 1}));
    click(2, 0);
    EXPECT_EQ(mGrid->getSelectedCount(), 2u);
    EXPECT_TRUE(mGrid->isItemSelected({2, 1}));

    mGrid->setSelectionMode(MultiColumnList::CellMultiple);
    click(0, 1);
    // The corners are top right and bottom left, so the rectangle has to be put in order first. It
    // covers rows 0 to 2 and columns 0 to 1, six cells.
    click(2, 0, Key::LeftShift);
    EXPECT_EQ(mGrid->getSelectedCount(), 6u);
}

TEST_F(Grid, SearchesAndTheNextSelectedReachEveryLaterCell) {
    mGrid->addColumn("C4", 4, {0, 50});
    mGrid->setSelectionMode(MultiColumnList::CellMultiple);
    AddRows({1, 2});
    // Column id 4 is position 3, so row 0 has a gap at position 2 that the searches must step
    // over.
    mGrid->setItem(Item("x", 7), 4, 0);
    mGrid->setItemSelectState(MCLGridRef(0, 1), true);
    mGrid->setItemSelectState(MCLGridRef(1, 0), true);
    ListboxItem* from = mGrid->getItemAtGridReference({0, 1});
    // The search runs along the row and then on to the next: {0, 2} is empty, {0, 3} is not
    // selected, {1, 0} is.
    EXPECT_EQ(mGrid->getNextSelected(from), mGrid->getItemAtGridReference({1, 0}));
    // The search begins after the given item, so the "x" at {0, 3} does not find itself. It does
    // not wrap round either: "R1" lies before the start, hence the null below.
    EXPECT_EQ(mGrid->findListItemWithText("x", mGrid->getItemAtGridReference({0, 3})),
              mGrid->getItemAtGridReference({1, 1}));
    EXPECT_EQ(mGrid->findListItemWithText("R1", from), nullptr);
}

TEST_F(Grid, ReplacingOrRemovingTheHoveredAndSelectedItemsLeavesNothingDangling) {
    AddRows({1, 2, 3});
    Tap(Cell(0, 0));
    TouchDown(Cell(1, 0));
    TouchMove(Cell(1, 0) + Vector2(1, 0));
    // Replaces an item of the tapped cell, then empties the cell under the finger, so the grid has
    // to forget both before the next move.
    mGrid->setItem(Item("new", 4), {0, 0});
    mGrid->setItem(nullptr, {1, 0});
    TouchMove(Cell(2, 0));
    TouchUp(Cell(2, 0));
    mGrid->removeRow(2);
    TouchDown(Cell(0, 1));
    TouchMove(Cell(0, 1) + Vector2(0, 2));
    // The finger is still down on column 1 when that column goes. Only the earlier removeRow()
    // lowers the row count, so 2 rows remain.
    mGrid->removeColumn(1);
    Tap(Cell(0, 0));
    Render();
    EXPECT_EQ(mGrid->getRowCount(), 2u);
}

TEST_F(Grid, ADragPulledPastAnEndTurnsThePage) {
    // Ten rows need 330 pixels and the item area is 252 tall, so there is a real end to scroll to
    // at both sides.
    AddRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const struct {
        float pull;
        const char* event;
    } cases[] = {{25, "G:PrePage"}, {15, nullptr}};
    for (const auto& c : cases) {
        // Each pull has to start at the very top, or part of it would be spent on scrolling.
        // Pulling 25 pixels further turns the page, 15 does not.
        mGrid->getVertScrollbar()->setScrollPosition(0);
        TakeEvents();
        Drag({200, 150}, {200, 150 + c.pull}, 1);
        EXPECT_EQ(TakeEventsNamed("G:PrePage"), c.event ? Names{c.event} : Names{}) << c.pull;
    }
    Scrollbar& bar = *mGrid->getVertScrollbar();
    bar.setScrollPosition(bar.getMaxScrollPosition());
    TakeEvents();
    Drag({200, 150}, {200, 125}, 1);
    EXPECT_EQ(TakeEventsNamed("G:NextPage"), Names{"G:NextPage"});
}

TEST_F(Grid, MovingToAnotherRowSaysSoAndTheWholeRowIsBrushed) {
    AddRows({1, 2});
    TouchDown(Cell(0, 0));
    TouchMove(Cell(0, 1));
    TouchMove(Cell(1, 1));
    // Three touch points over two rows give two events, as crossing to another column of the same
    // row raises none. The hover likewise covers the row: {1, 0} is lit while the finger is on {1,
    // 1}.
    EXPECT_EQ(TakeEventsNamed("G:SelectRowChange"), (Names{"G:SelectRowChange", "G:SelectRowChange"}));
    EXPECT_TRUE(mGrid->getItemAtGridReference({1, 0})->isMouseOn());
    EXPECT_FALSE(mGrid->getItemAtGridReference({0, 1})->isMouseOn());
    LiftAllFingers();
    EXPECT_FALSE(mGrid->getItemAtGridReference({1, 0})->isMouseOn()) << "a lifted finger hovers nothing";
}

TEST_F(Grid, RowsGrowWithTheirItemsTextAndAnUnknownModeClearsTheSelectionBeforeItFails) {
    AddRows({1, 2});
    // The text changes after the item was added, so heights must follow the item as it is now: row
    // 0 is 3 * 20 + 13 = 73 pixels, and row 1 starts 40 pixels lower than Cell() assumes.
    mGrid->getItemAtGridReference({0, 1})->setText("Three\nline\ntext");
    EXPECT_EQ(mGrid->getTotalRowsHeight(), 3 * kBlockHeight + 13 + kItemHeight);
    EXPECT_EQ(mGrid->getItemAtPoint(Cell(1, 0) + Vector2(0, 2 * kBlockHeight)), mGrid->getItemAtGridReference({1, 0}));

    mGrid->setItemSelectState(MCLGridRef(0, 0), true);
    // The selection is cleared before the mode is checked, so the call throws and still leaves
    // nothing selected.
    EXPECT_THROW(mGrid->setSelectionMode(static_cast<MultiColumnList::SelectionMode>(12)), InvalidRequestException);
    EXPECT_EQ(mGrid->getSelectedCount(), 0u);
}

TEST_F(Grid, ASegmentDestroyedByItselfTakesItsColumnAlong) {
    AddRows({1, 2});
    Tap(Cell(0, 1));
    // Destroys the segment directly instead of calling removeColumn(), so the grid has to drop the
    // column and its cells in response. An item in that column was tapped just before. The empty
    // third column then moves up to position 1.
    mWindows.destroyWindow(&Segment(1));
    Render();
    EXPECT_EQ(mGrid->getColumnCount(), 2u);
    EXPECT_EQ(mGrid->getListHeader()->getColumnCount(), 2u);
    EXPECT_EQ(mGrid->getItemAtGridReference({1, 0})->getText(), "R2");
    EXPECT_EQ(mGrid->getItemAtGridReference({1, 1}), nullptr);
    Tap(Cell(1, 1));
    Tap(Segment(1));
    // The sort column is at position 1 after the tap, and with position 0 gone its index has to
    // drop to 0.
    mWindows.destroyWindow(&Segment(0));
    EXPECT_EQ(mGrid->getSortColumn(), 0u);
    mGrid->removeColumn(0);
    EXPECT_EQ(mGrid->getColumnCount(), 0u);
}

TEST_F(Grid, AForcedBarTakesItsRoomFromTheItems) {
    EXPECT_EQ(mGrid->getListRenderArea(), Rect(6, 42, 394, 294));
    mGrid->setShowVertScrollbar(true);
    EXPECT_TRUE(mGrid->getVertScrollbar()->isVisible());
    EXPECT_FALSE(mGrid->getHorzScrollbar()->isVisible());
    // The bar takes 14 pixels from the right, 394 to 380, even though the grid has no rows to
    // scroll.
    EXPECT_EQ(mGrid->getListRenderArea(), Rect(6, 42, 380, 294));
}

TEST_F(Grid, AColumnHeaderPropertyAddsAColumn) {
    // Setting this property appends a column every time instead of replacing one, so three columns
    // become five. Parts left out default to an empty text and id 0, and an id already in use,
    // such as 3, is accepted.
    mGrid->setProperty("ColumnHeader", "text:Name width:{0.5,0} id:3");
    mGrid->setProperty("ColumnHeader", "width:{0,80}");
    EXPECT_EQ(mGrid->getColumnCount(), 5u);
    EXPECT_EQ(Segment(3).getText(), "Name");
    EXPECT_EQ(mGrid->getColumnHeaderWidth(3), UDim(0.5f, 0));
    EXPECT_EQ(mGrid->getColumnID(3), 3u);
    EXPECT_EQ(Segment(4).getText(), "");
    EXPECT_EQ(mGrid->getColumnHeaderWidth(4), UDim(0, 80));
    EXPECT_EQ(mGrid->getColumnID(4), 0u);
    // Writing a read-only property is logged and does not throw. The expected error is then
    // cleared from the log.
    mGrid->setProperty("RowCount", "9");
    EXPECT_TRUE(mLog.Contains("Attempt to set read only property 'RowCount'"));
    mLog.errors.clear();
}

// ---- Combo box ----

class Combo : public DefaultLookTest {
protected:
    Combo() {
        mCombo->setFont(&AddBlockFont());
        for (const char* text : {"North", "South", "East"}) mCombo->addItem(Item(text));
        Watch(mCombo, {Combobox::EventListSelectionAccepted, Combobox::EventDropListRemoved});
    }
    // Rows of the open list start at 56, just below the 48 pixels of the box itself.
    static Vector2 Choice(unsigned index) { return {100, 56 + kItemHeight * static_cast<float>(index) + 16}; }
    // The button toggles the list, so a second call closes it.
    void Open() { Tap(*mCombo->getPushButton()); }
    /// Down, a small move and up, as a finger does.
    void Pick(unsigned index) {
        TouchDown(Choice(index));
        TouchMove(Choice(index) + Vector2(0, 1));
        TouchUp(Choice(index) + Vector2(0, 1));
    }

    Combobox* mCombo = Add<Combobox>("DefaultLook/Combobox", "C", {0, 0, 300, 48});
};

TEST_F(Combo, OpeningSelectsTheItemOfTheTextAndAPickSetsTheTextAndCloses) {
    // The text is set while the list is closed; opening then looks up the item with that text and
    // selects it.
    mCombo->setText("South");
    Open();
    ASSERT_TRUE(mCombo->isDropDownListVisible());
    EXPECT_TRUE(mCombo->isItemSelected(1));

    mCombo->setSingleClickEnabled(true);
    Pick(2);
    EXPECT_EQ(mCombo->getText(), "East");
    EXPECT_EQ(mCombo->getEditbox()->getText(), "East");
    EXPECT_FALSE(mCombo->isDropDownListVisible());
    // The list is removed before the selection is announced, so a handler for the acceptance
    // already finds it closed.
    EXPECT_EQ(TakeEvents(), (Names{"C:DropListRemoved", "C:ListSelectionAccepted"}));
}

TEST_F(Combo, WithoutSingleClickTheFirstReleaseOnlyArms) {
    Open();
    EXPECT_FALSE(mCombo->getDropList()->isArmed());
    mCombo->setItemSelectState(size_t{0}, true);
    mSystem.injectMousePosition(Choice(0).x, Choice(0).y);
    // A release without a press, as when the press that opened the list ends over it. It arms the
    // list and leaves it open; only the pick that follows is accepted.
    mSystem.injectMouseButtonUp(LeftButton);
    EXPECT_TRUE(mCombo->isDropDownListVisible());
    EXPECT_TRUE(mCombo->getDropList()->isArmed());
    Pick(0);
    EXPECT_EQ(mCombo->getText(), "North");
    EXPECT_FALSE(mCombo->isDropDownListVisible());
}

TEST_F(Combo, AFingerLiftedFromTheListLeavesNoItemHoveredForTheNextOpening) {
    Open();
    Pick(0);
    ASSERT_EQ(mCombo->getText(), "North");
    mCombo->setText("East");
    // The list reappears with its rows at the same place, so a hover kept from the pick would show
    // at once on row 0.
    Open();
    ComboDropList& list = *mCombo->getDropList();
    for (unsigned row = 0; row < 3; ++row) EXPECT_FALSE(list.getListboxItemFromIndex(row)->isMouseOn()) << row;
    EXPECT_EQ(list.getSelectedCount(), 1u);
}

TEST_F(Combo, TheButtonClosesWhatItOpened) {
    Open();
    EXPECT_TRUE(mCombo->isDropDownListVisible());
    Open();
    EXPECT_FALSE(mCombo->isDropDownListVisible());
}

TEST_F(Combo, LosingTheInputClosesTheListAndBringsBackTheAcceptedItem) {
    mCombo->setSingleClickEnabled(true);
    Open();
    Pick(1);
    Open();
    ComboDropList& list = *mCombo->getDropList();
    // Selects "East" in the list without accepting it. Closing has to discard this and return to
    // "South", the last accepted pick.
    list.setItemSelectState(size_t{2}, true);
    Tap({600, 500});  // the sheet takes the input
    EXPECT_FALSE(mCombo->isDropDownListVisible());
    EXPECT_TRUE(list.isItemSelected(1));
    EXPECT_FALSE(list.isItemSelected(2));
    EXPECT_EQ(mCombo->getText(), "South");
}

TEST_F(Combo, ArrowKeysStepThroughTheItemsAndDeselectingTheShownItemEmptiesTheText) {
    Open();
    ComboDropList& list = *mCombo->getDropList();
    mSystem.setKeyboardTargetWindow(&list);
    // Nothing is selected at first, so four presses go through North, South and East and wrap
    // round to North.
    for (int press = 0; press < 4; ++press) mSystem.injectKeyDown(Key::ArrowDown);
    EXPECT_TRUE(mCombo->isDropDownListVisible());
    EXPECT_EQ(list.getFirstSelectedItem()->getText(), "North");

    mCombo->setItemSelectState(size_t{1}, true);
    EXPECT_EQ(mCombo->getText(), "South");
    // Item 0 is not the one shown, so deselecting it leaves the text alone. Deselecting item 1,
    // whose text is shown, empties it.
    mCombo->setItemSelectState(mCombo->getListboxItemFromIndex(0), false);
    EXPECT_EQ(mCombo->getText(), "South");
    mCombo->setItemSelectState(size_t{1}, false);
    EXPECT_EQ(mCombo->getText(), "");
    EXPECT_THROW(mCombo->setItemSelectState(size_t{5}, true), InvalidRequestException);
}

}  // namespace
}  // namespace Gui

namespace Gui {
namespace {

class BareLists : public GuiTest {};

TEST_F(BareLists, ListsWithoutALookWriteTheirLayoutAndRefuseWhatNeedsOne) {
    for (const char* type : {"Gui/Listbox", "Gui/MultiColumnList", "Gui/Combobox", "Gui/ListHeader"}) {
        Window* list = AddWindow(type, "", {0, 0, 100, 100});
        std::ostringstream layout;
        EXPECT_NO_THROW(mWindows.writeWindowLayoutToStream(*list, layout)) << type;
        // Expects the base Exception because these types need not fail for the same reason.
        EXPECT_THROW(list->setProperty("ColumnHeader", "text:A"), Exception) << type;
        list->subscribeEvent(Window::EventDrag, [](const EventArgs&) { return false; });
        EXPECT_NO_THROW(Tap(CentreOf(*list))) << type;
        EXPECT_NO_THROW(Drag({50, 20}, {50, 80}, 3)) << type;
        mSystem.injectMousePosition(50, 50);
        EXPECT_NO_THROW(mSystem.injectMouseWheelChange(1)) << type;
        EXPECT_NO_THROW(mSystem.injectMouseButtonClick(LeftButton)) << type;
        // All four windows use the same rectangle, so each is destroyed before the next is made
        // and the input reaches the one being tested.
        list->destroy();
    }
}

}  // namespace
}  // namespace Gui
