/*
 * Shows a tree of button-like rows in which the children of open items appear below their parent.
 * The tree owns its top-level items and each item owns its children, while links back to the
 * parent and the tree are plain pointers. Clicks and moves go through getItemAtPoint to find a
 * row, then change flags on the items, which draw turns into an image and colours. The tree also
 * holds pointers to the selected, open and hovered items, and forgetItem clears those that point
 * into a branch being taken out. Layout, hit testing and scroll range must agree on row order and
 * height.
 */
#include "gui/widgets/trees/GroupBtnTree.h"

#include <algorithm>
#include <cmath>

#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/core/window/WindowManager.h"
#include "gui/resources/Image.h"
#include "gui/resources/ImageRef.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedStringParser.h"
#include "gui/widgets/indicators/Tooltip.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

constexpr const char* kButtonImageset = "MainControl3";
constexpr float kLineGap = 2;
constexpr float kEmptyStep = 10;
constexpr float kIndent = 2;

// One pointer for all trees, naming the item whose tooltip text was set last. It is compared by
// address, so it has to be cleared when its item goes, or a new item at the same address would
// seem to have its text set already.
const GroupBtnItem* gLastTipItem = nullptr;

const Image* FindImage(const String& imageset, const String& image) {
    return &ImagesetManager::getSingleton().get(imageset).getImage(image);
}

BasicRenderedStringParser& Parser() {
    static BasicRenderedStringParser parser;
    return parser;
}

// Works on a copy because modulateAlpha changes the colours in place; the stored ones must keep
// their own alpha from one drawing to the next.
ColourRect Faded(const ColourRect& colours, float alpha) {
    ColourRect faded = colours;
    faded.modulateAlpha(alpha);
    return faded;
}

// Visits a parent before its children and skips what lies below closed items. With A open over A1
// and A2, and B after it, the order is A, A1, A2, B; with A closed it is A, B. A visitor that
// answers true ends the whole walk, and the result says whether one did.
template <typename Visit>
bool WalkShown(const GroupBtnItem::ItemList& items, const Visit& visit) {
    for (GroupBtnItem* item : items) {
        if (visit(*item)) return true;
        if (item->getIsOpen() && WalkShown(item->getItemList(), visit)) return true;
    }
    return false;
}

// Searches depth first and, unlike WalkShown, looks into closed branches as well. Answers null if
// no item has the id.
GroupBtnItem* FindFirst(const GroupBtnItem::ItemList& items, unsigned id) {
    for (GroupBtnItem* item : items) {
        if (item->getID() == id) return item;
        if (GroupBtnItem* below = FindFirst(item->getItemList(), id)) return below;
    }
    return nullptr;
}

// Finds the list that holds the item directly, so that a caller can go on to its siblings. The
// item is only compared by address and never read.
const GroupBtnItem::ItemList* ListHolding(const GroupBtnItem::ItemList& items, const GroupBtnItem* item) {
    if (std::find(items.begin(), items.end(), item) != items.end()) return &items;
    for (const GroupBtnItem* each : items) {
        if (const auto* below = ListHolding(each->getItemList(), item)) return below;
    }
    return nullptr;
}

// Based on the normal image whatever image is drawn, so selecting or hovering does not shift the
// rows below. An image 30 high gives 32, and an item without one still takes up the gap of 2.
float LineHeight(const GroupBtnItem& item) {
    return item.getItemSize().height + kLineGap;
}

}  // namespace

// ---- GroupBtnItem ----

const colour GroupBtnItem::DefaultSelectionColour(0xFFFFFFFF);
const colour GroupBtnItem::DefaultTextColour(0xFFFFFFFF);
const colour GroupBtnItem::DefaultHoveringColour(0xFFFFFFFF);

GroupBtnItem::GroupBtnItem(const String& text, unsigned id, const colour& boardColour, void* userData)
    : mText(text),
      mId(id),
      mUserData(userData),
      mBoardColour(boardColour),
      mNormalImage(ImageRef::find(kButtonImageset, "TrackNormal")),
      mHoverImage(ImageRef::find(kButtonImageset, "TrackPushed")),
      mSelectionImage(ImageRef::find(kButtonImageset, "TrackLittleNormal")),
      mOpenImage(ImageRef::find(kButtonImageset, "TrackLittlePushed")) {}

