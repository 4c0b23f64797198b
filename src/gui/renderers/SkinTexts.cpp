/*
 * Draws four text widgets. The animated and the scrolling text reuse the static text renderer and
 * change one step each: the first marks the format stale when the shown text differs, the second
 * supplies the offset added to the text's position. The link text and the tip draw by themselves
 * and keep no state between draws.
 */
#include "gui/renderers/SkinTexts.h"

#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/Font.h"
#include "gui/widgets/text/AnimateText.h"
#include "gui/widgets/text/AutoScrollStaticText.h"
#include "gui/widgets/text/LinkText.h"

namespace Gui {
namespace {

constexpr unsigned kLinkColour = 0xFFFFFF00;
constexpr unsigned kLinkDisabledColour = 0xFF7F7F7F;
constexpr unsigned kLinkPushedColour = 0xFFA9A9A9;
constexpr unsigned kLinkHoverColour = 0xFFFF0000;

}  // namespace

const String SkinAnimateText::TypeName("Skin/AnimateText");
const String SkinAutoScrollStaticText::TypeName("Skin/AutoScrollStaticText");
const String SkinLinkText::TypeName("Skin/LinkText");
const String SkinCompnenttip::TypeName("Skin/CompnentTip");

void SkinAnimateText::render() {
    if (const auto* text = dynamic_cast<const AnimateText*>(d_window)) {
        if (text->GetDrawText() != mLastDrawnText) {
            // Must happen before the base renders, which formats again only if the mark or its own
            // comparison calls for it.
            mFormatValid = false;
            mLastDrawnText = text->GetDrawText();
        }
    }
    SkinStaticText::render();
}

Vector2 SkinAutoScrollStaticText::getOffset() const {
    const auto* text = dynamic_cast<const AutoScrollStaticText*>(d_window);
    // A positive value moves the text right; a window of another class is not shifted.
    return {text ? text->getLeftOffset() : 0, 0};
}

void SkinLinkText::render() {
    const auto* link = dynamic_cast<const LinkText*>(d_window);
    if (!link) return;
    const Rect area = getLookNFeel().getAreaRect(*link, "LinkTextRenderingArea");
    const Font* font = link->getFont();
    if (link->getText().empty() || !font) return;
    Vector2 position = area.getPosition();
    unsigned colour = kLinkColour;
    if (link->isDisabled()) {
        colour = kLinkDisabledColour;
    } else if (link->isPushed()) {
        colour = kLinkPushedColour;
    } else if (link->isHovering()) {
        colour = kLinkHoverColour;
    }
    // Tested apart from the colour, so a link both disabled and pushed has the disabled colour but
    // is still shifted.
    if (link->isPushed()) position += Vector2(1, 1);
    font->drawText(link->getGeometryBuffer(), link->getText(), position, &area, ColourRect(colour));
}

void SkinCompnenttip::render() {
    getLookNFeel().renderState(*d_window, d_window->isDisabled() ? "Disabled" : "Enabled");
}

Size SkinCompnenttip::getTextSize() const {
    const auto& tip = static_cast<const CompnentTip&>(*d_window);
    const Rect whole = tip.getArea().asAbsolute(tip.getParentPixelSize());
    const Rect textArea = getLookNFeel().getAreaRect(tip, "TextArea");
    // The difference is the margin around the text area. A tip of 120 by 40 with a text area of
    // 100 by 30 adds 20 by 10, so text of 80 by 20 needs 100 by 30.
    return tip.getTextSize_impl() +
           Size(whole.getWidth() - textArea.getWidth(), whole.getHeight() - textArea.getHeight());
}

}  // namespace Gui
