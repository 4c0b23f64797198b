/*
 * Turns an entry of a tree into measured, drawable text and looks after the entries below it. The
 * setters for text, font and text colours drop the cached parse and tell the owning tree that its
 * measurements are stale; the next size query or draw parses once and keeps the result. Adding a
 * child hands its whole subtree to the tree, so an item needs an owner before it can take
 * children. Removal unlinks the child, makes the tree forget it, clears its owner and then deletes
 * it if it is auto-deleted.
 */
#include "gui/widgets/trees/TreeItem.h"

#include <algorithm>

#include "gui/core/system/System.h"
#include "gui/resources/Image.h"
#include "gui/resources/ImageRef.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/RenderedStringParser.h"
#include "gui/widgets/trees/Tree.h"

namespace Gui {
namespace {

constexpr const char* kBrushImageset = "component5";
/// The brush reaches beyond the text: up and left, and below the line.
constexpr float kBrushReach = 2;
// Two pixels for the raised start and two below the line: a 19-pixel line at y 100 gets a brush
// from 98 to 121.
constexpr float kBrushExtraHeight = 4;
// The brush is clipped by a wider area than the text, or its overhang would be cut. With the
// clipper and the text both starting at x 10, the brush starts at 8 and its clip at 7.
constexpr float kBrushClipLeft = 3, kBrushClipTop = 3, kBrushClipRight = 1, kBrushClipBottom = 2;

// Items keep this pointer, so the imageset must stay loaded while they are drawn.
const Image* BrushImage(const String& name) {
    return &ImagesetManager::getSingleton().get(kBrushImageset).getImage(name);
}

// White leaves the colours of an image or text as they are, so only the alpha takes effect.
ColourRect Faded(float alpha) {
    ColourRect colours{colour(0xFFFFFFFF)};
    colours.modulateAlpha(alpha);
    return colours;
}

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
BasicRenderedStringParser& Parser() {
    static BasicRenderedStringParser parser;
    return parser;
}

}  // namespace

const colour TreeItem::DefaultTextColour(0xFFFFFFFF);
const colour TreeItem::DefaultSelectionColour(0xFF4444AA);

// The sort key is settled here: key 0 with id 7 gives 7, and a later setID() does not change it.
TreeItem::TreeItem(const String& text, unsigned itemId, void* userData, bool disabled, bool autoDelete, int sortKey)
    : mText(text),
      mItemId(itemId),
      mUserData(userData),
      mDisabled(disabled),
      mAutoDelete(autoDelete),
      mSelectionBrush(ImageRef::find(kBrushImageset, "TreeItemSelected")),
      mBrushLeft(BrushImage("SelectionBrushLeft")),
      mBrushMiddle(BrushImage("SelectionBrushMiddle")),
      mBrushRight(BrushImage("SelectionBrushRight")),
      mSortKey(sortKey != 0 ? sortKey : static_cast<int>(itemId)) {}

// The tree must forget the item while its children are still linked, since pointers to them are
// dropped as well. The parent's list is not touched here, so whoever deletes a child has to unlink
// it first.
TreeItem::~TreeItem() {
    if (mOwner) mOwner->forgetItem(this);
    for (TreeItem* child : mChildren) {
        if (child->mAutoDelete) {
            delete child;
        } else {
            // This child outlives its parent; without an owner, its own destructor will not call a
            // tree that may be gone by then.
            child->setOwnerWindow(nullptr);
        }
    }
}

TreeItem* guiLua_createTreeItem(const String& text, unsigned id, void* userData, bool disabled, bool autoDelete) {
    return new TreeItem(text, id, userData, disabled, autoDelete);
}

void TreeItem::setOwnerWindow(Tree* owner) {
    mOwner = owner;
    for (TreeItem* child : mChildren) child->setOwnerWindow(owner);
}

void TreeItem::noteChange() {
    mRenderedStringValid = false;
    if (mOwner) mOwner->noteItemsMeasureChanged();
}

void TreeItem::setText(const String& text) {
    mText = text;
    noteChange();
}

// Only a different width, larger or smaller, makes the tree measure again. A button that merely
// moves, say from y 0 to y 40 while scrolling, leaves the measurements valid.
void TreeItem::setButtonLocation(const Rect& location) {
    const bool wider = location.getWidth() != mButtonLocation.getWidth();
    mButtonLocation = location;
    if (wider && mOwner) mOwner->noteItemsMeasureChanged();
}

void TreeItem::toggleIsOpen() {
    mOpen = !mOpen;
    if (mOwner) mOwner->noteItemsMeasureChanged();
}

Font* TreeItem::getFont() const {
    if (mFont) return mFont;
    if (mOwner) {
        if (Font* inherited = mOwner->getFont()) return inherited;
    }
    return System::getSingleton().getDefaultFont();
}

// Null returns the item to the inherited font.
void TreeItem::setFont(Font* font) {
    mFont = font;
    noteChange();
}

void TreeItem::setFont(const String& name) {
    setFont(&FontManager::getSingleton().get(name));
}

// The colours go into the parsed string, so it has to be parsed again although its size may stay
// the same.
void TreeItem::setTextColours(const ColourRect& colours) {
    mTextColours = colours;
    noteChange();
}

void TreeItem::setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight) {
    setTextColours(ColourRect(topLeft, topRight, bottomLeft, bottomRight));
}

