/*
 * Keeps a list of items in insertion or sorted order, tracks which are selected, and maps the
 * mouse position to an item through the scroll position and the item heights. An item belongs to
 * one list at a time: adding it sets its owner, and releasing it clears the owner, drops the other
 * pointers to it and deletes it if it is marked for that. Changes to the contents pass through
 * onListContentsChanged, which refits the scrollbars before listeners hear of it. The methods
 * ending in _impl change state without an event, so that their callers can raise a single one.
 * initialiseComponents needs both scrollbars in place.
 */
#include "gui/widgets/lists/Listbox.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/indicators/Tooltip.h"
#include "gui/widgets/lists/ListParts.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

constexpr float kStepsPerPage = 10;

const PropertyTable<Listbox> kProperties{
    {"Sort", "False", &Listbox::isSortEnabled, &Listbox::setSortingEnabled},
    {"MultiSelect", "False", &Listbox::isMultiselectEnabled, &Listbox::setMultiselectEnabled},
    {"ForceHorzScrollbar", "False", &Listbox::isHorzScrollbarAlwaysShown, &Listbox::setShowHorzScrollbar},
    {"ForceVertScrollbar", "False", &Listbox::isVertScrollbarAlwaysShown, &Listbox::setShowVertScrollbar},
    {"ItemTooltips", "False", &Listbox::isItemTooltipsEnabled, &Listbox::setItemTooltipsEnabled},
};

/// The item whose tooltip some list applied last. One for all lists, as there is one pointer.
const ListboxItem* gTooltipItem = nullptr;

// Sizes are in pixels. A page of 200 gives steps of 20, and a page of 5 gives steps of 1 instead
// of 0.5, so a step always moves the view. The position is set again last, under the new sizes,
// because it may lie beyond the end of a document that has shrunk: 300 is past the end of one now
// 200 high.
void FitBar(Scrollbar& bar, float document, float page) {
    bar.setDocumentSize(document);
    bar.setPageSize(page);
    bar.setStepSize(std::max(page / kStepsPerPage, 1.0f));
    bar.setScrollPosition(bar.getScrollPosition());
}

// Compares the items by their own operator<, not by address. Neither may be null, which addItem
// and insertItem ensure by ignoring null items.
bool ById(const ListboxItem* a, const ListboxItem* b) {
    return *a < *b;
}

}  // namespace

const String Listbox::WidgetTypeName("Gui/Listbox");
const String Listbox::EventNamespace("Listbox");
// The texts are what listeners subscribing by string must use, and they do not all match the names
// of the constants.
const String Listbox::EventListContentsChanged("ListItemsChanged");
const String Listbox::EventSelectionChanged("ItemSelectionChanged");
const String Listbox::EventSortModeChanged("SortModeChanged");
const String Listbox::EventMultiselectModeChanged("MuliselectModeChanged");
const String Listbox::EventVertScrollbarModeChanged("VertScrollModeChanged");
const String Listbox::EventHorzScrollbarModeChanged("HorzScrollModeChanged");
const String Listbox::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String Listbox::HorzScrollbarNameSuffix("__auto_hscrollbar__");

Listbox::Listbox(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

// Uses the silent form, since a subclass's handlers are already gone when this destructor runs.
Listbox::~Listbox() {
    resetList_impl();
}

// Both getters throw if the look made no such bar, so this must run after the look has made its
// parts. The drag helper gets a function instead of a pointer, so the bar is looked up when it is
// needed.
void Listbox::initialiseComponents() {
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            invalidate();
            return true;
        });
    }
    ScrollWithDrags(*this, [this] { return FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix); });
    configureScrollbars();
    performChildWindowLayout();
}

Scrollbar* Listbox::getVertScrollbar() const {
    return RequirePart<Scrollbar>(*this, VertScrollbarNameSuffix, "Listbox::getVertScrollbar");
}

Scrollbar* Listbox::getHorzScrollbar() const {
    return RequirePart<Scrollbar>(*this, HorzScrollbarNameSuffix, "Listbox::getHorzScrollbar");
}

// Needs a window renderer. configureScrollbars and getItemUnder can run without one, so they test
// for it first.
Rect Listbox::getListRenderArea() const {
    return RequireRenderer<ListboxWindowRenderer>(*this, "Listbox::getListRenderArea -").getListRenderArea();
}

