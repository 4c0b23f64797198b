/*
 * Lists time-stamped items as titles with a row of rich-text components under each open one, and
 * turns mouse input into item events. One pass, layItems, walks the items from top to bottom,
 * draws them and stores in each item the button rectangles that the press handler tests later.
 * Hit-testing walks the same heights by itself, so a change to the spacing must reach both. The
 * tree owns its items through raw pointers, and an item removed while one of its components
 * handles a press is kept until that handler returns. Changes call invalidate, and the next draw
 * lays the list out again.
 */
#include "gui/widgets/trees/SpecialTree.h"

#include <algorithm>
#include <cmath>

#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/core/window/WindowManager.h"
#include "gui/input/InputEvent.h"
#include "gui/looks/ImagerySection.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/looks/WidgetLookManager.h"
#include "gui/widgets/richedit/RichEditboxComponents.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

/// Each title line is this much taller than its title.
constexpr float kLineGap = 2;
/// The height of an open item's component row.
constexpr float kRowHeight = 20;
/// Added once when any item is closed.
constexpr float kClosedExtra = 7;
// Both sides of the open/close button. The info button takes its top and bottom from it, so it is
// as high.
constexpr float kButtonSize = 14;
/// The room before the components that the widest item and the first link's place count: two pixels less than where
/// the components are drawn and touched.
constexpr float kRowIndent = 16;
/// Where the title and the components start, from the item's left.
constexpr float kTextIndent = 18;
/// The first item lies this far below the area's top.
constexpr float kFirstItemGap = 1;
/// The info button's width, from the area's right.
constexpr float kInfoButtonWidth = 19;
// The area's height is divided by this to get one scroll step: 260 pixels give a step of 20.
constexpr float kPagesPerStep = 13;

// Drawing, measuring and hit-testing all take a title's height from here, which keeps their lines
// in step. A title 18 high gives a line of 20.
float TitleHeight(const SpecialTreeItem& item) {
    return item.getPixelSize().height + kLineGap;
}

bool HasComponents(const SpecialTreeItem& item) {
    return item.getCompentCount() > 0;
}

// Takes null and answers false, so the caller can pass on a failed hit-test as it is.
bool Hoverable(const RichEditboxComponent* component) {
    return component && (component->GetType() == RichEditboxComponent::Picture ||
                         component->GetType() == RichEditboxComponent::GoTo);
}

}  // namespace

const String SpecialTree::WidgetTypeName("Gui/SpecialTree");
const String SpecialTree::EventNamespace("SpecialTree");
const String SpecialTree::EventListContentsChanged("ListItemsChanged");
const String SpecialTree::EventVertScrollbarModeChanged("VertScrollModeChanged");
const String SpecialTree::EventHorzScrollbarModeChanged("HorzScrollModeChanged");
const String SpecialTree::EventBranchOpened("BranchOpened");
const String SpecialTree::EventBranchClosed("BranchClosed");
const String SpecialTree::EventOpenInfo("OpenInfo");
const String SpecialTree::EventCloseInfo("CloseInfo");
// Joined to the tree's own name to find its bar: a tree named "Quests" looks for
// "Quests__auto_vscrollbar__".
const String SpecialTree::VertScrollbarNameSuffix("__auto_vscrollbar__");

SpecialTree::SpecialTree(const String& type, const String& name) : Window(type, name) {}

SpecialTree::~SpecialTree() {
    // The list is emptied before the first delete, and each item loses its owner first, so an item
    // being destroyed has no link back to a tree that is itself going away.
    for (SpecialTreeItem* item : std::exchange(mItems, {})) {
        item->setOwnerWindow(nullptr);
        delete item;
    }
    for (SpecialTreeItem* item : std::exchange(mRetired, {})) delete item;
}

bool SpecialTree::testClassName_impl(const String& className) const {
    // Falls back to the base class, so a query for a parent's class name still holds.
    return className == "SpecialTree" || Window::testClassName_impl(className);
}

// ---- Set-up ----

