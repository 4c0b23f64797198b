#pragma once

#include <vector>

#include "base/containers/CList.h"
#include "world/path/AMap.h"

namespace astar {

/// A waypoint in logic pixels, with the vector that leads to it from the waypoint before.
struct Point {
    float x = 0;
    float y = 0;
    float z = 0;
    float dx = 0;
    float dy = 0;
    float dz = 0;

    /// The waypoint (toX, toY) as it is reached from this one.
    Point Toward(float toX, float toY) const { return {toX, toY, 0, toX - x, toY - y, 0}; }

    bool IsAt(const Point& o) const { return x == o.x && y == o.y && z == o.z; }
    bool strict_equals(const Point& o) const { return IsAt(o) && dx == o.dx && dy == o.dy && dz == o.dz; }
};

using Path = Fennibar::CList<Point>;
using GridList = std::vector<Grid>;

enum eFindResult : int {
    kPathFound,
    kNoPath,
    kNothingToWalk,  ///< The target is within range already.
    kAtTarget,
};

}  // namespace astar
