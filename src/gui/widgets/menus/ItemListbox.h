#pragma once

#include "gui/widgets/menus/ItemListBase.h"

namespace Gui {

class ClippedContainer;
class Scrollbar;

/// An item list whose entries lie on a clipped pane, moved by a vertical and a horizontal scroll bar that show only
/// when forced.
class ScrolledItemListBase : public ItemListBase {
public:
    static const String EventNamespace, EventVertScrollbarModeChanged, EventHorzScrollbarModeChanged;
    static const String VertScrollbarNameSuffix, HorzScrollbarNameSuffix, ContentPaneNameSuffix;

    ScrolledItemListBase(const String& type, const String& name);

    void initialiseComponents() override;
    /// Made by the look; throws UnknownObjectException without it.
    Scrollbar* getVertScrollbar() const;
    Scrollbar* getHorzScrollbar() const;
    bool isVertScrollbarAlwaysShown() const { return mForceVert; }
    void setShowVertScrollbar(bool shown);
    bool isHorzScrollbarAlwaysShown() const { return mForceHorz; }
    void setShowHorzScrollbar(bool shown);
    void ensureItemIsVisibleVert(const ItemEntry& item);
    void ensureItemIsVisibleHorz(const ItemEntry& item);
    void configureScrollbars(const Size& documentSize);

    void onMouseWheel(MouseEventArgs& e) override;

protected:
    virtual void onVertScrollbarModeChanged(WindowEventArgs& e);
    virtual void onHorzScrollbarModeChanged(WindowEventArgs& e);
    bool testClassName_impl(const String& className) const override;

private:
    bool mForceVert = false;
    bool mForceHorz = false;
};

/// A scrolled item list with single or multiple selection.
class ItemListbox : public ScrolledItemListBase {
public:
    static const String WidgetTypeName, EventNamespace, EventSelectionChanged, EventMultiSelectModeChanged;

    ItemListbox(const String& type, const String& name);

    size_t getSelectedCount() const;
    ItemEntry* getLastSelectedItem() const { return mLastSelected; }
    bool isMultiSelectEnabled() const { return mMultiSelect; }
    void setMultiSelectEnabled(bool enabled);
    ItemEntry* getFirstSelectedItem(size_t startIndex = 0) const;
    ItemEntry* getNextSelectedItem() const;
    ItemEntry* getNextSelectedItemAfter(const ItemEntry* item) const;
    /// Throws InvalidRequestException past the last.
    bool isItemSelected(size_t index) const;
    void clearAllSelections();
    void selectRange(size_t first, size_t last);
    void selectAllItems();

    void notifyItemClicked(ItemEntry* item) override;
    void notifyItemSelectState(ItemEntry* item, bool state) override;
    void onKeyDown(KeyEventArgs& e) override;

protected:
    virtual void onSelectionChanged(WindowEventArgs& e);
    virtual void onMultiSelectModeChanged(WindowEventArgs& e);
    Size getContentSize() const override;
    void layoutItemWidgets() override;
    void paneLostChild(Window* child) override;
    bool testClassName_impl(const String& className) const override;

private:
    void setState(ItemEntry* item, bool state);

    bool mMultiSelect = false;
    ItemEntry* mLastSelected = nullptr;
    mutable size_t mNextSelection = 0;
};

}  // namespace Gui
