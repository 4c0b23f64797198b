// How a NewRichEditbox places its sections into box lines, scrolls them and finds what lies under a point.

#include <cmath>

#include "gui/text/Font.h"
#include "gui/widgets/newrichedit/NewRichEditbox.h"
#include "gui/widgets/scrolling/Scrollbar.h"

namespace Gui {

void NewRichEditbox::removeEmptySections() {
    // Goes from the back so that a removal does not shift the sections still to be visited. The
    // index is tested before it is decremented, which ends the loop at 0 without wrapping.
    for (size_t i = mSections.size(); i-- > 0;) {
        if (mSections[i]->empty()) removeSection(i);
    }
}

// Offers the section the room left on the line, unless its width is locked, and returns the width
// it then takes. Laying out a section again is skipped when neither it nor the box has changed,
// except under the GENERIC policy.
float NewRichEditbox::measureSection(NewRichSection& section, float room) {
    if (!section.isWidthLocked()) section.updateWidth(room);
    if (section.changed() || mLayoutDirty || mPolicy == GENERIC) section.format();
    return section.getPixelSize().width;
}

// Works in two passes: the first fills lines with sections from left to right, the second gives
// each line its top and height and each section its area. The height of a line is known only once
// all its sections are chosen.
void NewRichEditbox::format() {
    removeEmptySections();
    // The box keeps one section to type into: a new box, or one emptied, would otherwise have none once laid out.
    if (mSections.empty()) ensureSection();
    const float width = textAreaWidth();
    mLines.clear();

    LineInfo line;
    float room = width;
    // Closes the current line and starts one at section `next` with the full width. A line without
    // sections is dropped, so the call after the loop adds nothing when the content ended with a
    // break.
    const auto endLine = [&](size_t next) {
        if (line.sectionCount > 0) mLines.push_back(line);
        line = LineInfo{static_cast<unsigned>(next)};
        room = width;
    };
    for (size_t i = 0; i < mSections.size(); ++i) {
        NewRichSection& section = *mSections[i];
        if (section.getType() == 1) {
            // A break section ends its line even when the line holds nothing else.
            ++line.sectionCount;
            mLines.push_back(line);
            line = LineInfo{static_cast<unsigned>(i + 1)};
            room = width;
            continue;
        }
        const float needed = measureSection(section, room);
        // With a width of 100 and sections of 60 and 50, the first leaves 40, so the second goes
        // to a new line. The first section of a line is accepted at any width, which guarantees
        // that the loop moves on.
        if (needed <= room || line.sectionCount == 0) {
            // A section wider than a whole line has one of its own.
            ++line.sectionCount;
            room -= needed;
            if (needed > width) endLine(i + 1);
            continue;
        }
        endLine(i);
        // Cancels the loop's increment so that the same section is measured again with the room of
        // a whole line. The index is at least 1 here, since section 0 always meets an empty line
        // and is accepted.
        --i;
    }
    endLine(mSections.size());

    float top = 0;
    for (LineInfo& boxLine : mLines) {
        float height = 0;
        for (unsigned i = boxLine.firstSection; i < boxLine.firstSection + boxLine.sectionCount; ++i) {
            height = std::max(height, mSections[i]->getExtendPixelSize().height);
        }
        float x = 0;
        for (unsigned i = boxLine.firstSection; i < boxLine.firstSection + boxLine.sectionCount; ++i) {
            NewRichSection& section = *mSections[i];
            const float extent = section.getExtendPixelSize().width;
            // Each section gets the height of the tallest one on its line, not its own.
            section.setArea(Rect(x, top, x + extent, top + height));
            x += extent;
        }
        boxLine.top = top;
        boxLine.height = height;
        top += height;
    }
    // Cleared only after the loop, because measureSection reads the flag for each section.
    mLayoutDirty = false;
    invalidate();
}

// The order matters: the scrollbars are sized from the lines that format() builds, and the visible
// parts are asked for once the scroll positions are settled.
void NewRichEditbox::Refresh() {
    format();
    updateScrollbar();
    updateVisibleArea();
    invalidate();
}

// The widest line gives the width and the sum of the lines the height: lines of 60 by 20 and 90 by
// 10 give 90 by 30.
Size NewRichEditbox::GetExtendSize() const {
    Size size;
    for (const LineInfo& line : mLines) {
        float width = 0, height = 0;
        for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
            width += mSections[i]->getExtendPixelSize().width;
            height = std::max(height, mSections[i]->getExtendPixelSize().height);
        }
        size.width = std::max(size.width, width);
        size.height += height;
    }
    return size;
}

