#include "gui/widgets/menus/ItemListbox.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/core/window/WindowManager.h"
#include "gui/input/InputEvent.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "gui/widgets/scrolling/ScrolledContainer.h"

namespace Gui {
namespace {

constexpr float kStepsAPage = 10;

const PropertyTable<ScrolledItemListBase> kScrolledProperties{
    {"ForceVertScrollbar", "False", &ScrolledItemListBase::isVertScrollbarAlwaysShown,
     &ScrolledItemListBase::setShowVertScrollbar},
    {"ForceHorzScrollbar", "False", &ScrolledItemListBase::isHorzScrollbarAlwaysShown,
     &ScrolledItemListBase::setShowHorzScrollbar},
};

const PropertyTable<ItemListbox> kListboxProperties{
    {"MultiSelect", "False", &ItemListbox::isMultiSelectEnabled, &ItemListbox::setMultiSelectEnabled},
};

}  // namespace

// ---- ScrolledItemListBase ----

const String ScrolledItemListBase::EventNamespace("ScrolledItemListBase");
const String ScrolledItemListBase::EventVertScrollbarModeChanged("VertScrollbarModeChanged");
const String ScrolledItemListBase::EventHorzScrollbarModeChanged("HorzScrollbarModeChanged");
const String ScrolledItemListBase::VertScrollbarNameSuffix("__auto_vscrollbar__");
const String ScrolledItemListBase::HorzScrollbarNameSuffix("__auto_hscrollbar__");
const String ScrolledItemListBase::ContentPaneNameSuffix("__auto_content_pane__");

ScrolledItemListBase::ScrolledItemListBase(const String& type, const String& name) : ItemListBase(type, name) {
    addProperties(kScrolledProperties);
}

bool ScrolledItemListBase::testClassName_impl(const String& className) const {
    return className == "ScrolledItemListBase" || ItemListBase::testClassName_impl(className);
}

Scrollbar* ScrolledItemListBase::getVertScrollbar() const {
    return GetComponent<Scrollbar>(*this, VertScrollbarNameSuffix);
}

Scrollbar* ScrolledItemListBase::getHorzScrollbar() const {
    return GetComponent<Scrollbar>(*this, HorzScrollbarNameSuffix);
}

void ScrolledItemListBase::initialiseComponents() {
    if (mPane == this) {
        auto* pane = static_cast<ClippedContainer*>(
            WindowManager::getSingleton().createWindow("ClippedContainer", getName() + ContentPaneNameSuffix));
        pane->setClipperWindow(this);
        addChildWindow(pane);
        mPane = pane;
        pane->subscribeEvent(Window::EventChildRemoved, [this](const EventArgs& e) {
            paneLostChild(static_cast<const WindowEventArgs&>(e).window);
            return false;
        });
    }
    const struct {
        Scrollbar* bar;
        void (Window::*move)(const UDim&);
    } bars[] = {{getVertScrollbar(), &Window::setYPosition}, {getHorzScrollbar(), &Window::setXPosition}};
    for (const auto& [bar, move] : bars) {
        bar->setAlwaysOnTop(true);
        bar->subscribeEvent(Scrollbar::EventScrollPositionChanged, [this, bar = bar, move = move](const EventArgs&) {
            (mPane->*move)({0, -bar->getScrollPosition()});
            return true;
        });
        bar->hide();
    }
}

void ScrolledItemListBase::configureScrollbars(const Size& documentSize) {
    Scrollbar* vert = getVertScrollbar();
    Scrollbar* horz = getHorzScrollbar();
    const Rect area = getItemRenderArea();
    const UVector2 paneSize({0, std::max(documentSize.width, area.getWidth())}, {0, documentSize.height});
    mPane->setMinSize(paneSize);
    mPane->setMaxSize(paneSize);
    vert->setVisible(mForceVert);
    horz->setVisible(mForceHorz);
    const Rect fresh = getItemRenderArea();
    if (auto* pane = dynamic_cast<ClippedContainer*>(mPane)) pane->setClipArea(fresh);
    vert->setDocumentSize(documentSize.height);
    vert->setPageSize(fresh.getHeight());
    vert->setStepSize(std::max(1.0f, fresh.getHeight() / kStepsAPage));
    vert->setScrollPosition(vert->getScrollPosition());
    horz->setDocumentSize(documentSize.width);
    horz->setPageSize(fresh.getWidth());
    horz->setStepSize(std::max(1.0f, fresh.getWidth() / kStepsAPage));
    horz->setScrollPosition(horz->getScrollPosition());
}

void ScrolledItemListBase::setShowVertScrollbar(bool shown) {
    if (mForceVert == shown) return;
    mForceVert = shown;
    notify(&ScrolledItemListBase::onVertScrollbarModeChanged);
}

void ScrolledItemListBase::setShowHorzScrollbar(bool shown) {
    if (mForceHorz == shown) return;
    mForceHorz = shown;
    notify(&ScrolledItemListBase::onHorzScrollbarModeChanged);
}

void ScrolledItemListBase::onMouseWheel(MouseEventArgs& e) {
    ItemListBase::onMouseWheel(e);
    Scrollbar* vert = getVertScrollbar();
    if (vert->isVisible() && !mItems.empty()) {
        const float perItem = mPane->getUnclippedOuterRect().getHeight() / static_cast<float>(mItems.size());
        vert->setScrollPosition(vert->getScrollPosition() - e.wheelChange * perItem);
        ++e.handled;
    }
}

void ScrolledItemListBase::ensureItemIsVisibleVert(const ItemEntry& item) {
    Scrollbar* vert = getVertScrollbar();
    const Rect area = getItemRenderArea();
    const float position = vert->getScrollPosition();
    const float top = item.getYPosition().asAbsolute(getPixelSize().height) - position;
    const float bottom = top + item.getItemPixelSize().height;
    if (top < area.top || bottom - top > area.getHeight()) {
        vert->setScrollPosition(position + top);
    } else if (bottom >= area.bottom) {
        vert->setScrollPosition(position + bottom - area.getHeight());
    }
}

void ScrolledItemListBase::ensureItemIsVisibleHorz(const ItemEntry& item) {
    Scrollbar* horz = getHorzScrollbar();
    const Rect area = getItemRenderArea();
    const float position = horz->getScrollPosition();
    const float left = item.getXPosition().asAbsolute(getPixelSize().width) - position;
    const float right = left + item.getItemPixelSize().width;
    if (left < area.left || right - left > area.getWidth()) {
        horz->setScrollPosition(position + left);
    } else if (right >= area.right) {
        horz->setScrollPosition(position + right - area.getWidth());
    }
}

void ScrolledItemListBase::onVertScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventVertScrollbarModeChanged, e, EventNamespace);
}

