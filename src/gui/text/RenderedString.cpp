/*
 * Keeps text as lines of components that it owns, measures and draws it line by line, and cuts it
 * to a width. Copying clones the components, so strings never share any. Both `split`, which
 * changes the string, and `wrap`, which works on copies, leave the cutting of a single line to
 * `splitLine`. A new string has one empty line, whereas a cleared one has none until something is
 * appended.
 */
#include "gui/text/RenderedString.h"

#include <utility>

#include "gui/core/support/Exceptions.h"

namespace Gui {

RenderedString::RenderedString() : mLines(1) {}
RenderedString::RenderedString(RenderedString&&) noexcept = default;
RenderedString::~RenderedString() = default;

RenderedString::RenderedString(const RenderedString& other) {
    mLines.reserve(other.mLines.size());
    for (const Line& line : other.mLines) mLines.push_back(copyOf(line));
}

// The argument is already a copy or a moved string, so swapping serves both kinds of assignment,
// and the old lines go with the argument.
RenderedString& RenderedString::operator=(RenderedString other) noexcept {
    mLines.swap(other.mLines);
    return *this;
}

RenderedString::Line RenderedString::copyOf(const Line& line) {
    Line copy;
    for (const auto& component : line) copy.push_back(component->clone());
    return copy;
}

void RenderedString::appendComponent(const RenderedStringComponent& component) {
    if (mLines.empty()) appendLineBreak();
    mLines.back().push_back(component.clone());
}

void RenderedString::appendLineBreak() {
    mLines.emplace_back();
}

void RenderedString::clearComponents() {
    mLines.clear();
}

const RenderedString::Line& RenderedString::lineAt(size_t line, const char* operation) const {
    if (line < mLines.size()) return mLines[line];
    throw InvalidRequestException(String("RenderedString::") + operation + ": line number specified is invalid.");
}

size_t RenderedString::getComponentCount() const {
    size_t count = 0;
    for (const Line& line : mLines) count += line.size();
    return count;
}

Size RenderedString::getPixelSize(size_t line) const {
    Size total;
    for (const auto& component : lineAt(line, "getPixelSize")) {
        const Size size = component->getPixelSize();
        total = {total.width + size.width, std::max(total.height, size.height)};
    }
    return total;
}

// The widest line and the sum of the heights: lines of 50 by 10 and 80 by 12 give 80 by 22.
Size RenderedString::getExtent() const {
    Size extent;
    for (size_t line = 0; line < getLineCount(); ++line) {
        const Size size = getPixelSize(line);
        extent = {std::max(extent.width, size.width), extent.height + size.height};
    }
    return extent;
}

size_t RenderedString::getSpaceCount(size_t line) const {
    size_t count = 0;
    for (const auto& component : lineAt(line, "getSpaceCount")) count += component->getSpaceCount();
    return count;
}

void RenderedString::draw(size_t line, GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
                          const Rect* clip, float spaceExtra) const {
    const Line& components = lineAt(line, "draw");
    const float height = getPixelSize(line).height;
    Vector2 pen = position;
    for (const auto& component : components) {
        // Each component is given the height of the whole line, not just its own.
        component->draw(buffer, pen, modColours, clip, height, spaceExtra);
        if (component == components.back()) break;
        // Must match how the components widen their spaces: 40 pixels with 3 spaces and 2 extra
        // move the pen by 46.
        pen.x += component->getPixelSize().width + spaceExtra * static_cast<float>(component->getSpaceCount());
    }
}

// Can be const because the components are reached through pointers; copies made earlier have their
// own and do not change.
void RenderedString::SetBorderInf(bool enabled, const ColourRect& colours) const {
    for (const Line& line : mLines) {
        for (const auto& component : line) component->SetBorderInf(enabled, colours);
    }
}

// ---- Splitting ----

bool RenderedString::isWider(const Line& line, float width) {
    float sum = 0;
    return std::any_of(line.begin(), line.end(), [&](const auto& component) {
        // Each component is asked only about the width that is left, and the search stops at the
        // first one to exceed it. A line exactly as wide as the limit is not wider.
        sum += component->getWidthUpTo(width - sum);
        return sum > width;
    });
}

// Moves what lies before the split point to a new line at the end of `left`, and returns true when
// that was the whole line. With components of 60, 50 and 30 and a split point of 100, the first
// moves over, the second is split at 40, and its rest stays with the third.
bool RenderedString::splitLine(Line& line, float splitPoint, std::vector<Line>& left) {
    float before = 0;
    float width = 0;
    auto cut = line.begin();
    for (; cut != line.end(); ++cut, before += width) {
        width = (*cut)->getWidthUpTo(splitPoint - before);
        if (splitPoint <= before + width) break;
    }
    Line& head = left.emplace_back();
    // Splicing moves the nodes themselves, so `cut` stays valid and is now the front of `line`.
    head.splice(head.end(), line, line.begin(), cut);
    if (line.empty()) return true;

    RenderedStringComponent& component = **cut;
    if (component.canSplit()) {
        if (auto part = component.split(splitPoint - before, head.empty())) head.push_back(std::move(part));
        // Its padding alone might never fit.
        if (component.isUsedUp()) line.pop_front();
    } else if (splitPoint <= width) {
        Line& alone = left.emplace_back();
        alone.splice(alone.end(), line, cut);
    }
    return false;
}

void RenderedString::split(size_t line, float splitPoint, RenderedString& left) {
    // Called only for its exception, before `left` is cleared.
    lineAt(line, "split");
    left.clearComponents();
    if (getComponentCount() == 0) return;

    const auto earlierEnd = mLines.begin() + static_cast<ptrdiff_t>(line);
    std::move(mLines.begin(), earlierEnd, std::back_inserter(left.mLines));
    mLines.erase(mLines.begin(), earlierEnd);
    // A line that went over whole is removed, so that it leaves no blank line behind.
    if (splitLine(mLines.front(), splitPoint, left.mLines)) mLines.erase(mLines.begin());
}

std::vector<RenderedString> RenderedString::wrap(float width) const {
    std::vector<RenderedString> pieces;
    std::vector<Line> sinceLastCut;
    // Replaces the empty line that a new string starts with.
    const auto endPiece = [&] { pieces.emplace_back().mLines = std::exchange(sinceLastCut, {}); };
    for (const Line& source : mLines) {
        Line line = copyOf(source);
        // A negative width counts as zero here, so a line whose components have no width is not
        // cut again and again.
        while (isWider(line, std::max(width, 0.0f))) {
            splitLine(line, width, sinceLastCut);
            endPiece();
        }
        // Uncut lines gather in the current piece. If only the second of three lines is cut, and
        // twice, the pieces are the first line with the start of the second, its middle, and its
        // end with the third.
        sinceLastCut.push_back(std::move(line));
    }
    endPiece();
    return pieces;
}

}  // namespace Gui