void NewRichEditbox::updateScrollbar() {
    if (!getWindowRenderer()) return;
    const Rect area = getTextRenderArea();
    Scrollbar& vertical = *getVertScrollbar();
    float document = 0;
    for (const LineInfo& line : mLines) document += line.height;
    const Font* font = getFont();
    vertical.setDocumentSize(std::round(document));
    vertical.setPageSize(std::round(area.getHeight()));
    // The step is at least 1, even without a font or with one whose height rounds to 0.
    vertical.setStepSize(std::max(font ? std::round(font->getFontHeight()) : 1.0f, 1.0f));

    Scrollbar& horizontal = *getHorzScrollbar();
    horizontal.setDocumentSize(std::round(GetExtendSize().width));
    horizontal.setPageSize(std::round(area.getWidth()));
    horizontal.setStepSize(1);

    // The bars keep the positions in range, so these show the end of the content.
    if (mAutoScroll) vertical.setScrollPosition(vertical.getDocumentSize());
    if (mSingleLine && !mReadOnly) horizontal.setScrollPosition(horizontal.getDocumentSize());
}

void NewRichEditbox::updateVisibleArea() {
    auto* renderer = dynamic_cast<NewRichEditboxWindowRenderer*>(getWindowRenderer());
    if (!renderer) return;
    float topCut = 0, bottomCut = 0;
    const auto [first, last] = renderer->getVisibleSections(topCut, bottomCut);
    const std::vector<Rect> parts = renderer->getSectionVisibleArea();
    for (size_t lineIndex = 0; lineIndex < mLines.size(); ++lineIndex) {
        const LineInfo& line = mLines[lineIndex];
        const bool visible = first >= 0 && static_cast<int>(lineIndex) >= first && static_cast<int>(lineIndex) <= last;
        for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
            // The parts are listed section by section from the first visible line on.
            const size_t part = i - mLines[static_cast<size_t>(std::max(first, 0))].firstSection;
            mSections[i]->updateVisibleLines(visible && part < parts.size() ? parts[part] : Rect());
        }
    }
}

// Adds the scroll position to get from the shown text to the document. A line includes its top but
// not its bottom, so a point on the border belongs to the lower line. Returns -1 when no line is
// hit.
int NewRichEditbox::getLineAtPosition(const Vector2& point) const {
    const float y = point.y + (getWindowRenderer() ? getVertScrollbar()->getScrollPosition() : 0);
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (y >= mLines[i].top && y < mLines[i].top + mLines[i].height) return static_cast<int>(i);
    }
    return -1;
}

NewRichSection* NewRichEditbox::getSectionAtPosition(const Vector2& point) const {
    const int number = getLineAtPosition(point);
    if (number < 0) return nullptr;
    const LineInfo& line = mLines[static_cast<size_t>(number)];
    float x = point.x;
    for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
        const float width = mSections[i]->getPixelSize().width;
        // With widths of 60 and 50, x = 70 passes the first section and lands 10 into the second.
        // A negative x yields the first section; a point right of the last yields null.
        if (width > x) return mSections[i].get();
        x -= width;
    }
    return nullptr;
}

// Subtracts the widths of the sections before this one and the line's scrolled top: with a top of
// 40 and a scroll of 30, y = 15 becomes 5. A section that is in no line gives the zero point,
// which looks the same as a hit on its origin.
Vector2 NewRichEditbox::boxToSection(const Vector2& point, const NewRichSection& section) const {
    const float scroll = getWindowRenderer() ? getVertScrollbar()->getScrollPosition() : 0;
    for (const LineInfo& line : mLines) {
        float x = point.x;
        for (unsigned i = line.firstSection; i < line.firstSection + line.sectionCount; ++i) {
            if (mSections[i].get() == &section) return {x, point.y - (line.top - scroll)};
            x -= mSections[i]->getPixelSize().width;
        }
    }
    return {};
}

int NewRichEditbox::getShownMaxSection() const {
    if (mLines.empty()) return -1;
    const float scroll = getWindowRenderer() ? getVertScrollbar()->getScrollPosition() : 0;
    const float pageBottom = scroll + (getWindowRenderer() ? getTextRenderArea().getHeight() : 0);
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (mLines[i].top + mLines[i].height >= pageBottom) {
            // A line that only begins where the page ends is not shown, so a page bottom of 0
            // gives -1 for a first line at the top.
            return static_cast<int>(i) - (mLines[i].top == pageBottom ? 1 : 0);
        }
    }
    return static_cast<int>(mLines.size()) - 1;
}

}  // namespace Gui