bool Listbox::testClassName_impl(const String& className) const {
    return className == "Listbox" || Window::testClassName_impl(className);
}

// ---- Items ----

std::vector<ListboxItem*>::const_iterator Listbox::findItem(const ListboxItem* item, const char* caller) const {
    // The caller passes the whole message, so that the exception names the request that failed.
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found == mItems.end()) throw InvalidRequestException(caller);
    return found;
}

std::vector<ListboxItem*>::const_iterator Listbox::afterStart(const ListboxItem* start) const {
    // Searches begin after the given item, so passing each result back in visits all matches. With
    // matches at 1 and 4, null finds 1, the item at 1 finds 4, and the item at 4 finds nothing. A
    // start that is not in this list throws.
    if (!start) return mItems.begin();
    return findItem(start, "Listbox::getItemIndex - the specified ListboxItem is not attached to this Listbox.") + 1;
}

ListboxItem* Listbox::getListboxItemFromIndex(size_t index) const {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "Listbox::getListboxItemFromIndex - the specified index is out of range for this Listbox.");
    }
    return mItems[index];
}

size_t Listbox::getItemIndex(const ListboxItem* item) const {
    return findItem(item, "Listbox::getItemIndex - the specified ListboxItem is not attached to this Listbox.") -
           mItems.begin();
}

bool Listbox::isListboxItemInList(const ListboxItem* item) const {
    return std::find(mItems.begin(), mItems.end(), item) != mItems.end();
}

ListboxItem* Listbox::findItemWithText(const String& text, const ListboxItem* start) const {
    const auto found = std::find_if(afterStart(start), mItems.cend(),
                                    [&](const ListboxItem* item) { return item->getText() == text; });
    return found == mItems.end() ? nullptr : *found;
}

ListboxItem* Listbox::findItemWithID(unsigned id, const ListboxItem* start) const {
    const auto found =
        std::find_if(afterStart(start), mItems.cend(), [&](const ListboxItem* item) { return item->getID() == id; });
    return found == mItems.end() ? nullptr : *found;
}

// Needs mItems to be in order already. upper_bound puts an item after those equal to it, so adding
// a 2 to 1, 2, 2, 3 places it at index 3 and equal items keep the order in which they were added.
void Listbox::insertSorted(ListboxItem* item) {
    mItems.insert(std::upper_bound(mItems.begin(), mItems.end(), item, ById), item);
}

void Listbox::refuseOwnedItem(const ListboxItem& item, const char* caller) {
    // Two owners would destroy it twice.
    if (item.getOwnerWindow()) {
        throw InvalidRequestException(String(caller) + " - the ListboxItem is attached to a list already.");
    }
}

// Hands the item to the list, which deletes it on release if it is marked as auto-deleted. The
// ownership test comes before any change, so a refused item and the list both stay as they were.
void Listbox::addItem(ListboxItem* item) {
    if (!item) return;
    refuseOwnedItem(*item, "Listbox::addItem");
    item->setOwnerWindow(this, false);
    if (mSorted) {
        insertSorted(item);
    } else {
        mItems.push_back(item);
    }
    notify(&Listbox::onListContentsChanged);
}

void Listbox::insertItem(ListboxItem* item, const ListboxItem* position) {
    if (!item) return;
    // In a sorted list the order decides the place, so position is ignored and not even checked.
    if (mSorted) {
        addItem(item);
        return;
    }
    refuseOwnedItem(*item, "Listbox::insertItem");
    // The place is looked up before the owner is set, so an unknown position throws with the item
    // still unowned. The new item goes before position, or to the front if that is null.
    const auto place = position ? findItem(position,
                                           "Listbox::insertItem - the specified ListboxItem for parameter 'position' "
                                           "is not attached to this Listbox.")
                                : mItems.cbegin();
    item->setOwnerWindow(this, false);
    mItems.insert(place, item);
    notify(&Listbox::onListContentsChanged);
}

// Clears the pointers kept besides mItems. This has to happen before the item is deleted, or they
// would dangle, and a new item at the same address could pass for the old one in onMouseMove.
void Listbox::forgetItem(const ListboxItem* item) {
    if (mLastSelected == item) mLastSelected = nullptr;
    if (mHovered == item) mHovered = nullptr;
    if (gTooltipItem == item) gTooltipItem = nullptr;
}