void SpecialTree::setLookNFeel(const String& look) {
    Window::setLookNFeel(look);
    initialise();
}

Scrollbar* SpecialTree::createVertScrollbar(const String& name) const {
    // Nothing is created: the bar is looked up by name. A window of another type gives null, so
    // callers must test the result.
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(name));
}

Scrollbar* SpecialTree::createHorzScrollbar(const String& name) const {
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(name));
}

Scrollbar* SpecialTree::getVertScrollbar() const {
    // Looked up on each call and not stored, so no pointer here can outlive the bar.
    return createVertScrollbar(getName() + VertScrollbarNameSuffix);
}

void SpecialTree::initialise() {
    // Without a look there are no sections to fetch, and the button pointers stay as they were.
    if (getLookNFeel().empty()) return;
    const WidgetLookFeel& look = WidgetLookManager::getSingleton().getWidgetLook(getLookNFeel());
    // These point into the look's own sections and are not owned here. They must be fetched again
    // when another look is assigned, which setLookNFeel does.
    mOpenButton = &look.getImagerySection("OpenTreeButton");
    mCloseButton = &look.getImagerySection("CloseTreeButton");
    mOpenInfoButton = &look.getImagerySection("OpenInfoButton");
    mCloseInfoButton = &look.getImagerySection("CloseInfoButton");
    if (Scrollbar* bar = getVertScrollbar()) {
        addChildWindow(bar);
        // The scroll position is read only while laying out, so a moved bar shows no effect until
        // the tree is drawn again.
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            invalidate();
            return true;
        });
        bar->hide();
    }
    configureScrollbars();
    performChildWindowLayout();
}

// ---- Measures and scrolling ----

float SpecialTree::totalItemsHeight() const {
    // With two titles 18 high, one item open with components and one closed, this gives 20 + 20
    // for the lines, 20 for the row and 7 for the closed item: 67. With both open it is 80,
    // without the extra.
    float height = 0;
    bool anyClosed = false;
    for (const SpecialTreeItem* item : mItems) {
        height += TitleHeight(*item);
        if (item->getIsOpen() && HasComponents(*item)) height += kRowHeight;
        anyClosed = anyClosed || !item->getIsOpen();
    }
    return anyClosed ? height + kClosedExtra : height;
}

float SpecialTree::widestItemWidth() const {
    float widest = 0;
    for (const SpecialTreeItem* item : mItems) {
        // A closed item counts only the indent, and titles are not measured. An open item with
        // components 30 and 50 wide gives 16 + 30 + 50 = 96.
        float width = kRowIndent;
        if (item->getIsOpen()) {
            for (size_t i = 0; i < item->getCompentCount(); ++i) {
                width += item->getCompentFromIndex(i)->getPixelSize().width;
            }
        }
        widest = std::max(widest, width);
    }
    return widest;
}

Rect SpecialTree::getTreeRenderArea() const {
    // The renderer stores its area before every draw.
    return mItemArea;
}

void SpecialTree::configureScrollbars() {
    const Rect area = mItemArea;
    // The area starts as zero by zero, so until setItemArea has given it a size this does nothing,
    // and the drag handler is not connected either.
    if (area.getWidth() < 1 || area.getHeight() < 1) return;
    Scrollbar* bar = getVertScrollbar();
    if (!bar) return;
    // The list is always shown from its top: the bar hides and goes back to 0.
    for (bool again = true; again;) {
        again = bar->isVisible();
        bar->hide();
        bar->setScrollPosition(0);
    }
    bar->setDocumentSize(std::round(totalItemsHeight()));
    bar->setPageSize(std::round(area.getHeight()));
    // Never less than 1, or a low area would round to a step of 0: a height of 5 gives 0.38, which
    // becomes 1.
    bar->setStepSize(std::max(1.0f, std::round(area.getHeight() / kPagesPerStep)));
    bar->setScrollPosition(bar->getScrollPosition());
    // This method runs again on every look or mode change. The flag keeps it from adding another
    // drag handler each time.
    if (!mDragConnected) {
        mDragConnected = true;
        subscribeEvent(EventDrag, [this](const EventArgs& e) {
            // The bar is looked up when the drag happens, not captured, so the handler simply
            // returns false if it is gone by then.
            Scrollbar* vert = getVertScrollbar();
            return vert && vert->HandleDrag(e);
        });
    }
}

