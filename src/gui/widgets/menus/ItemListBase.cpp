#include "gui/widgets/menus/ItemListBase.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/window/WindowManager.h"
#include "gui/widgets/Components.h"

namespace Gui {

template <>
struct PropertyText<ItemListBase::SortMode> {
    static String toString(ItemListBase::SortMode mode) {
        switch (mode) {
            case ItemListBase::Descending: return "Descending";
            case ItemListBase::UserSort: return "UserSort";
            default: return "Ascending";
        }
    }
    static ItemListBase::SortMode fromString(const String& text) {
        if (text == "Descending") return ItemListBase::Descending;
        if (text == "UserSort") return ItemListBase::UserSort;
        return ItemListBase::Ascending;
    }
};

namespace {

const PropertyTable<ItemEntry> kEntryProperties{
    {"Selectable", "False", &ItemEntry::isSelectable, &ItemEntry::setSelectable},
    {"Selected", "False", &ItemEntry::isSelected, &ItemEntry::setSelected},
};

const PropertyTable<ItemListBase> kListProperties{
    {"AutoResizeEnabled", "False", &ItemListBase::isAutoResizeEnabled, &ItemListBase::setAutoResizeEnabled},
    {"SortEnabled", "False", &ItemListBase::isSortEnabled, &ItemListBase::setSortEnabled},
    {"SortMode", "Ascending", &ItemListBase::getSortMode, &ItemListBase::setSortMode},
};

}  // namespace

// ---- ItemEntry ----

const String ItemEntry::WidgetTypeName("Gui/ItemEntry");
const String ItemEntry::EventSelectionChanged("SelectionChanged");

ItemEntry::ItemEntry(const String& type, const String& name) : Window(type, name) {
    addProperties(kEntryProperties);
}

bool ItemEntry::testClassName_impl(const String& className) const {
    return className == "ItemEntry" || Window::testClassName_impl(className);
}

Size ItemEntry::getItemPixelSize() const {
    return RequireRenderer<ItemEntryWindowRenderer>(*this, "ItemEntry::getItemPixelSize -").getItemPixelSize();
}

void ItemEntry::setSelected_impl(bool selected, bool notify) {
    if (!mSelectable || mSelected == selected) return;
    mSelected = selected;
    if (notify && mOwner) mOwner->notifyItemSelectState(this, selected);
    WindowEventArgs args(this);
    onSelectionChanged(args);
}

void ItemEntry::setSelectable(bool selectable) {
    if (mSelectable == selectable) return;
    setSelected_impl(false, true);
    mSelectable = selectable;
}

void ItemEntry::onSelectionChanged(WindowEventArgs& e) {
    invalidate();
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void ItemEntry::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    if (!mSelectable || e.button != LeftButton) return;
    if (mOwner) {
        mOwner->notifyItemClicked(this);
    } else {
        setSelected_impl(!mSelected, true);
    }
    ++e.handled;
}

// ---- ItemListBase ----

const String ItemListBase::EventNamespace("ItemListBase");
const String ItemListBase::EventListContentsChanged("ListItemsChanged");
const String ItemListBase::EventSortEnabledChanged("SortEnabledChanged");
const String ItemListBase::EventSortModeChanged("SortModeChanged");

ItemListBase::ItemListBase(const String& type, const String& name) : Window(type, name) {
    addProperties(kListProperties);
}

bool ItemListBase::testClassName_impl(const String& className) const {
    return className == "ItemListBase" || Window::testClassName_impl(className);
}

ItemEntry* ItemListBase::getItemFromIndex(size_t index) const {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "ItemListBase::getItemFromIndex - the specified index is out of range for this ItemListBase.");
    }
    return mItems[index];
}

size_t ItemListBase::getItemIndex(const ItemEntry* item) const {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found == mItems.end()) {
        throw InvalidRequestException(
            "ItemListBase::getItemIndex - the specified ItemEntry is not attached to this ItemListBase.");
    }
    return static_cast<size_t>(found - mItems.begin());
}

ItemEntry* ItemListBase::findItemWithText(const String& text, const ItemEntry* start) const {
    const size_t from = start ? getItemIndex(start) + 1 : 0;
    for (size_t i = from; i < mItems.size(); ++i) {
        if (mItems[i]->getText() == text) return mItems[i];
    }
    return nullptr;
}

bool ItemListBase::comesBefore(const ItemEntry* a, const ItemEntry* b) const {
    if (mSortMode == Descending) return b->getText() < a->getText();
    if (mSortMode == UserSort && mSortCallback) return mSortCallback(a, b);
    return a->getText() < b->getText();
}

void ItemListBase::enter(ItemEntry* item, std::vector<ItemEntry*>::iterator place) {
    mItems.insert(place, item);
    item->mOwner = this;
    mPane->addChildWindow(item);
    handleUpdatedItemData();
}

void ItemListBase::addItem(ItemEntry* item) {
    if (!item || item->mOwner == this) return;
    auto place = mItems.end();
    if (mSortEnabled) {
        place = std::upper_bound(mItems.begin(), mItems.end(), item,
                                 [this](const ItemEntry* a, const ItemEntry* b) { return comesBefore(a, b); });
    }
    enter(item, place);
}

