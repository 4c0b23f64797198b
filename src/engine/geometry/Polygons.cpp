/*
 * Prepares shapes for drawing in three independent ways: it clips a polygon to a rectangle, cuts a
 * polygon into triangles, and splits a rectangle into tiles that suit power-of-two textures.
 * Clipping passes the polygon through the four borders in turn, each pass working on the previous
 * one's result. Triangulation copies the points into a ring and removes one corner at a time until
 * a single triangle remains.
 */
#include "engine/geometry/Polygons.h"

#include <bit>
#include <optional>
#include <vector>

using Fennibar::CVector;

namespace Zandrel {
namespace {

using Border = RectClipPolygon::RectBorderType;

constexpr size_t kMaxPolygonPoints = 300;
constexpr float kMaxSquaredDiagonal = 10000000;

constexpr int kMaxTileSide = 512;
constexpr int kMaxTileWaste = 64;

bool IsUpright(Border border) {
    return border == RectClipPolygon::kLeftBorder || border == RectClipPolygon::kRightBorder;
}

float PositionOf(const CRECT& rect, Border border) {
    // Indexed by border, so the order must match that of the enum's values, counted from
    // kLeftBorder.
    const int positions[] = {rect.left, rect.top, rect.right, rect.bottom};
    return static_cast<float>(positions[border - RectClipPolygon::kLeftBorder]);
}

/// How far a point lies on the inner side of a border; negative outside.
float DepthInside(const CRECT& rect, Border border, const FPOINT& point) {
    const float beyond = (IsUpright(border) ? point.x : point.y) - PositionOf(rect, border);
    // Left and top have their inner side at larger coordinates, right and bottom at smaller ones,
    // hence the change of sign.
    return border <= RectClipPolygon::kTopBorder ? beyond : -beyond;
}

/// The part of a polygon that is not yet cut into triangles.
class EarClipper {
public:
    // The sign of the summed cross products tells which way the points run round, so polygons of
    // either winding are accepted.
    explicit EarClipper(const CVector<FPOINT>& points) : mRing(points.begin(), points.end()) {
        float twiceArea = 0;
        for (size_t i = 0; i < mRing.size(); ++i) twiceArea += mRing[i].Cross(mRing[Next(i)]);
        mNegativeWinding = twiceArea < 0;
    }

    // Each cut removes one point, so n points give n - 2 triangles. The ring must start with at
    // least three. When no ear is found, the triangles already cut stay in `out`.
    bool CutAll(CVector<TRIANGLE>& out) {
        while (mRing.size() > 3) {
            const auto ear = ShortestEar();
            if (!ear) return false;
            out.push_back(CornerAt(*ear));
            mRing.erase(mRing.begin() + static_cast<ptrdiff_t>(*ear));
        }
        out.push_back(CornerAt(1));
        return true;
    }

private:
    size_t Next(size_t i) const { return (i + 1) % mRing.size(); }
    size_t Previous(size_t i) const { return (i + mRing.size() - 1) % mRing.size(); }
    TRIANGLE CornerAt(size_t i) const { return {mRing[Previous(i)], mRing[i], mRing[Next(i)]}; }

    bool TurnsWithPolygon(const FPOINT& a, const FPOINT& b, const FPOINT& c) const {
        return ((b - a).Cross(c - a) < 0) == mNegativeWinding;
    }

    // An ear is a corner that bends the same way as the polygon and whose triangle holds none of
    // the other points.
    bool IsEar(size_t tip) const {
        const auto [previous, corner, next] = CornerAt(tip);
        if (!TurnsWithPolygon(previous, corner, next)) return false;
        for (size_t i = Next(Next(tip)); i != Previous(tip); i = Next(i)) {
            const FPOINT& other = mRing[i];
            // The edges are walked backwards here, so a point inside the triangle turns against
            // the polygon at all three.
            if (!TurnsWithPolygon(corner, previous, other) && !TurnsWithPolygon(previous, next, other) &&
                !TurnsWithPolygon(next, corner, other)) {
                return false;
            }
        }
        return true;
    }

    std::optional<size_t> ShortestEar() const {
        std::optional<size_t> best;
        float shortest = kMaxSquaredDiagonal;
        for (size_t i = 0; i < mRing.size(); ++i) {
            const FPOINT diagonal = mRing[Next(i)] - mRing[Previous(i)];
            // The length is compared first because it is cheap, while IsEar walks the whole ring.
            // Diagonals whose square reaches the limit, about 3162 in length, are never cut.
            if (diagonal.Dot(diagonal) < shortest && IsEar(i)) {
                shortest = diagonal.Dot(diagonal);
                best = i;
            }
        }
        return best;
    }