GroupBtnItem::~GroupBtnItem() {
    GroupBtnTree* tree = mOwner;
    for (GroupBtnItem* child : mChildren) {
        child->mParent = nullptr;
        delete child;
    }
    if (tree) tree->forgetItem(this);
}

// Passed down the whole branch, as each item asks its own owner for the font and reports to it on
// destruction. Null detaches the branch.
void GroupBtnItem::setOwnerWindow(GroupBtnTree* owner) {
    mOwner = owner;
    for (GroupBtnItem* child : mChildren) child->setOwnerWindow(owner);
}

void GroupBtnItem::setText(const String& text) {
    mText = text;
    mRenderedStringValid = false;
    mFormatted.reset();
}

// The item's own font comes first, then that of its tree, then the system's default, which may
// also be missing; users of the font test for that.
Font* GroupBtnItem::getFont() const {
    if (mFont) return mFont;
    if (mOwner) {
        if (Font* inherited = mOwner->getFont()) return inherited;
    }
    return System::getSingleton().getDefaultFont();
}

void GroupBtnItem::setFont(Font* font) {
    mFont = font;
    mRenderedStringValid = false;
}

void GroupBtnItem::setFont(const String& name) {
    setFont(&FontManager::getSingleton().get(name));
}

void GroupBtnItem::setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight) {
    mTextColours = ColourRect(topLeft, topRight, bottomLeft, bottomRight);
    // The colours are parsed into the rendered string, so a new set only shows once the text is
    // parsed again.
    mRenderedStringValid = false;
}

void GroupBtnItem::setSelectionColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight) {
    mSelectionColours = ColourRect(topLeft, topRight, bottomLeft, bottomRight);
    mRenderedStringValid = false;
}

void GroupBtnItem::setBoardColor(const colour& boardColour) {
    mBoardColour = boardColour;
    // The border colour is put into mFormatted when that is built. Marking the text as stale makes
    // renderedString drop mFormatted, and the next drawing then takes up the new border.
    mRenderedStringValid = false;
}

void GroupBtnItem::seNormalImage(const String& imageset, const String& image) {
    mNormalImage = FindImage(imageset, image);
}

void GroupBtnItem::setHoverImage(const String& imageset, const String& image) {
    mHoverImage = FindImage(imageset, image);
}

void GroupBtnItem::setSelectionImage(const String& imageset, const String& image) {
    mSelectionImage = FindImage(imageset, image);
}

void GroupBtnItem::setOpenImage(const String& imageset, const String& image) {
    mOpenImage = FindImage(imageset, image);
}

GroupBtnItem* GroupBtnItem::getTreeItemFromIndex(size_t index) const {
    return index < mChildren.size() ? mChildren[index] : nullptr;
}

// Takes ownership of the child, which must not be in another list. An item that is not in a tree
// yet passes null on here, and the later setOwnerWindow reaches the child. The tree is not told of
// the change; GroupBtnTree::handleUpdatedItemData refits its scroll range and redraws.
void GroupBtnItem::addItem(GroupBtnItem* child) {
    if (!child) return;
    child->mParent = this;
    child->setOwnerWindow(mOwner);
    mChildren.push_back(child);
}

GroupBtnItem* GroupBtnItem::addItem(const String& text, unsigned id, const colour& boardColour, void* userData) {
    auto* child = new GroupBtnItem(text, id, boardColour, userData);
    addItem(child);
    return child;
}

// Only detaches: the child is not deleted and belongs to the caller afterwards. An item that is
// not a direct child is ignored.
void GroupBtnItem::removeItem(GroupBtnItem* child) {
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (!child || found == mChildren.end()) return;
    mChildren.erase(found);
    // The tree drops its pointers into the branch, such as a selected grandchild, and not just
    // those to the child.
    if (mOwner) mOwner->forgetItem(child);
    child->mParent = nullptr;
    child->setOwnerWindow(nullptr);
}

