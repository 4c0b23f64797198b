/*
 * Draws a rich edit box from back to front: background state, then line by line the selection and
 * the components, then the caret. The sideways offset of a single-line box is settled first,
 * because both the text and the caret are placed with it. Vertical scrolling is read from the
 * scrollbar during the render and subtracted from the positions. A read-only box also remembers
 * its first line on view between renders, until FixStartDrawLineIdx drops it. The hint box reuses
 * all of this and changes just the text colour.
 */
#include "gui/renderers/SkinRichEditbox.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/looks/ImagerySection.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/Font.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using Skin = SkinRichEditbox;

const PropertyTable<Skin> kProperties{
    {"BlinkCaret", "False", &Skin::isCaretBlinkEnabled, &Skin::setCaretBlinkEnabled},
    {"BlinkCaretTimeout", "0.66", &Skin::getCaretBlinkTimeout, &Skin::setCaretBlinkTimeout},
};

}  // namespace

const String SkinRichEditbox::TypeName("Skin/RichEditbox");

SkinRichEditbox::SkinRichEditbox(const String& type) : RichEditboxWindowRenderer(type) {
    registerProperties(kProperties);
    // Set after the properties are registered, so a new renderer starts with these values.
    mBlink.enabled = true;
    mBlink.timeout = 0.5f;
}

colour SkinRichEditbox::getColour(const String& property) const {
    // A look without the property gets opaque black. Of a colour rectangle only the top left
    // corner counts.
    if (!d_window->isPropertyPresent(property)) return colour(0xFF000000);
    return PropertyHelper::stringToColourRect(d_window->getProperty(property)).topLeft;
}

Rect SkinRichEditbox::getTextRenderArea() const {
    const Scrollbar* bar = box().getVertScrollbar();
    if (bar && bar->isVisible(true)) {
        // The names are in order of preference, so a look without a separate scroll area can still
        // supply "TextArea".
        return getLookNFeel().getFirstAreaRect(*d_window, {String("TextAreaVScroll"), String("TextArea")});
    }
    return getLookNFeel().getFirstAreaRect(*d_window, {String("TextArea")});
}

void SkinRichEditbox::update(float elapsed) {
    if (!mBlink.enabled || box().isReadOnly()) return;
    const bool before = mBlink.phaseOn;
    mBlink.advance(elapsed);
    // Redraws when the phase flips, not on every update.
    if (mBlink.phaseOn != before) invalidateWindow();
}

void SkinRichEditbox::render() {
    if (box().isBackGroundEnabled()) {
        const char* enabledState = box().isReadOnly() ? "ReadOnly" : "Enabled";
        getLookNFeel().renderState(*d_window, box().isDisabled() ? "Disabled" : enabledState);
    }
    const Rect area = getTextRenderArea();
    // Must run before the two calls below, which read mCaretOffset.
    ResetCaratDrawPos(area);
    cacheTextLines(area);
    if (!box().isReadOnly() && mBlink.showsCaret()) cacheCaratImagery(area);
}

void SkinRichEditbox::ResetCaratDrawPos(const Rect& area) {
    RichEditbox& edit = box();
    if (edit.isReadOnly() || edit.isWordWrapped()) {
        // Wrapped and read-only text does not scroll sideways, so an offset left from an earlier
        // mode is cleared.
        mCaretOffset = 0;
        return;
    }
    const float x = edit.GetCaratDrawPos().x;
    const float caret = getLookNFeel().getImagerySection("Carat").getBoundingRect(*d_window).getWidth();
    const float room = area.getWidth();
    if (edit.isInputFocus()) {
        // The offset moves just far enough to bring the caret back. With a room of 100 and a caret
        // 2 wide, x = 150 gives -52, so the caret fills 98 to 100. Moving back to x = 30 would put
        // it at -22, so the offset becomes -30 and the caret stands at the left edge.
        if (mCaretOffset + x < 0) {
            mCaretOffset = -x;
        } else if (mCaretOffset + x >= room - caret) {
            mCaretOffset = room - x - caret;
        }
    }
    // A caret at the end of the text sets the offset afresh, with or without focus, so text that
    // has become short enough returns to the left edge.
    if (edit.isCaratOnEnd()) mCaretOffset = x < room ? 0 : room - x - caret;
}

size_t SkinRichEditbox::firstLineOnView(float top) {
    RichEditbox& edit = box();
    if (!edit.isReadOnly()) return 0;
    if (mFirstLineValid) return mFirstLine;
    // The line under the top of the view, found by the offsets, which only grow.
    size_t line = 0;
    edit.GetLineByPos(line, top);
    while (line > 0 && edit.GetLineVertOffset(line) > top) --line;
    mFirstLine = line;
    mFirstLineValid = true;
    return line;
}

