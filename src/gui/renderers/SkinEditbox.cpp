/*
 * Lays out and draws one line of editable text with its frame, selection, hint and caret. On each
 * render the width of the text before the caret gives the scroll offset, and the resulting Line is
 * handed to the helpers so that they agree on origin and clipping. The offset is kept in
 * mTextOffset, from which the next render scrolls on and by which getTextIndexFromPosition turns a
 * point into an index. Between renders, update runs the blink and asks for a redraw only when the
 * caret's visibility differs from what was last drawn.
 */
#include "gui/renderers/SkinEditbox.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/values/CoordConverter.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/Font.h"

namespace Gui {
namespace {

constexpr const char* kTextArea = "TextArea";

const PropertyTable<SkinEditbox> kProperties{
    {"BlinkCaret", "False", &SkinEditbox::isCaretBlinkEnabled, &SkinEditbox::setCaretBlinkEnabled},
    {"BlinkCaretTimeout", "0.66", &SkinEditbox::getCaretBlinkTimeout, &SkinEditbox::setCaretBlinkTimeout},
};

const char* FrameState(const Editbox& box) {
    if (box.isDisabled()) return "Disabled";
    return box.isReadOnly() ? "ReadOnly" : "Enabled";
}

}  // namespace

const String SkinEditbox::TypeName("Skin/Editbox");
const String SkinEditbox::UnselectedTextColourPropertyName("NormalTextColour");
const String SkinEditbox::SelectedTextColourPropertyName("SelectedTextColour");
const String SkinEditbox::HintTextColourPropertyName("HintColour");
const String SkinEditbox::CaretColourPropertyName("CaretColour");

SkinEditbox::SkinEditbox(const String& type) : EditboxWindowRenderer(type) {
    registerProperties(kProperties);
}

colour SkinEditbox::getOptionalColour(const String& property) const {
    if (!d_window->isPropertyPresent(property)) return {};
    // The property holds four corner colours, of which only the top left is used, so a gradient
    // becomes one plain colour.
    return PropertyHelper::stringToColourRect(d_window->getProperty(property)).topLeft;
}

// Takes the colours by value, so the caller's own stay unfaded.
ColourRect SkinEditbox::withWindowAlpha(ColourRect colours) const {
    colours.modulateAlpha(d_window->getEffectiveAlpha());
    return colours;
}

String SkinEditbox::getDrawnText() const {
    const String& text = box().getTextVisual();
    // One mask character stands for each character of the text, so "abc" becomes three of them and
    // caret and selection indices fit either form.
    return box().isTextMasked() ? String(text.length(), box().getMaskCodePoint()) : text;
}

bool SkinEditbox::isCaretShown() const {
    return box().isInputFocus() && mBlink.showsCaret() && !box().isDisabled();
}

void SkinEditbox::update(float elapsed) {
    // The blink stands still in a read-only box, so its caret keeps the phase it had.
    if (!box().isReadOnly()) mBlink.advance(elapsed);
    // Covers the keyboard coming and going too, of which a window is not told.
    if (isCaretShown() != mCaretDrawn) invalidateWindow();
}

void SkinEditbox::render() {
    const WidgetLookFeel& look = getLookNFeel();
    if (box().isFrameEnabled()) look.renderState(box(), FrameState(box()));
    const Rect area = look.getAreaRect(box(), kTextArea);
    // Must be recorded before the return for a missing font. Otherwise update would see a
    // difference on each call and keep invalidating the window.
    mCaretDrawn = isCaretShown();
    const Font* font = box().getFont();
    if (!font) return;

    const String text = getDrawnText();
    const ImagerySection& caret = look.getImagerySection("Carat");
    // Measured on the drawn text, so that the caret of a masked box stands among the mask
    // characters.
    const float caretExtent = font->getTextExtent(text.substr(0, box().getCaratIndex()));
    const float caretWidth = caret.getBoundingRect(box(), Rect({}, area.getSize())).getWidth();
    const float offset = scrollToCaret(caretExtent, caretWidth, area.getWidth());
    // Centres the line vertically: in an area 30 high, a font 20 high starts 5 below the top.
    const Line line{*font, area, {area.left + offset, area.top + (area.getHeight() - font->getFontHeight()) * 0.5f}};

    renderSelection(line, text);
    if (text.empty() && !box().getHintText().empty()) {
        renderHint(line);
    } else {
        renderText(line, text);
        mTextOffset = offset;
    }
    if (mCaretDrawn) {
        const ColourRect colours = withWindowAlpha(getCaretColour());
        // The caret's section is laid out in a rectangle as large as the text area but moved to
        // the caret, and is clipped to the real area.
        caret.render(box(), Rect({line.origin.x + caretExtent, area.top}, area.getSize()), &colours, &area);
    }
}

float SkinEditbox::scrollToCaret(float caretExtent, float caretWidth, float areaWidth) const {
    // The offset at which the caret ends exactly at the area's right edge. For an area 100 wide, a
    // caret 2 wide and 150 of text before it, this is -52, which puts the caret at 98.
    const float atRightEdge = areaWidth - caretExtent - caretWidth;
    // With the caret at the end, the text starts at the left edge if it fits, else it is pushed
    // left until the caret shows.
    if (box().getCaratIndex() == box().getText().length()) return caretExtent < areaWidth ? 0 : atRightEdge;
    if (box().isReadOnly()) return mTextOffset;
    // The caret lies left of the area, so the text moves until the caret is at the left edge:
    // offset -52 with 30 before the caret gives -30.
    if (mTextOffset + caretExtent < 0) return -caretExtent;
    // Scrolls left only if the caret would pass the right edge. With offset -52 and 120 before the
    // caret, the edge value is -22 and the text stays where it is.
    return std::min(mTextOffset, atRightEdge);
}

void SkinEditbox::renderSelection(const Line& line, const String& text) const {
    const Editbox::Index start = box().getSelectionStartIndex(), length = box().getSelectionLength();
    if (length == 0) return;
    Rect highlight = line.area;
    // Counted from the scrolled origin, so the highlight moves with the text. The clip cuts off
    // what lies outside the area.
    highlight.left = line.origin.x + line.font.getTextExtent(text.substr(0, start));
    highlight.setWidth(line.font.getTextExtent(text.substr(start, length)));
    const bool active = !box().isReadOnly() && box().isActive();
    getLookNFeel()
        .getStateImagery(active ? "ActiveSelection" : "InactiveSelection")
        .render(box(), highlight, nullptr, &line.area);
}

void SkinEditbox::renderHint(const Line& line) const {
    const Font& font = box().getHintFont() ? *box().getHintFont() : line.font;
    font.drawText(box().getGeometryBuffer(), box().getHintText(), line.origin, &line.area,
                  withWindowAlpha(getHintTextColour()));
}

void SkinEditbox::renderText(const Line& line, const String& text) const {
    Vector2 pen = line.origin;
    const auto draw = [&](const String& run, const ColourRect& colours) {
        line.font.drawText(box().getGeometryBuffer(), run, pen, &line.area, withWindowAlpha(colours));
        pen.x += line.font.getTextExtent(run);
    };
    // In one run where possible: a run's extent includes overhanging ink, which would shift the text at the caret.
    if (box().getSelectionLength() == 0) return draw(text, box().GetNormalColourRect());
    // Three runs, each starting where the pen was left by the one before. In "abcdefg" with a
    // selection from 2 to 5 they are "ab", "cde" and "fg".
    draw(text.substr(0, box().getSelectionStartIndex()), box().GetNormalColourRect());
    draw(text.substr(box().getSelectionStartIndex(), box().getSelectionLength()), getSelectedTextColour());
    draw(text.substr(box().getSelectionEndIndex()), box().GetNormalColourRect());
}

size_t SkinEditbox::getTextIndexFromPosition(const Vector2& point) const {
    const Font* font = box().getFont();
    if (!font) return 0;
    // The text's left edge as last drawn. With the area at 5 and an offset of -52 it is -47, so
    // window position 10 lies 57 into the text.
    const float textLeft = getLookNFeel().getAreaRect(box(), kTextArea).left + mTextOffset;
    return font->getCharAtPixel(getDrawnText(), 0, CoordConverter::screenToWindowX(box(), point.x) - textLeft);
}

}  // namespace Gui
