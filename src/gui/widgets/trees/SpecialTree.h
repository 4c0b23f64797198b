#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowEventArgs.h"
#include "gui/text/RenderedString.h"

namespace Gui {

class Font;
class GeometryBuffer;
class Image;
class ImagerySection;
class RichEditboxComponent;
class Scrollbar;
class SpecialTree;

/// One entry of a SpecialTree: a title line, with an optional icon, and while it is open one row of rich-text
/// components under it, read from chat markup. Not a window: the tree draws it into its own geometry, and owns it
/// once it is added.
class SpecialTreeItem {
public:
    static const colour DefaultTextColour, DoneTextColour, FailTextColour;

    SpecialTreeItem(const String& text, unsigned itemId = 0, int64_t time = 0, Font* font = nullptr,
                    void* userData = nullptr);
    virtual ~SpecialTreeItem();
    SpecialTreeItem(const SpecialTreeItem&) = delete;
    SpecialTreeItem& operator=(const SpecialTreeItem&) = delete;

    const String& getText() const { return mText; }
    void setText(const String& text);
    unsigned getID() const { return mItemId; }
    void* getUserData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }
    int64_t getTime() const { return mTime; }
    /// The tree is not sorted again.
    void setTime(int64_t time);
    /// Its own font, else its tree's, else the System's default.
    Font* getFont() const;
    void setFont(Font* font);
    /// Throws UnknownObjectException for an unknown name.
    void setFont(const String& name);
    const ColourRect& getTextColours() const { return mTextColours; }
    void setTextColours(colour topLeft, colour topRight, colour bottomLeft, colour bottomRight);
    const Image* getIcon() const { return mIcon; }
    void setIcon(const Image* icon) { mIcon = icon; }
    SpecialTree* getOwnerWindow() const { return mOwner; }
    void setOwnerWindow(SpecialTree* owner) { mOwner = owner; }

    bool getIsOpen() const { return mOpen; }
    void setIsOpen(bool open) { mOpen = open; }
    bool getIsInfoOpen() const { return mInfoOpen; }
    const Rect& getButtonLocation() const { return mButtonLocation; }
    void setButtonLocation(const Rect& location) { mButtonLocation = location; }
    const Rect& getInfoButtonLocation() const { return mInfoButtonLocation; }
    void setInfoButtonLocation(const Rect& location) { mInfoButtonLocation = location; }

    /// Takes the component over; null is ignored.
    void addChildCompent(RichEditboxComponent* component);
    /// Null at or past the count.
    RichEditboxComponent* getCompentFromIndex(size_t index) const;
    size_t getCompentCount() const { return mComponents.size(); }
    /// Replaces the components by those that `markup` describes: "T" texts, "I" images and "G" go-to links.
    void ParseChildrenCompentText(const String& markup);

    /// Of the title; nothing without a font.
    virtual Size getPixelSize() const;
    /// The icon in a square at the top left, then the title in the item's font and colours.
    virtual void draw(GeometryBuffer& buffer, const Rect& target, float alpha, const Rect* clipper) const;
    virtual bool operator<(const SpecialTreeItem& other) const { return mTime < other.mTime; }
    virtual bool operator>(const SpecialTreeItem& other) const { return mTime > other.mTime; }

private:
    String mText;
    unsigned mItemId;
    void* mUserData;
    int64_t mTime;
    Font* mFont;
    Rect mButtonLocation;
    Rect mInfoButtonLocation;
    SpecialTree* mOwner = nullptr;
    ColourRect mTextColours{DefaultTextColour};
    const Image* mIcon = nullptr;
    std::vector<std::unique_ptr<RichEditboxComponent>> mComponents;
    bool mOpen = true;
    bool mInfoOpen = false;
    mutable RenderedString mRenderedString;
    mutable Size mPixelSize;
    mutable bool mRenderedStringValid = false;
};

/// WindowEventArgs with the item concerned.
class SpecialTreeEventArgs : public WindowEventArgs {
public:
    SpecialTreeEventArgs(Window* window, SpecialTreeItem* concerned) : WindowEventArgs(window), treeItem(concerned) {}

    SpecialTreeItem* treeItem;
};

