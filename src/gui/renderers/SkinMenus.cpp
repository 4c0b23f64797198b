#include "gui/renderers/SkinMenus.h"

#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/menus/Menus.h"

namespace Gui {
namespace {

const char* EnabledName(const Window& window) {
    return window.isDisabled() ? "Disabled" : "Enabled";
}

bool OffTheBar(const MenuItem& item) {
    return item.getPopupMenu() && !(item.getParent() && item.getParent()->testClassName("Menubar"));
}

}  // namespace

const String SkinItemEntry::TypeName("Skin/ItemEntry");
const String SkinMenuItem::TypeName("Skin/MenuItem");
const String SkinMenubar::TypeName("Skin/Menubar");
const String SkinPopupMenu::TypeName("Skin/PopupMenu");

void SkinItemEntry::render() {
    const auto* entry = dynamic_cast<const ItemEntry*>(d_window);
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
    if (item->isOpened()) {
        suffix = "PopupOpen";
    } else if (item->isPushed()) {
        suffix = item->isHovering() ? "Pushed" : "PushedOff";
    } else if (item->isHovering()) {
        suffix = "Hover";
    }
    const String state = prefix + suffix;
    look.renderState(*d_window, look.isStateImageryPresent(state) ? state : prefix + "Normal");
    if (OffTheBar(*item)) look.renderState(*d_window, item->isOpened() ? "PopupOpenIcon" : "PopupClosedIcon");
}

Size SkinMenuItem::getItemPixelSize() const {
    const auto* item = dynamic_cast<const MenuItem*>(d_window);
    const WidgetLookFeel& look = getLookNFeel();
    const bool own = item && OffTheBar(*item) && look.isNamedAreaDefined("HasPopupContentSize");
    return look.getAreaRect(*d_window, own ? "HasPopupContentSize" : "ContentSize").getSize();
}

void SkinMenubar::render() {
    getLookNFeel().renderState(*d_window, EnabledName(*d_window));
}

Rect SkinMenubar::getItemRenderArea() const {
    return getLookNFeel().getAreaRect(*d_window, "ItemRenderArea");
}

}  // namespace Gui