void GroupBtnItem::RemoveChildrenItems() {
    // Unlike removeItem, this deletes the children. The list is emptied first, so that nothing run
    // by a child's destructor finds a deleted sibling in it.
    for (GroupBtnItem* child : std::exchange(mChildren, {})) {
        child->mParent = nullptr;
        delete child;
    }
}

// An item contains itself, so forgetItem needs no separate test for the item that is going.
bool GroupBtnItem::contains(const GroupBtnItem* item) const {
    if (item == this) return true;
    return std::any_of(mChildren.begin(), mChildren.end(), [item](const GroupBtnItem* c) { return c->contains(item); });
}

Size GroupBtnItem::getItemSize() const {
    return mNormalImage ? mNormalImage->getSize() : Size(0, 0);
}

const RenderedString& GroupBtnItem::renderedString() const {
    if (!mRenderedStringValid) {
        mRenderedString = Parser().parse(mText, getFont(), &mTextColours);
        mRenderedStringValid = true;
        // The layout was built from the previous text and must not outlive it; drawText makes a
        // new one when it finds none.
        mFormatted.reset();
    }
    return mRenderedString;
}

// The widest line gives the width and the sum of the lines the height: lines of 40 by 12 and 60 by
// 12 give 60 by 24.
Size GroupBtnItem::getPixelSize() const {
    if (!getFont()) return {0, 0};
    const RenderedString& text = renderedString();
    Size size;
    for (size_t line = 0; line < text.getLineCount(); ++line) {
        const Size extent = text.getPixelSize(line);
        size = {std::max(size.width, extent.width), size.height + extent.height};
    }
    return size;
}

void GroupBtnItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    const Size size = getItemSize();
    // Centres the image in the row at its own width and leaves it at the top. In a row from 0 to
    // 200, an image 120 wide spans 40 to 160.
    const Rect imageRect(target.left + (target.getWidth() - size.width) / 2, target.top,
                         target.left + (target.getWidth() + size.width) / 2, target.top + size.height);
    const Image* image = mNormalImage;
    const ColourRect* colours = &mTextColours;
    // Selected wins over hovered, and hovered over open. A state without an image falls through to
    // the next, and in the end to the normal image.
    if (mSelected && mSelectionImage) {
        image = mSelectionImage, colours = &mSelectionColours;
    } else if (mHovered && mHoverImage) {
        image = mHoverImage, colours = &mHoverColours;
    } else if (mOpen && mOpenImage) {
        image = mOpenImage, colours = &mSelectionColours;
    }
    if (!image) {
        drawText(buffer, imageRect, Faded(ColourRect(colour(0xFFFFFFFF)), alpha), clipper);
        return;
    }
    image->draw(buffer, imageRect, clipper, Faded(ColourRect(colour(0xFFFFFFFF)), alpha));
    drawText(buffer, imageRect, Faded(*colours, alpha), clipper);
}

void GroupBtnItem::drawText(GeometryBuffer& buffer, const Rect& target, const ColourRect& colours,
                            const Rect* clipper) const {
    if (!getFont()) return;
    // Has to come before the test of mFormatted: if the text is stale, this call parses it and
    // drops the old layout, which is then rebuilt below.
    const RenderedString& text = renderedString();
    if (!mFormatted) {
        mFormatted = std::make_unique<CentredRenderedString>(text);
        // A colour of 0 in all four channels means no border.
        const bool border = mBoardColour.getARGB() != 0;
        mFormatted->SetBorderInf(border, ColourRect(mBoardColour));
        mFormatted->format(clipper ? clipper->getSize() : target.getSize());
    }
    const float height = mFormatted->getVerticalExtent();
    // Rounded so that the offset is a whole number of pixels: a height of 30 with text 17 high
    // gives 6.5, which becomes 7. Text taller than the target gets a negative offset and overhangs
    // at both ends.
    const Vector2 position(target.left, target.top + std::round((target.getHeight() - height) / 2));
    mFormatted->draw(buffer, position, &colours, clipper);
}

// ---- GroupBtnTree ----

