/*
 * Draws a rich edit box whose lines are made of sections that may differ in height, together with
 * its hint text and caret. The text area is stored by updateTextRenderArea, which has to run
 * before render and again when a scrollbar appears or goes. Rendering then draws the look's state
 * and either the hint, the lines in view or the caret alone. The sections first fill draw lists,
 * which are sent to the geometry buffer at the end, and the vertical shift from alignment is kept
 * so that the caret can follow the text.
 */
#include "gui/renderers/SkinNewRichEditbox.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/system/System.h"
#include "gui/looks/ImagerySection.h"
#include "gui/looks/WidgetLookFeel.h"
#include "gui/text/Font.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {
namespace {

using Skin = SkinNewRichEditbox;

const PropertyTable<Skin> kProperties{
    {"BlinkCaret", "False", &Skin::isCaretBlinkEnabled, &Skin::setCaretBlinkEnabled},
    {"BlinkCaretTimeout", "0.66", &Skin::getCaretBlinkTimeout, &Skin::setCaretBlinkTimeout},
};

}  // namespace

const String SkinNewRichEditbox::TypeName("Skin/NewRichEditbox");
const String SkinNewRichEditbox::UnselectedTextColourPropertyName("NormalTextColour");
const String SkinNewRichEditbox::HintTextColourPropertyName("HintColour");
const String SkinNewRichEditbox::CursorColourPropertyName("CaretColour");
const String SkinNewRichEditbox::TextDrawingVerticalAlignmentPropertyName("TextDrawingVerticalAlignment");
const String SkinNewRichEditbox::SelectedTextColourPropertyName("SelectedTextColour");
const String SkinNewRichEditbox::ActiveSelectionColourPropertyName("ActiveSelectionColour");
const String SkinNewRichEditbox::InactiveSelectionColourPropertyName("InactiveSelectionColour");

SkinNewRichEditbox::SkinNewRichEditbox(const String& type) : NewRichEditboxWindowRenderer(type) {
    registerProperties(kProperties);
}

colour SkinNewRichEditbox::getColour(const String& property) const {
    if (!d_window->isPropertyPresent(property)) return {};
    // The property may hold four corner colours, but only the top left one is used.
    return PropertyHelper::stringToColourRect(d_window->getProperty(property)).topLeft;
}

// Gives 0 for top, 1 for centre and 2 for bottom. A missing property or an unknown value counts as
// top.
int SkinNewRichEditbox::getDrawingAlignment() const {
    if (!d_window->isPropertyPresent(TextDrawingVerticalAlignmentPropertyName)) return 0;
    const String value = d_window->getProperty(TextDrawingVerticalAlignmentPropertyName);
    return value == "Centre" ? 1 : value == "Bottom" ? 2 : 0;
}

bool SkinNewRichEditbox::isKeyboardTarget() const {
    return System::getSingleton().getKeyboardTargetWindow() == d_window;
}

void SkinNewRichEditbox::updateTextRenderArea() {
    const bool vertical = box().getVertScrollbar()->isVisible(true);
    const bool horizontal = box().getHorzScrollbar()->isVisible(true);
    const char* name = vertical && horizontal ? "TextAreaHVScroll"
                       : vertical             ? "TextAreaVScroll"
                       : horizontal           ? "TextAreaHScroll"
                                              : "TextArea";
    // The variant for the visible bars is preferred, with the plain "TextArea" as fallback.
    mTextArea = getLookNFeel().getFirstAreaRect(*d_window, {String(name), String("TextArea")});
}

void SkinNewRichEditbox::update(float elapsed) {
    // The blink advances only while the box could show a caret, so a box without the keyboard
    // causes no redraws.
    if (!mBlink.enabled || box().isReadOnly() || !isKeyboardTarget() || !box().canInput()) return;
    const bool before = mBlink.phaseOn;
    mBlink.advance(elapsed);
    // Redraws only when the phase flips, not at each update.
    if (mBlink.phaseOn != before) invalidateWindow();
}

void SkinNewRichEditbox::render() {
    const char* enabledState = box().isReadOnly() ? "ReadOnly" : "Enabled";
    getLookNFeel().renderState(*d_window, box().isDisabled() ? "Disabled" : enabledState);
    cacheSections(mTextArea);
}

