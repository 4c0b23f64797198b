#include "gui/widgets/lists/ListHeader.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/MouseCursor.h"
#include "gui/widgets/Components.h"

namespace Gui {
namespace {

/// Once the widths' scales add up to more than this, a segment ends short of the header's right edge.
constexpr float kFullScale = 0.99f;
constexpr UDim kRightEdgeInset{1, -2};

const PropertyTable<ListHeader> kProperties{
    {"ColumnsSizable", "True", &ListHeader::isColumnSizingEnabled, &ListHeader::setColumnSizingEnabled},
    {"ColumnsMovable", "True", &ListHeader::isColumnDraggingEnabled, &ListHeader::setColumnDraggingEnabled},
    {"SortSettingEnabled", "True", &ListHeader::isSortingEnabled, &ListHeader::setSortingEnabled},
    {"SortColumnID",
     "0",
     [](const ListHeader& h) { return h.getSortSegment().getID(); },
     &ListHeader::setSortColumnFromID,
     // Reading it fails without columns, where it has nothing to write.
     {.isDefault = [](const ListHeader& h) { return h.getColumnCount() == 0 || h.getSortSegment().getID() == 0; }}},
    {"SortDirection", "None", &ListHeader::getSortDirection, &ListHeader::setSortDirection},
};

[[noreturn]] void Refuse(const char* message) {
    throw InvalidRequestException(message);
}

Vector2 CursorIn(const Window& window) {
    const MouseCursor* cursor = MouseCursor::getSingletonPtr();
    return CoordConverter::screenToWindow(window, cursor ? cursor->getPosition() : Vector2());
}

}  // namespace

const String ListHeader::WidgetTypeName("Gui/ListHeader");
const String ListHeader::EventNamespace("ListHeader");
const String ListHeader::EventSortColumnChanged("SortColumnChanged");
const String ListHeader::EventSortDirectionChanged("SortDirectionChanged");
const String ListHeader::EventSegmentSized("SegmentSized");
const String ListHeader::EventSegmentClicked("SegmentClicked");
const String ListHeader::EventSplitterDoubleClicked("SplitterDoubleClicked");
const String ListHeader::EventSegmentSequenceChanged("SegmentSequenceChanged");
const String ListHeader::EventSegmentAdded("SegmentAdded");
const String ListHeader::EventSegmentRemoved("SegmentRemoved");
const String ListHeader::EventSortSettingChanged("SortSettingChanged");
const String ListHeader::EventDragMoveSettingChanged("DragMoveSettingChanged");
const String ListHeader::EventDragSizeSettingChanged("DragSizeSettingChanged");
const String ListHeader::EventSegmentRenderOffsetChanged("SegmentOffsetChanged");
const String ListHeader::SegmentNameSuffix("__auto_seg_");

ListHeader::ListHeader(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
    subscribeEvent(EventChildRemoved, {&ListHeader::childRemoved, this});
}

ListHeader::~ListHeader() = default;

bool ListHeader::testClassName_impl(const String& className) const {
    return className == "ListHeader" || Window::testClassName_impl(className);
}

ListHeaderSegment* ListHeader::createNewSegment(const String& name) const {
    return RequireRenderer<ListHeaderWindowRenderer>(*this, "ListHeader::createNewSegment -").createNewSegment(name);
}

void ListHeader::destroyListSegment(ListHeaderSegment& segment) const {
    RequireRenderer<ListHeaderWindowRenderer>(*this, "ListHeader::destroyListSegment -").destroyListSegment(segment);
}

// ---- Lookups ----

ListHeaderSegment& ListHeader::getSegmentFromColumn(unsigned column) const {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::getSegmentFromColumn - requested column index is out of range for this ListHeader.");
    }
    return *mSegments[column];
}

ListHeaderSegment& ListHeader::getSegmentFromID(unsigned id) const {
    for (ListHeaderSegment* segment : mSegments) {
        if (segment->getID() == id) return *segment;
    }
    Refuse("ListHeader::getSegmentFromID - no segment with the requested ID is attached to this ListHeader.");
}

ListHeaderSegment& ListHeader::getSortSegment() const {
    if (!mSortSegment) {
        Refuse("ListHeader::getSortSegment - Sort segment was invalid!  (No segments are attached to the ListHeader?)");
    }
    return *mSortSegment;
}

