/*
 * Draws a tooltip's state and works out the tip size its text needs from the margins in the look.
 */
#include "gui/renderers/SkinTooltip.h"

#include "gui/looks/WidgetLookFeel.h"

namespace Gui {

const String SkinTooltip::TypeName("Skin/Tooltip");

void SkinTooltip::render() {
    getLookNFeel().renderState(*d_window, d_window->isDisabled() ? "Disabled" : "Enabled");
}

Size SkinTooltip::getTextSize() const {
    const auto& tip = static_cast<const Tooltip&>(*d_window);
    const Rect whole = tip.getArea().asAbsolute(tip.getParentPixelSize());
    const Rect textArea = getLookNFeel().getAreaRect(tip, "TextArea");
    // A 100 by 40 tip with a 90 by 30 text area adds 10 by 10.
    return tip.getTextSize_impl() +
           Size(whole.getWidth() - textArea.getWidth(), whole.getHeight() - textArea.getHeight());
}

}  // namespace Gui
