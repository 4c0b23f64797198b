/*
 * Lays out, draws and handles the mouse for a scrollable hierarchy of items, which the tree
 * deletes only when they are marked auto-deleted. Adding or removing an item notifies
 * onListContentsChanged, which drops the cached measures, sizes the scrollbars and then fires the
 * event. measureItems rebuilds those measures behind the mMeasured flag, and drawing uses them to
 * jump to the first top-level item in view. The same drawing pass, run without painting, refreshes
 * the button locations before a click is judged. Hit testing walks the items in drawing order and
 * goes down only into open branches.
 */
#include "gui/widgets/trees/Tree.h"

#include <algorithm>
#include <cmath>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/input/InputEvent.h"
#include "gui/looks/ImagerySection.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/indicators/Tooltip.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

/// Each line is this much taller than its item.
constexpr float kLineGap = 2;
/// The step of an empty tree.
constexpr float kEmptyStep = 10;
// Side of the square button at the left of a branch, which is also the rectangle a click is tested
// against.
constexpr float kButtonSize = 15;
constexpr float kIndent = 15;
/// Where text starts without an icon: past the button of a branch, or a little in for a leaf.
constexpr float kBranchTextIndent = 18;
constexpr float kLeafTextIndent = 14;
// Allowed for each level when the widest line is measured. It is more than the kIndent drawing
// uses: at depth 2 the measure adds 40 while the line moves 30.
constexpr float kDepthWidth = 20;
// A horizontal step is the area's width over this, so 300 gives 15. The same share of the scroll
// position is added to the widest item.
constexpr float kHorzStepDivisor = 20;

const PropertyTable<Tree> kProperties{
    {"Sort", "False", &Tree::isSortEnabled, &Tree::setSortingEnabled},
    {"MultiSelect", "False", &Tree::isMultiselectEnabled, &Tree::setMultiselectEnabled},
    {"ForceHorzScrollbar", "False", &Tree::isHorzScrollbarAlwaysShown, &Tree::setShowHorzScrollbar},
    {"ForceVertScrollbar", "False", &Tree::isVertScrollbarAlwaysShown, &Tree::setShowVertScrollbar},
    {"ItemTooltips", "False", &Tree::isItemTooltipsEnabled, &Tree::setItemTooltipsEnabled},
};

/// The item whose tip the trees showed last; only compared.
const TreeItem* gLastTipItem = nullptr;

Rect buttonAt(const Vector2& position) {
    return {position.x, position.y, position.x + kButtonSize, position.y + kButtonSize};
}

bool ControlHeld(const MouseEventArgs& e) {
    return (e.sysKeys & Control) != 0;
}

// Depth first, an item before what lies below it. Closed branches are searched too, unlike in
// WalkShown, so a find can return an item that setItemSelectState then refuses as not shown.
template <typename Match>
TreeItem* FindFirst(const TreeItem::ItemList& items, const Match& match) {
    for (TreeItem* item : items) {
        if (match(*item)) return item;
        if (TreeItem* below = FindFirst(item->getItemList(), match)) return below;
    }
    return nullptr;
}

/// The list that holds `item`, anywhere in the hierarchy; null when none does.
const TreeItem::ItemList* ListHolding(const TreeItem::ItemList& items, const TreeItem* item) {
    // This level is tried before any deeper one. The answer points at the live list, so it holds
    // only while the hierarchy is unchanged.
    if (std::find(items.begin(), items.end(), item) != items.end()) return &items;
    for (const TreeItem* each : items) {
        if (const TreeItem::ItemList* below = ListHolding(each->getItemList(), item)) return below;
    }
    return nullptr;
}

/// The first match below `start` or after it in its own list, with what lies below those; the lists that enclose
/// start's list are not searched.
template <typename Match>
TreeItem* FindNext(const TreeItem::ItemList& items, const TreeItem* start, const Match& match) {
    const TreeItem::ItemList* list = ListHolding(items, start);
    // `start` is followed only once its list has been found, so an item from outside the hierarchy
    // gives null.
    if (!list) return nullptr;
    if (TreeItem* below = FindFirst(start->getItemList(), match)) return below;
    // With A holding a1 and a2, and B after A, a search from a1 looks below a1, then at a2 and
    // below it, and stops without reaching B.
    for (auto later = std::find(list->begin(), list->end(), start) + 1; later != list->end(); ++later) {
        if (match(**later)) return *later;
        if (TreeItem* below = FindFirst((*later)->getItemList(), match)) return below;
    }
    return nullptr;
}

