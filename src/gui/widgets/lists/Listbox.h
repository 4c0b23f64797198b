#pragma once

#include <vector>

#include "gui/core/window/Window.h"
#include "gui/core/window/WindowRenderer.h"

namespace Gui {

class ListboxItem;
class Scrollbar;

/// A single column of items, stacked top to bottom, with a selection of one or of many. It sorts by item id when
/// asked to and scrolls by drag and wheel through its vertical bar. Its window renderer draws it and says where the
/// items lie. Items that are auto-deleted belong to the list; it forgets an item the moment the item leaves it.
class Listbox : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    static const String EventListContentsChanged, EventSelectionChanged, EventSortModeChanged;
    static const String EventMultiselectModeChanged, EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix;

    Listbox(const String& type, const String& name);
    ~Listbox() override;

    void initialiseComponents() override;

    // ---- Items. Out-of-range indices and items of other lists throw InvalidRequestException. ----

    size_t getItemCount() const { return mItems.size(); }
    ListboxItem* getListboxItemFromIndex(size_t index) const;
    size_t getItemIndex(const ListboxItem* item) const;
    bool isListboxItemInList(const ListboxItem* item) const;
    /// Search from the item after `start`, or from the first without one; null when none matches.
    ListboxItem* findItemWithText(const String& text, const ListboxItem* start) const;
    ListboxItem* findItemWithID(unsigned id, const ListboxItem* start) const;
    /// A sorted list puts the item after every item whose id is not greater. Null is ignored; an item that is in a
    /// list already is refused.
    void addItem(ListboxItem* item);
    /// Before `position`, or at the front for null; a sorted list ignores the position.
    void insertItem(ListboxItem* item, const ListboxItem* position);
    /// Destroys the item when it is auto-deleted; ignores null and items of other lists.
    void removeItem(const ListboxItem* item);
    void resetList();
    /// After items changed their texts or ids: sorts again, if sorted, and fits the bars.
    void handleUpdatedItemData();

    // ---- Selection ----

    size_t getSelectedCount() const;
    ListboxItem* getFirstSelectedItem() const { return getNextSelected(nullptr); }
    ListboxItem* getNextSelected(const ListboxItem* start) const;
    bool isItemSelected(size_t index) const;
    void setItemSelectState(ListboxItem* item, bool state);
    void setItemSelectState(size_t index, bool state);
    void clearAllSelections();
    bool isMultiselectEnabled() const { return mMultiselect; }
    void setMultiselectEnabled(bool enabled);

    // ---- Modes ----

    bool isSortEnabled() const { return mSorted; }
    void setSortingEnabled(bool enabled);
    bool isItemTooltipsEnabled() const { return mItemTooltips; }
    void setItemTooltipsEnabled(bool enabled) { mItemTooltips = enabled; }
    bool isVertScrollbarAlwaysShown() const { return mForceVertScroll; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mForceHorzScroll; }
    void setShowHorzScrollbar(bool shown);

    // ---- Geometry, in the list's pixels ----

    /// Throws InvalidRequestException without a window renderer.
    Rect getListRenderArea() const;
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    float getTotalItemsHeight() const;
    float getWidestItemWidth() const;
    /// Null outside the items.
    ListboxItem* getItemAtPoint(const Vector2& point) const;
    /// An index at or past the end scrolls to the end.
    void ensureItemIsVisible(size_t index);
    void ensureItemIsVisible(const ListboxItem* item) { ensureItemIsVisible(getItemIndex(item)); }

    void onMouseLeaves(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    /// A lifted finger hovers nothing: the row under it stops looking hovered.
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    virtual void onListContentsChanged(WindowEventArgs& e);
    virtual void onSelectionChanged(WindowEventArgs& e);
    virtual void onSortModeChanged(WindowEventArgs& e);
    virtual void onMultiselectModeChanged(WindowEventArgs& e);
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    /// Called as an item leaves the list, before it may be destroyed: drop every pointer to it.
    virtual void forgetItem(const ListboxItem* item);

    void onSized(WindowEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;
    bool validateWindowRenderer(const String& className) const override { return className == EventNamespace; }

    void configureScrollbars();
    /// Selects every item from one index to the other, both included, in either order, without events.
    void selectRange(size_t first, size_t last);
    /// Answers whether any item was selected.
    bool clearAllSelections_impl();
    /// Empties the list without events; answers whether it held anything.
    bool resetList_impl();
    /// Takes the item out and destroys it when it is auto-deleted.
    void releaseItem(ListboxItem* item);
    const std::vector<ListboxItem*>& getItems() const { return mItems; }
    /// The item at a point of the screen; null without a window renderer, which input must not fail for.
    ListboxItem* getItemUnder(const Vector2& screenPoint) const;
    /// Moves the hover to the item, or to none.
    void setHovered(ListboxItem* item);

    ListboxItem* mLastSelected = nullptr;

private:
    static void refuseOwnedItem(const ListboxItem& item, const char* caller);
    void sortItems();
    void insertSorted(ListboxItem* item);
    /// Throws InvalidRequestException with the caller's text when the item is not in the list.
    std::vector<ListboxItem*>::const_iterator findItem(const ListboxItem* item, const char* caller) const;
    std::vector<ListboxItem*>::const_iterator afterStart(const ListboxItem* start) const;

    bool mSorted = false;
    bool mMultiselect = false;
    bool mForceVertScroll = false;
    bool mForceHorzScroll = false;
    bool mItemTooltips = false;
    std::vector<ListboxItem*> mItems;
    ListboxItem* mHovered = nullptr;
};

class ListboxWindowRenderer : public WindowRenderer {
public:
    explicit ListboxWindowRenderer(const String& name) : WindowRenderer(name, Listbox::EventNamespace) {}

    /// Where the items lie, in the list's pixels.
    virtual Rect getListRenderArea() const = 0;
};

}  // namespace Gui
