/*
 * Draws item entries, menu items, menu bars, popup menus and item list boxes by building state
 * names from the widget's condition and rendering them from its look. The same look supplies the
 * layout: items take their size from a content area, and containers take the space for their items
 * from a render area. Special names for popups or scrollbars are used only where the look defines
 * them.
 */
#include "gui/renderers/SkinMenus.h"

#include "gui/core/values/CoordConverter.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/menus/ItemListbox.h"
#include "gui/widgets/menus/Menus.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

const char* EnabledName(const Window& window) {
    return window.isDisabled() ? "Disabled" : "Enabled";
}

// True for an item that has a popup and does not sit directly in a "Menubar"; an item without a
// parent counts as off the bar.
bool OffTheBar(const MenuItem& item) {
    return item.getPopupMenu() && !(item.getParent() && item.getParent()->testClassName("Menubar"));
}

}  // namespace

const String SkinItemEntry::TypeName("Skin/ItemEntry");
const String SkinMenuItem::TypeName("Skin/MenuItem");
const String SkinMenubar::TypeName("Skin/Menubar");
const String SkinPopupMenu::TypeName("Skin/PopupMenu");
const String SkinItemListbox::TypeName("Skin/ItemListbox");

void SkinItemEntry::render() {
    const auto* entry = dynamic_cast<const ItemEntry*>(d_window);
    // A window that is not an ItemEntry is drawn as unselected.
    const bool selected = entry && entry->isSelectable() && entry->isSelected();
    getLookNFeel().renderState(*d_window, String(selected ? "Selected" : "") + EnabledName(*d_window));
}

Size SkinItemEntry::getItemPixelSize() const {
    return getLookNFeel().getAreaRect(*d_window, "ContentSize").getSize();
}

void SkinMenuItem::render() {
    const auto* item = dynamic_cast<const MenuItem*>(d_window);
    if (!item) return;
    const WidgetLookFeel& look = getLookNFeel();
    const String prefix = EnabledName(*item);
    const char* suffix = "Normal";
    // The order sets the priority: an open popup wins over a press, and a press over hovering. A
    // press whose pointer has left the item gives "PushedOff".
    if (item->isOpened()) {
        suffix = "PopupOpen";
    } else if (item->isPushed()) {
        suffix = item->isHovering() ? "Pushed" : "PushedOff";
    } else if (item->isHovering()) {
        suffix = "Hover";
    }
    const String state = prefix + suffix;
    // A look without "DisabledHover", say, gets "DisabledNormal", so the fallback keeps the
    // enabled or disabled part.
    look.renderState(*d_window, look.isStateImageryPresent(state) ? state : prefix + "Normal");
    if (OffTheBar(*item)) look.renderState(*d_window, item->isOpened() ? "PopupOpenIcon" : "PopupClosedIcon");
}

Size SkinMenuItem::getItemPixelSize() const {
    const auto* item = dynamic_cast<const MenuItem*>(d_window);
    const WidgetLookFeel& look = getLookNFeel();
    // Uses the same test as the icon in render, so the special size applies just to items that
    // show one.
    const bool own = item && OffTheBar(*item) && look.isNamedAreaDefined("HasPopupContentSize");
    return look.getAreaRect(*d_window, own ? "HasPopupContentSize" : "ContentSize").getSize();
}

void SkinMenubar::render() {
    getLookNFeel().renderState(*d_window, EnabledName(*d_window));
}

Rect SkinMenubar::getItemRenderArea() const {
    return getLookNFeel().getAreaRect(*d_window, "ItemRenderArea");
}

void SkinItemListbox::render() {
    getLookNFeel().renderState(*d_window, EnabledName(*d_window));
}

Rect SkinItemListbox::getItemRenderArea() const {
    const WidgetLookFeel& look = getLookNFeel();
    String name("ItemRenderArea");
    if (const auto* list = dynamic_cast<const ScrolledItemListBase*>(d_window)) {
        const bool vert = list->getVertScrollbar()->isVisible();
        const bool horz = list->getHorzScrollbar()->isVisible();
        const char* suffix = vert && horz ? "HVScroll" : vert ? "VScroll" : horz ? "HScroll" : "";
        // The suffix is added only once the look is known to have that area; otherwise the plain
        // name remains.
        if (*suffix && look.isNamedAreaDefined(name + suffix)) name += suffix;
    }
    return look.getAreaRect(*d_window, name);
}

Rect SkinItemListbox::getUnclippedInnerRect() const {
    // Without a look there is no item area to ask for, so the outer rectangle stands in. Otherwise
    // the area is relative to the window and has to be converted to screen coordinates.
    if (!mLookAssigned) return d_window->getUnclippedOuterRect();
    return CoordConverter::windowToScreen(*d_window, getItemRenderArea());
}

}  // namespace Gui
