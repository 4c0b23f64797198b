/*
 * Turns one picture of an imageset into two triangles in a geometry buffer. The destination is
 * first cut to the caller's clip and, unless the buffer clips in hardware, to the buffer's own
 * region. What is left fixes both the corner positions and the texture coordinates, so the picture
 * is cropped rather than squeezed. Only positions are aligned to pixels; the texture coordinates
 * come from the unaligned rectangle.
 */
#include <cmath>
#include <iterator>
#include <numbers>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/rendering/Vertex.h"
#include "gui/resources/Imageset.h"

namespace Gui {
namespace {

// In degrees. A smaller turn counts as none and takes the upright path, the only one with the
// height correction of snapped().
constexpr float kLeastRotation = 0.5f;

struct Corners {
    Vector2 topLeft, topRight, bottomLeft, bottomRight;
};

Corners cornersOf(const Rect& r) {
    return {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
}

// Drops the sign, so 2.25 and -2.25 both give 0.25.
double fractionOf(double value) {
    return std::abs(value) - std::abs(std::trunc(value));
}

/// Where both horizontal edges lie near half a pixel, rounding each alone would make the height flicker as the quad
/// scrolls. The height that holds a little above and a little below wins then.
Rect snapped(const Rect& area) {
    constexpr double kNearHalf = 0.4;
    constexpr double kNudge = 0.1;
    Rect result(PixelAligned(area.left), PixelAligned(area.top), PixelAligned(area.right), PixelAligned(area.bottom));
    if (fractionOf(area.top) < kNearHalf || fractionOf(area.bottom) < kNearHalf) return result;

    const double top = std::round(area.top - kNudge);
    const double bottom = std::round(area.bottom - kNudge);
    const double heightBelow = std::round(area.bottom + kNudge) - std::round(area.top + kNudge);
    // Say top is 10.45 and bottom 20.55, and aligning each alone gave 10 and 21, a height of 11.
    // Nudged down they round to 10 and 20, nudged up to 11 and 21: both heights are 10, so the
    // quad becomes 10 to 20. If the two nudged heights differ, the plain result stands.
    if (bottom - top == heightBelow && heightBelow != result.getHeight()) {
        result.top = static_cast<float>(top);
        result.bottom = static_cast<float>(bottom);
    }
    return result;
}

Corners rotated(const Rect& area, float degrees) {
    const double angle = static_cast<float>(degrees * std::numbers::pi / 180);
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    const Vector2 centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    // With y growing downwards these signs turn counter-clockwise. For an area of 20 by 10 at the
    // origin and 90 degrees, the top left corner has the arm (-10, -5) and lands on (5, 15), at
    // the lower left.
    const auto turn = [&](const Vector2& corner) {
        const Vector2 arm = corner - centre;
        return Vector2(PixelAligned(static_cast<float>(arm.x * cos + arm.y * sin + centre.x)),
                       PixelAligned(static_cast<float>(-arm.x * sin + arm.y * cos + centre.y)));
    };
    // A turned corner keeps its old name, so it still pairs with the texture coordinate of the
    // same name.
    const Corners plain = cornersOf(area);
    return {turn(plain.topLeft), turn(plain.topRight), turn(plain.bottomLeft), turn(plain.bottomRight)};
}

/// The part of the source, in texture coordinates, that falls on the visible part of the destination.
Rect visibleSource(const Rect& source, const Rect& destination, const Rect& visible, const Vector2& texelScaling) {
    const float perPixelX = source.getWidth() / destination.getWidth();
    const float perPixelY = source.getHeight() / destination.getHeight();
    // Each edge moves in by as much as was clipped from it. With a source from 0 to 32 on a
    // destination from 100 to 164, one pixel covers 0.5 texture pixels; if the visible part starts
    // at 116, the left edge becomes 8 and the right one stays 32.
    return {(source.left + (visible.left - destination.left) * perPixelX) * texelScaling.x,
            (source.top + (visible.top - destination.top) * perPixelY) * texelScaling.y,
            (source.right + (visible.right - destination.right) * perPixelX) * texelScaling.x,
            (source.bottom + (visible.bottom - destination.bottom) * perPixelY) * texelScaling.y};
}

}  // namespace

void Imageset::draw(GeometryBuffer& buffer, const Rect& source, const Rect& destination, const Rect* clip,
                    const ColourRect& colours, QuadSplitMode splitMode, float rotation) const {
    Texture* texture = getTexture();
    if (!texture) return;

    Rect visible = clip ? destination.getIntersection(*clip) : destination;
    if (!buffer.getUseHardwareClipping()) visible = visible.getIntersection(buffer.getClippingRegion());
    // Besides having nothing to show, a destination without width or height would make
    // visibleSource divide by zero.
    if (visible.getWidth() == 0 || visible.getHeight() == 0) return;

    const Corners positions =
        std::abs(rotation) < kLeastRotation ? cornersOf(snapped(visible)) : rotated(visible, rotation);
    const Corners texels = cornersOf(visibleSource(source, destination, visible, texture->getTexelScaling()));
    // One member pointer picks both position and texture coordinate, so they cannot come from
    // different corners. The tint is a copy, which leaves the caller's colours as they were.
    const auto vertex = [&](Vector2 Corners::*corner, colour tint) {
        tint.premultiplyAlpha();
        return Vertex{{(positions.*corner).x, (positions.*corner).y, 0}, texels.*corner, tint};
    };
    // Chooses the shared diagonal. Falling gives top left, bottom left, bottom right and then top
    // right, top left, bottom right; otherwise the triangles meet along bottom left to top right.
    // All of them wind the same way.
    const bool falling = splitMode == TopLeftToBottomRight;
    const Vertex vertices[] = {
        vertex(&Corners::topLeft, colours.topLeft),
        vertex(&Corners::bottomLeft, colours.bottomLeft),
        vertex(falling ? &Corners::bottomRight : &Corners::topRight, colours.bottomRight),
        vertex(&Corners::topRight, colours.topRight),
        vertex(falling ? &Corners::topLeft : &Corners::bottomLeft, colours.topLeft),
        vertex(&Corners::bottomRight, colours.bottomRight),
    };
    buffer.setActiveTexture(texture);
    buffer.appendGeometry(vertices, std::size(vertices));
}

}  // namespace Gui