// ---- Drawing ----

void SpecialTree::populateGeometryBuffer() {
    layItems(true);
}

void SpecialTree::layItems(bool draw) {
    const Rect area = getTreeRenderArea();
    const Scrollbar* bar = getVertScrollbar();
    // Scrolling moves the start up: at scroll position 30 the first line begins 30 pixels higher,
    // and the clippers cut what lies above the area.
    Vector2 position(area.left, area.top - (bar ? bar->getScrollPosition() : 0));
    if (mItems.empty()) return;
    position.y += kFirstItemGap;
    // At least the area's width, and wider when a component row needs it, so line.right may lie
    // beyond the visible edge.
    const float width = std::max(area.getWidth(), widestItemWidth());
    const float alpha = getEffectiveAlpha();
    // Components take the tree's alpha through this colour, while an item gets it as a number.
    ColourRect white(colour(0xFFFFFFFF));
    white.modulateAlpha(alpha);
    GeometryBuffer& buffer = getGeometryBuffer();
    for (SpecialTreeItem* item : mItems) {
        if (!HasComponents(*item)) continue;
        const float titleHeight = TitleHeight(*item);
        const Rect line(position.x, position.y, position.x + width, position.y + titleHeight);
        // The title and buttons are clipped to their own line within the area. The component row
        // below lies outside this line, so it is clipped to the area alone.
        const Rect clipper = line.getIntersection(area);
        const float textStart = line.left + kTextIndent;
        if (draw) item->draw(buffer, Rect(textStart, line.top, line.right, line.bottom), alpha, &clipper);
        const Rect button(position.x, position.y, position.x + kButtonSize, position.y + kButtonSize);
        item->setButtonLocation(button);
        if (item->getIsOpen()) {
            if (draw && mCloseButton) mCloseButton->render(*this, button, nullptr, &clipper);
            // With the area's top at 0, no scrolling and titles 18 high, the first line spans 1 to
            // 21 and its row 21 to 41, so the second title starts at 41. Were the first item
            // closed, it would start at 21.
            position.y += titleHeight;
            float x = textStart;
            // Skipped altogether when not drawing. The row's height is still added below, so both
            // modes place the buttons alike.
            for (size_t i = 0; draw && i < item->getCompentCount(); ++i) {
                const RichEditboxComponent* component = item->getCompentFromIndex(i);
                component->draw(buffer, {x, position.y}, &white, &area, 0, 0, false);
                x += component->getPixelSize().width;
            }
            position.y += kRowHeight;
        } else {
            if (draw && mOpenButton) mOpenButton->render(*this, button, nullptr, &clipper);
            position.y += titleHeight;
        }
        // Measured from the area's right edge, not the line's, so the button stays in view when
        // the lines are wider than the area.
        const Rect info(area.right - kInfoButtonWidth, button.top, area.right, button.bottom);
        item->setInfoButtonLocation(info);
        const ImagerySection* infoImagery = item->getIsInfoOpen() ? mCloseInfoButton : mOpenInfoButton;
        if (draw && infoImagery) infoImagery->render(*this, info, nullptr, &clipper);
    }
}

// ---- Hit-testing ----