/// The items shown, depth first, until `visit` answers true.
template <typename Visit>
bool WalkShown(const TreeItem::ItemList& items, const Visit& visit) {
    for (TreeItem* item : items) {
        if (visit(*item)) return true;
        // A true answer is passed up through every level, so one hit ends the whole walk and not
        // just the innermost list.
        if (item->getIsOpen() && WalkShown(item->getItemList(), visit)) return true;
    }
    return false;
}

}  // namespace

const String Tree::WidgetTypeName("Gui/Tree");
const String Tree::EventNamespace("Tree");
const String Tree::EventListContentsChanged("ListItemsChanged");
const String Tree::EventSelectionChanged("ItemSelectionChanged");
const String Tree::EventSortModeChanged("SortModeChanged");
const String Tree::EventMultiselectModeChanged("MuliselectModeChanged");
const String Tree::EventVertScrollbarModeChanged("VertScrollModeChanged");
const String Tree::EventHorzScrollbarModeChanged("HorzScrollModeChanged");
const String Tree::EventBranchOpened("BranchOpened");
const String Tree::EventBranchClosed("BranchClosed");
const String Tree::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String Tree::HorzScrollbarNameSuffix("__auto_hscrollbar__");

Tree::Tree(const String& type, const String& name) : Window(type, name) {
    addProperties(kProperties);
}

Tree::~Tree() {
    // Items that stay the caller's must not call back into a tree that is gone.
    for (TreeItem* item : std::exchange(mItems, {})) {
        item->setOwnerWindow(nullptr);
        if (item->isAutoDeleted()) delete item;
    }
}

bool Tree::testClassName_impl(const String& className) const {
    return className == "Tree" || Window::testClassName_impl(className);
}

// ---- Set-up ----

void Tree::setLookNFeel(const String& look) {
    // The base comes first because initialise reads the look's name back through getLookNFeel.
    Window::setLookNFeel(look);
    initialise();
}

// Nothing is created: the bar is looked up by name on each call. The result is null when no such
// window exists or it is not a Scrollbar, so callers must check it.
Scrollbar* Tree::createVertScrollbar(const String& name) const {
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(name));
}

Scrollbar* Tree::createHorzScrollbar(const String& name) const {
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(name));
}

Scrollbar* Tree::getVertScrollbar() const {
    return createVertScrollbar(getName() + VertScrollbarNameSuffix);
}

Scrollbar* Tree::getHorzScrollbar() const {
    return createHorzScrollbar(getName() + HorzScrollbarNameSuffix);
}

void Tree::initialise() {
    if (getLookNFeel().empty()) return;
    const WidgetLookFeel& look = WidgetLookManager::getSingleton().getWidgetLook(getLookNFeel());
    // Only the addresses are kept, so the look has to outlive their use in drawItems.
    mOpenButton = &look.getImagerySection("OpenTreeButton");
    mCloseButton = &look.getImagerySection("CloseTreeButton");
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        if (!bar) continue;
        bar->hide();
        addChildWindow(bar);
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            // Scrolling changes only the offset that drawing starts from, so a repaint is enough
            // and the measures stay valid.
            invalidate();
            return true;
        });
    }
    configureScrollbars();
    performChildWindowLayout();
}

// ---- Scroll state and drawing ----

Rect Tree::getTreeRenderArea() const {
    return mItemArea;
}

// Counts the lines of open branches only. With items 18 high, an open branch with two closed
// children takes 3 x (18 + 2) = 60.
float Tree::totalItemsHeight(const TreeItem::ItemList& items) const {
    float height = 0;
    for (const TreeItem* item : items) {
        height += item->getPixelSize().height + kLineGap;
        if (item->getIsOpen()) height += totalItemsHeight(item->getItemList());
    }
    return height;
}

