/*
 * Draws list boxes, multi-column lists and list headers from the named states and areas of a
 * widget look. Both lists work alike: they render the base state, ask getListRenderArea for the
 * rectangle that suits the visible scrollbars, shift the origin by the scroll position and pass
 * items to a shared helper that clips them. Header segments are created and destroyed through the
 * window manager, from a type name that must be set before the first segment is made.
 */
#include "gui/renderers/SkinLists.h"

#include <algorithm>

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/window/WindowManager.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/lists/ListboxItem.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

const PropertyTable<SkinListHeader> kHeaderProperties{
    {"SegmentWidgetType", "", &SkinListHeader::getSegmentWidgetType, &SkinListHeader::setSegmentWidgetType},
};

const char* BaseState(const Window& window) {
    return window.isDisabled() ? "Disabled" : "Enabled";
}

/// Draws the item into the rectangle when any of it shows in the area.
void DrawItem(const ListboxItem& item, Window& window, const Rect& rect, const Rect& area, float alpha) {
    // The item gets its whole rectangle and the clip separately, so one that is half in view is
    // cut at the edge and not squeezed into what is left.
    const Rect clip = rect.getIntersection(area);
    if (clip.getWidth() != 0) item.draw(window.getGeometryBuffer(), rect, alpha, &clip, true);
}

}  // namespace

// ---- List box ----

const String SkinListbox::TypeName("Skin/Listbox");

Rect SkinListbox::getListRenderArea() const {
    const auto& list = static_cast<const Listbox&>(*d_window);
    const Scrollbar* vertical = FindComponent<Scrollbar>(list, Listbox::VertScrollbarNameSuffix);
    const Scrollbar* horizontal = FindComponent<Scrollbar>(list, Listbox::HorzScrollbarNameSuffix);
    // A scrollbar that the list does not have counts as hidden.
    const bool v = vertical && vertical->isVisible(true);
    const bool h = horizontal && horizontal->isVisible(true);
    const char* suffix = v && h ? "HVScroll" : v ? "VScroll" : h ? "HScroll" : "";

    const WidgetLookFeel& look = getLookNFeel();
    // With only the vertical bar visible, "ItemRenderingAreaVScroll" is tried first and
    // "ItemRenderAreaVScroll" second. If the look defines neither, the plain areas below are tried
    // in the same order.
    for (const char* area : {"ItemRenderingArea", "ItemRenderArea"}) {
        if (const String name = String(area) + suffix; look.isNamedAreaDefined(name)) {
            return look.getAreaRect(list, name);
        }
    }
    return look.getAreaRect(list,
                            look.isNamedAreaDefined("ItemRenderingArea") ? "ItemRenderingArea" : "ItemRenderArea");
}

void SkinListbox::render() {
    auto& list = static_cast<Listbox&>(*d_window);
    getLookNFeel().renderState(list, BaseState(list));

    const float widest = list.getWidestItemWidth();
    const Rect area = getListRenderArea();
    const ScrollbarPair bars(list);
    const Vector2 scroll = bars ? bars.getPosition() : Vector2();
    // Scrolling moves the first item up and left of the area: an area top of 10 and a scroll of 30
    // start it at -20.
    Vector2 position(area.left - scroll.x, area.top - scroll.y);
    const float alpha = list.getEffectiveAlpha();
    for (size_t i = 0; i < list.getItemCount(); ++i) {
        const ListboxItem& item = *list.getListboxItemFromIndex(i);
        const float height = item.getPixelSize().height;
        // Items are as wide as the widest one or as the area less one, whichever is more. In an
        // area 200 wide, a widest item of 150 gives 199 and one of 300 gives 300.
        DrawItem(item, list, Rect(position, Size(std::max(area.getWidth() - 1, widest), height)), area, alpha);
        // Items out of view take up their height too, or those after them would move up.
        position.y += height;
    }
}

// ---- Multi-column list ----

const String SkinMultiColumnList::TypeName("Skin/MultiColumnList");