unsigned ListHeader::getColumnFromSegment(const ListHeaderSegment& segment) const {
    const auto found = std::find(mSegments.begin(), mSegments.end(), &segment);
    if (found == mSegments.end()) {
        Refuse("ListHeader::getColumnFromSegment - the given ListHeaderSegment is not attached to this ListHeader.");
    }
    return static_cast<unsigned>(found - mSegments.begin());
}

unsigned ListHeader::getColumnFromID(unsigned id) const {
    for (unsigned column = 0; column < mSegments.size(); ++column) {
        if (mSegments[column]->getID() == id) return column;
    }
    Refuse("ListHeader::getColumnFromID - no column with the requested ID is available on this ListHeader.");
}

unsigned ListHeader::getSortColumn() const {
    return getColumnFromSegment(getSortSegment());
}

unsigned ListHeader::getColumnWithText(const String& text) const {
    for (unsigned column = 0; column < mSegments.size(); ++column) {
        if (mSegments[column]->getText() == text) return column;
    }
    throw InvalidRequestException("ListHeader::getColumnWithText - no column with the text '" + text +
                                  "' is attached to this ListHeader.");
}

float ListHeader::getPixelOffsetToSegment(const ListHeaderSegment& segment) const {
    float offset = 0;
    for (const ListHeaderSegment* each : mSegments) {
        if (each == &segment) return offset;
        offset += each->getPixelSize().width;
    }
    Refuse("ListHeader::getPixelOffsetToSegment - the given ListHeaderSegment is not attached to this ListHeader.");
}

float ListHeader::getPixelOffsetToColumn(unsigned column) const {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::getPixelOffsetToColumn - requested column index is out of range for this ListHeader.");
    }
    float offset = 0;
    for (unsigned i = 0; i < column; ++i) offset += mSegments[i]->getPixelSize().width;
    return offset;
}

float ListHeader::getTotalSegmentsPixelExtent() const {
    float extent = 0;
    for (const ListHeaderSegment* segment : mSegments) extent += segment->getPixelSize().width;
    return extent;
}

UDim ListHeader::getColumnWidth(unsigned column) const {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::getColumnWidth - requested column index is out of range for this ListHeader.");
    }
    return mSegments[column]->getWidth();
}

// ---- Settings ----

void ListHeader::setSortingEnabled(bool enabled) {
    if (std::exchange(mSortingEnabled, enabled) == enabled) return;
    for (ListHeaderSegment* segment : mSegments) segment->setClickable(enabled);
    notify(&ListHeader::onSortSettingChanged);
}

void ListHeader::setColumnSizingEnabled(bool enabled) {
    if (std::exchange(mSizingEnabled, enabled) == enabled) return;
    for (ListHeaderSegment* segment : mSegments) segment->setSizingEnabled(enabled);
    notify(&ListHeader::onDragSizeSettingChanged);
}

void ListHeader::setColumnDraggingEnabled(bool enabled) {
    if (std::exchange(mMovingEnabled, enabled) == enabled) return;
    for (ListHeaderSegment* segment : mSegments) segment->setDragMovingEnabled(enabled);
    notify(&ListHeader::onDragMoveSettingChanged);
}

void ListHeader::setSortDirection(SortDirection direction) {
    if (std::exchange(mSortDirection, direction) == direction) return;
    if (mSortSegment) mSortSegment->setSortDirection(direction);
    notify(&ListHeader::onSortDirectionChanged);
}

void ListHeader::setSortColumn(unsigned column) {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::setSortColumn - specified column index is out of range for this ListHeader.");
    }
    if (mSegments[column] == mSortSegment) return;
    if (mSortSegment) mSortSegment->setSortDirection(ListHeaderSegment::None);
    mSortSegment = mSegments[column];
    mSortSegment->setSortDirection(mSortDirection);
    notify(&ListHeader::onSortColumnChanged);
}

// ---- Columns ----