float Tree::widestItemWidth(const TreeItem::ItemList& items, int depth) const {
    float widest = 0;
    for (const TreeItem* item : items) {
        const float width =
            item->getButtonLocation().getWidth() + item->getPixelSize().width + kDepthWidth * static_cast<float>(depth);
        widest = std::max(widest, width);
        if (item->getIsOpen()) widest = std::max(widest, widestItemWidth(item->getItemList(), depth + 1));
    }
    return widest;
}

// mTopOffsets gets one entry more than there are items: entry i is the top of item i, and the last
// is the total. Heights of 20, 60 and 20 give 0, 20, 80, 100. Whatever changes an item's height or
// the order must clear mMeasured first, or the old values are used again.
void Tree::measureItems() {
    if (mMeasured) return;
    mTopOffsets.assign(1, 0);
    for (const TreeItem* item : mItems) {
        float height = item->getPixelSize().height + kLineGap;
        if (item->getIsOpen()) height += totalItemsHeight(item->getItemList());
        mTopOffsets.push_back(mTopOffsets.back() + height);
    }
    mTotalHeight = mTopOffsets.back();
    mWidestWidth = widestItemWidth(mItems, 0);
    mMeasured = true;
}

void Tree::configureScrollbars() {
    const Rect area = getTreeRenderArea();
    // An area under one pixel has no page to size. The bars keep their settings, and onSized
    // brings another call.
    if (area.getWidth() < 1 || area.getHeight() < 1) return;
    Scrollbar* vert = getVertScrollbar();
    Scrollbar* horz = getHorzScrollbar();
    if (!vert || !horz) return;
    // The first item's height stands for all of them in the step. The empty case is split off
    // because front() on an empty list is undefined.
    const float itemHeight = mItems.empty() ? kEmptyStep : mItems.front()->getPixelSize().height + kLineGap;

    measureItems();
    vert->setDocumentSize(std::round(mTotalHeight));
    vert->setPageSize(std::round(area.getHeight()));
    // An area 200 high with lines of 20 gives a step of 10. The floor of 1 matters when the first
    // line is much taller than the area: 20 / 60 rounds to 0, and the wheel would then move
    // nothing.
    vert->setStepSize(std::max(1.0f, std::round(area.getHeight() / itemHeight)));
    vert->setScrollPosition(std::round(vert->getScrollPosition()), false);

    // The scroll position's part is the same for every item, so it is added to the widest.
    float widest = mItems.empty() ? 0 : mWidestWidth + horz->getScrollPosition() / kHorzStepDivisor;
    if (widest > 0) widest += 1;
    // The vertical bar's width is added as well. An item 100 wide at scroll position 40 gives 100
    // + 2 + 1, and a bar of 12 makes that 115.
    horz->setDocumentSize(widest + vert->getWidth().offset);
    horz->setPageSize(area.getWidth());
    horz->setStepSize(std::max(1.0f, area.getWidth() / kHorzStepDivisor));
    horz->setScrollPosition(horz->getScrollPosition(), false);

    // The function looks the bar up again whenever it is asked, instead of holding on to the
    // pointer found above.
    ScrollWithDrags(*this, [this] { return getVertScrollbar(); });
}

void Tree::populateGeometryBuffer() {
    drawFromTop(true);
}

void Tree::layItems() {
    drawFromTop(false);
}

// Painting and layItems share this path, so the button locations a click is tested against are
// worked out the same way as the painted ones.
void Tree::drawFromTop(bool draw) {
    const Scrollbar* vert = getVertScrollbar();
    const Scrollbar* horz = getHorzScrollbar();
    Vector2 position(mItemArea.left - (horz ? horz->getScrollPosition() : 0),
                     mItemArea.top - (vert ? vert->getScrollPosition() : 0));
    measureItems();
    // The top-level items that end above the area, and all below them, are passed over at once.
    const float hidden = mItemArea.top - position.y;
    // Finds the last top-level item that starts at or above the hidden height. With offsets 0, 20,
    // 80, 100 and 25 hidden, the first offset above 25 is 80, so one item is skipped and drawing
    // starts at offset 20. With everything hidden, the index equals the item count and the span is
    // empty.
    const auto first = std::upper_bound(mTopOffsets.begin() + 1, mTopOffsets.end(), hidden) - 1;
    const size_t skipped = std::min<size_t>(first - mTopOffsets.begin(), mItems.size());
    position.y += mTopOffsets[skipped];
    drawItems({mItems.begin() + static_cast<ptrdiff_t>(skipped), mItems.end()}, position, mItemArea.bottom, draw);
}