SpecialTreeItem* SpecialTree::getItemAtPoint(const Vector2& point, int& index) const {
    const Rect& area = mItemArea;
    if (!area.isPointInRect(point)) return nullptr;
    const Scrollbar* bar = getVertScrollbar();
    // The bands lie where the items are drawn.
    float top = area.top - (bar ? bar->getScrollPosition() : 0) + kFirstItemGap;
    // Covers the gap above the first title, and all that a negative offset leaves above the list.
    if (point.y < top) return nullptr;
    for (size_t i = 0; i < mItems.size(); ++i) {
        SpecialTreeItem* item = mItems[i];
        top += TitleHeight(*item);
        // Each band includes its top edge and excludes its bottom one. With titles 18 high and the
        // list starting at 0, y = 20 hits the first title, and y = 21 its row if it is open, else
        // the next title.
        if (point.y < top) return item;
        if (item->getIsOpen()) {
            top += kRowHeight;
            if (point.y < top) {
                // The only place that writes `index`. Callers set it to -1 first, so that a null
                // result can tell a component row from a miss.
                index = static_cast<int>(i);
                return nullptr;
            }
        }
    }
    return nullptr;
}

RichEditboxComponent* SpecialTree::getCompentAtPoint(const Vector2& point, int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= mItems.size()) return nullptr;
    const SpecialTreeItem& item = *mItems[static_cast<size_t>(index)];
    if (!item.getIsOpen()) return nullptr;
    // Only x is looked at. The caller must already know, from getItemAtPoint, that the point is in
    // this item's row.
    const float x = point.x - mItemArea.left;
    float left = kTextIndent;
    for (size_t i = 0; i < item.getCompentCount(); ++i) {
        RichEditboxComponent* component = item.getCompentFromIndex(i);
        const float right = left + component->getPixelSize().width;
        // Both edges are excluded. Components 30 and 50 wide span 18 to 48 and 48 to 98: x = 60
        // hits the second, and x = 48 hits neither.
        if (x > left && x < right) return component;
        left = right;
    }
    return nullptr;
}

RichEditboxComponent* SpecialTree::getFirstGoToCompent() const {
    // Searches every open item, while getFirstGoToCompentPos looks only at the front one, so the
    // link found here may belong to another item.
    for (const SpecialTreeItem* item : mItems) {
        if (!item->getIsOpen()) continue;
        for (size_t i = 0; i < item->getCompentCount(); ++i) {
            RichEditboxComponent* component = item->getCompentFromIndex(i);
            if (component->GetType() == RichEditboxComponent::GoTo) return component;
        }
    }
    return nullptr;
}

Rect SpecialTree::getFirstGoToCompentPos() const {
    Rect position(0, 0, 0, 0);
    if (mItems.empty() || !mItems.front()->getIsOpen()) return position;
    const SpecialTreeItem& first = *mItems.front();
    position.left = mItemArea.left + kRowIndent;
    position.top = kRowHeight;
    position.bottom = 2 * kRowHeight;
    // Moves the left edge past each component before the link: with the area's left at 0, a text
    // 30 wide and a link 50 wide, the link spans 46 to 96.
    for (size_t i = 0; i < first.getCompentCount(); ++i) {
        const RichEditboxComponent* component = first.getCompentFromIndex(i);
        if (component->GetType() == RichEditboxComponent::GoTo) {
            position.right = position.left + component->getPixelSize().width;
            break;
        }
        position.left += component->getPixelSize().width;
    }
    return position;
}

// ---- Items ----

void SpecialTree::addItem(SpecialTreeItem* item) {
    // Refused before anything is changed, so the item has no new owner and the caller must still
    // delete it. An accepted item must be added only once, as each entry in the list is deleted.
    if (!item || !HasComponents(*item)) return;
    item->setOwnerWindow(this);
    if (mSorted) {
        // Newest first; equal times keep the order they came in.
        const auto place = std::find_if(mItems.begin(), mItems.end(), [item](const SpecialTreeItem* other) {
            return other->getTime() < item->getTime();
        });
        // Goes in before the first older item: a 7 added to 9, 7, 7, 3 lands just before the 3.
        // This relies on the list being in order, so call reSort after changing the time of a
        // listed item.
        mItems.insert(place, item);
    } else {
        mItems.insert(mItems.begin(), item);
    }
    notify(&SpecialTree::onListContentsChanged);
}