const String GroupBtnTree::WidgetTypeName("Gui/GroupBtnTree");
const String GroupBtnTree::EventNamespace("GroupBtnTree");
const String GroupBtnTree::EventListContentsChanged("ListItemsChanged");
const String GroupBtnTree::EventSelectionChanged("ItemSelectionChanged");
const String GroupBtnTree::EventBranchOpened("BranchOpened");
const String GroupBtnTree::EventBranchClosed("BranchClosed");
const String GroupBtnTree::VertScrollbarNameSuffix("__auto_vscrollbar__");

GroupBtnTree::GroupBtnTree(const String& type, const String& name) : Window(type, name) {}

GroupBtnTree::~GroupBtnTree() {
    for (GroupBtnItem* item : std::exchange(mItems, {})) {
        // Without an owner the item's destructor does not call back into the tree, which is itself
        // being destroyed.
        item->setOwnerWindow(nullptr);
        delete item;
    }
}

bool GroupBtnTree::testClassName_impl(const String& className) const {
    return className == "GroupBtnTree" || Window::testClassName_impl(className);
}

void GroupBtnTree::setLookNFeel(const String& look) {
    Window::setLookNFeel(look);
    // Runs after the base call because it looks the scrollbar up by name, so the bar must exist by
    // then.
    initialise();
}

// Looked up by name on each call, so no pointer to the bar is kept. The result is null if the
// window found is not a Scrollbar, and callers test for it.
Scrollbar* GroupBtnTree::getVertScrollbar() const {
    return dynamic_cast<Scrollbar*>(WindowManager::getSingleton().findWindow(getName() + VertScrollbarNameSuffix));
}

void GroupBtnTree::initialise() {
    if (Scrollbar* bar = getVertScrollbar()) {
        bar->hide();
        addChildWindow(bar);
        // Scrolling by other means, such as the wheel, only moves the bar; it is this subscription
        // that has the tree redrawn at the new position.
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this](const EventArgs&) {
            configureScrollbars(false);
            invalidate();
            return true;
        });
    }
    configureScrollbars(true);
    performChildWindowLayout();
}

void GroupBtnTree::configureScrollbars(bool clamp) {
    const Rect area = getTreeRenderArea();
    // An area under one pixel either way leaves the bar as it was.
    if (area.getWidth() < 1 || area.getHeight() < 1) return;
    Scrollbar* bar = getVertScrollbar();
    if (!bar) return;
    // The first item stands for all rows. Neither choice can be zero, which the division below
    // relies on.
    const float step = mItems.empty() ? kEmptyStep : LineHeight(*mItems.front());
    // Adds up just the rows that are shown, so opening or closing a branch changes the total and
    // calls for another run of this method.
    float total = 0;
    WalkShown(mItems, [&total](const GroupBtnItem& item) {
        total += LineHeight(item);
        return false;
    });
    bar->setDocumentSize(total);
    bar->setPageSize(area.getHeight());
    // An area 300 high with rows of 30 gives a step of 10; the lower bound keeps an area smaller
    // than a row from giving a step below 1.
    bar->setStepSize(std::max(1.0f, area.getHeight() / step));
    bar->setScrollPosition(bar->getScrollPosition(), clamp);
    ScrollWithDrags(*this, [this] { return getVertScrollbar(); });
}

void GroupBtnTree::populateGeometryBuffer() {
    const Scrollbar* bar = getVertScrollbar();
    // Scrolling moves the first row up: with the area's top at 10 and a scroll position of 50,
    // drawing starts at -40.
    Vector2 position(mItemArea.left, mItemArea.top - (bar ? bar->getScrollPosition() : 0));
    drawItems(mItems, position);
}

// The position is shared with the recursive calls. Its y runs on, so that the next sibling lands
// below all open descendants, while x is put back after each branch.
void GroupBtnTree::drawItems(const GroupBtnItem::ItemList& items, Vector2& position) {
    if (!items.empty()) position.y += 1;
    for (const GroupBtnItem* item : items) {
        const float height = LineHeight(*item);
        const Rect line(position.x, position.y, position.x + mItemArea.getWidth(), position.y + height);
        const Rect clipper = line.getIntersection(mItemArea);
        // Rows wholly outside the area are not drawn but still advance y, as the rows after them
        // depend on it. A row partly inside is drawn and cut off at the edge.
        if (clipper.getHeight() > 0) item->draw(getGeometryBuffer(), line, getEffectiveAlpha(), &clipper);
        position.y += height;
        if (item->getIsOpen()) {
            position.x += kIndent;
            drawItems(item->getItemList(), position);
            position.x -= kIndent;
        }
    }
}