Rect SkinMultiColumnList::getListRenderArea() const {
    const WidgetLookFeel& look = getLookNFeel();
    const ScrollbarPair bars(*d_window);
    if (const String name = bars.getAreaName("ItemRenderingArea"); look.isNamedAreaDefined(name)) {
        return look.getAreaRect(*d_window, name);
    }
    return look.getAreaRect(*d_window, "ItemRenderingArea");
}

void SkinMultiColumnList::render() {
    auto& list = static_cast<MultiColumnList&>(*d_window);
    getLookNFeel().renderState(list, BaseState(list));

    const Rect area = getListRenderArea();
    const ScrollbarPair bars(list);
    const Vector2 scroll = bars ? bars.getPosition() : Vector2();
    const float top = area.top - scroll.y;
    const float alpha = list.getEffectiveAlpha();
    const std::vector<float> widths = list.getColumnPixelWidths();
    const auto& rows = list.getRows();
    // Holds each row's lower edge, measured from the top of the first row. The values must rise
    // and there must be one for each row, since the search and the loop below use one index for
    // both. With bottoms 20, 40 and 60 and a scroll of 40 the search gives row 2, as row 1 ends
    // exactly at the area's top.
    const auto& bottoms = list.getRowBottoms();

    // Rows wholly above the area draw nothing, and neither do those below it.
    size_t row = std::upper_bound(bottoms.begin(), bottoms.end(), area.top - top) - bottoms.begin();
    for (; row < rows.size(); ++row) {
        const float y = top + (row == 0 ? 0 : bottoms[row - 1]);
        if (y >= area.bottom) break;
        const float height = bottoms[row] - (row == 0 ? 0 : bottoms[row - 1]);
        float x = area.left - scroll.x;
        for (size_t column = 0; column < widths.size(); ++column) {
            if (const ListboxItem* item = rows[row].cell(static_cast<unsigned>(column))) {
                DrawItem(*item, list, Rect(x, y, x + widths[column], y + height), area, alpha);
            }
            // An empty cell draws nothing but still takes up its column's width.
            x += widths[column];
        }
    }
}

// ---- Header and segments ----

const String SkinListHeader::TypeName("Skin/ListHeader");

SkinListHeader::SkinListHeader(const String& type) : ListHeaderWindowRenderer(type) {
    registerProperties(kHeaderProperties);
}

void SkinListHeader::render() {
    getLookNFeel().renderState(*d_window, BaseState(*d_window));
}

ListHeaderSegment* SkinListHeader::createNewSegment(const String& name) const {
    if (mSegmentType.empty()) {
        throw InvalidRequestException("SkinListHeader::createNewSegment - Segment widget type has not been set!");
    }
    Window* window = WindowManager::getSingleton().createWindow(mSegmentType, name);
    if (auto* segment = dynamic_cast<ListHeaderSegment*>(window)) return segment;
    // The window already exists under the given name, so it is destroyed before the throw and does
    // not linger without an owner.
    window->destroy();
    throw InvalidRequestException("SkinListHeader::createNewSegment - '" + mSegmentType + "' is not a segment type.");
}

void SkinListHeader::destroyListSegment(ListHeaderSegment& segment) const {
    WindowManager::getSingleton().destroyWindow(&segment);
}

const String SkinListHeaderSegment::TypeName("Skin/ListHeaderSegment");

void SkinListHeaderSegment::render() {
    const auto& segment = static_cast<const ListHeaderSegment&>(*d_window);
    const WidgetLookFeel& look = getLookNFeel();
    look.renderState(*d_window, segment.isDisabled() ? "Disabled" : "Normal");
    // The sort icon is a state of its own drawn over the base state, so a disabled segment shows
    // it too.
    switch (segment.getSortDirection()) {
        case ListHeaderSegment::Ascending: look.renderState(*d_window, "AscendingSortIcon"); break;
        case ListHeaderSegment::Descending: look.renderState(*d_window, "DescendingSortIcon"); break;
        case ListHeaderSegment::None: break;
    }
}

}  // namespace Gui
