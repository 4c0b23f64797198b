#pragma once

#include "engine/geometry/RectTopologyList.h"

namespace Zandrel {

/// Coordinates from files and scripts are cut to this, far outside any map, so that their sums cannot overflow.
inline constexpr int kFarthestCoordinate = 1 << 26;

/// Truncates toward zero.
constexpr int Bounded(double value) {
    return std::clamp(TruncateToInt(value), -kFarthestCoordinate, kFarthestCoordinate);
}
constexpr CPOINT Bounded(const CPOINT& p) {
    return {Bounded(p.x), Bounded(p.y)};
}
constexpr CRECT Bounded(const CRECT& r) {
    return {Bounded(r.left), Bounded(r.top), Bounded(r.right), Bounded(r.bottom)};
}

constexpr CRECT Grown(const CRECT& r, int margin) {
    return {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}
constexpr FRECT Scaled(const FRECT& r, float scale) {
    return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

/// The footprint, in diamond coordinates, of what stands between a left and a right point of the world.
inline CRECT FootprintBetween(const CPOINT& left, const CPOINT& right) {
    CPOINT first;
    CPOINT second;
    TransToDiamondRadix(left.x, left.y, first);
    TransToDiamondRadix(right.x, right.y, second);
    return {first.x, second.y, second.x, first.y};
}

/// The sort record of something at `origin` whose base line, relative to that, runs from `left` to `right`.
inline SortBaseRectType SortBaseAt(const CPOINT& origin, CPOINT left, CPOINT right, const CRECT& bounding) {
    left = Bounded(left);
    right = Bounded(right);
    return {FootprintBetween(origin + left, origin + right), bounding, origin.y + (left.y + right.y) / 2};
}

}  // namespace Zandrel