// The item must be in mItems, as erasing the end iterator is undefined. removeItem checks this
// first.
void Listbox::releaseItem(ListboxItem* item) {
    mItems.erase(std::find(mItems.begin(), mItems.end(), item));
    item->setOwnerWindow(nullptr, false);
    forgetItem(item);
    if (item->isAutoDeleted()) delete item;
}

void Listbox::removeItem(const ListboxItem* item) {
    if (!item || !isListboxItemInList(item)) return;
    releaseItem(const_cast<ListboxItem*>(item));
    notify(&Listbox::onListContentsChanged);
}

// Returns whether there was anything to remove, so that resetList raises no event for an empty
// list. The items are moved out of mItems before the loop, so code that runs while one is deleted
// finds the list already empty and cannot disturb the iteration.
bool Listbox::resetList_impl() {
    if (mItems.empty()) return false;
    for (ListboxItem* item : std::exchange(mItems, {})) {
        item->setOwnerWindow(nullptr, false);
        forgetItem(item);
        if (item->isAutoDeleted()) delete item;
    }
    mLastSelected = nullptr;
    mHovered = nullptr;
    return true;
}

void Listbox::resetList() {
    if (resetList_impl()) notify(&Listbox::onListContentsChanged);
}

// std::sort is not stable, so items that compare equal may change places, unlike in insertSorted.
void Listbox::sortItems() {
    std::sort(mItems.begin(), mItems.end(), ById);
}

// For use after an item's data has changed, since its place in the order and its size may both
// differ. Raises no event.
void Listbox::handleUpdatedItemData() {
    if (mSorted) sortItems();
    configureScrollbars();
    invalidate();
}

// ---- Selection ----

size_t Listbox::getSelectedCount() const {
    return std::count_if(mItems.begin(), mItems.end(), [](const ListboxItem* item) { return item->isSelected(); });
}

ListboxItem* Listbox::getNextSelected(const ListboxItem* start) const {
    const auto found =
        std::find_if(afterStart(start), mItems.cend(), [](const ListboxItem* item) { return item->isSelected(); });
    return found == mItems.end() ? nullptr : *found;
}

bool Listbox::isItemSelected(size_t index) const {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "Listbox::isItemSelected - the specified index is out of range for this Listbox.");
    }
    return mItems[index]->isSelected();
}

void Listbox::setItemSelectState(ListboxItem* item, bool state) {
    const auto found =
        findItem(item, "Listbox::setItemSelectState - the specified ListboxItem is not attached to this Listbox.");
    setItemSelectState(static_cast<size_t>(found - mItems.begin()), state);
}

void Listbox::setItemSelectState(size_t index, bool state) {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "Listbox::setItemSelectState - the value passed in the 'item_index' parameter is out of range for this "
            "Listbox.");
    }
    ListboxItem* item = mItems[index];
    // Setting the state that the item already has neither clears other selections nor raises an
    // event.
    if (item->isSelected() == state) return;
    // With single selection the others are cleared first. That also resets mLastSelected, so it
    // has to be set afterwards.
    if (state && !mMultiselect) {
        clearAllSelections_impl();
        mLastSelected = item;
    }
    item->setSelected(state);
    notify(&Listbox::onSelectionChanged);
}

bool Listbox::clearAllSelections_impl() {
    bool any = false;
    for (ListboxItem* item : mItems) {
        // The state is read before it is cleared. The result tells clearAllSelections whether an
        // event is due.
        any = any || item->isSelected();
        item->setSelected(false);
    }
    if (mLastSelected) mLastSelected->setSelected(false);
    mLastSelected = nullptr;
    return any;
}

void Listbox::clearAllSelections() {
    if (clearAllSelections_impl()) notify(&Listbox::onSelectionChanged);
}