void SpecialTree::retire(SpecialTreeItem* item) {
    // A component's handler may remove the item it belongs to: it goes once the handler has returned.
    if (mDispatching > 0) {
        mRetired.push_back(item);
    } else {
        delete item;
    }
}

void SpecialTree::removeItem(const SpecialTreeItem* item) {
    // The pointer is only compared until it is found, so one that is not in the list is never
    // followed.
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (!item || found == mItems.end()) return;
    SpecialTreeItem* removed = *found;
    removed->setOwnerWindow(nullptr);
    // Must come before the item is retired: the hovered component may be one of its own, and it is
    // told of the leave while it still exists.
    setHovered(nullptr);
    mItems.erase(found);
    retire(removed);
    notify(&SpecialTree::onListContentsChanged);
}

void SpecialTree::forgetItem(const SpecialTreeItem* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found == mItems.end()) return;
    // Reads the item's components, so it must be called while they still exist. The hovered one is
    // dropped without a leave call, as it is about to go.
    for (size_t i = 0; i < item->getCompentCount(); ++i) {
        if (item->getCompentFromIndex(i) == mHovered) mHovered = nullptr;
    }
    mItems.erase(found);
    notify(&SpecialTree::onListContentsChanged);
}

void SpecialTree::resetList() {
    if (mItems.empty()) return;
    // Every item goes, and the hovered component with them, so the pointer is cleared without a
    // leave call.
    mHovered = nullptr;
    for (SpecialTreeItem* item : std::exchange(mItems, {})) {
        item->setOwnerWindow(nullptr);
        retire(item);
    }
    notify(&SpecialTree::onListContentsChanged);
}

void SpecialTree::sortByTime() {
    // Stable, so items of equal time keep their order, as addItem keeps it.
    std::stable_sort(mItems.begin(), mItems.end(),
                     [](const SpecialTreeItem* a, const SpecialTreeItem* b) { return a->getTime() > b->getTime(); });
}

void SpecialTree::setSortingEnabled(bool enabled) {
    if (mSorted == enabled) return;
    mSorted = enabled;
    // Switching sorting off leaves the present order as it is. Only later additions differ, as
    // they go to the front.
    if (enabled) sortByTime();
}

void SpecialTree::reSort() {
    // Sorts even while sorting is switched off.
    sortByTime();
    invalidate();
}

SpecialTreeItem* SpecialTree::findItemWithIDFromList(unsigned id) const {
    const auto found =
        std::find_if(mItems.begin(), mItems.end(), [id](const SpecialTreeItem* item) { return item->getID() == id; });
    return found == mItems.end() ? nullptr : *found;
}

bool SpecialTree::isTreeItemInList(const SpecialTreeItem* item) const {
    return item && findItemWithIDFromList(item->getID()) != nullptr;
}

void SpecialTree::setShowVertScrollbar(bool shown) {
    if (mForceVert == shown) return;
    mForceVert = shown;
    configureScrollbars();
    notify(&SpecialTree::onVertScrollbarModeChanged);
}

void SpecialTree::setShowHorzScrollbar(bool shown) {
    if (mForceHorz == shown) return;
    mForceHorz = shown;
    configureScrollbars();
    notify(&SpecialTree::onHorzScrollbarModeChanged);
}

// ---- Input ----