// Expects a point in the window's own pixels, so callers convert screen positions first. A row
// counts over the full width of the area, including the space beside its image. Above the first
// row and below the last the answer is null.
GroupBtnItem* GroupBtnTree::getItemAtPoint(const Vector2& point) const {
    if (!mItemArea.isPointInRect(point)) return nullptr;
    const Scrollbar* bar = getVertScrollbar();
    float bottom = mItemArea.top - (bar ? bar->getScrollPosition() : 0) + 1;
    if (point.y < bottom) return nullptr;
    GroupBtnItem* found = nullptr;
    WalkShown(mItems, [&](GroupBtnItem& item) {
        bottom += LineHeight(item);
        // The first row whose lower edge lies beyond the point is the one hit. With rows of 32,
        // the area's top at 0 and no scrolling, the edges are 33 and 65, so a y of 40 finds the
        // second row.
        if (bottom > point.y) found = &item;
        return found != nullptr;
    });
    return found;
}

void GroupBtnTree::ensureItemIsVisible(const GroupBtnItem* item) const {
    // Measures only: the position stays.
    float top = 0;
    WalkShown(mItems, [&](const GroupBtnItem& shown) {
        if (&shown == item) return true;
        top += LineHeight(shown);
        return false;
    });
}

// For callers that have changed items directly, since the items do not report new children or
// texts to the tree.
void GroupBtnTree::handleUpdatedItemData() {
    configureScrollbars(true);
    invalidate();
}

void GroupBtnTree::onSized(WindowEventArgs& e) {
    Window::onSized(e);
    configureScrollbars(true);
    ++e.handled;
}

// ---- Items ----

void GroupBtnTree::addItem(GroupBtnItem* item) {
    if (!item) return;
    item->setOwnerWindow(this);
    mItems.push_back(item);
    notify(&GroupBtnTree::onListContentsChanged);
}

GroupBtnItem* GroupBtnTree::addItem(const String& text, unsigned id, const colour& boardColour, void* userData) {
    auto* item = new GroupBtnItem(text, id, boardColour, userData);
    addItem(item);
    return item;
}

// A null position puts the item first. Any other must be a top-level item, and the throw comes
// before anything has changed, so the new item then still belongs to the caller.
void GroupBtnTree::insertItem(GroupBtnItem* item, const GroupBtnItem* position) {
    if (!item) return;
    auto place = mItems.begin();
    if (position) {
        place = std::find(mItems.begin(), mItems.end(), position);
        if (place == mItems.end()) {
            throw InvalidRequestException(
                "GroupBtnTree::insertItem - the specified TreeItem for parameter 'position' is not attached to this "
                "GroupBtnTree.");
        }
    }
    item->setOwnerWindow(this);
    mItems.insert(place, item);
    notify(&GroupBtnTree::onListContentsChanged);
}

// Takes top-level items only and ignores others, nested ones included. Unlike
// GroupBtnItem::removeItem it deletes the item, so the caller's pointer is dead afterwards.
void GroupBtnTree::removeItem(GroupBtnItem* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (!item || found == mItems.end()) return;
    mItems.erase(found);
    forgetItem(item);
    delete item;
    notify(&GroupBtnTree::onListContentsChanged);
}

void GroupBtnTree::resetList() {
    if (mItems.empty()) return;
    for (GroupBtnItem* item : std::exchange(mItems, {})) {
        // Detached first so that the destructors do not call forgetItem; the held pointers are all
        // cleared together below.
        item->setOwnerWindow(nullptr);
        delete item;
    }
    mSelected = mOpen = mSelectedGroup = mHovered = nullptr;
    // May have named an item of another tree, which then merely sets its tooltip text once more.
    gLastTipItem = nullptr;
    notify(&GroupBtnTree::onListContentsChanged);
}