void ListHeader::insertColumn(const String& text, unsigned id, const UDim& width, unsigned position) {
    position = std::min(position, getColumnCount());
    const String name = getName() + SegmentNameSuffix + PropertyHelper::uintToString(mUniqueSegmentNumber);
    ListHeaderSegment* segment = createNewSegment(name);
    ++mUniqueSegmentNumber;

    segment->setSize({width, {1, 0}});
    segment->setMinSize({{0, MinimumSegmentPixelWidth}, {0, 0}});
    segment->setText(text);
    segment->setID(id);
    segment->setSizingEnabled(mSizingEnabled);
    segment->setDragMovingEnabled(mMovingEnabled);
    segment->setClickable(mSortingEnabled);

    segment->subscribeEvent(ListHeaderSegment::EventSegmentSized, {&ListHeader::segmentSized, this});
    segment->subscribeEvent(ListHeaderSegment::EventSegmentDragStop, {&ListHeader::segmentMoved, this});
    segment->subscribeEvent(ListHeaderSegment::EventSegmentClicked, {&ListHeader::segmentClicked, this});
    segment->subscribeEvent(ListHeaderSegment::EventSplitterDoubleClicked, {&ListHeader::splitterDoubleClicked, this});
    segment->subscribeEvent(ListHeaderSegment::EventSegmentDragPositionChanged, {&ListHeader::segmentDragged, this});

    mSegments.insert(mSegments.begin() + position, segment);
    addChildWindow(segment);
    layoutSegments();
    notify(&ListHeader::onSegmentAdded);
    if (!mSortSegment) setSortColumn(position);
}

void ListHeader::removeColumn(unsigned column) {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::removeColumn - specified column index is out of range for this ListHeader.");
    }
    ListHeaderSegment* segment = mSegments[column];
    forgetSegment(column);
    removeChildWindow(segment);
    destroyListSegment(*segment);
    layoutSegments();
    HeaderSequenceEventArgs args(this, column, column);
    onSegmentRemoved(args);
}

void ListHeader::forgetSegment(unsigned column) {
    const ListHeaderSegment* segment = mSegments[column];
    mSegments.erase(mSegments.begin() + column);
    if (segment == mSortSegment) {
        mSortSegment = nullptr;
        mSortDirection = ListHeaderSegment::None;
        if (!mSegments.empty()) setSortColumn(0);
    }
}

bool ListHeader::childRemoved(const EventArgs& e) {
    const Window* child = static_cast<const WindowEventArgs&>(e).window;
    const auto found = std::find(mSegments.begin(), mSegments.end(), child);
    if (found == mSegments.end()) return false;
    const auto column = static_cast<unsigned>(found - mSegments.begin());
    forgetSegment(column);
    if (isDestructionStarted()) return false;
    layoutSegments();
    HeaderSequenceEventArgs args(this, column, column);
    onSegmentRemoved(args);
    return false;
}

void ListHeader::moveColumn(unsigned column, unsigned position) {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::moveColumn - specified column index is out of range for this ListHeader.");
    }
    position = std::min(position, getColumnCount() - 1);
    ListHeaderSegment* segment = mSegments[column];
    mSegments.erase(mSegments.begin() + column);
    mSegments.insert(mSegments.begin() + position, segment);

    HeaderSequenceEventArgs args(this, column, position);
    onSegmentSequenceChanged(args);
    layoutSegments();
}

void ListHeader::setColumnWidth(unsigned column, const UDim& width) {
    if (column >= mSegments.size()) {
        Refuse("ListHeader::setColumnWidth - specified column index is out of range for this ListHeader.");
    }
    ListHeaderSegment* segment = mSegments[column];
    segment->setWidth(width);
    layoutSegments();
    fireNaming(&ListHeader::onSegmentSized, segment);
}

void ListHeader::setSegmentOffset(float offset) {
    if (std::exchange(mSegmentOffset, offset) == offset) return;
    layoutSegments();
    invalidate();
    notify(&ListHeader::onSegmentOffsetChanged);
}

void ListHeader::layoutSegments() {
    float x = -mSegmentOffset;
    float scale = 0;
    for (ListHeaderSegment* segment : mSegments) {
        segment->setPosition({{0, x}, {0, 0}});
        x += segment->getPixelSize().width;
        scale += segment->getWidth().scale;
        if (scale > kFullScale) {
            URect area = segment->getArea();
            area.max.x = kRightEdgeInset;
            segment->setArea(area);
        }
    }
}

// ---- What the segments report ----

void ListHeader::fireNaming(void (ListHeader::*handler)(WindowEventArgs&), Window* segment) {
    WindowEventArgs args(segment);
    (this->*handler)(args);
}