void Tree::drawItems(std::span<TreeItem* const> items, Vector2& position, float bottom, bool draw) {
    for (TreeItem* item : items) {
        // What lies below the area is neither drawn nor touched.
        if (position.y > bottom) return;
        const float lineHeight = item->getPixelSize().height + kLineGap;
        const bool hasChildren = item->getItemCount() > 0;
        // Most of a long tree lies above the area, and is only counted.
        if (draw && position.y + lineHeight > mItemArea.top) {
            Rect line(position.x, position.y, std::min(position.x + mItemArea.getWidth(), mItemArea.right),
                      position.y + lineHeight);
            // Taken before line.left moves past the button, since the button is drawn with the
            // same clipper and would be cut off otherwise.
            const Rect clipper = line.getIntersection(mItemArea);
            if (!item->getIcon()) line.left += hasChildren ? kBranchTextIndent : kLeafTextIndent;
            if (clipper.getHeight() > 0) {
                item->draw(getGeometryBuffer(), line, getEffectiveAlpha(), &clipper);
                // The button shows what a click will do, so an open branch gets the close imagery.
                const ImagerySection* imagery = item->getIsOpen() ? mCloseButton : mOpenButton;
                if (hasChildren && imagery) imagery->render(*this, buttonAt(position), nullptr, &clipper);
            }
        }
        // Done whether or not anything is painted, which is what layItems relies on. Leaves are
        // not given a location here.
        if (hasChildren) item->setButtonLocation(buttonAt(position));
        position.y += lineHeight;
        if (hasChildren && item->getIsOpen()) {
            // `position` is shared with the nested call: y comes back below the last child drawn,
            // as the next sibling needs it, while x has to be put back by hand.
            position.x += kIndent;
            drawItems(item->getItemList(), position, bottom, draw);
            position.x -= kIndent;
        }
    }
}

TreeItem* Tree::getItemAtPoint(const Vector2& point) const {
    const Rect area = getTreeRenderArea();
    if (!area.isPointInRect(point)) return nullptr;
    const Scrollbar* vert = getVertScrollbar();
    // Runs along the lower edge of each line in turn, and the first edge below the point decides.
    // With lines of 20, no scrolling and the area's top at 0, the edges are 21 and 41, so y = 30
    // hits the second item.
    float bottom = area.top - (vert ? vert->getScrollPosition() : 0) + 1;
    if (point.y < bottom) return nullptr;
    TreeItem* found = nullptr;
    WalkShown(mItems, [&](TreeItem& item) {
        bottom += item.getPixelSize().height + kLineGap;
        if (bottom > point.y) found = &item;
        return found != nullptr;
    });
    return found;
}

void Tree::ensureItemIsVisible(const TreeItem* item) {
    // The distance is measured, and the scroll position left as it is.
    float top = 0;
    WalkShown(mItems, [&](const TreeItem& shown) {
        if (&shown == item) return true;
        top += shown.getPixelSize().height + kLineGap;
        return false;
    });
}

void Tree::handleUpdatedItemData() {
    // Must come before configureScrollbars, because measureItems returns at once while the flag is
    // set.
    mMeasured = false;
    configureScrollbars();
    invalidate();
}

void Tree::onListContentsChanged(WindowEventArgs& e) {
    mMeasured = false;
    configureScrollbars();
    invalidate();
    // Listeners are told last, when the bars already fit the new list.
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void Tree::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    configureScrollbars();
    ++e.handled;
}

// ---- Items ----

