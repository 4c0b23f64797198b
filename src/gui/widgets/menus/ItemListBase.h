#pragma once

#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class ItemListBase;

/// What an ItemEntry needs of its renderer.
class ItemEntryWindowRenderer : public WindowRenderer {
public:
    explicit ItemEntryWindowRenderer(const String& name) : WindowRenderer(name, "ItemEntry") {}

    /// The size that the entry would have.
    virtual Size getItemPixelSize() const = 0;
};

/// What an ItemListBase needs of its renderer.
class ItemListBaseWindowRenderer : public WindowRenderer {
public:
    explicit ItemListBaseWindowRenderer(const String& name) : WindowRenderer(name, "ItemListBase") {}

    /// Where the entries are shown, in the list's own pixels.
    virtual Rect getItemRenderArea() const = 0;
};

/// An entry of an item list: a window that can be selected. A new one is not selectable.
class ItemEntry : public Window {
public:
    static const String WidgetTypeName, EventSelectionChanged;

    ItemEntry(const String& type, const String& name);

    /// Throws InvalidRequestException without a renderer.
    Size getItemPixelSize() const;
    ItemListBase* getOwnerList() const { return mOwner; }
    bool isSelected() const { return mSelected; }
    bool isSelectable() const { return mSelectable; }
    void setSelected(bool selected) { setSelected_impl(selected, true); }
    void select() { setSelected_impl(true, true); }
    void deselect() { setSelected_impl(false, true); }
    /// Turning it off deselects the entry first.
    void setSelectable(bool selectable);
    /// Tells the owner list when `notify` is set.
    void setSelected_impl(bool selected, bool notify);

    void onMouseClicked(MouseEventArgs& e) override;

protected:
    friend class ItemListBase;

    virtual void onSelectionChanged(WindowEventArgs& e);
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "ItemEntry"; }

    ItemListBase* mOwner = nullptr;
    bool mSelected = false;
    bool mSelectable = false;
};

/// A window whose entries are ItemEntry windows, kept in display order, laid out by the class and optionally sorted by
/// text or sized to its content. The window tree owns the entries.
class ItemListBase : public Window {
public:
    enum SortMode { Ascending, Descending, UserSort };
    using SortCallback = bool (*)(const ItemEntry* a, const ItemEntry* b);

    static const String EventNamespace;
    static const String EventListContentsChanged, EventSortEnabledChanged, EventSortModeChanged;

    ItemListBase(const String& type, const String& name);

    size_t getItemCount() const { return mItems.size(); }
    /// Throws InvalidRequestException past the last.
    ItemEntry* getItemFromIndex(size_t index) const;
    /// Throws InvalidRequestException for an entry of another list.
    size_t getItemIndex(const ItemEntry* item) const;
    /// After `start`, or from the first when it is null.
    ItemEntry* findItemWithText(const String& text, const ItemEntry* start) const;
    bool isItemInList(const ItemEntry* item) const { return item && item->mOwner == this; }

    void addItem(ItemEntry* item);
    /// Before `position`, or first when it is null; into the sorted place when the list sorts.
    void insertItem(ItemEntry* item, const ItemEntry* position);
    void removeItem(ItemEntry* item);
    void resetList();
    /// The one way in for a change of the contents.
    void handleUpdatedItemData(bool resort = false);

    bool isAutoResizeEnabled() const { return mAutoResize; }
    void setAutoResizeEnabled(bool enabled);
    virtual void sizeToContent() { sizeToContent_impl(); }
    bool isSortEnabled() const { return mSortEnabled; }
    void setSortEnabled(bool enabled);
    SortMode getSortMode() const { return mSortMode; }
    void setSortMode(SortMode mode);
    void setSortCallback(SortCallback callback);
    void sortList(bool relayout = true);
    /// Throws InvalidRequestException without a renderer.
    Rect getItemRenderArea() const;
    Window* getContentPane() const { return mPane; }

    virtual void notifyItemClicked(ItemEntry* /*item*/) {}
    virtual void notifyItemSelectState(ItemEntry* /*item*/, bool /*state*/) {}
    void performChildWindowLayout() override;
    void endInitialisation() override;

protected:
    virtual void sizeToContent_impl();
    virtual Size getContentSize() const = 0;
    virtual void layoutItemWidgets() = 0;
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onSortEnabledChanged(WindowEventArgs& e);
    virtual void onSortModeChanged(WindowEventArgs& e);

    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == "ItemListBase"; }
    void addChild_impl(Window* child) override;
    void onChildRemoved(WindowEventArgs& e) override;
    /// An entry that leaves the pane, by whatever route, leaves the list.
    virtual void paneLostChild(Window* child);

    /// For a list that starts sized to its content, before it has a renderer to measure with.
    void startAutoResized() { mAutoResize = true; }

    std::vector<ItemEntry*> mItems;
    Window* mPane = this;

private:
    bool comesBefore(const ItemEntry* a, const ItemEntry* b) const;
    void enter(ItemEntry* item, std::vector<ItemEntry*>::iterator place);

    bool mAutoResize = false;
    bool mSortEnabled = false;
    SortMode mSortMode = Ascending;
    SortCallback mSortCallback = nullptr;
    bool mResort = false;
};

}  // namespace Gui
