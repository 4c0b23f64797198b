/*
 * Holds the longer calculations behind the 2D points and rectangles: tests of triangles and
 * segments, clipping of pictures, fitting by aspect and the change to ground coordinates. They
 * keep no state between calls. Integer coordinates are widened to double or 64 bits where
 * differences, sums or products could overflow an int.
 */
#include "engine/geometry/Geometry.h"

#include <cmath>
#include <cstdint>

namespace Zandrel {
namespace {

/// cos 58°: how much the camera's tilt shortens the ground.
constexpr double kGroundForeshortening = 0.5299192642332049;

/// -1, 0 or 1 by the side of the line from `a` to `b` on which `p` lies.
int SideOfLine(const CPOINT& a, const CPOINT& b, const CPOINT& p) {
    // Multiplying by 1.0 makes each difference a double before it is taken. The result is 0 when
    // the three points are in line.
    const double cross = (1.0 * b.x - a.x) * (1.0 * p.y - a.y) - (1.0 * b.y - a.y) * (1.0 * p.x - a.x);
    return (cross > 0) - (cross < 0);
}

CRECT BoundsOf(const CPOINT& a, const CPOINT& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

float FractionOf(int position, int first, int last) {
    return static_cast<float>(int64_t{position} - first) / static_cast<float>(int64_t{last} - first);
}

}  // namespace

float FPOINT::Length() const {
    return std::sqrt(Dot(*this));
}

// Writes the point as p1 + u * e1 + w * e2; it is inside when both weights are positive and their
// sum is below 1.
bool FPOINT::isInTriangle(FPOINT p1, FPOINT p2, FPOINT p3) const {
    const FPOINT e1 = p3 - p1;
    const FPOINT e2 = p2 - p1;
    const FPOINT eq = *this - p1;
    const float d11 = e1.Dot(e1);
    const float d12 = e1.Dot(e2);
    const float d22 = e2.Dot(e2);
    const float determinant = d11 * d22 - d12 * d12;
    if (determinant == 0) return false;

    const float inverse = 1 / determinant;
    const float u = (d22 * e1.Dot(eq) - d12 * e2.Dot(eq)) * inverse;
    const float w = (d11 * e2.Dot(eq) - d12 * e1.Dot(eq)) * inverse;
    return u > 0 && w > 0 && u + w < 1;
}

// A picture spanning 0 to 100 in a view that starts at 25 gets a texture left of 0.25. Both
// outputs stay untouched when the answer is false.
bool CRECT::Cut(const CRECT& clip, CRECT& visible, FRECT& texture) const {
    CRECT common;
    if (!IsCross(clip, common)) return false;
    texture = {left >= clip.left ? 0.0f : FractionOf(clip.left, left, right),
               top >= clip.top ? 0.0f : FractionOf(clip.top, top, bottom),
               right <= clip.right ? 1.0f : FractionOf(clip.right, left, right),
               bottom <= clip.bottom ? 1.0f : FractionOf(clip.bottom, top, bottom)};
    visible = common - clip.LeftTop();
    return true;
}

bool IsCross(const CPOINT& p1, const CPOINT& p2, const CPOINT& p3, const CPOINT& p4) {
    // A product of 0 or less means that the two ends are not on the same side of the other
    // segment's line.
    return BoundsOf(p1, p2).IsCross(BoundsOf(p3, p4)) && SideOfLine(p1, p2, p3) * SideOfLine(p1, p2, p4) <= 0 &&
           SideOfLine(p3, p4, p1) * SideOfLine(p3, p4, p2) <= 0;
}

RECT GetMaxRect(const RECT& bounds, float aspect) {
    const auto width = static_cast<float>(bounds.Width());
    const auto height = static_cast<float>(bounds.Height());
    RECT result = bounds;
    // Width limits the result here, height in the other branch: bounds of 100 by 50 with aspect 1
    // give left 25 and right 75.
    if (aspect < height / width) {
        const float middle = static_cast<float>(bounds.top) + height / 2;
        result.top = TruncateToInt(middle - width * aspect / 2);
        result.bottom = TruncateToInt(middle + width * aspect / 2);
    } else {
        const float middle = static_cast<float>(bounds.left) + width / 2;
        result.left = TruncateToInt(middle - height / aspect / 2);
        result.right = TruncateToInt(middle + height / aspect / 2);
    }
    return result;
}

void TransToDiamondRadix(int x, int y, CPOINT& out) {
    // Undoes the camera's shortening of y first: (100, 53) has a ground y of 100 and becomes (100,
    // 0).
    const int64_t groundY = TruncateToInt(y / kGroundForeshortening);
    out = {static_cast<int>((groundY + x) / 2), static_cast<int>((groundY - x) / 2)};
}

}  // namespace Zandrel