void ItemListBase::insertItem(ItemEntry* item, const ItemEntry* position) {
    if (mSortEnabled) return addItem(item);
    if (!item || item->mOwner == this) return;
    auto place = mItems.begin();
    if (position) {
        place = std::find(mItems.begin(), mItems.end(), position);
        if (place == mItems.end()) {
            throw InvalidRequestException(
                "ItemListBase::insertItem - the specified ItemEntry for parameter 'position' is not attached to this "
                "ItemListBase.");
        }
    }
    enter(item, place);
}

void ItemListBase::removeItem(ItemEntry* item) {
    if (!item || item->mOwner != this) return;
    mPane->removeChildWindow(item);
    if (item->isDestroyedByParent()) WindowManager::getSingleton().destroyWindow(item);
}

void ItemListBase::resetList() {
    if (mItems.empty()) return;
    while (!mItems.empty()) {
        ItemEntry* item = mItems.front();
        mPane->removeChildWindow(item);
        // A pane that did not let go would leave the entry in the list for good.
        if (!mItems.empty() && mItems.front() == item) {
            item->mOwner = nullptr;
            mItems.erase(mItems.begin());
        }
        if (item->isDestroyedByParent()) WindowManager::getSingleton().destroyWindow(item);
    }
    handleUpdatedItemData();
}

void ItemListBase::addChild_impl(Window* child) {
    auto* entry = dynamic_cast<ItemEntry*>(child);
    if (!entry || !entry->testClassName("ItemEntry")) return Window::addChild_impl(child);
    if (mPane != this) {
        mPane->addChildWindow(child);
    } else {
        Window::addChild_impl(child);
    }
    if (entry->mOwner == this) return;
    auto place = mItems.end();
    if (mSortEnabled) {
        place = std::upper_bound(mItems.begin(), mItems.end(), entry,
                                 [this](const ItemEntry* a, const ItemEntry* b) { return comesBefore(a, b); });
    }
    mItems.insert(place, entry);
    entry->mOwner = this;
    handleUpdatedItemData();
}

void ItemListBase::onChildRemoved(WindowEventArgs& e) {
    if (mPane == this) paneLostChild(e.window);
    Window::onChildRemoved(e);
}

void ItemListBase::paneLostChild(Window* child) {
    auto* entry = dynamic_cast<ItemEntry*>(child);
    const auto found = std::find(mItems.begin(), mItems.end(), entry);
    if (entry && found != mItems.end()) {
        if (entry->mOwner == this) entry->mOwner = nullptr;
        mItems.erase(found);
        handleUpdatedItemData();
    }
}

void ItemListBase::handleUpdatedItemData(bool resort) {
    if (isDestructionStarted()) return;
    mResort = mResort || resort;
    WindowEventArgs args(this);
    onListContentsChanged(args);
}

void ItemListBase::onListContentsChanged(WindowEventArgs& e) {
    if (isInitialising()) return;
    invalidate();
    if (mAutoResize) sizeToContent();
    if (mResort && mSortEnabled) sortList(false);
    mResort = false;
    layoutItemWidgets();
    fireEvent(EventListContentsChanged, e, EventNamespace);
}

void ItemListBase::performChildWindowLayout() {
    Window::performChildWindowLayout();
    if (!isInitialising()) layoutItemWidgets();
}

void ItemListBase::endInitialisation() {
    Window::endInitialisation();
    handleUpdatedItemData(true);
}

void ItemListBase::setAutoResizeEnabled(bool enabled) {
    const bool was = std::exchange(mAutoResize, enabled);
    if (enabled && !was && !isInitialising()) sizeToContent();
}

void ItemListBase::sizeToContent_impl() {
    const Rect renderArea = getItemRenderArea();
    const Rect area = getArea().asAbsolute(getParentPixelSize());
    const Size content = getContentSize();
    setSize({{0, area.getWidth() - renderArea.getWidth() + content.width},
             {0, area.getHeight() - renderArea.getHeight() + content.height}});
}

Rect ItemListBase::getItemRenderArea() const {
    return RequireRenderer<ItemListBaseWindowRenderer>(*this, "ItemListBase::getItemRenderArea -").getItemRenderArea();
}

void ItemListBase::setSortEnabled(bool enabled) {
    if (mSortEnabled == enabled) return;
    mSortEnabled = enabled;
    if (enabled && !isInitialising()) sortList(true);
    notify(&ItemListBase::onSortEnabledChanged);
}

void ItemListBase::setSortMode(SortMode mode) {
    if (mSortMode == mode) return;
    mSortMode = mode;
    if (mSortEnabled && !isInitialising()) sortList(true);
    notify(&ItemListBase::onSortModeChanged);
}

void ItemListBase::setSortCallback(SortCallback callback) {
    if (mSortCallback == callback) return;
    mSortCallback = callback;
    if (mSortEnabled && !isInitialising()) sortList(true);
    handleUpdatedItemData(true);
}

void ItemListBase::sortList(bool relayout) {
    std::sort(mItems.begin(), mItems.end(),
              [this](const ItemEntry* a, const ItemEntry* b) { return comesBefore(a, b); });
    if (relayout) layoutItemWidgets();
}

void ItemListBase::onSortEnabledChanged(WindowEventArgs& e) {
    fireEvent(EventSortEnabledChanged, e, EventNamespace);
}

void ItemListBase::onSortModeChanged(WindowEventArgs& e) {
    fireEvent(EventSortModeChanged, e, EventNamespace);
}

}  // namespace Gui
