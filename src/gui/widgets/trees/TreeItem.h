#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/text/RenderedString.h"

namespace Gui {

class Font;
class GeometryBuffer;
class Image;
class Tree;

/// One line of a Tree: a text with an optional icon, and children shown indented below it while it is open. Not a
/// window: the tree draws it into its own geometry. An auto-deleted item is deleted by whoever removes it, and
/// deletes its own auto-deleted children.
class TreeItem {
public:
    using ItemList = std::vector<TreeItem*>;

    static const colour DefaultTextColour, DefaultSelectionColour;

    /// A sort key of 0 sorts by the item id. Throws UnknownObjectException without the imageset "component5".
    TreeItem(const String& text, unsigned itemId = 0, void* userData = nullptr, bool disabled = false,
             bool autoDelete = true, int sortKey = 0);
    virtual ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    const String& getText() const { return mText; }
    void setText(const String& text);
    const String& getTooltipText() const { return mTooltipText; }
    void setTooltipText(const String& text) { mTooltipText = text; }
    unsigned getID() const { return mItemId; }
    void setID(unsigned id) { mItemId = id; }
    void* getUserData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }
    int64_t getUserID() const { return mUserId; }
    void setUserID(int64_t id) { mUserId = id; }
    int getSortKey() const { return mSortKey; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }
    bool isDisabled() const { return mDisabled; }
    void setDisabled(bool disabled) { mDisabled = disabled; }
    bool isAutoDeleted() const { return mAutoDelete; }
    void setAutoDeleted(bool autoDelete) { mAutoDelete = autoDelete; }
    bool isHovered() const { return mHovered; }
    void setHovered(bool hovered) { mHovered = hovered; }
    Tree* getOwnerWindow() const { return mOwner; }
    /// The item and all its descendants belong to the tree (or, with null, to none).
    void setOwnerWindow(Tree* owner);

    /// Its own font, else its tree's, else the System's default.
    Font* getFont() const;
    void setFont(Font* font);
    /// Throws UnknownObjectException for an unknown name.
    void setFont(const String& name);
    const ColourRect& getTextColours() const { return mTextColours; }
    void setTextColours(const ColourRect& colours);
    void setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight);
    /// Kept for the scripts; the brush images are what is drawn.
    const ColourRect& getSelectionColours() const { return mSelectionColours; }
    void setSelectionColours(const ColourRect& colours) { mSelectionColours = colours; }
    const Image* getSelectionBrushImage() const { return mSelectionBrush; }
    void setSelectionBrushImage(const Image* image) { mSelectionBrush = image; }
    void setSelectionBrushImage(const String& imageset, const String& image);
    const Image* getIcon() const { return mIcon; }
    void setIcon(const Image* icon) { mIcon = icon; }
    const Rect& getButtonLocation() const { return mButtonLocation; }
    void setButtonLocation(const Rect& location);

    bool getIsOpen() const { return mOpen; }
    void toggleIsOpen();
    size_t getItemCount() const { return mChildren.size(); }
    const ItemList& getItemList() const { return mChildren; }
    /// Null past the last child.
    TreeItem* getTreeItemFromIndex(size_t index) const;
    /// Among the direct children; null when none has it.
    TreeItem* getTreeItemByUserID(int64_t id) const;
    /// Into the sorted place when the tree sorts, else at the end. The item must belong to a tree.
    void addItem(TreeItem* child);
    void removeItem(TreeItem* child);
    /// Deletes the auto-deleted children and lets go of the others, without telling the tree's scripts.
    void RemoveChildrenItems();
    /// By descending sort key.
    void sortItems();
    /// Whether `item` is this one or lies below it.
    bool contains(const TreeItem* item) const;

    /// Of the text, in pixels; nothing without a font.
    virtual Size getPixelSize() const;
    /// The icon at the top left, the brush while selected or hovered, then the text.
    virtual void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const;
    virtual bool operator<(const TreeItem& other) const { return mText < other.mText; }
    virtual bool operator>(const TreeItem& other) const { return other.mText < mText; }

private:
    const RenderedString& renderedString() const;
    void drawBrush(GeometryBuffer& buffer, const Rect& area, const Rect& clip, float alpha) const;
    void letGo(TreeItem* child);
    /// The text's size, or which items are shown, may have changed.
    void noteChange();

    String mText;
    String mTooltipText;
    unsigned mItemId;
    void* mUserData;
    bool mSelected = false;
    bool mDisabled;
    bool mAutoDelete;
    Rect mButtonLocation;
    Tree* mOwner = nullptr;
    ColourRect mSelectionColours{DefaultSelectionColour};
    ColourRect mTextColours{DefaultTextColour};
    const Image* mSelectionBrush;
    const Image* mBrushLeft;
    const Image* mBrushMiddle;
    const Image* mBrushRight;
    Font* mFont = nullptr;
    const Image* mIcon = nullptr;
    ItemList mChildren;
    bool mOpen = false;
    mutable RenderedString mRenderedString;
    mutable Size mPixelSize;  ///< Of mRenderedString.
    mutable bool mRenderedStringValid = false;
    int64_t mUserId = 0;
    int mSortKey;
    bool mHovered = false;
};

/// The scripts' way to make an item.
TreeItem* guiLua_createTreeItem(const String& text, unsigned id, void* userData, bool disabled, bool autoDelete);

}  // namespace Gui