// Clears each pointer that leads to the item or anywhere below it. No event is fired, even when
// the selection is lost by it.
void GroupBtnTree::forgetItem(const GroupBtnItem* item) {
    for (GroupBtnItem** held : {&mSelected, &mOpen, &mSelectedGroup, &mHovered}) {
        if (*held && item->contains(*held)) *held = nullptr;
    }
    if (gLastTipItem && item->contains(gLastTipItem)) gLastTipItem = nullptr;
}

// Knows top-level items only; a nested item gives false.
bool GroupBtnTree::isTreeItemInList(const GroupBtnItem* item) const {
    return std::find(mItems.begin(), mItems.end(), item) != mItems.end();
}

GroupBtnItem* GroupBtnTree::findFirstItemWithID(unsigned id) const {
    return FindFirst(mItems, id);
}

// Searches below the start item, then its later siblings with their branches; it does not climb to
// the parent's siblings. The start itself is never the answer, a null start searches from the top,
// and one outside the tree gives null.
GroupBtnItem* GroupBtnTree::findNextItemWithID(unsigned id, const GroupBtnItem* start) const {
    if (!start) return findFirstItemWithID(id);
    const GroupBtnItem::ItemList* list = ListHolding(mItems, start);
    if (!list) return nullptr;
    if (GroupBtnItem* below = FindFirst(start->getItemList(), id)) return below;
    // Adding 1 is valid because ListHolding has found the start item in this very list.
    for (auto later = std::find(list->begin(), list->end(), start) + 1; later != list->end(); ++later) {
        if ((*later)->getID() == id) return *later;
        if (GroupBtnItem* below = FindFirst((*later)->getItemList(), id)) return below;
    }
    return nullptr;
}

// ---- Selection ----

void GroupBtnTree::fire(void (GroupBtnTree::*handler)(GroupBtnTreeEventArgs&), GroupBtnItem* item) {
    GroupBtnTreeEventArgs args(this, item);
    (this->*handler)(args);
}

// Needs an item that is not null. Takes the mark off both the old selection and the group that
// stood in for it, so that neither stays marked beside the new item.
void GroupBtnTree::select(GroupBtnItem* item) {
    if (mSelected) mSelected->setSelected(false);
    if (mSelectedGroup) mSelectedGroup->setSelected(false);
    mSelectedGroup = nullptr;
    item->setSelected(true);
    mSelected = item;
    fire(&GroupBtnTree::onSelectionChanged, item);
}

bool GroupBtnTree::isShown(const GroupBtnItem* item) const {
    return WalkShown(mItems, [item](const GroupBtnItem& shown) { return &shown == item; });
}

void GroupBtnTree::setItemSelectState(GroupBtnItem* item, bool /*state*/) {
    // An item inside a closed branch is refused just like one from another tree.
    if (!item || !isShown(item)) {
        throw InvalidRequestException(
            "GroupBtnTree::setItemSelectState - the specified TreeItem is not attached to this GroupBtnTree or not "
            "visible.");
    }
    if (item == mSelected) return;
    if (mSelected) {
        mSelected->setSelected(false);
        GroupBtnItem* parent = mSelected->getParentItem();
        // The old parent may carry the mark in place of its hidden child. It keeps the mark if the
        // new item has the same parent.
        if (parent && parent != item->getParentItem()) parent->setSelected(false);
    }
    item->setSelected(true);
    mSelected = item;
    fire(&GroupBtnTree::onSelectionChanged, item);
}

void GroupBtnTree::SetLastOpenItem(GroupBtnItem* group, size_t childIndex) {
    if (!group) return;
    // Closes the other open branch, so that mOpen remains the one this tree has to close next
    // time.
    if (mOpen && mOpen != group && mOpen->getIsOpen()) mOpen->toggleIsOpen();
    if (!group->getIsOpen()) group->toggleIsOpen();
    mOpen = group;
    // A group that stands in for its selected child was closed over it. That child is still
    // mSelected and shows again, so no other is chosen. For other groups a child index past the
    // end selects nothing.
    if (group == mSelectedGroup || group->getItemCount() == 0) return;
    if (GroupBtnItem* child = group->getTreeItemFromIndex(childIndex)) select(child);
}

// Moves the mark without firing an event or asking for a redraw. Null leaves nothing selected.
void GroupBtnTree::SetLastSelectItem(GroupBtnItem* item) {
    if (mSelected) mSelected->setSelected(false);
    mSelected = item;
    if (item) item->setSelected(true);
}