void TreeItem::setSelectionBrushImage(const String& imageset, const String& image) {
    setSelectionBrushImage(&ImagesetManager::getSingleton().get(imageset).getImage(image));
}

// ---- Children ----

TreeItem* TreeItem::getTreeItemFromIndex(size_t index) const {
    return index < mChildren.size() ? mChildren[index] : nullptr;
}

// The first match wins. Ids start at 0, so a search for 0 finds the first child that was never
// given one.
TreeItem* TreeItem::getTreeItemByUserID(int64_t id) const {
    for (TreeItem* child : mChildren) {
        if (child->mUserId == id) return child;
    }
    return nullptr;
}

bool TreeItem::contains(const TreeItem* item) const {
    if (item == this) return true;
    return std::any_of(mChildren.begin(), mChildren.end(), [item](const TreeItem* c) { return c->contains(item); });
}

// Without an owner, or with a null child, nothing is taken over and the caller keeps the child.
// The event goes out last, when the child is already in the list.
void TreeItem::addItem(TreeItem* child) {
    if (!child || !mOwner) return;
    Tree* tree = mOwner;
    child->setOwnerWindow(tree);
    if (tree->isSortEnabled()) {
        const auto place = std::upper_bound(mChildren.begin(), mChildren.end(), child->mSortKey,
                                            [](int key, const TreeItem* item) { return key < item->mSortKey; });
        mChildren.insert(place, child);
    } else {
        mChildren.push_back(child);
    }
    WindowEventArgs args(tree);
    tree->onListContentsChanged(args);
}

// The caller has already unlinked the child. Clearing the owner before the delete keeps the
// destructors of the child and its descendants from calling the tree again.
void TreeItem::letGo(TreeItem* child) {
    if (mOwner) mOwner->forgetItem(child);
    child->setOwnerWindow(nullptr);
    if (child->mAutoDelete) delete child;
}

// An item that is not a direct child is ignored without an event. Unlinking comes before letGo(),
// which may delete the child and would otherwise leave a dangling pointer in the list.
void TreeItem::removeItem(TreeItem* child) {
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (!child || found == mChildren.end()) return;
    Tree* tree = mOwner;
    mChildren.erase(found);
    letGo(child);
    if (tree) {
        WindowEventArgs args(tree);
        tree->onListContentsChanged(args);
    }
}