void SpecialTree::onMouseButtonDown(MouseEventArgs& e) {
    if (e.button != LeftButton) return;
    const Vector2 point = CoordConverter::screenToWindow(*this, e.position);
    int index = -1;
    SpecialTreeItem* item = getItemAtPoint(point, index);
    if (item) {
        if (item->getButtonLocation().isPointInRect(point)) {
            const bool wasOpen = item->getIsOpen();
            item->setIsOpen(!wasOpen);
            // The item is toggled before the event goes out, so handlers see its new state.
            SpecialTreeEventArgs args(this, item);
            if (wasOpen) {
                onBranchClosed(args);
            } else {
                onBranchOpened(args);
            }
            // Toggling moves every later item by a row. Laying out without drawing renews their
            // button rectangles now, so the next press need not wait for a draw.
            layItems(false);
            ++e.handled;
        }
        // The tree may have lost the item in a handler.
        if (std::find(mItems.begin(), mItems.end(), item) != mItems.end() &&
            item->getInfoButtonLocation().isPointInRect(point)) {
            SpecialTreeEventArgs args(this, item);
            if (item->getIsInfoOpen()) {
                onCloseItemInfo(args);
            } else {
                onOpenItemInfo(args);
            }
            ++e.handled;
        }
    } else if (index >= 0) {
        if (RichEditboxComponent* component = getCompentAtPoint(point, index)) {
            // While this is above 0, removed items are only set aside. Otherwise a link that
            // removes its own item would be deleted while its handler still runs.
            ++mDispatching;
            component->onMouseButtonDown(e);
            // A count and not a flag, so if a handler leads to another press on this tree, only
            // the outermost one deletes.
            if (--mDispatching == 0) {
                for (SpecialTreeItem* gone : std::exchange(mRetired, {})) delete gone;
            }
        }
        // A press between components is taken as well, though it does nothing.
        ++e.handled;
    }
}

void SpecialTree::setHovered(RichEditboxComponent* component) {
    if (component == mHovered) return;
    // The old component hears of the leave before the new one hears of the enter. Anything that
    // destroys a component must first clear the pointer, or this would call into freed memory.
    if (mHovered) mHovered->onMouseLeave();
    mHovered = component;
    if (component) component->onMouseEnter();
    invalidate();
}

void SpecialTree::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    const Vector2 point = CoordConverter::screenToWindow(*this, e.position);
    int index = -1;
    RichEditboxComponent* component = nullptr;
    // Null together with an index means the pointer is in a component row. Over a title or outside
    // the list there is nothing to hover.
    if (!getItemAtPoint(point, index) && index >= 0) component = getCompentAtPoint(point, index);
    // Moving from a link onto plain text passes null, which ends the link's highlight.
    setHovered(Hoverable(component) ? component : nullptr);
}

void SpecialTree::onMouseLeaves(MouseEventArgs& e) {
    Window::onMouseLeaves(e);
    setHovered(nullptr);
}

void SpecialTree::onMouseButtonUp(MouseEventArgs& e) {
    setHovered(nullptr);
    Window::onMouseButtonUp(e);
}

void SpecialTree::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    Scrollbar* bar = getVertScrollbar();
    if (bar && bar->isVisible() && bar->getDocumentSize() > bar->getPageSize()) {
        // A positive wheel change moves towards the top: at position 50 with a step of 20, a
        // change of 1 gives 30.
        bar->setScrollPosition(bar->getScrollPosition() - e.wheelChange * bar->getStepSize());
    }
    // Counted as handled even when nothing scrolls.
    ++e.handled;
}

void SpecialTree::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    ++e.handled;
}

// ---- Events ----

void SpecialTree::onListContentsChanged(WindowEventArgs& e) {
    // The redraw is asked for before the handlers run. An override must call this version to keep
    // both the redraw and the event, as with the other hooks below.
    invalidate();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void SpecialTree::onVertScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void SpecialTree::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

void SpecialTree::onBranchOpened(SpecialTreeEventArgs& e) {
    invalidate();
    // A handler may remove the item it is given, so the item must not be used after this call
    // without looking it up again.
    fireEvent(EventBranchOpened, e, EventNamespace);
}

void SpecialTree::onBranchClosed(SpecialTreeEventArgs& e) {
    invalidate();
    fireEvent(EventBranchClosed, e, EventNamespace);
}

void SpecialTree::onOpenItemInfo(SpecialTreeEventArgs& e) {
    invalidate();
    fireEvent(EventOpenInfo, e, EventNamespace);
}

void SpecialTree::onCloseItemInfo(SpecialTreeEventArgs& e) {
    invalidate();
    fireEvent(EventCloseInfo, e, EventNamespace);
}

}  // namespace Gui
