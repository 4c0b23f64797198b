#pragma once

#include <memory>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowEventArgs.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedString.h"

namespace Gui {

class Font;
class GeometryBuffer;
class GroupBtnTree;
class Image;
class Scrollbar;

/// One image button of a GroupBtnTree, with centred text; a group holds sub-buttons, which it owns.
class GroupBtnItem {
public:
    using ItemList = std::vector<GroupBtnItem*>;

    static const colour DefaultSelectionColour, DefaultTextColour, DefaultHoveringColour;

    /// Takes its images from the imageset "MainControl3" where that is loaded. A board colour other than 0 draws the
    /// text with a border of that colour.
    GroupBtnItem(const String& text, unsigned id = 0, const colour& boardColour = colour(0u), void* userData = nullptr);
    virtual ~GroupBtnItem();
    GroupBtnItem(const GroupBtnItem&) = delete;
    GroupBtnItem& operator=(const GroupBtnItem&) = delete;

    const String& getText() const { return mText; }
    void setText(const String& text);
    const String& getTooltipText() const { return mTooltipText; }
    void setTooltipText(const String& text) { mTooltipText = text; }
    unsigned getID() const { return mId; }
    void* getUserData() const { return mUserData; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }
    bool getIsOpen() const { return mOpen; }
    void toggleIsOpen() { mOpen = !mOpen; }
    bool isHovered() const { return mHovered; }
    void setHovered(bool hovered) { mHovered = hovered; }
    GroupBtnTree* getOwnerWindow() const { return mOwner; }
    /// The item and all its buttons belong to the tree (or, with null, to none).
    void setOwnerWindow(GroupBtnTree* owner);
    GroupBtnItem* getParentItem() const { return mParent; }

    Font* getFont() const;
    void setFont(Font* font);
    void setFont(const String& name);
    void setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight);
    void setSelectionColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight);
    void setBoardColor(const colour& boardColour);
    /// Each by imageset and image name; unknown names throw UnknownObjectException.
    void seNormalImage(const String& imageset, const String& image);
    void setHoverImage(const String& imageset, const String& image);
    void setSelectionImage(const String& imageset, const String& image);
    void setOpenImage(const String& imageset, const String& image);

    size_t getItemCount() const { return mChildren.size(); }
    const ItemList& getItemList() const { return mChildren; }
    GroupBtnItem* getTreeItemFromIndex(size_t index) const;
    void addItem(GroupBtnItem* child);
    GroupBtnItem* addItem(const String& text, unsigned id, const colour& boardColour, void* userData);
    /// Not deleted.
    void removeItem(GroupBtnItem* child);
    void RemoveChildrenItems();
    bool contains(const GroupBtnItem* item) const;

    /// The normal image's size.
    Size getItemSize() const;
    /// The text's size.
    virtual Size getPixelSize() const;
    virtual void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const;
    virtual void drawText(GeometryBuffer& buffer, const Rect& target, const ColourRect& colours,
                          const Rect* clipper) const;

private:
    const RenderedString& renderedString() const;

    String mText;
    String mTooltipText;
    unsigned mId;
    void* mUserData;
    bool mSelected = false;
    bool mOpen = false;
    bool mHovered = false;
    GroupBtnTree* mOwner = nullptr;
    GroupBtnItem* mParent = nullptr;
    ColourRect mSelectionColours{DefaultSelectionColour};
    ColourRect mTextColours{DefaultTextColour};
    ColourRect mHoverColours{DefaultHoveringColour};
    colour mBoardColour;
    Font* mFont = nullptr;
    ItemList mChildren;
    mutable RenderedString mRenderedString;
    mutable bool mRenderedStringValid = false;
    mutable std::unique_ptr<CentredRenderedString> mFormatted;
    const Image* mNormalImage = nullptr;
    const Image* mHoverImage = nullptr;
    const Image* mSelectionImage = nullptr;
    const Image* mOpenImage = nullptr;
};

/// WindowEventArgs with the button concerned.
class GroupBtnTreeEventArgs : public WindowEventArgs {
public:
    GroupBtnTreeEventArgs(Window* window, GroupBtnItem* concerned) : WindowEventArgs(window), treeItem(concerned) {}

    GroupBtnItem* treeItem;
};

/// A column of image buttons, where a group button opens its sub-buttons below it, one group at a time, and selects
/// the first. A drag scrolls it through its hidden vertical bar. It owns its buttons.
class GroupBtnTree : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventListContentsChanged, EventSelectionChanged, EventBranchOpened, EventBranchClosed;
    static const String VertScrollbarNameSuffix;

    GroupBtnTree(const String& type, const String& name);
    ~GroupBtnTree() override;

    virtual void initialise();
    void setLookNFeel(const String& look) override;

    void addItem(GroupBtnItem* item);
    GroupBtnItem* addItem(const String& text, unsigned id, const colour& boardColour, void* userData);
    void insertItem(GroupBtnItem* item, const GroupBtnItem* position);
    /// Deletes it with its buttons.
    void removeItem(GroupBtnItem* item);
    void resetList();
    size_t getItemCount() const { return mItems.size(); }
    const GroupBtnItem::ItemList& getItemList() const { return mItems; }
    GroupBtnItem* getSelectedItem() const { return mSelected; }
    GroupBtnItem* getOpenItem() const { return mOpen; }
    GroupBtnItem* getHoveredItem() const { return mHovered; }
    GroupBtnItem* findFirstItemWithID(unsigned id) const;
    GroupBtnItem* findNextItemWithID(unsigned id, const GroupBtnItem* start) const;
    bool isTreeItemInList(const GroupBtnItem* item) const;
    /// The item must be shown; the state plays no part.
    void setItemSelectState(GroupBtnItem* item, bool state);
    void SetLastOpenItem(GroupBtnItem* group, size_t childIndex);
    /// Without events.
    void SetLastSelectItem(GroupBtnItem* item);
    void setItemTooltipsEnabled(bool enabled) { mItemTooltips = enabled; }
    void SetRightButtonEnbale(bool enabled) { mRightButton = enabled; }
    void clearAllSelections() {}
    void ensureItemIsVisible(const GroupBtnItem* item) const;
    GroupBtnItem* getItemAtPoint(const Vector2& point) const;
    void handleUpdatedItemData();
    /// Lets go of every pointer to `item` and what lies below it.
    void forgetItem(const GroupBtnItem* item);

    Scrollbar* getVertScrollbar() const;
    virtual Rect getTreeRenderArea() const { return mItemArea; }
    void setItemArea(const Rect& area) { mItemArea = area; }
    void configureScrollbars(bool clamp);
    void populateGeometryBuffer() override;

protected:
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onSelectionChanged(GroupBtnTreeEventArgs& e);
    virtual void onBranchOpened(GroupBtnTreeEventArgs& e);
    virtual void onBranchClosed(GroupBtnTreeEventArgs& e);
    void onSized(WindowEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing.
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    void drawItems(const GroupBtnItem::ItemList& items, Vector2& position);
    void select(GroupBtnItem* item);
    void setHovered(GroupBtnItem* item);
    void fire(void (GroupBtnTree::*handler)(GroupBtnTreeEventArgs&), GroupBtnItem* item);
    bool isShown(const GroupBtnItem* item) const;

    bool mItemTooltips = false;
    bool mRightButton = false;
    GroupBtnItem::ItemList mItems;
    GroupBtnItem* mSelected = nullptr;
    GroupBtnItem* mOpen = nullptr;
    GroupBtnItem* mSelectedGroup = nullptr;
    GroupBtnItem* mHovered = nullptr;
    Rect mItemArea;
};

}  // namespace Gui