/// A flat list of SpecialTreeItems, newest first: each a title with an open/close button on the left and an info
/// button on the right, and, while open, a row of rich-text components under it that take taps and highlight links
/// and images under the pointer. Every draw shows the list from its top. The tree owns its items.
class SpecialTree : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventListContentsChanged, EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    static const String EventBranchOpened, EventBranchClosed, EventOpenInfo, EventCloseInfo;
    static const String VertScrollbarNameSuffix;

    SpecialTree(const String& type, const String& name);
    ~SpecialTree() override;

    /// Takes the four button imageries and the vertical bar from the look. Runs whenever a look is assigned.
    virtual void initialise();
    void setLookNFeel(const String& look) override;

    // ---- Items ----

    size_t getItemCount() const { return mItems.size(); }
    const std::vector<SpecialTreeItem*>& getItemList() const { return mItems; }
    /// After every item at least as new; first when sorting is off. An item without components is not taken (and
    /// stays the caller's).
    void addItem(SpecialTreeItem* item);
    /// Deletes it.
    void removeItem(const SpecialTreeItem* item);
    /// Lets go of an item that is being deleted elsewhere, without deleting it.
    void forgetItem(const SpecialTreeItem* item);
    void resetList();
    bool isSortEnabled() const { return mSorted; }
    void setSortingEnabled(bool enabled);
    void reSort();
    SpecialTreeItem* findItemWithIDFromList(unsigned id) const;
    /// Whether an item with the same id is in the list.
    bool isTreeItemInList(const SpecialTreeItem* item) const;
    bool isVertScrollbarAlwaysShown() const { return mForceVert; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mForceHorz; }
    void setShowHorzScrollbar(bool shown);

    // ---- Geometry, in the tree's own pixels ----

    Scrollbar* getVertScrollbar() const;
    /// The item whose title is at `point`; in an item's component row, null with that item's index in `index`.
    SpecialTreeItem* getItemAtPoint(const Vector2& point, int& index) const;
    /// The component of item `index` under `point`'s x; null between components and for a closed item.
    RichEditboxComponent* getCompentAtPoint(const Vector2& point, int index) const;
    /// The first go-to link of the first open item that has one.
    RichEditboxComponent* getFirstGoToCompent() const;
    /// Where the first item's first go-to link lies, while that item is open.
    Rect getFirstGoToCompentPos() const;
    virtual Rect getTreeRenderArea() const;
    const Rect& getItemArea() const { return mItemArea; }
    void setItemArea(const Rect& area) { mItemArea = area; }
    void configureScrollbars();
    void handleUpdatedItemData() { invalidate(); }
    void populateGeometryBuffer() override;
    RichEditboxComponent* getHoveredCompent() const { return mHovered; }

protected:
    virtual Scrollbar* createVertScrollbar(const String& name) const;
    virtual Scrollbar* createHorzScrollbar(const String& name) const;
    virtual void cacheTreeBaseImagery() {}
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    virtual void onBranchOpened(SpecialTreeEventArgs& e);
    virtual void onBranchClosed(SpecialTreeEventArgs& e);
    virtual void onOpenItemInfo(SpecialTreeEventArgs& e);
    virtual void onCloseItemInfo(SpecialTreeEventArgs& e);

    void onSized(WindowEventArgs& e) override;
    void onMouseLeaves(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing.
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    float totalItemsHeight() const;
    float widestItemWidth() const;
    /// Lays out the items, placing their buttons, and draws them when asked.
    void layItems(bool draw);
    void setHovered(RichEditboxComponent* component);
    void sortByTime();
    /// Deletes an item the tree let go of, or keeps it while a component's handler runs.
    void retire(SpecialTreeItem* item);

    bool mSorted = true;
    bool mForceVert = false;
    bool mForceHorz = false;
    bool mDragConnected = false;
    std::vector<SpecialTreeItem*> mItems;
    const ImagerySection* mOpenButton = nullptr;
    const ImagerySection* mCloseButton = nullptr;
    const ImagerySection* mOpenInfoButton = nullptr;
    const ImagerySection* mCloseInfoButton = nullptr;
    RichEditboxComponent* mHovered = nullptr;
    Rect mItemArea{0, 0, 0, 0};
    int mDispatching = 0;
    std::vector<SpecialTreeItem*> mRetired;
};

}  // namespace Gui