void Tree::addItem(TreeItem* item) {
    if (!item) return;
    item->setOwnerWindow(this);
    if (mSorted) {
        const auto place = std::upper_bound(mItems.begin(), mItems.end(), item->getSortKey(),
                                            [](int key, const TreeItem* other) { return key < other->getSortKey(); });
        mItems.insert(place, item);
    } else {
        mItems.push_back(item);
    }
    notify(&Tree::onListContentsChanged);
}

// A sorted tree ignores `position` and leaves the place to addItem. Otherwise the item goes in
// front of `position`, or to the very front when that is null. An unknown `position` throws before
// the item is given an owner, so a failed call changes nothing.
void Tree::insertItem(TreeItem* item, const TreeItem* position) {
    if (mSorted) return addItem(item);
    if (!item) return;
    auto place = mItems.begin();
    if (position) {
        place = std::find(mItems.begin(), mItems.end(), position);
        if (place == mItems.end()) {
            throw InvalidRequestException(
                "Tree::insertItem - the specified TreeItem for parameter 'position' is not attached to this Tree.");
        }
    }
    item->setOwnerWindow(this);
    mItems.insert(place, item);
    notify(&Tree::onListContentsChanged);
}

// Only top-level items are found; null, a nested item or one from elsewhere is ignored without an
// event.
void Tree::removeItem(const TreeItem* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (!item || found == mItems.end()) return;
    TreeItem* removed = *found;
    mItems.erase(found);
    // Has to run while the item is alive, because forgetItem asks it what it contains. The owner
    // is cleared before the delete so that the item no longer points to the tree while it is
    // destroyed.
    forgetItem(removed);
    removed->setOwnerWindow(nullptr);
    if (removed->isAutoDeleted()) delete removed;
    notify(&Tree::onListContentsChanged);
}

void Tree::resetList() {
    if (mItems.empty()) return;
    // The list is emptied before the items are freed, so nothing reached during a delete can find
    // a dying item in mItems.
    for (TreeItem* item : std::exchange(mItems, {})) {
        item->setOwnerWindow(nullptr);
        if (item->isAutoDeleted()) delete item;
    }
    mLastSelected = nullptr;
    mHovered = nullptr;
    // Shared by all trees, so this may drop another tree's last item. The cost is only that its
    // tooltip text is set once more.
    gLastTipItem = nullptr;
    notify(&Tree::onListContentsChanged);
}

// The question is put to item->contains, so pointers to items deeper in the branch are dropped
// along with the branch.
void Tree::forgetItem(const TreeItem* item) {
    if (!item) return;
    if (mLastSelected && item->contains(mLastSelected)) mLastSelected = nullptr;
    if (mHovered && item->contains(mHovered)) mHovered = nullptr;
    if (gLastTipItem && item->contains(gLastTipItem)) gLastTipItem = nullptr;
}

// Looks at the top level only: a nested item gives false, although the find methods would return
// it.
bool Tree::isTreeItemInList(const TreeItem* item) const {
    return std::find(mItems.begin(), mItems.end(), item) != mItems.end();
}

TreeItem* Tree::findFirstItemWithText(const String& text) {
    return FindFirst(mItems, [&](const TreeItem& item) { return item.getText() == text; });
}

TreeItem* Tree::findNextItemWithText(const String& text, const TreeItem* start) {
    if (!start) return findFirstItemWithText(text);
    return FindNext(mItems, start, [&](const TreeItem& item) { return item.getText() == text; });
}

TreeItem* Tree::findFirstItemWithID(unsigned id) {
    return FindFirst(mItems, [&](const TreeItem& item) { return item.getID() == id; });
}

TreeItem* Tree::findNextItemWithID(unsigned id, const TreeItem* start) {
    if (!start) return findFirstItemWithID(id);
    return FindNext(mItems, start, [&](const TreeItem& item) { return item.getID() == id; });
}

TreeItem* Tree::findFirstItemWithUserID(int64_t id) {
    return FindFirst(mItems, [&](const TreeItem& item) { return item.getUserID() == id; });
}

// ---- Selection ----

size_t Tree::getSelectedCount() const {
    return std::count_if(mItems.begin(), mItems.end(), [](const TreeItem* item) { return item->isSelected(); });
}