// Selects both ends and everything between, in either order, without clearing other selections or
// raising an event. In a list of five, 4 and 1 select items 1 to 4. A first index past the end
// becomes 0 and a last one becomes the last item, so 9 and 2 select 0 to 2. The test for an empty
// list keeps size() - 1 from wrapping round.
void Listbox::selectRange(size_t first, size_t last) {
    if (mItems.empty()) return;
    if (first >= mItems.size()) first = 0;
    last = std::min(last, mItems.size() - 1);
    if (first > last) std::swap(first, last);
    for (size_t i = first; i <= last; ++i) mItems[i]->setSelected(true);
}

void Listbox::setMultiselectEnabled(bool enabled) {
    if (std::exchange(mMultiselect, enabled) == enabled) return;
    // Single selection allows one item, so the first in list order stays: of 2, 4 and 5, only 2 is
    // left. The selection event comes before that of the mode.
    if (!enabled && getSelectedCount() > 1) {
        ListboxItem* first = getFirstSelectedItem();
        for (ListboxItem* item = getNextSelected(first); item; item = getNextSelected(item)) item->setSelected(false);
        notify(&Listbox::onSelectionChanged);
    }
    notify(&Listbox::onMultiselectModeChanged);
}

// ---- Modes ----

void Listbox::setSortingEnabled(bool enabled) {
    if (std::exchange(mSorted, enabled) == enabled) return;
    // Turning sorting off leaves the items in their sorted order.
    if (enabled) sortItems();
    notify(&Listbox::onSortModeChanged);
}

void Listbox::setShowVertScrollbar(bool shown) {
    if (std::exchange(mForceVertScroll, shown) == shown) return;
    configureScrollbars();
    notify(&Listbox::onVertScrollbarModeChanged);
}

void Listbox::setShowHorzScrollbar(bool shown) {
    if (std::exchange(mForceHorzScroll, shown) == shown) return;
    configureScrollbars();
    notify(&Listbox::onHorzScrollbarModeChanged);
}

// ---- Geometry ----

float Listbox::getTotalItemsHeight() const {
    float height = 0;
    for (const ListboxItem* item : mItems) height += item->getPixelSize().height;
    return height;
}

float Listbox::getWidestItemWidth() const {
    float widest = 0;
    for (const ListboxItem* item : mItems) widest = std::max(widest, item->getPixelSize().width);
    return widest;
}

// Returns quietly while a bar or the renderer is absent, as sizing or adding items can get here
// before the look is complete.
void Listbox::configureScrollbars() {
    Scrollbar* vertical = FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
    Scrollbar* horizontal = FindComponent<Scrollbar>(*this, HorzScrollbarNameSuffix);
    if (!vertical || !horizontal || !getWindowRenderer()) return;

    const float total = getTotalItemsHeight();
    const float widest = getWidestItemWidth();
    const Rect before = getListRenderArea();
    vertical->setVisible(mForceVertScroll);
    horizontal->setVisible(mForceVertScroll && (widest > before.getWidth() || mForceHorzScroll));

    // The area may depend on the bars that are shown.
    const Rect area = getListRenderArea();
    FitBar(*vertical, total, area.getHeight());
    FitBar(*horizontal, widest, area.getWidth());
}

// Walks down the items with y as the bottom edge of each, starting above the area by the scrolled
// distance. With the area's top at 10, a scroll position of 30 and items 20 high, y starts at -20
// and the bottoms are 0, 20 and so on, so a point at 15 hits the second item. A point on a shared
// edge belongs to the lower item. The item's width does not count, and below the last item the
// result is null.
ListboxItem* Listbox::getItemAtPoint(const Vector2& point) const {
    const Rect area = getListRenderArea();
    if (!area.isPointInRect(point)) return nullptr;
    const Scrollbar* bar = FindComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
    float y = area.top - (bar ? bar->getScrollPosition() : 0);
    if (point.y < y) return nullptr;
    for (ListboxItem* item : mItems) {
        y += item->getPixelSize().height;
        if (point.y < y) return item;
    }
    return nullptr;
}

ListboxItem* Listbox::getItemUnder(const Vector2& screenPoint) const {
    if (!getWindowRenderer()) return nullptr;
    return getItemAtPoint(CoordConverter::screenToWindow(*this, screenPoint));
}