void ScrolledItemListBase::onHorzScrollbarModeChanged(WindowEventArgs& e) {
    fireEvent(EventHorzScrollbarModeChanged, e, EventNamespace);
}

// ---- ItemListbox ----

const String ItemListbox::WidgetTypeName("Gui/ItemListbox");
const String ItemListbox::EventNamespace("ItemListbox");
const String ItemListbox::EventSelectionChanged("SelectionChanged");
const String ItemListbox::EventMultiSelectModeChanged("MultiSelectModeChanged");

ItemListbox::ItemListbox(const String& type, const String& name) : ScrolledItemListBase(type, name) {
    addProperties(kListboxProperties);
}

bool ItemListbox::testClassName_impl(const String& className) const {
    return className == "ItemListbox" || ScrolledItemListBase::testClassName_impl(className);
}

Size ItemListbox::getContentSize() const {
    float height = 0;
    for (const ItemEntry* item : mItems) height += item->getItemPixelSize().height;
    return {getItemRenderArea().getWidth(), height};
}

void ItemListbox::layoutItemWidgets() {
    float y = 0, widest = 0;
    for (ItemEntry* item : mItems) {
        const Size size = item->getItemPixelSize();
        item->setArea({{0, 0}, {0, y}, {1, 0}, {0, y + size.height}});
        y += size.height;
        widest = std::max(widest, size.width);
    }
    configureScrollbars({widest, y});
}

void ItemListbox::paneLostChild(Window* child) {
    if (child && child == mLastSelected) mLastSelected = nullptr;
    ScrolledItemListBase::paneLostChild(child);
}

void ItemListbox::setState(ItemEntry* item, bool state) {
    item->setSelected_impl(state, false);
    if (item->isSelected()) {
        mLastSelected = item;
    } else if (item == mLastSelected) {
        mLastSelected = nullptr;
    }
}

