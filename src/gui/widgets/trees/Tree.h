#pragma once

#include <span>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowEventArgs.h"
#include "gui/widgets/trees/TreeItem.h"

namespace Gui {

class ImagerySection;
class Scrollbar;

/// WindowEventArgs with the item concerned, which may be null.
class TreeEventArgs : public WindowEventArgs {
public:
    TreeEventArgs(Window* window, TreeItem* concerned) : WindowEventArgs(window), treeItem(concerned) {}

    TreeItem* treeItem;
};

/// A hierarchy of TreeItems, drawn into the tree's own geometry. A tap on a branch opens or closes it, a tap on a leaf
/// selects it, and a drag scrolls through the vertical bar, which, like the horizontal one, is never shown. The tree
/// owns its auto-deleted items. It handles no keys.
class Tree : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventListContentsChanged, EventSelectionChanged, EventSortModeChanged;
    static const String EventMultiselectModeChanged, EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    static const String EventBranchOpened, EventBranchClosed;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix;

    Tree(const String& type, const String& name);
    ~Tree() override;

    /// Takes the button imagery and the scroll bars from the look. Runs whenever a look is assigned.
    virtual void initialise();
    void setLookNFeel(const String& look) override;

    // ---- Items ----

    size_t getItemCount() const { return mItems.size(); }
    const TreeItem::ItemList& getItemList() const { return mItems; }
    void addItem(TreeItem* item);
    /// Before `position`, or first when it is null; into the sorted place when the tree sorts.
    void insertItem(TreeItem* item, const TreeItem* position);
    /// Top-level items only.
    void removeItem(const TreeItem* item);
    void resetList();
    bool isTreeItemInList(const TreeItem* item) const;
    /// Makes the tree let go of every pointer to `item` or to an item below it, which is going away.
    void forgetItem(const TreeItem* item);

    TreeItem* findFirstItemWithText(const String& text);
    TreeItem* findNextItemWithText(const String& text, const TreeItem* start);
    TreeItem* findFirstItemWithID(unsigned id);
    TreeItem* findNextItemWithID(unsigned id, const TreeItem* start);
    TreeItem* findFirstItemWithUserID(int64_t id);

    // ---- Selection ----

    /// Of the top-level items.
    size_t getSelectedCount() const;
    TreeItem* getFirstSelectedItem() const { return getNextSelected(nullptr); }
    /// Among the items shown, after `start`.
    TreeItem* getNextSelected(const TreeItem* start) const;
    TreeItem* getLastSelectedItem() const { return mLastSelected; }
    TreeItem* getHoveredItem() const { return mHovered; }
    void clearAllSelections();
    /// The item must be shown; throws InvalidRequestException otherwise.
    void setItemSelectState(TreeItem* item, bool state);
    void setItemSelectState(size_t index, bool state);

    // ---- Settings ----

    bool isSortEnabled() const { return mSorted; }
    void setSortingEnabled(bool enabled);
    bool isMultiselectEnabled() const { return mMultiSelect; }
    void setMultiselectEnabled(bool enabled);
    bool isItemTooltipsEnabled() const { return mItemTooltips; }
    void setItemTooltipsEnabled(bool enabled) { mItemTooltips = enabled; }
    /// Neither flag makes its bar visible.
    bool isVertScrollbarAlwaysShown() const { return mForceVert; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mForceHorz; }
    void setShowHorzScrollbar(bool shown);
    /// Lets any button act on the tree, not only the left.
    void SetRightButtonEnbale(bool enabled) { mRightButton = enabled; }

    // ---- Geometry ----

    /// Made by the look; null before it is assigned.
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    /// Leaves the scroll position as it is.
    void ensureItemIsVisible(const TreeItem* item);
    /// At a point in the tree's own pixels; null where there is none.
    TreeItem* getItemAtPoint(const Vector2& point) const;
    /// Where the renderer draws the items; kept by it at each render.
    virtual Rect getTreeRenderArea() const;
    const Rect& getItemArea() const { return mItemArea; }
    void setItemArea(const Rect& area) { mItemArea = area; }
    void configureScrollbars();
    void handleUpdatedItemData();
    void populateGeometryBuffer() override;

    virtual void onListContentsChanged(WindowEventArgs& e);
    /// An item's size, or which items are shown, changed: the scroll range is measured again.
    void noteItemsMeasureChanged() { mMeasured = false; }

protected:
    virtual Scrollbar* createVertScrollbar(const String& name) const;
    virtual Scrollbar* createHorzScrollbar(const String& name) const;
    virtual void cacheTreeBaseImagery() {}
    virtual void onSelectionChanged(TreeEventArgs& e);
    virtual void onSortModeChanged(WindowEventArgs& e);
    virtual void onMultiselectModeChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    virtual void onBranchOpened(TreeEventArgs& e);
    virtual void onBranchClosed(TreeEventArgs& e);

    void onSized(WindowEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing.
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    /// Whether something was deselected.
    bool clearSelections(const TreeItem::ItemList& items);
    /// Places the items' buttons and, when asked, draws the items.
    void drawItems(std::span<TreeItem* const> items, Vector2& position, float bottom, bool draw);
    void drawFromTop(bool draw);
    void layItems();
    void toggleBranch(TreeItem& item);
    void setHovered(TreeItem* item);
    void fireSelectionChanged(TreeItem* item);
    float totalItemsHeight(const TreeItem::ItemList& items) const;
    /// Without the part that the horizontal scroll position adds.
    float widestItemWidth(const TreeItem::ItemList& items, int depth) const;
    void measureItems();
    bool isShown(const TreeItem* item, const TreeItem::ItemList& items) const;

    bool mSorted = false;
    bool mMultiSelect = false;
    bool mForceVert = false;
    bool mForceHorz = false;
    bool mItemTooltips = false;
    bool mRightButton = false;
    TreeItem::ItemList mItems;
    TreeItem* mLastSelected = nullptr;
    TreeItem* mHovered = nullptr;
    const ImagerySection* mOpenButton = nullptr;
    const ImagerySection* mCloseButton = nullptr;
    Rect mItemArea;
    // What the items measure, shown as they are, while mMeasured holds.
    bool mMeasured = false;
    float mTotalHeight = 0;
    float mWidestWidth = 0;
    /// Where each top-level item starts, below the first, and after the last where the items end.
    std::vector<float> mTopOffsets{0};
};

}  // namespace Gui
