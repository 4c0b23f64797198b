/*
 * Turns the width of an area into a place for each line of text and draws the lines one below the
 * other. An aligned string works out an offset and a widening of the spaces per line in `format`;
 * `draw` and the horizontal extent read these back. A wrapped string has its text cut into pieces
 * and gives each piece an aligned string of its own. Without `format`, an aligned string comes out
 * flush left and a wrapped one draws nothing.
 */
#include "gui/text/FormattedRenderedString.h"

namespace Gui {
namespace {

constexpr float kRightMargin = 2;

}  // namespace

void AlignedRenderedString::format(const Size& areaSize) {
    mLayouts.clear();
    // Nothing is kept for left alignment, since `layoutOf` gives a line without a layout no offset
    // and no widening.
    if (mAlignment == LineAlignment::Left) return;
    for (size_t line = 0; line < getFormattedLineCount(); ++line) mLayouts.push_back(layOut(line, areaSize.width));
}

// The spare width is negative for a line wider than the area: it then sticks out on the left when
// right-aligned and on both sides when centred, and is not squeezed when justified. For a line of
// 60 pixels with 4 spaces in an area of 100, the offset is 38 or 20, or each space grows by 10.
AlignedRenderedString::LineLayout AlignedRenderedString::layOut(size_t line, float areaWidth) const {
    const float spare = areaWidth - getRenderedString().getPixelSize(line).width;
    if (mAlignment == LineAlignment::Right) return {.offset = spare - kRightMargin};
    if (mAlignment == LineAlignment::Centre) return {.offset = spare * 0.5f};
    const size_t spaces = getRenderedString().getSpaceCount(line);
    return {.spaceExtra = spaces > 0 && spare > 0 ? spare / static_cast<float>(spaces) : 0};
}

void AlignedRenderedString::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
                                 const Rect* clip) const {
    const RenderedString& string = getRenderedString();
    float y = position.y;
    for (size_t line = 0; line < string.getLineCount(); ++line) {
        const LineLayout layout = layoutOf(line);
        string.draw(line, buffer, Vector2(position.x + layout.offset, y), modColours, clip, layout.spaceExtra);
        y += string.getPixelSize(line).height;
    }
}

// Counts the widening of justified spaces, but not the offset of the line.
float AlignedRenderedString::getHorizontalExtent() const {
    const RenderedString& string = getRenderedString();
    float widest = 0;
    for (size_t line = 0; line < string.getLineCount(); ++line) {
        const float stretch = static_cast<float>(string.getSpaceCount(line)) * layoutOf(line).spaceExtra;
        widest = std::max(widest, string.getPixelSize(line).width + stretch);
    }
    return widest;
}

float AlignedRenderedString::getVerticalExtent() const {
    const RenderedString& string = getRenderedString();
    float height = 0;
    for (size_t line = 0; line < string.getLineCount(); ++line) height += string.getPixelSize(line).height;
    return height;
}

void WrappedRenderedString::format(const Size& areaSize) {
    // The formatters point into `mPieces`, so they go before the pieces are replaced, and the
    // vector must not change again until the next `format`.
    mFormatters.clear();
    mPieces = getRenderedString().wrap(areaSize.width);
    for (const RenderedString& piece : mPieces) {
        const bool unstretched = mAlignment == LineAlignment::Justified && &piece == &mPieces.back();
        mFormatters.push_back(
            std::make_unique<AlignedRenderedString>(piece, unstretched ? LineAlignment::Left : mAlignment));
        mFormatters.back()->format(areaSize);
    }
}

void WrappedRenderedString::draw(GeometryBuffer& buffer, const Vector2& position, const ColourRect* modColours,
                                 const Rect* clip) const {
    Vector2 pen = position;
    for (const auto& formatter : mFormatters) {
        formatter->draw(buffer, pen, modColours, clip);
        pen.y += formatter->getVerticalExtent();
    }
}

float WrappedRenderedString::getHorizontalExtent() const {
    float widest = 0;
    for (const auto& formatter : mFormatters) widest = std::max(widest, formatter->getHorizontalExtent());
    return widest;
}

float WrappedRenderedString::getVerticalExtent() const {
    float height = 0;
    for (const auto& formatter : mFormatters) height += formatter->getVerticalExtent();
    return height;
}

}  // namespace Gui
