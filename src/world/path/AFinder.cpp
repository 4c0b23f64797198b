/*
 * Finds a way from a point to a target pixel and answers it as straight segments. AFinder::find
 * first tries the direct line with Bresenham; if that is blocked, it searches the cell grid and
 * lets smoothness join cells that see each other. The range is taken off the end of the way, so
 * the walker stops short of the target.
 */
#include "world/path/AFinder.h"

#include <cmath>

#include "engine/geometry/Geometry.h"

namespace astar {

namespace {

using Zandrel::TruncateToInt;

/// Ways of up to this many cells are smoothed whole, and cut to the range by pixels rather than by cells.
constexpr size_t kShortWay = 24;

Grid CellOf(const Point& point) {
    return {TruncateToInt(point.x) / kCellSize, TruncateToInt(point.y) / kCellSize};
}

Point CentreOf(const Grid& cell) {
    return {static_cast<float>(cell.x * kCellSize + kCellSize / 2),
            static_cast<float>(cell.y * kCellSize + kCellSize / 2)};
}

// Bresenham wants whole pixels, so a start at 10.6 is rounded to 11.
eFindResult TestLine(const Point& from, int x, int y, const AMap& map) {
    return Bresenham(TruncateToInt(from.x + 0.5f), TruncateToInt(from.y + 0.5f), x, y, map);
}

/// Shortens the last segment of a path by `range`, or drops it when it is shorter than that.
void CutLastSegment(const Point& from, Path& path, int range) {
    if (path.empty()) return;
    auto remaining = static_cast<float>(range);
    const Point& before = path.size() > 1 ? *std::prev(path.end(), 2) : from;
    // With a range of 30, a last segment of 50 keeps 20, while one of 25 is dropped whole. What is
    // left of the range does not shorten the segment before.
    if (!outofrange(path.back(), remaining, before)) path.pop_back();
}

}  // namespace

// Walks pixel by pixel along the longer axis and tests the cell under each step. The starting
// pixel itself is not tested, so a walker in a blocked cell can still leave it.
eFindResult Bresenham(int x0, int y0, int x1, int y1, const AMap& map) {
    if (x0 == x1 && y0 == y1) return kAtTarget;

    constexpr int kFractionBits = 16;
    constexpr int64_t kOne = 1 << kFractionBits;
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t length = alongX ? dx : dy;
    const int step = length > 0 ? 1 : -1;
    // The shorter axis advances in 16-bit fixed point. From (0,0) to (4,2) the slope is 32768, and
    // y runs 0, 1, 1, 2. The 64 bits are needed, as a coordinate of 32768 would already overflow
    // an int here.
    const int64_t slope = (alongX ? dy : dx) * kOne / std::abs(length);

    int major = alongX ? x0 : y0;
    // Starts at the middle of the pixel. The 1 taken off makes an exact half round down when the
    // longer axis grows; when it falls, a half rounds up.
    int64_t minor = (alongX ? y0 : x0) * kOne + kOne / 2 - (step > 0 ? 1 : 0);
    for (const int end = alongX ? x1 : y1; major != end;) {
        major += step;
        minor += slope;
        const int along = major / kCellSize;
        const int across = static_cast<int>(minor >> kFractionBits) / kCellSize;
        if (!(alongX ? map.walkable(along, across) : map.walkable(across, along))) return kNoPath;
    }
    return kPathFound;
}

bool outofrange(Point& point, float& range, const Point& from) {
    if (range <= 0) return true;
    const float x = point.x - from.x;
    const float y = point.y - from.y;
    const float z = point.z - from.z;
    const float length = std::sqrt(x * x + y * y + z * z);
    range -= length;
    if (range > 0) return false;
    // The range is zero or negative now, and its size is what remains of the segment: 50 long with
    // a range of 30 leaves 20, so 0.4 is kept. The length cannot be 0, since the range was
    // positive before it was subtracted.
    const float kept = std::abs(range) / length;
    point.x = from.x + kept * x;
    point.y = from.y + kept * y;
    return true;
}

// Takes cells off the end until the range is used up, then puts back the cell in which the cut
// falls. If the whole way lies within the range, the list ends empty.
void outofrange(const Point& from, GridList& cells, int range) {
    if (range < 1) return;
    auto remaining = static_cast<float>(range);
    while (!cells.empty()) {
        Point end = CentreOf(cells.back());
        cells.pop_back();
        if (outofrange(end, remaining, cells.empty() ? from : CentreOf(cells.back()))) {
            cells.push_back(CellOf(end));
            return;
        }
    }
}

template <typename Map, int N>
eFindResult AFinder<Map, N>::find(const Point& from, int targetX, int targetY, int window, GridList& cells, Path& path,
                                  int range, GridList* rawCells) {
    const eFindResult line = window == 1 ? kNoPath : TestLine(from, targetX, targetY, mMap);
    if (line != kNoPath) {
        cells.clear();
        path.clear();
        if (line == kAtTarget) return kAtTarget;
        path.push_back(from.Toward(static_cast<float>(targetX), static_cast<float>(targetY)));
        CutLastSegment(from, path, range);
        return path.empty() ? kNothingToWalk : kPathFound;
    }

    // On failure the path keeps what it held before, since it is cleared only after this.
    if (!mSearch.find(mMap, CellOf(from), {targetX / N, targetY / N}, cells)) return kNoPath;
    if (rawCells) *rawCells = cells;
    path.clear();
    if (cells.size() > kShortWay) {
        // Cut before smoothing, because a window may smooth just the first cells and leave the
        // rest in the list for later.
        outofrange(from, cells, range);
        if (cells.empty()) return kNothingToWalk;
        smoothness2(from, cells, window, path);
        return kPathFound;
    }
    smoothness2(from, cells, -1, path);
    CutLastSegment(from, path, range);
    return path.empty() ? kNothingToWalk : kPathFound;
}

template <typename Map, int N>
void AFinder<Map, N>::smoothness(const Point& from, GridList& cells, int window, Path& path) const {
    if (cells.empty()) return;
    const auto end = window > 0 && window < std::ssize(cells) ? cells.begin() + window : cells.end();

    Point anchor = from;
    Point candidate = CentreOf(cells.front());
    for (auto cell = cells.begin() + 1; cell != end; ++cell) {
        const Point next = CentreOf(*cell);
        // Keeps the farthest cell in sight as candidate. When the next one is hidden from the
        // anchor, the candidate becomes a corner and the new anchor. A candidate at the anchor is
        // passed over, as it would give a segment without length.
        if (!candidate.IsAt(anchor) &&
            TestLine(anchor, static_cast<int>(next.x), static_cast<int>(next.y), mMap) == kNoPath) {
            anchor = anchor.Toward(candidate.x, candidate.y);
            path.push_back(anchor);
        }
        candidate = next;
    }
    if (!candidate.IsAt(anchor)) path.push_back(anchor.Toward(candidate.x, candidate.y));
    // Used cells go, so the next call carries on with the rest.
    cells.erase(cells.begin(), end);
}

// A window may yield nothing when its cells lie at the start, so the next one is tried. Each turn
// removes at least one cell, which ends the loop. The path must come in empty.
template <typename Map, int N>
void AFinder<Map, N>::smoothness2(const Point& from, GridList& cells, int window, Path& path) const {
    while (!cells.empty() && path.empty()) smoothness(from, cells, window, path);
}

// The template bodies are in this source file, so another pairing of map and cell size needs its
// own line here to link.
template class AFinder<AMap, kCellSize>;

}  // namespace astar
