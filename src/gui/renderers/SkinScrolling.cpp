/*
 * Draws scrollbars and scrollable panes from the state imagery of their looks, and tells a pane
 * which part of it shows the content. That part depends on which scrollbars are showing.
 */
#include "gui/renderers/SkinScrolling.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/looks/WidgetLookFeel.h"

namespace Gui {
namespace {

const PropertyTable<SkinScrollbar> kScrollbarProperties{
    {"VerticalScrollbar", "False", &SkinScrollbar::isVertical, &SkinScrollbar::setVertical},
};

}  // namespace

const String SkinScrollbar::TypeName("Skin/Scrollbar");

SkinScrollbar::SkinScrollbar(const String& type) : ScrollbarWindowRenderer(type) {
    registerProperties(kScrollbarProperties);
}

void SkinScrollbar::render() {
    // Imagery that follows the position would otherwise leave the bar when the position leaves its range.
    const Rect bar(Vector2(), d_window->getPixelSize());
    getLookNFeel().getStateImagery(d_window->isDisabled() ? "Disabled" : "Enabled").render(*d_window, nullptr, &bar);
}

const String SkinScrollablePane::TypeName("Skin/ScrollablePane");

void SkinScrollablePane::render() {
    getLookNFeel().renderState(*d_window, d_window->isDisabled() ? "Disabled" : "Enabled");
}

Rect SkinScrollablePane::getViewableArea() const {
    const String area("ViewableArea");
    // The name that fits the visible bars is tried first, and the plain area serves looks that do
    // not define it.
    return getLookNFeel().getFirstAreaRect(*d_window, {ScrollbarPair(*d_window).getAreaName(area), area});
}

Rect SkinScrollablePane::getUnclippedInnerRect() const {
    // Without a look there is no area to ask for, so the whole window counts as the inner part.
    return mHasLook ? CoordConverter::windowToScreen(*d_window, getViewableArea()) : d_window->getUnclippedOuterRect();
}

}  // namespace Gui