// Returns the first and last line in view as line numbers, in spite of the name, or -1 for both
// when there are no lines or all end above the scroll position. In that case the cuts are left as
// they were, so callers set them beforehand.
std::pair<int, int> SkinNewRichEditbox::getVisibleSections(float& topCut, float& bottomCut) const {
    const auto& lines = box().getFormattedLines();
    const float scroll = box().getVertScrollbar()->getScrollPosition();
    const float page = mTextArea.getHeight();
    int first = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].top + lines[i].height > scroll) {
            first = static_cast<int>(i);
            topCut = scroll - lines[i].top;
            break;
        }
    }
    if (first < 0) return {-1, -1};
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
        if (lines[i].top + lines[i].height > scroll + page) {
            const int last = static_cast<int>(i) - (lines[i].top == scroll + page ? 1 : 0);
            bottomCut = lines[i].top + lines[i].height - scroll;
            return {first, std::max(last, first)};
        }
    }
    bottomCut = lines.back().top + lines.back().height;
    return {first, static_cast<int>(lines.size()) - 1};
}

// Gives one rectangle for each section of the lines in view, in line order, and none when no line
// is in view.
std::vector<Rect> SkinNewRichEditbox::getSectionVisibleArea() {
    float topCut = 0, bottomCut = 0;
    const auto [first, last] = getVisibleSections(topCut, bottomCut);
    std::vector<Rect> parts;
    if (first < 0) return parts;
    const auto& lines = box().getFormattedLines();
    const float scrollX = box().getHorzScrollbar()->getScrollPosition();
    for (int number = first; number <= last; ++number) {
        const auto& line = lines[static_cast<size_t>(number)];
        for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
            const Size size = box().getSection(i)->getPixelSize();
            Rect part(scrollX, number == first ? topCut : 0, size.width, size.height);
            if (number == last) part.bottom = bottomCut;
            parts.push_back(part);
        }
    }
    return parts;
}

// Lines up sections of different heights at the bottom of their first row. Heights of 16 and 24
// give offsets of 8 and 0. The tallest must be known before any offset can be set, hence two
// passes, and both have to skip the same sections.
void SkinNewRichEditbox::updateSectionVerticalOffset(const NewRichEditbox::LineInfo& line) const {
    float tallest = 0;
    const auto firstLineHeight = [](const NewRichSection& section) { return section.getLineSize(0).height; };
    for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
        const NewRichSection& section = *box().getSection(i);
        if (section.getType() != 1 && !section.empty()) tallest = std::max(tallest, firstLineHeight(section));
    }
    for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
        NewRichSection& section = *box().getSection(i);
        if (section.getType() != 1 && !section.empty()) section.setVerticalOffset(tallest - firstLineHeight(section));
    }
}

void SkinNewRichEditbox::cacheSections(const Rect& area) {
    NewRichEditbox& rich = box();
    if (rich.isHintEnabled() && rich.GetPureText().empty()) {
        cacheHint(area);
        return;
    }
    const NewRichSection* active = rich.getActiveSection();
    // Without lines or a filled active section no text is drawn, and at most the caret appears.
    if (rich.getFormattedLines().empty() || !active || active->empty()) {
        if (!rich.isReadOnly() && (rich.isWordWrapped() || rich.isSingleLine()) && isKeyboardTarget()) {
            cacheCursorImage(area);
        }
        return;
    }
    const ColourRect colours(getUnselectedTextColour());
    float topCut = 0, bottomCut = 0;
    const auto [first, last] = getVisibleSections(topCut, bottomCut);
    if (first < 0 || last < 0) return;

    const auto& lines = rich.getFormattedLines();
    mContentShift = 0;
    float top = area.top;
    // Vertical alignment applies only when all lines are in view; otherwise the scroll position
    // alone places the text.
    if (first == 0 && static_cast<size_t>(last) + 1 == lines.size()) {
        bool tooTall = false;
        for (int number = first; number <= last; ++number) {
            tooTall = tooTall || lines[static_cast<size_t>(number)].height > area.getHeight();
        }
        // An area 100 high with text 60 high leaves 40, so centred text moves down by 20 and
        // bottom text by 40. If a single line is taller than the area, the text stays at the top.
        const float room = area.getHeight() - rich.GetExtendSize().height;
        const int alignment = getDrawingAlignment();
        if (!tooTall && alignment == 1) top += room / 2;
        if (!tooTall && alignment == 2) top += room;
    }
    // Must be set before the loop below, since cacheCursorImage reads it there. The cut at the top
    // is left out because the caret subtracts the scroll position itself.
    mContentShift = top - area.top;
    top -= topCut;

    NewRichSection::DrawList drawList, underlines;
    // The vertical part stays 0 because the choice of the first line and topCut already account
    // for that bar.
    const Vector2 scroll(rich.getHorzScrollbar()->getScrollPosition(), 0);
    for (int number = first; number <= last; ++number) {
        const auto& line = lines[static_cast<size_t>(number)];
        // The offsets must be set before the sections of the line fill the draw lists.
        updateSectionVerticalOffset(line);
        float x = area.left;
        for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
            NewRichSection& section = *rich.getSection(i);
            const float width = section.getPixelSize().width;
            if (!section.empty()) {
                const Rect place(x, top, x + width, top + line.height);
                Rect clip = place.getIntersection(area);
                section.getDrawList(place, colours, clip, scroll, drawList, underlines);
                // The caret is drawn only if the active section is in a line in view, and it is
                // rendered before the text, which waits in the lists.
                if (&section == active) cacheCursorImage(area);
            }
            x += width;
        }
        top += line.height;
    }
    GeometryBuffer& buffer = rich.getGeometryBuffer();
    const float alpha = rich.getEffectiveAlpha();
    for (const auto& entry : drawList) {
        entry.view->draw(buffer, entry.position, &entry.colours, alpha, &entry.clip, 0, 0, false);
    }
    // Underlines come after all the text, so they lie over it.
    for (const auto& entry : underlines) {
        entry.view->drawUnderline(buffer, entry.position, &entry.colours, alpha, &entry.clip, 0, 0, false);
    }
}

