/*
 * Draws a multi-line edit box: its frame state, the lines of text in view with their selection,
 * and a caret that may blink. The update step advances the blink and asks for a redraw when the
 * caret's wanted state differs from the one last drawn, which render records. Text and caret are
 * both placed from the text area's corner less the scroll position, so they move together.
 */
#include "gui/renderers/SkinMultiLineEditbox.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/resources/Image.h"
#include "gui/text/Font.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using Skin = SkinMultiLineEditbox;
using Index = MultiLineEditbox::Index;

const PropertyTable<Skin> kProperties{
    {"BlinkCaret", "False", &Skin::isCaretBlinkEnabled, &Skin::setCaretBlinkEnabled},
    {"BlinkCaretTimeout", "0.66", &Skin::getCaretBlinkTimeout, &Skin::setCaretBlinkTimeout},
};

}  // namespace

const String SkinMultiLineEditbox::TypeName("Skin/MultiLineEditbox");

SkinMultiLineEditbox::SkinMultiLineEditbox(const String& type) : MultiLineEditboxWindowRenderer(type) {
    registerProperties(kProperties);
}

Rect SkinMultiLineEditbox::getTextRenderArea() const {
    const String area("TextArea");
    // The area named for the visible bars comes first and the plain one is the fallback, so the
    // order of the two names matters.
    return getLookNFeel().getFirstAreaRect(*d_window, {ScrollbarPair(*d_window).getAreaName(area), area});
}

void SkinMultiLineEditbox::update(float elapsed) {
    // The blink stands still while the box is read-only, where no caret shows anyway.
    if (!box().isReadOnly()) mBlink.advance(elapsed);
    // This also catches the box becoming active or inactive.
    if (isCaretShown() != mCaretDrawn) invalidateWindow();
}

bool SkinMultiLineEditbox::isCaretShown() const {
    return mBlink.showsCaret() && !box().isReadOnly() && box().isActive();
}

void SkinMultiLineEditbox::render() {
    if (box().isFrameEnabled()) {
        const char* enabledState = box().isReadOnly() ? "ReadOnly" : "Enabled";
        getLookNFeel().renderState(*d_window, box().isDisabled() ? "Disabled" : enabledState);
    }
    // Recorded before the early return below, so that a box without a font does not ask for a
    // redraw at every update.
    mCaretDrawn = isCaretShown();
    const Font* font = box().getFont();
    const ScrollbarPair bars(*d_window);
    // A line spacing of zero must not get past here, because renderLines divides by it.
    if (!font || !bars || font->getLineSpacing() <= 0) return;

    const Rect area = getTextRenderArea();
    renderLines(*font, area, bars.getPosition());
    if (mCaretDrawn) renderCaret(*font, area, bars.getPosition());
}

ColourRect SkinMultiLineEditbox::getColours(const String& property) const {
    ColourRect colours;
    if (box().isPropertyPresent(property)) colours = PropertyHelper::stringToColour(box().getProperty(property));
    colours.modulateAlpha(box().getEffectiveAlpha());
    return colours;
}

void SkinMultiLineEditbox::renderLines(const Font& font, const Rect& area, const Vector2& scroll) const {
    const ColourRect normal = getColours("NormalTextColour");
    const ColourRect selected = getColours("SelectedTextColour");
    const ColourRect highlight =
        getColours(box().hasInputFocus() ? "ActiveSelectionColour" : "InactiveSelectionColour");
    const Image* brush = box().getSelectionBrushImage();
    GeometryBuffer& buffer = box().getGeometryBuffer();
    const float spacing = font.getLineSpacing();
    // Centres the glyphs in the line: a spacing of 20 and a font height of 16 move the text down
    // by 2.
    const float drop = (spacing - font.getFontHeight()) / 2;

    const auto& lines = box().getFormattedLines();
    const float firstInView = std::clamp(scroll.y / spacing, 0.0f, static_cast<float>(lines.size()));
    for (auto number = static_cast<size_t>(firstInView); number < lines.size(); ++number) {
        Vector2 pen = area.getPosition() - scroll + Vector2(0, static_cast<float>(number) * spacing);
        if (pen.y >= area.bottom) break;
        // Draws one stretch of the line and moves the pen to its end, so the runs of a line must
        // be drawn from left to right. A selected run needs a brush, which the test below ensures.
        const auto drawRun = [&](Index from, Index to, bool isSelected) {
            if (from == to) return;
            const String run = box().getTextVisual().substr(from, to - from);
            const float extent = font.getTextExtent(run);
            if (isSelected) brush->draw(buffer, Rect(pen, Size(extent, spacing)), &area, highlight);
            font.drawText(buffer, run, {pen.x, pen.y + drop}, &area, isSelected ? selected : normal);
            pen.x += extent;
        };

        const Index start = lines[number].start;
        const Index end = start + lines[number].length;
        // Cuts the selection down to this line. For a line from 10 to 15, a selection from 12 to
        // 30 becomes 12 to 15, while one from 20 to 30 becomes 15 to 15 and counts as none.
        const Index selectionStart = std::clamp(box().getSelectionStartIndex(), start, end);
        const Index selectionEnd = std::clamp(box().getSelectionEndIndex(), start, end);
        // Without a brush the selection is not shown at all, not even by the text colour.
        if (!brush || selectionStart == selectionEnd) {
            drawRun(start, end, false);
            continue;
        }
        drawRun(start, selectionStart, false);
        drawRun(selectionStart, selectionEnd, true);
        drawRun(selectionEnd, end, false);
    }
}

void SkinMultiLineEditbox::renderCaret(const Font& font, const Rect& area, const Vector2& scroll) const {
    const ImagerySection& caret = getLookNFeel().getImagerySection("Carat");
    // The look decides only the caret's width; its height is a full line.
    const Size size(caret.getBoundingRect(*d_window).getWidth(), font.getLineSpacing());
    caret.render(*d_window, Rect(area.getPosition() + box().getCaratOffset() - scroll, size), nullptr, &area);
}

}  // namespace Gui