void SkinRichEditbox::cacheTextLines(const Rect& area) {
    RichEditbox& edit = box();
    mDrawnLines = 0;
    const Scrollbar* bar = edit.getVertScrollbar();
    const float scroll = bar ? bar->getScrollPosition() : 0;
    const Size content = edit.GetExtendSize();
    Vector2 origin(area.left, area.top - scroll);
    // SetHoriAutoCenter centres the content vertically and SetVertAutoCenter horizontally; scripts rely on it.
    if (edit.isHoriAutoCenter()) origin.y += (area.getHeight() - content.height) * 0.5f;
    if (edit.isVertAutoCenter()) origin.x += (area.getWidth() - content.width) * 0.5f;
    origin.x += mCaretOffset;
    const float alpha = edit.getEffectiveAlpha();
    ColourRect textColours(getUnselectedTextColour());
    textColours.modulateAlpha(alpha);
    // White leaves the colours of components other than text as they are, apart from the alpha.
    ColourRect otherColours(colour(0xFFFFFFFF));
    otherColours.modulateAlpha(alpha);
    const bool editable = !edit.isReadOnly();
    const bool singleLine = editable && !edit.isWordWrapped();
    ColourRect selection(edit.isActive() ? getActiveSelectionColour() : getInactiveSelectionColour());
    const Image* brush = edit.getSelectionBrushImage();
    if (!brush) brush = System::getSingleton().getComponentFlagImage();
    GeometryBuffer& buffer = edit.getGeometryBuffer();
    const size_t lines = edit.GetLineCount();
    // Stays empty when no component was drawn, so that the refresh at the end is skipped.
    std::optional<size_t> firstDrawn;
    size_t lastDrawn = 0;
    for (size_t line = firstLineOnView(scroll); line < lines; ++line) {
        const RichEditbox::LineInfo info = edit.getLine(line);
        const Size size = edit.GetLineSize(line);
        const float y = origin.y + info.offset;
        // The line ends above the area. It is not counted as drawn either.
        if (y + size.height < area.top) continue;
        if (edit.isClickSelectLine()) {
            // This rectangle spans the area's width however short the line is. Its name hides the
            // selection image of the same name inside this block.
            const Rect brush(origin.x, y, origin.x + area.getWidth(), y + size.height);
            if (edit.isPushedLine(line)) {
                drawPushedBrush(brush);
            } else {
                drawLineBrush(brush);
            }
        }
        float x = origin.x;
        for (size_t i = info.first; i < info.first + info.count; ++i) {
            const RichEditboxComponent* component = edit.getComponent(i);
            if (!component) break;
            const Size own = component->getPixelSize();
            const ColourRect& colours = component->GetType() == RichEditboxComponent::Text ? textColours : otherColours;
            float top = y;
            // Stands components of different heights on the bottom of the line: text 18 high in a
            // line of 40 moves down by 22.
            float offset = size.height - own.height;
            if (singleLine) {
                // A single line stands on the bottom of the area instead, whatever the line's own
                // offset and the scroll position are.
                top = area.bottom - own.height;
                offset = 0;
            }
            size_t from = 0, to = 0;
            // The call fills in from and to. The selection is drawn before the component so that
            // it lies behind it.
            if (editable && edit.GetSelectDrawPos(i, from, to)) {
                component->DrawSelectFlag(buffer, {x, top + offset}, selection, &area, brush, from, to);
            }
            if (component->GetType() == RichEditboxComponent::Picture) {
                // A picture is centred in its line, without counting its line space: 30 high with
                // a line space of 4 in a line of 40, it moves down by (40 - 26) / 2 = 7.
                top += (size.height - (own.height - component->GetLineSpace())) * 0.5f;
                offset = 0;
            }
            component->draw(buffer, {x, top}, &colours, &area, offset, 0, false);
            x += own.width;
            if (!firstDrawn) firstDrawn = i;
            lastDrawn = i;
        }
        ++mDrawnLines;
        // This line reaches more than a pixel below the area, so the lines after it are out of
        // view.
        if (y + size.height > area.bottom + 1) break;
    }
    // Only what is on view moves.
    if (!editable && firstDrawn) edit.RefreshUpdateCpnList(*firstDrawn, lastDrawn);
}

void SkinRichEditbox::cacheCaratImagery(const Rect& area) {
    RichEditbox& edit = box();
    const Font* font = edit.getFont(true);
    // Without a font there is no line spacing to size the caret by, and without the input focus no
    // caret is shown.
    if (!font || !edit.isInputFocus()) return;
    const Vector2 at = edit.GetCaratDrawPos();
    const ImagerySection& section = getLookNFeel().getImagerySection("Carat");
    const float width = section.getBoundingRect(*d_window).getWidth();
    const Scrollbar* bar = edit.getVertScrollbar();
    const float scroll = bar ? bar->getScrollPosition() : 0;
    // The caret is at least as tall as the largest emotion, so its height does not depend on what
    // the line holds.
    const float height = std::max(font->getLineSpacing(), RichEditbox::getMaxEmotionSize().height);
    // Takes the same sideways offset and scroll position as the text, so the caret moves along
    // with it.
    const Rect caret(Vector2(area.left + at.x + mCaretOffset, area.top + at.y - scroll), Size(width, height));
    ColourRect colours = edit.getTypingColours();
    colours.modulateAlpha(edit.getEffectiveAlpha());
    section.render(*d_window, caret, &colours, &area);
}

const String SkinHintEditbox::TypeName("Skin/HintEditbox");

colour SkinHintEditbox::getUnselectedTextColour() const {
    // The qualified call asks the base class for its components, past any override in the hint
    // box. An empty list means that nothing has been typed and the hint is what shows.
    return getColour(box().RichEditbox::getFormattedComponents().empty() ? "HintColour" : "NormalTextColour");
}

}  // namespace Gui