void ItemListbox::notifyItemClicked(ItemEntry* item) {
    bool state = !item->isSelected();
    if (!mMultiSelect) {
        clearAllSelections();
        setState(item, state);
    } else {
        const unsigned keys = System::getSingleton().getSystemKeys();
        // The range starts from the last selected entry, so the clearing keeps it and tells nobody.
        ItemEntry* last = mLastSelected;
        if (!(keys & Control)) {
            for (ItemEntry* entry : mItems) entry->setSelected_impl(false, false);
            state = true;
        }
        if ((keys & Shift) && last) {
            selectRange(getItemIndex(last), getItemIndex(item));
        } else {
            setState(item, state);
        }
    }
    notify(&ItemListbox::onSelectionChanged);
}

void ItemListbox::notifyItemSelectState(ItemEntry* item, bool state) {
    if (state) {
        if (!mMultiSelect) {
            clearAllSelections();
            item->setSelected_impl(true, false);
            mLastSelected = item;
        }
    } else if (item == mLastSelected) {
        mLastSelected = nullptr;
    }
    notify(&ItemListbox::onSelectionChanged);
}

void ItemListbox::clearAllSelections() {
    for (ItemEntry* item : mItems) item->setSelected_impl(false, false);
    mLastSelected = nullptr;
    notify(&ItemListbox::onSelectionChanged);
}

void ItemListbox::selectRange(size_t first, size_t last) {
    if (mItems.empty()) return;
    if (first >= mItems.size()) first = 0;
    if (last >= mItems.size()) last = mItems.size() - 1;
    if (first > last) std::swap(first, last);
    for (size_t i = first; i <= last; ++i) mItems[i]->setSelected_impl(true, false);
    mLastSelected = mItems[last];
    notify(&ItemListbox::onSelectionChanged);
}

void ItemListbox::selectAllItems() {
    if (!mMultiSelect) return;
    for (ItemEntry* item : mItems) item->setSelected_impl(true, false);
    mLastSelected = mItems.empty() ? nullptr : mItems.back();
    notify(&ItemListbox::onSelectionChanged);
}

void ItemListbox::setMultiSelectEnabled(bool enabled) {
    if (mMultiSelect == enabled) return;
    mMultiSelect = enabled;
    notify(&ItemListbox::onMultiSelectModeChanged);
}

size_t ItemListbox::getSelectedCount() const {
    if (!mMultiSelect) return mLastSelected ? 1 : 0;
    return std::count_if(mItems.begin(), mItems.end(), [](const ItemEntry* item) { return item->isSelected(); });
}

ItemEntry* ItemListbox::getFirstSelectedItem(size_t startIndex) const {
    if (!mMultiSelect) return mLastSelected;
    for (size_t i = startIndex; i < mItems.size(); ++i) {
        if (mItems[i]->isSelected()) {
            mNextSelection = i + 1;
            return mItems[i];
        }
    }
    return nullptr;
}

ItemEntry* ItemListbox::getNextSelectedItem() const {
    if (!mMultiSelect) return nullptr;
    return getFirstSelectedItem(mNextSelection);
}

ItemEntry* ItemListbox::getNextSelectedItemAfter(const ItemEntry* item) const {
    if (!item || !mMultiSelect) return nullptr;
    for (size_t i = getItemIndex(item) + 1; i < mItems.size(); ++i) {
        if (mItems[i]->isSelected()) return mItems[i];
    }
    return nullptr;
}

bool ItemListbox::isItemSelected(size_t index) const {
    if (index >= mItems.size()) {
        throw InvalidRequestException(
            "ItemListbox::isItemSelected - The index given is out of range for this ItemListbox");
    }
    return mItems[index]->isSelected();
}

void ItemListbox::onKeyDown(KeyEventArgs& e) {
    ScrolledItemListBase::onKeyDown(e);
    if (mMultiSelect && e.scancode == Key::A && (e.sysKeys & Control)) {
        selectAllItems();
        ++e.handled;
    }
}

void ItemListbox::onSelectionChanged(WindowEventArgs& e) {
    fireEvent(EventSelectionChanged, e, EventNamespace);
}

void ItemListbox::onMultiSelectModeChanged(WindowEventArgs& e) {
    fireEvent(EventMultiSelectModeChanged, e, EventNamespace);
}

}  // namespace Gui