void TreeItem::RemoveChildrenItems() {
    // The list is emptied first, so the tree finds none of these children below this item while
    // they are being let go.
    ItemList children = std::exchange(mChildren, {});
    for (TreeItem* child : children) letGo(child);
    if (mOwner) mOwner->noteItemsMeasureChanged();
}

void TreeItem::sortItems() {
    std::sort(mChildren.begin(), mChildren.end(),
              [](const TreeItem* a, const TreeItem* b) { return a->mSortKey > b->mSortKey; });
}

// ---- Drawing ----

const RenderedString& TreeItem::renderedString() const {
    // Callers make sure that there is a font. The size is the widest line by the sum of the
    // heights: lines of 40x16 and 60x16 give 60x32.
    if (!mRenderedStringValid) {
        mRenderedString = Parser().parse(mText, getFont(), &mTextColours);
        mPixelSize = {};
        for (size_t line = 0; line < mRenderedString.getLineCount(); ++line) {
            const Size extent = mRenderedString.getPixelSize(line);
            mPixelSize = {std::max(mPixelSize.width, extent.width), mPixelSize.height + extent.height};
        }
        mRenderedStringValid = true;
    }
    return mRenderedString;
}

Size TreeItem::getPixelSize() const {
    // A parsed text had a font; trees ask for every item's size each frame.
    if (mRenderedStringValid) return mPixelSize;
    // Nothing is cached here, so a font that turns up later is still measured.
    if (!getFont()) return {0, 0};
    renderedString();
    return mPixelSize;
}

void TreeItem::draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const {
    Rect textArea = target;
    if (mIcon) {
        mIcon->draw(buffer, Rect(target.getPosition(), mIcon->getSize()), clipper, Faded(alpha));
        // The text and its brush begin right of the icon: with the target at x 10 and an icon 16
        // wide, the text starts at 26 and the brush at 24.
        textArea.left += mIcon->getWidth();
    }
    const Font* font = getFont();
    if (mSelected || mHovered) {
        Rect brush(textArea.left - kBrushReach, textArea.top - kBrushReach, textArea.right - kBrushReach,
                   textArea.bottom - kBrushReach);
        // The height comes from the font rather than the target; the descender is subtracted, so a
        // negative one adds to it.
        brush.bottom =
            font ? brush.top + font->getAscender() - font->getDescender() + kBrushExtraHeight : textArea.bottom - 1;
        const Rect clip = clipper ? Rect(clipper->left - kBrushClipLeft, clipper->top - kBrushClipTop,
                                         clipper->right + kBrushClipRight, clipper->bottom + kBrushClipBottom)
                                  : brush;
        drawBrush(buffer, brush, clip, alpha);
    }
    if (!font) return;
    const RenderedString& text = renderedString();
    const ColourRect colours = Faded(alpha);
    Vector2 position = textArea.getPosition();
    // Each line moves the next one down by its own height, which matches the height that
    // getPixelSize() reports.
    for (size_t line = 0; line < text.getLineCount(); ++line) {
        text.draw(line, buffer, position, &colours, clipper, 0);
        position.y += text.getPixelSize(line).height;
    }
}

// The end pieces keep their own width and the middle fills the rest: an area from 0 to 100 with
// ends 4 wide is split at 4 and 96.
void TreeItem::drawBrush(GeometryBuffer& buffer, const Rect& area, const Rect& clip, float alpha) const {
    if (!mBrushLeft || !mBrushMiddle || !mBrushRight) return;
    const ColourRect colours = Faded(alpha);
    const float middleLeft = area.left + mBrushLeft->getWidth();
    const float middleRight = area.right - mBrushRight->getWidth();
    mBrushLeft->draw(buffer, Rect(area.left, area.top, middleLeft, area.bottom), &clip, colours);
    mBrushMiddle->draw(buffer, Rect(middleLeft, area.top, middleRight, area.bottom), &clip, colours);
    mBrushRight->draw(buffer, Rect(middleRight, area.top, area.right, area.bottom), &clip, colours);
}

}  // namespace Gui
