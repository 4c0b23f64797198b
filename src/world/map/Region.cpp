/*
 * Finds which cells of a background cover a clip rectangle, solving each axis separately.
 */
#include "world/map/Region.h"

#include "world/map/Coordinates.h"

namespace Zandrel::Region {
namespace {

/// A background along one axis.
struct Axis {
    Axis(int viewCentre, int anchor, float parallax, int cellSize, int cellCount, bool repeats, int from, int to) {
        const int length = cellSize * cellCount;
        origin = anchor + Bounded(static_cast<float>(viewCentre - anchor) * parallax) - length / 2;
        // Moves the origin back by whole grids to at most one grid before `from`; adding length
        // keeps the remainder positive. With length 300, origin 50 and from 1000 it becomes 950.
        if (repeats) origin = from - ((from - origin) % length + length) % length;
        first = std::max(0, from - origin) / cellSize;
        end = CeilDiv(std::max(0, to - origin), cellSize);
        // Past the grid's far edge `first` is not below this end, so the caller's loop runs over
        // nothing.
        if (!repeats) end = std::min(end, cellCount);
    }

    int origin;
    int first;
    int end;
};

}  // namespace

CRECT BackGoundInfo::FindCells(const CRECT& view, const CRECT& clip, CPOINT& origin) const {
    if (!area.IsCross(clip)) return {};
    const Axis x(view.Center().x, anchor.x, parallax.x, cellSize.x, cells.Columns(), repeatX, clip.left, clip.right);
    const Axis y(view.Center().y, anchor.y, parallax.y, cellSize.y, cells.Rows(), repeatY, clip.top, clip.bottom);
    origin = {x.origin, y.origin};
    return {x.first, y.first, x.end, y.end};
}

}  // namespace Zandrel::Region