bool ListHeader::segmentSized(const EventArgs& e) {
    layoutSegments();
    fireNaming(&ListHeader::onSegmentSized, static_cast<const WindowEventArgs&>(e).window);
    return true;
}

bool ListHeader::segmentMoved(const EventArgs& e) {
    const Vector2 cursor = CursorIn(*this);
    if (!Rect(Vector2(0, 0), getPixelSize()).isPointInRect(cursor)) return true;
    const auto& segment = static_cast<const ListHeaderSegment&>(*static_cast<const WindowEventArgs&>(e).window);
    float x = -mSegmentOffset;
    unsigned target = 0;
    for (; target < mSegments.size(); ++target) {
        x += mSegments[target]->getPixelSize().width;
        if (cursor.x < x) break;
    }
    moveSegment(segment, target);
    return true;
}

bool ListHeader::segmentClicked(const EventArgs& e) {
    if (!mSortingEnabled) return true;
    auto* segment = static_cast<ListHeaderSegment*>(static_cast<const WindowEventArgs&>(e).window);
    if (segment != mSortSegment) {
        mSortDirection = ListHeaderSegment::Descending;
        setSortSegment(*segment);
    } else {
        setSortDirection(mSortSegment->getSortDirection() == ListHeaderSegment::Descending
                             ? ListHeaderSegment::Ascending
                             : ListHeaderSegment::Descending);
    }
    fireNaming(&ListHeader::onSegmentClicked, segment);
    return true;
}

bool ListHeader::splitterDoubleClicked(const EventArgs& e) {
    fireNaming(&ListHeader::onSplitterDoubleClicked, static_cast<const WindowEventArgs&>(e).window);
    return true;
}

bool ListHeader::segmentDragged(const EventArgs&) {
    const Vector2 cursor = CursorIn(*this);
    const float width = getPixelSize().width;
    if (cursor.x < 0) {
        if (mSegmentOffset > 0) setSegmentOffset(std::max(mSegmentOffset - ScrollSpeed, 0.0f));
    } else if (cursor.x >= width) {
        const float limit = std::max(getTotalSegmentsPixelExtent() - width, 0.0f);
        if (mSegmentOffset < limit) setSegmentOffset(std::min(mSegmentOffset + ScrollSpeed, limit));
    }
    return true;
}

// ---- Events ----

void ListHeader::onSortColumnChanged(WindowEventArgs& e) {
    fireEvent(EventSortColumnChanged, e, EventNamespace);
}

void ListHeader::onSortDirectionChanged(WindowEventArgs& e) {
    fireEvent(EventSortDirectionChanged, e, EventNamespace);
}

void ListHeader::onSegmentSized(WindowEventArgs& e) {
    fireEvent(EventSegmentSized, e, EventNamespace);
}

void ListHeader::onSegmentClicked(WindowEventArgs& e) {
    fireEvent(EventSegmentClicked, e, EventNamespace);
}

void ListHeader::onSplitterDoubleClicked(WindowEventArgs& e) {
    fireEvent(EventSplitterDoubleClicked, e, EventNamespace);
}

void ListHeader::onSegmentSequenceChanged(WindowEventArgs& e) {
    fireEvent(EventSegmentSequenceChanged, e, EventNamespace);
}

void ListHeader::onSegmentAdded(WindowEventArgs& e) {
    fireEvent(EventSegmentAdded, e, EventNamespace);
}

void ListHeader::onSegmentRemoved(WindowEventArgs& e) {
    fireEvent(EventSegmentRemoved, e, EventNamespace);
}

void ListHeader::onSortSettingChanged(WindowEventArgs& e) {
    fireEvent(EventSortSettingChanged, e, EventNamespace);
}

void ListHeader::onDragMoveSettingChanged(WindowEventArgs& e) {
    fireEvent(EventDragMoveSettingChanged, e, EventNamespace);
}

void ListHeader::onDragSizeSettingChanged(WindowEventArgs& e) {
    fireEvent(EventDragSizeSettingChanged, e, EventNamespace);
}

void ListHeader::onSegmentOffsetChanged(WindowEventArgs& e) {
    fireEvent(EventSegmentRenderOffsetChanged, e, EventNamespace);
}

}  // namespace Gui