TreeItem* Tree::getNextSelected(const TreeItem* start) const {
    bool passed = start == nullptr;
    TreeItem* found = nullptr;
    WalkShown(mItems, [&](TreeItem& item) {
        // Tested before `passed` is set, so `start` itself is not returned. A null `start` begins
        // with the first item, and one hidden in a closed branch is not passed at all, which gives
        // null.
        if (passed && item.isSelected()) found = &item;
        if (&item == start) passed = true;
        return found != nullptr;
    });
    return found;
}

bool Tree::clearSelections(const TreeItem::ItemList& items) {
    bool changed = false;
    for (TreeItem* item : items) {
        if (item->isSelected()) {
            item->setSelected(false);
            changed = true;
        }
        // The recursive call stands on the left of the || so that it always runs. The other way
        // round, the first change would stop the search and leave deeper items selected. Closed
        // branches are cleared as well.
        changed = clearSelections(item->getItemList()) || changed;
    }
    return changed;
}

void Tree::fireSelectionChanged(TreeItem* item) {
    TreeEventArgs args(this, item);
    onSelectionChanged(args);
}

void Tree::clearAllSelections() {
    // A null item in the event means the change is not about a single item. Without any change no
    // event goes out.
    if (clearSelections(mItems)) fireSelectionChanged(nullptr);
}

bool Tree::isShown(const TreeItem* item, const TreeItem::ItemList& items) const {
    return WalkShown(items, [item](const TreeItem& shown) { return &shown == item; });
}

void Tree::setItemSelectState(TreeItem* item, bool state) {
    // An item inside a closed branch is refused just like a foreign or null one, so its parents
    // have to be opened first.
    if (!item || !isShown(item, mItems)) {
        throw InvalidRequestException(
            "Tree::setItemSelectState - the specified TreeItem is not attached to this Tree or not visible.");
    }
    if (state && !mMultiSelect) clearSelections(mItems);
    item->setSelected(state);
    mLastSelected = state ? item : nullptr;
    fireSelectionChanged(item);
}

// The index counts top-level items only. Asking for the state the item already has returns without
// an event, whereas the overload taking an item fires each time.
void Tree::setItemSelectState(size_t index, bool state) {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "Tree::setItemSelectState - the value passed in the 'item_index' parameter is out of range for this "
            "Tree.");
    }
    TreeItem* item = mItems[index];
    if (item->isSelected() == state) return;
    if (state && !mMultiSelect) clearSelections(mItems);
    item->setSelected(state);
    fireSelectionChanged(item);
}

// ---- Settings ----

void Tree::setSortingEnabled(bool enabled) {
    if (mSorted == enabled) return;
    mSorted = enabled;
    // Sorting keeps the total height but moves the items, so the cached offsets no longer match
    // their places.
    mMeasured = false;
    if (enabled) {
        std::sort(mItems.begin(), mItems.end(),
                  [](const TreeItem* a, const TreeItem* b) { return a->getSortKey() > b->getSortKey(); });
    }
    notify(&Tree::onSortModeChanged);
}

void Tree::setMultiselectEnabled(bool enabled) {
    if (mMultiSelect == enabled) return;
    mMultiSelect = enabled;
    if (!enabled && getSelectedCount() > 1) {
        bool first = true;
        WalkShown(mItems, [&](TreeItem& item) {
            // The exchange answers true once, for the first selected item, which is kept. With B,
            // D and F selected, B stays. The visitor answers false so that the walk reaches all
            // shown items.
            if (item.isSelected() && !std::exchange(first, false)) item.setSelected(false);
            return false;
        });
        fireSelectionChanged(nullptr);
    }
    notify(&Tree::onMultiselectModeChanged);
}

void Tree::setShowVertScrollbar(bool shown) {
    if (mForceVert == shown) return;
    mForceVert = shown;
    configureScrollbars();
    notify(&Tree::onVertScrollbarModeChanged);
}

void Tree::setShowHorzScrollbar(bool shown) {
    if (mForceHorz == shown) return;
    mForceHorz = shown;
    configureScrollbars();
    notify(&Tree::onHorzScrollbarModeChanged);
}

// ---- Input ----

