#pragma once

#include "world/path/AStar.h"

namespace astar {

/// Tests every pixel of a line after its start: kPathFound when all lie in walkable cells, kNoPath when one does
/// not, kAtTarget when there is none.
eFindResult Bresenham(int x0, int y0, int x1, int y1, const AMap& map);

/// Takes the length of the segment from `from` to `point` off `range`. False when some range is left over;
/// otherwise `point` is moved back along the segment by what the range was.
bool outofrange(Point& point, float& range, const Point& from);
/// Shortens the way from `from` through `cells` by `range` pixels.
void outofrange(const Point& from, GridList& cells, int range);

/// Answers how to walk from one point to another, as a few straight segments. The engine owns the one finder;
/// the loaded map points it at its maze, and each mover sets its own mask. Main thread only.
template <typename Map, int N>
class AFinder {
public:
    static_assert(N == kCellSize);

    Map& GetMap() { return mMap; }

    /// The way from `from` to `range` pixels short of the target, straight if that is clear and `window` is not 1.
    /// Of a long way only the first `window` cells (all, when it is not positive) become waypoints in `path`; the
    /// rest wait in `cells` for smoothness2. Both are replaced, unless the answer is kNoPath. `rawCells`, if given,
    /// receives the cells as the search found them.
    eFindResult find(const Point& from, int targetX, int targetY, int window, GridList& cells, Path& path, int range,
                     GridList* rawCells = nullptr);

    /// Takes `window` cells (all, when it is not positive) off the front and appends the corners among them.
    void smoothness(const Point& from, GridList& cells, int window, Path& path) const;
    /// As above, for as long as there are cells and `path` is empty.
    void smoothness2(const Point& from, GridList& cells, int window, Path& path) const;

private:
    Map mMap;
    AStar mSearch;
};

extern template class AFinder<AMap, kCellSize>;

}  // namespace astar