void SkinNewRichEditbox::cacheCursorImage(const Rect& area) {
    NewRichEditbox& rich = box();
    // Repeated here because cacheHint and the section loop call this without checking.
    if (rich.isReadOnly() || !isKeyboardTarget() || !rich.canInput() || !mBlink.phaseOn) return;
    const Font* font = System::getSingleton().getDefaultFont();
    const float lineHeight = font ? font->getLineSpacing() : 0;
    Vector2 at;
    const NewRichSection* active = rich.getActiveSection();
    if (rich.GetCharCount() > 0 && active) {
        // The section's position counts from the top of the whole text, so the scroll is taken off
        // and the alignment shift added. A section at 40 with a scroll of 30 and no shift puts the
        // caret 10 below the area's top, if its own offset is 0.
        at = active->getCursorDrawPos() + active->getArea().getPosition() -
             Vector2(0, rich.getVertScrollbar()->getScrollPosition() - mContentShift);
    } else {
        if (rich.getTextHorizontalAlignment() == NewRichEditbox::AlignHorzCentre) at.x = area.getWidth() / 2;
        if (rich.getTextHorizontalAlignment() == NewRichEditbox::AlignRight) at.x = area.getWidth();
        // With no text to follow, the caret goes where the alignment would put a first line. In an
        // area 100 high with a line height of 20, that is 40 for centre and 80 for bottom.
        const int alignment = getDrawingAlignment();
        if (alignment == 1) at.y = (area.getHeight() - lineHeight) / 2;
        if (alignment == 2) at.y = area.getHeight() - lineHeight;
    }
    const ImagerySection& caret = getLookNFeel().getImagerySection("Carat");
    const float width = caret.getBoundingRect(*d_window, Rect({}, area.getSize())).getWidth();
    const Rect place(Vector2(area.left + at.x + 1 - rich.getHorzScrollbar()->getScrollPosition(), area.top + at.y),
                     Size(width, lineHeight));
    const ColourRect colours(getColour(CursorColourPropertyName));
    caret.render(*d_window, place, &colours, &place);
}

void SkinNewRichEditbox::cacheHint(const Rect& area) {
    NewRichEditbox& rich = box();
    // Both lists are tested since front() must not be called on an empty one; only the first hint
    // section is drawn.
    if (rich.getHintLines().empty() || rich.getHintSections().empty()) return;
    NewRichSection& hint = *rich.getHintSections().front();
    const float height = hint.getExtendPixelSize().height;
    float top = area.top;
    const int alignment = getDrawingAlignment();
    // A hint 30 high in an area of 100 starts 35 down when centred and 70 down at the bottom.
    if (alignment == 1) top += (area.getHeight() - height) / 2;
    if (alignment == 2) top += area.getHeight() - height;
    hint.draw(rich.getGeometryBuffer(), Rect(area.left, top, area.right, top + height),
              ColourRect(getColour(HintTextColourPropertyName)), &area);
    // The caret goes on after the hint, so an empty box with the keyboard still shows where typing
    // starts.
    cacheCursorImage(area);
}

}  // namespace Gui