void Tree::toggleBranch(TreeItem& item) {
    // Read before the toggle, because it decides which of the two events is sent.
    const bool wasOpen = item.getIsOpen();
    item.toggleIsOpen();
    TreeEventArgs args(this, &item);
    if (wasOpen) {
        onBranchClosed(args);
    } else {
        if (item.getItemCount() > 0) ensureItemIsVisible(item.getItemList().back());
        ensureItemIsVisible(&item);
        onBranchOpened(args);
    }
    configureScrollbars();
}

void Tree::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    // The left button always counts. With mRightButton set, any other button does too.
    if (e.button != LeftButton && !mRightButton) return;
    const Vector2 point = CoordConverter::screenToWindow(*this, e.position);
    TreeItem* item = getItemAtPoint(point);
    const bool keep = mMultiSelect && ControlHeld(e);
    if (item) {
        // Scrolling or list changes since the last paint may have moved the buttons, so their
        // locations are refreshed before the test below.
        layItems();
        // A click anywhere on the line of an item with children toggles it, so the mouse does not
        // select branches.
        if (item->getButtonLocation().isPointInRect(point) || item->getItemCount() > 0) {
            toggleBranch(*item);
        } else {
            if (!keep) clearSelections(mItems);
            // After the clearing above the item is unselected, so a plain click leaves it selected
            // even if it was before. With Control held in a multi-select tree nothing is cleared,
            // and a second click takes the item out again.
            item->setSelected(!item->isSelected());
            mLastSelected = item->isSelected() ? item : nullptr;
            fireSelectionChanged(item);
        }
    } else if (!keep && clearSelections(mItems)) {
        // A click beside the items drops the selection, and is reported only if something was
        // selected.
        fireSelectionChanged(nullptr);
    }
    ++e.handled;
}

void Tree::setHovered(TreeItem* item) {
    // Mouse moves within the same item stop here and cause no repaint.
    if (item == mHovered) return;
    if (mHovered) mHovered->setHovered(false);
    mHovered = item;
    if (item) item->setHovered(true);
    invalidate();
}

void Tree::onMouseMove(MouseEventArgs& e) {
    TreeItem* item = getItemAtPoint(CoordConverter::screenToWindow(*this, e.position));
    setHovered(item);
    if (mItemTooltips) {
        // The text is set only when the item under the mouse differs from the last one, which is
        // shared with the other trees. The tip itself still follows the mouse on every move.
        if (item != gLastTipItem) {
            setTooltipText(item ? item->getTooltipText() : String());
            gLastTipItem = item;
        }
        FollowWithTooltip(*this);
    }
    Window::onMouseMove(e);
}

void Tree::onMouseLeaves(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseLeaves(e);
}

void Tree::onMouseButtonUp(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseButtonUp(e);
}

void Tree::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    for (Scrollbar* bar : {getVertScrollbar(), getHorzScrollbar()}) {
        if (bar && bar->isVisible() && bar->getDocumentSize() > bar->getPageSize()) {
            // The vertical bar is tried first, and only one bar moves per turn. At position 100
            // with a step of 10, a change of 1 goes to 90.
            bar->setScrollPosition(bar->getScrollPosition() - e.wheelChange * bar->getStepSize());
            break;
        }
    }
    ++e.handled;
}

// ---- Events ----

void Tree::onSelectionChanged(TreeEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void Tree::onSortModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSortModeChanged, e, EventNamespace);
}

// No repaint is asked for here: when switching deselects items, setMultiselectEnabled has already
// sent the selection event, which repaints.
void Tree::onMultiselectModeChanged(WindowEventArgs& e) {
    fireEvent(EventMultiselectModeChanged, e, EventNamespace);
}

void Tree::onVertScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void Tree::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

// Called by toggleBranch after the toggle, as is onBranchClosed, so listeners meet the item in its
// new state.
void Tree::onBranchOpened(TreeEventArgs& e) {
    invalidate();
    fireEvent(EventBranchOpened, e, EventNamespace);
}

void Tree::onBranchClosed(TreeEventArgs& e) {
    invalidate();
    fireEvent(EventBranchClosed, e, EventNamespace);
}

}  // namespace Gui