void Listbox::ensureItemIsVisible(size_t index) {
    Scrollbar* bar = getVertScrollbar();
    // An index past the end scrolls to the bottom of the document.
    if (index >= mItems.size()) {
        bar->setScrollPosition(bar->getDocumentSize() - bar->getPageSize());
        return;
    }
    const float height = getListRenderArea().getHeight();
    float top = 0;
    for (size_t i = 0; i < index; ++i) top += mItems[i]->getPixelSize().height;
    float bottom = top + mItems[index]->getPixelSize().height;
    const float position = bar->getScrollPosition();
    // From here top and bottom are relative to the visible area. With a height of 100 and a
    // position of 50, an item from 160 to 180 becomes 110 to 130, and the position moves to 50 +
    // 130 - 100 = 80, which puts the item at the lower edge. An item from 30 to 50 has its top at
    // -20, so the position becomes 30. An item taller than the area is aligned by its top.
    top -= position;
    bottom -= position;
    if (top < 0 || bottom - top > height) {
        bar->setScrollPosition(position + top);
    } else if (bottom >= height) {
        bar->setScrollPosition(position + bottom - height);
    }
}

// ---- Input ----

void Listbox::onMouseButtonDown(MouseEventArgs& e) {
    bool changed = false;
    ListboxItem* item = getItemUnder(e.position);
    if (item && !item->isDisabled()) {
        if ((e.sysKeys & Shift) && mLastSelected && mMultiselect) {
            // Both indices are taken before the selection is cleared, because clearing sets
            // mLastSelected to null.
            const size_t last = getItemIndex(mLastSelected);
            const size_t pressed = getItemIndex(item);
            clearAllSelections_impl();
            selectRange(pressed, last);
            changed = true;
        } else if (item != mLastSelected) {
            if (!mMultiselect && mLastSelected) mLastSelected->setSelected(false);
            item->setSelected(mMultiselect ? !item->isSelected() : true);
            changed = true;
        }
        // The pressed item is where the next range starts: after 2, Shift with 5 selects 2 to 5,
        // and Shift with 7 then selects 5 to 7. An item that was toggled off leaves no start, so
        // the next press with Shift acts as a plain one.
        mLastSelected = item->isSelected() ? item : nullptr;
    }
    Window::onMouseButtonDown(e);
    if (changed) notify(&Listbox::onSelectionChanged);
    ++e.handled;
}

void Listbox::onMouseMove(MouseEventArgs& e) {
    ListboxItem* item = getItemUnder(e.position);
    // Compared with the item shared by all lists, so the text is set anew when the pointer comes
    // from another list, but not on each move within one item. Over empty space the text is
    // cleared.
    if (mItemTooltips && item != gTooltipItem) {
        setTooltipText(item ? item->getTooltipText() : String());
        gTooltipItem = item;
        FollowWithTooltip(*this);
    }
    setHovered(item);
    Window::onMouseMove(e);
}

void Listbox::onMouseLeaves(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseLeaves(e);
}

// The hover mark goes on release and returns with the next move over an item.
void Listbox::onMouseButtonUp(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseButtonUp(e);
}

// Marks at most one item at a time and repaints only when it changes, so onMouseMove can call it
// on every move.
void Listbox::setHovered(ListboxItem* item) {
    if (item == mHovered) return;
    if (mHovered) mHovered->SetMouseOn(false);
    if (item) item->SetMouseOn(true);
    mHovered = item;
    invalidate();
}

void Listbox::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    if (const ScrollbarPair bars(*this); bars) bars.scrollByWheel(e.wheelChange);
    ++e.handled;
}

void Listbox::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    // The page sizes of the bars come from the render area, which may change with the window.
    configureScrollbars();
    ++e.handled;
}

// ---- Events ----

void Listbox::onListContentsChanged(WindowEventArgs& e) {
    // The bars are refitted before the event, so a listener that calls ensureItemIsVisible for a
    // new item works with the new document size.
    configureScrollbars();
    invalidate();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void Listbox::onSelectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void Listbox::onSortModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSortModeChanged, e, EventNamespace);
}

// Does not repaint: if leaving multiple selection deselected items, onSelectionChanged has done so
// already.
void Listbox::onMultiselectModeChanged(WindowEventArgs& e) {
    fireEvent(EventMultiselectModeChanged, e, EventNamespace);
}

void Listbox::onVertScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void Listbox::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

}  // namespace Gui