// ---- Input ----

void GroupBtnTree::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    ++e.handled;
    if (e.button != LeftButton && !mRightButton) return;
    GroupBtnItem* item = getItemAtPoint(CoordConverter::screenToWindow(*this, e.position));
    if (!item) return;
    if (item->getItemCount() > 0) {
        if (item->getIsOpen()) {
            item->toggleIsOpen();
            // The selected child's row disappears with the branch, so the group is marked in its
            // place. mSelected still names the child.
            if (mSelected && mSelected->getParentItem() == item) {
                item->setSelected(true);
                mSelectedGroup = item;
            }
            fire(&GroupBtnTree::onBranchClosed, item);
            mOpen = nullptr;
        } else {
            if (mOpen) mOpen->toggleIsOpen();
            item->toggleIsOpen();
            mOpen = item;
            // Reopening the group that was closed over the selection keeps the child chosen
            // before; any other group selects its first child. The selection event therefore
            // precedes the one for the branch.
            if (item != mSelectedGroup) select(item->getItemList().front());
            fire(&GroupBtnTree::onBranchOpened, item);
        }
        // The set of shown rows has changed, and the scroll range with it.
        configureScrollbars(true);
        return;
    }
    if (item == mSelected) return;
    // A top-level item without children closes the open branch, while one inside a branch leaves
    // it open.
    if (!item->getParentItem() && mOpen) {
        mOpen->toggleIsOpen();
        mOpen = nullptr;
    }
    select(item);
    invalidate();
}

void GroupBtnTree::onMouseMove(MouseEventArgs& e) {
    GroupBtnItem* item = getItemAtPoint(CoordConverter::screenToWindow(*this, e.position));
    setHovered(item);
    if (mItemTooltips) {
        // The text is set only when the pointer reaches another item, whereas the tooltip follows
        // every move.
        if (item != gLastTipItem) {
            setTooltipText(item ? item->getTooltipText() : String());
            gLastTipItem = item;
        }
        FollowWithTooltip(*this);
    }
    Window::onMouseMove(e);
}

void GroupBtnTree::onMouseLeaves(MouseEventArgs& e) {
    setHovered(nullptr);
    invalidate();
    Window::onMouseLeaves(e);
}

void GroupBtnTree::onMouseButtonUp(MouseEventArgs& e) {
    // The hover look goes on release and returns with the next move over an item.
    setHovered(nullptr);
    Window::onMouseButtonUp(e);
}

void GroupBtnTree::setHovered(GroupBtnItem* item) {
    // Moves within one row end here and cause no redraw.
    if (item == mHovered) return;
    if (mHovered) mHovered->setHovered(false);
    mHovered = item;
    if (item) item->setHovered(true);
    invalidate();
}

void GroupBtnTree::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    Scrollbar* bar = getVertScrollbar();
    if (bar && bar->isVisible() && bar->getDocumentSize() > bar->getPageSize()) {
        // A positive wheel change scrolls up: from 50 with a step of 10, a change of 1 gives 40.
        // If the bar is hidden or the rows all fit, nothing scrolls, yet the event still counts as
        // handled.
        bar->setScrollPosition(bar->getScrollPosition() - e.wheelChange * bar->getStepSize());
    }
    ++e.handled;
}

// ---- Events ----

void GroupBtnTree::onListContentsChanged(WindowEventArgs& e) {
    // The bar is refitted before the event, so subscribers find the scroll range matching the new
    // contents.
    configureScrollbars(true);
    invalidate();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void GroupBtnTree::onSelectionChanged(GroupBtnTreeEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void GroupBtnTree::onBranchOpened(GroupBtnTreeEventArgs& e) {
    invalidate();
    fireEvent(EventBranchOpened, e, EventNamespace);
}

// The item is closed by the time subscribers run, but onMouseButtonDown refits the scrollbar only
// after they return.
void GroupBtnTree::onBranchClosed(GroupBtnTreeEventArgs& e) {
    invalidate();
    fireEvent(EventBranchClosed, e, EventNamespace);
}

}  // namespace Gui