    std::vector<FPOINT> mRing;
    bool mNegativeWinding = false;
};

// A side of 600 gives 512, then 88, which wastes only 40 of a 128 texture. A side of 300 would
// waste 212 of 512, so it gives 256, then 44. The result is at least 1 for a positive `remaining`,
// so the caller's loops advance.
int NextTileSide(int remaining) {
    if (remaining > kMaxTileSide) return kMaxTileSide;
    const auto texture = static_cast<int>(std::bit_ceil(static_cast<unsigned>(remaining)));
    return texture - remaining <= kMaxTileWaste ? remaining : texture / 2;
}

}  // namespace

bool RectClipPolygon::ClipPolygon(CRECT rect, const CVector<FPOINT>& in, CVector<FPOINT>& out) {
    // The passes overwrite their input, so they run on a copy. The answer is true even when
    // nothing is left; look at `out` for that.
    CVector<FPOINT> work = in;
    for (const Border border : {kLeftBorder, kTopBorder, kRightBorder, kBottomBorder}) {
        LineClipPolygon(rect, border, work, out);
    }
    return true;
}

void RectClipPolygon::LineClipPolygon(CRECT rect, Border border, CVector<FPOINT>& work, CVector<FPOINT>& out) {
    out.clear();
    const size_t count = work.size();
    for (size_t i = 0; i < count; ++i) {
        const FPOINT& start = work[i];
        const FPOINT& end = work[(i + 1) % count];
        const float startDepth = DepthInside(rect, border, start);
        const float endDepth = DepthInside(rect, border, end);
        if (startDepth >= 0) out.push_back(start);
        // Only ends strictly on opposite sides add a crossing; an end on the border is already
        // kept as a point and would otherwise appear twice.
        if ((startDepth < 0 && endDepth > 0) || (startDepth > 0 && endDepth < 0)) {
            out.push_back(ComputeCrossPoint(rect, border, start, end));
        }
    }
    // Hands the result to the next border's pass. It has to wait until the loop ends, since
    // `start` and `end` refer into `work`.
    work = out;
}

FPOINT RectClipPolygon::ComputeCrossPoint(CRECT rect, Border border, FPOINT start, FPOINT end) {
    const float position = PositionOf(rect, border);
    if (IsUpright(border) && start.y == end.y) return {position, start.y};
    // A vertical edge has no slope and would divide by zero below.
    if (!IsUpright(border) && start.x == end.x) return {start.x, position};

    // For a left border at 0, the edge from (-10, 0) to (10, 20) has slope 1 and intercept 10, so
    // it crosses at (0, 10).
    const float slope = (end.y - start.y) / (end.x - start.x);
    const float intercept = (end.x * start.y - start.x * end.y) / (end.x - start.x);
    if (IsUpright(border)) return {position, intercept + slope * position};
    return {(position - intercept) / slope, position};
}

bool PolygonToTriangles::DecomPolygon(const CVector<FPOINT>& points, CVector<TRIANGLE>& out) {
    const size_t count = points.size();
    // Refused before `out` is cleared, so its old contents remain.
    if (count < 3 || count > kMaxPolygonPoints) return false;
    out.clear();
    return EarClipper(points).CutAll(out);
}

bool PolygonToTriangles::DecomPolygon(const CVector<FPOINT>& points, const QVCOLOR& color, CVector<VERTEX_PC>& out) {
    CVector<TRIANGLE> triangles;
    const bool complete = DecomPolygon(points, triangles);
    // Unlike the overload above, this clears `out` in every case; after a failed cut it receives
    // the triangles made so far.
    out.clear();
    for (const TRIANGLE& triangle : triangles) {
        for (const FPOINT& p : {triangle.pt0, triangle.pt1, triangle.pt2}) out.push_back({p.x, p.y, 0, color});
    }
    return complete;
}

// Tiles come row by row, relative to the rectangle's own corner. An empty rectangle yields none
// and answers false.
bool PartitionRectToPower2(const CRECT& rect, CVector<CRECT>& out) {
    out.clear();
    for (int top = 0, bottom = 0; top < rect.Height(); top = bottom) {
        bottom = top + NextTileSide(rect.Height() - top);
        for (int left = 0, right = 0; left < rect.Width(); left = right) {
            right = left + NextTileSide(rect.Width() - left);
            out.push_back({left, top, right, bottom});
        }
    }
    return !out.empty();
}

}  // namespace Zandrel
