/*
 * Turns a cloud of points into a closed triangle hull. CreateConvexHull first merges near
 * duplicates in a copy scaled to unit extents, scales the survivors back, pushes them out by the
 * skin width, and hands them to HullBuilder. The builder grows a tetrahedron one vertex at a time,
 * working on one list of faces that refer to each other by index. Faces taken off the hull are
 * only marked, so those indices stay valid until the living faces are written out. _ReIndex then
 * copies just the points the triangles use into the result. An empty pointer comes back when there
 * are no points or no tetrahedron can be started.
 */
#include "collision/hull/MConvexHull.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

constexpr float kTiny = 1e-6f;
constexpr unsigned kNoLimit = 100000000;

// The stride is in bytes, so points may sit inside larger records: with a stride of 32, point 3 is
// read at byte 96. The copy needs no alignment, and the offset is multiplied as size_t so that a
// large cloud does not wrap it.
MVector3 ReadPoint(const MVector3* points, unsigned stride, unsigned i) {
    MVector3 p;
    std::memcpy(&p, reinterpret_cast<const unsigned char*>(points) + size_t{stride} * i, sizeof p);
    return p;
}

/// The eight corners of a box, from (-x, -y, -z) round the bottom and then the top.
void BoxCorners(const MVector3& centre, const MVector3& extent, std::vector<MVector3>& out) {
    const MVector3 h = extent * 0.5f;
    out = {centre + MVector3(-h.x, -h.y, -h.z), centre + MVector3(h.x, -h.y, -h.z), centre + MVector3(h.x, h.y, -h.z),
           centre + MVector3(-h.x, h.y, -h.z),  centre + MVector3(-h.x, -h.y, h.z), centre + MVector3(h.x, -h.y, h.z),
           centre + MVector3(h.x, h.y, h.z),    centre + MVector3(-h.x, h.y, h.z)};
}

// Gives each axis thinner than kTiny a thickness of 0.01 and keeps the others: an extent of (2, 0,
// 3) becomes (2, 0.01, 3), and a single point becomes a cube of side 0.01.
MVector3 FloorExtent(const MVector3& extent) {
    return {extent.x < kTiny ? 0.01f : extent.x, extent.y < kTiny ? 0.01f : extent.y,
            extent.z < kTiny ? 0.01f : extent.z};
}

bool IsFlat(const MVector3& extent) {
    return extent.x < kTiny || extent.y < kTiny || extent.z < kTiny;
}

// Needs at least one point, since the first one seeds both corners. fmin and fmax pass over a NaN
// when the other operand is a number.
void Bounds(const std::vector<MVector3>& points, MVector3& low, MVector3& high) {
    low = high = points[0];
    for (const MVector3& p : points) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
}

/// Merges points that differ by less than kTiny on every axis, after the cloud is scaled to unit extents; flat
/// clouds become a thin box. Near duplicates are found through a grid of kTiny cells, in the order of a scan.
bool _CleanUpVertices(const MVector3* points, unsigned count, unsigned stride, std::vector<MVector3>& out,
                      MVector3& scale) {
    if (!points || count == 0) return false;
    scale = {1, 1, 1};
    std::vector<MVector3> input(count);
    for (unsigned i = 0; i < count; ++i) input[i] = ReadPoint(points, stride, i);
    MVector3 low, high;
    Bounds(input, low, high);
    const MVector3 extent = high - low;
    MVector3 centre = (low + high) * 0.5f;
    // Here scale is still 1, so the box is written in the caller's units and the later
    // multiplication by scale leaves it alone. One or two points always end here, having no volume
    // of their own.
    if (IsFlat(extent) || count <= 2) {
        BoxCorners(centre, FloorExtent(extent), out);
        return true;
    }
    scale = extent;
    // The centre has to move into the scaled space too, because it is compared with scaled points
    // below.
    centre = {centre.x / scale.x, centre.y / scale.y, centre.z / scale.z};

    const auto cellOf = [](const MVector3& p) {
        return std::array<int64_t, 3>{static_cast<int64_t>(std::floor(p.x / kTiny)),
                                      static_cast<int64_t>(std::floor(p.y / kTiny)),
                                      static_cast<int64_t>(std::floor(p.z / kTiny))};
    };
    // Different cells may share a key. That costs only an extra comparison, since a match is
    // decided on the coordinates themselves.
    const auto keyOf = [](const std::array<int64_t, 3>& c) {
        return static_cast<uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull ^
               static_cast<uint64_t>(c[1]) * 0xC2B2AE3D27D4EB4Full ^
               static_cast<uint64_t>(c[2]) * 0x165667B19E3779F9ull;
    };
    std::unordered_multimap<uint64_t, uint32_t> grid;
    grid.reserve(count);
    out.clear();
    for (const MVector3& raw : input) {
        const MVector3 p(raw.x / scale.x, raw.y / scale.y, raw.z / scale.z);
        const auto cell = cellOf(p);
        uint32_t match = UINT32_MAX;
        // Two points less than kTiny apart on an axis can still fall either side of a cell border,
        // so the neighbouring cells are searched as well, 27 in all.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto range = grid.equal_range(keyOf({cell[0] + dx, cell[1] + dy, cell[2] + dz}));
                    for (auto entry = range.first; entry != range.second; ++entry) {
                        const MVector3& q = out[entry->second];
                        // Taking the lowest index gives the match that a scan of out from the
                        // front would find, whatever order the grid yields its entries in.
                        if (entry->second < match && std::fabs(q.x - p.x) < kTiny && std::fabs(q.y - p.y) < kTiny &&
                            std::fabs(q.z - p.z) < kTiny) {
                            match = entry->second;
                        }
                    }
                }
            }
        }
        if (match == UINT32_MAX) {
            grid.emplace(keyOf(cell), static_cast<uint32_t>(out.size()));
            out.push_back(p);
            continue;
        }
        MVector3& kept = out[match];
        // Of two merged points the one farther from the centre survives, so that merging does not
        // shrink the cloud's outline.
        if ((p - centre).SizeSquared() > (kept - centre).SizeSquared()) {
            // The kept point is about to move, perhaps into another cell. Its entry must be found
            // under the old position before kept is overwritten, or later lookups near the new
            // position could miss it.
            const auto oldKey = keyOf(cellOf(kept));
            const auto range = grid.equal_range(oldKey);
            for (auto entry = range.first; entry != range.second; ++entry) {
                if (entry->second == match) {
                    grid.erase(entry);
                    break;
                }
            }
            kept = p;
            grid.emplace(keyOf(cell), match);
        }
    }
    Bounds(out, low, high);
    if (IsFlat(high - low)) BoxCorners((low + high) * 0.5f, FloorExtent(high - low), out);
    return true;
}

// Slot i of neighbours holds the face across the edge opposite corners[i]. The id is the face's
// own index in the builder's list, and a farthest of -1 means that no point is waiting above it.
struct _Face {
    int32_t corners[3];
    int32_t neighbours[3];
    int32_t farthest = -1;
    float height = 0;
    int32_t id = 0;
    bool dropped = false;

    bool Has(int32_t v) const { return corners[0] == v || corners[1] == v || corners[2] == v; }

    /// The neighbour slot for the edge joining a and b.
    int32_t& GetNeihbor(int32_t a, int32_t b) {
        // The edge matches in either direction, since two faces that share it run along it
        // opposite ways. Edge corners[0]-corners[1] yields slot 2; the result is a reference, so
        // callers also relink through it.
        for (int i = 0; i < 3; ++i) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            if ((corners[i] == a && corners[i1] == b) || (corners[i] == b && corners[i1] == a)) return neighbours[i2];
        }
        MAssertFail("A face without the edge asked for");
    }
};

/// The incremental builder: a starting tetrahedron, then the face with the highest point above it is split at that
/// point until no point lies above the hull or the vertex limit is reached.
class HullBuilder {
public:
    explicit HullBuilder(const std::vector<MVector3>& points) : mPoints(points) {}

    bool Build(unsigned vertexLimit, std::vector<int32_t>& triangles);

private:
    int ExtremeAmongCandidates(const MVector3& d) const {
        int best = -1;
        float bestDot = 0;
        for (const uint32_t i : mCandidates) {
            const float dot = mPoints[i] | d;
            // The strict comparison keeps the first of equal points, which relies on the
            // candidates staying in ascending order.
            if (best < 0 || dot > bestDot) {
                best = static_cast<int>(i);
                bestDot = dot;
            }
        }
        MAssert(best >= 0, "No point left to be extreme");
        return best;
    }

    /// The point farthest along the direction, the first of equals. Every such point is taken: a search that also
    /// dropped points whose lead holds only in a narrow cone of directions would leave them outside the hull.
    int Extreme(const MVector3& d) const { return ExtremeAmongCandidates(d); }

    /// The unit normal of corners a, b, c; zero for a face without area.
    MVector3 Normal(const _Face& f) const {
        const MVector3 &a = mPoints[f.corners[0]], &b = mPoints[f.corners[1]], &c = mPoints[f.corners[2]];
        MVector3 n = (b - a) ^ (c - b);
        const float length = n.Size();
        // Written as a negation so that a NaN length also counts as a face without area.
        if (!(length > kTiny)) return {};
        return n / length;
    }

    bool Above(const _Face& f, const MVector3& p, float tolerance) const {
        return (Normal(f) | (p - mPoints[f.corners[0]])) > tolerance;
    }

    void SetFarthest(_Face& f) {
        const MVector3 n = Normal(f);
        if (n.SizeSquared() == 0) {
            f.farthest = -1;
            f.height = 0;
            return;
        }
        f.farthest = Extreme(n);
        f.height = n | (mPoints[f.farthest] - mPoints[f.corners[0]]);
    }

    // Appending may move the whole list, so a reference to a face must not be used after this
    // call.
    int32_t AddFace(int32_t a, int32_t b, int32_t c, int32_t n0, int32_t n1, int32_t n2) {
        _Face f;
        f.corners[0] = a;
        f.corners[1] = b;
        f.corners[2] = c;
        f.neighbours[0] = n0;
        f.neighbours[1] = n1;
        f.neighbours[2] = n2;
        f.id = static_cast<int32_t>(mFaces.size());
        mFaces.push_back(f);
        return f.id;
    }

    // Faces s and t have the same three corners with opposite winding and so enclose nothing. Edge
    // by edge, the faces beyond them are linked to each other, which closes the surface before
    // both are dropped. On an edge that s and t share, the writes change nothing.
    void RemoveOpposedPair(int32_t s, int32_t t) {
        for (int i = 0; i < 3; ++i) {
            const int32_t a = mFaces[s].corners[(i + 1) % 3], b = mFaces[s].corners[(i + 2) % 3];
            const int32_t sOuter = mFaces[s].GetNeihbor(a, b), tOuter = mFaces[t].GetNeihbor(b, a);
            MAssert(mFaces[sOuter].GetNeihbor(b, a) == s, "Hull faces disagree");
            MAssert(mFaces[tOuter].GetNeihbor(a, b) == t, "Hull faces disagree");
            mFaces[sOuter].GetNeihbor(b, a) = tOuter;
            mFaces[tOuter].GetNeihbor(a, b) = sOuter;
        }
        mFaces[s].dropped = mFaces[t].dropped = true;
    }

    // Replaces face t by three faces that fan out from v, each with v as corner 0 and hence the
    // old outer neighbour in slot 0. When two adjacent faces are both split at v, the two new
    // faces over their common edge cancel: 3 + 3 - 2 leaves 4 faces, one for each edge of the
    // outline.
    void Split(int32_t t, int32_t v) {
        // A copy, because AddFace may reallocate the list that the face lives in.
        const _Face old = mFaces[t];
        const auto n = static_cast<int32_t>(mFaces.size());
        const int32_t *c = old.corners, *nb = old.neighbours;
        AddFace(v, c[1], c[2], nb[0], n + 1, n + 2);
        mFaces[nb[0]].GetNeihbor(c[1], c[2]) = n;
        AddFace(v, c[2], c[0], nb[1], n + 2, n);
        mFaces[nb[1]].GetNeihbor(c[2], c[0]) = n + 1;
        AddFace(v, c[0], c[1], nb[2], n, n + 1);
        mFaces[nb[2]].GetNeihbor(c[0], c[1]) = n + 2;
        for (int32_t k = n; k < n + 3; ++k) {
            if (mFaces[k].dropped) continue;
            const int32_t outer = mFaces[k].neighbours[0];
            if (mFaces[outer].Has(v)) RemoveOpposedPair(k, outer);
        }
        mFaces[t].dropped = true;
    }

    /// Drops from the search every point that lies well inside the hull grown so far: such a point is never the
    /// farthest one in any direction, so the searches answer as they would over all points.
    void DropInnerPoints(float margin) {
        std::vector<MVector3> normals, corners;
        for (const _Face& f : mFaces) {
            if (f.dropped) continue;
            normals.push_back(Normal(f));
            corners.push_back(mPoints[f.corners[0]]);
        }
        size_t kept = 0;
        for (const uint32_t i : mCandidates) {
            bool inside = !mOnHull[i];
            for (size_t k = 0; inside && k < normals.size(); ++k) {
                // A living face without area has no side to test, so while one exists no point is
                // dropped.
                inside = normals[k].SizeSquared() > 0 && (normals[k] | (mPoints[i] - corners[k])) < -margin;
            }
            // Compacts in place and keeps the order, on which the choice among equal extremes
            // depends.
            if (!inside) mCandidates[kept++] = i;
        }
        mCandidates.resize(kept);
    }

    // Borrowed: the points must outlive the builder and keep their order, as faces and triangles
    // store indices into them.
    const std::vector<MVector3>& mPoints;
    std::vector<bool> mOnHull;
    std::vector<uint32_t> mCandidates;
    std::vector<_Face> mFaces;
};

bool HullBuilder::Build(unsigned vertexLimit, std::vector<int32_t>& triangles) {
    const auto count = static_cast<uint32_t>(mPoints.size());
    if (count < 4) return false;
    mOnHull.assign(count, false);
    mCandidates.resize(count);
    for (uint32_t i = 0; i < count; ++i) mCandidates[i] = i;
    MVector3 low, high;
    Bounds(mPoints, low, high);
    // The tolerance follows the size of the cloud: a unit cube has a diagonal of about 1.73, which
    // gives about 1.7e-6.
    const float epsilon = (high - low).Size() * kTiny;

    const MVector3 d0(0.8047f, 0.5059f, -0.3106f);
    const int p0 = Extreme(d0), p1 = Extreme(-d0);
    const MVector3 b0 = mPoints[p0] - mPoints[p1];
    if (p0 == p1 || b0 == MVector3()) return false;
    // Both products are perpendicular to b0, and one shrinks towards zero if its fixed direction
    // runs along b0. The two directions are not parallel, so the longer product is usable.
    const MVector3 c1 = MVector3(-0.3106f, 0.8047f, 0.5059f) ^ b0, c2 = MVector3(0.5059f, -0.3106f, 0.8047f) ^ b0;
    MVector3 b1 = c1.Size() > c2.Size() ? c1 : c2;
    b1.Normalize(kTiny * kTiny);
    int p2 = Extreme(b1);
    // If the farthest point on this side is already a corner, the opposite side is tried. When
    // that fails too, the cloud has no third corner to offer and the build gives up; p3 is sought
    // the same way across the plane.
    if (p2 == p0 || p2 == p1) p2 = Extreme(-b1);
    if (p2 == p0 || p2 == p1) return false;
    const MVector3 b2 = (mPoints[p2] - mPoints[p0]) ^ b0;
    int p3 = Extreme(b2);
    if (p3 == p0 || p3 == p1 || p3 == p2) p3 = Extreme(-b2);
    if (p3 == p0 || p3 == p1 || p3 == p2) return false;
    // Makes the faces below wind outwards. With p0 at the origin and p1, p2, p3 one unit along x,
    // y and z the product is 1 and nothing is swapped; face p2, p3, p1 then has the normal
    // direction (1, 1, 1), away from p0.
    if (((mPoints[p3] - mPoints[p0]) | ((mPoints[p1] - mPoints[p0]) ^ (mPoints[p2] - mPoints[p0]))) < 0) {
        std::swap(p2, p3);
    }

    // Face k is the one that lacks corner pk, so each neighbour number equals the number of the
    // corner opposite it.
    AddFace(p2, p3, p1, 2, 3, 1);
    AddFace(p3, p2, p0, 3, 2, 0);
    AddFace(p0, p1, p3, 0, 1, 3);
    AddFace(p1, p0, p2, 1, 0, 2);
    // Must come before the pruning, which spares only points marked as hull vertices or not well
    // inside.
    mOnHull[p0] = mOnHull[p1] = mOnHull[p2] = mOnHull[p3] = true;
    const MVector3 centre = (mPoints[p0] + mPoints[p1] + mPoints[p2] + mPoints[p3]) * 0.25f;
    DropInnerPoints(10 * epsilon);
    for (_Face& f : mFaces) SetFarthest(f);

    const unsigned limit = vertexLimit == 0 ? kNoLimit : vertexLimit;
    unsigned nextPrune = 4;
    // Four vertices exist already and each step adds one: a limit of 8 allows at most 4 steps, and
    // a limit of 1 to 4 leaves the tetrahedron.
    for (unsigned step = 0; step + 4 < limit; ++step) {
        if (step == nextPrune) {
            DropInnerPoints(10 * epsilon);
            // Pruning at steps 4, 8, 16 and so on keeps its cost small beside the searches that it
            // shortens.
            nextPrune *= 2;
        }
        int32_t top = -1;
        for (const _Face& f : mFaces) {
            if (!f.dropped && (top < 0 || f.height > mFaces[top].height)) top = f.id;
        }
        if (top < 0 || !(mFaces[top].height > epsilon)) break;
        const int32_t v = mFaces[top].farthest;
        MAssert(!mOnHull[v], "A hull vertex chosen twice");
        mOnHull[v] = true;

        // The count is taken before the first split, so the walk covers only faces older than v.
        // The tolerance is far below the one for choosing v, so faces that v barely clears are
        // opened too.
        for (auto j = static_cast<int32_t>(mFaces.size()); j-- > 0;) {
            if (!mFaces[j].dropped && Above(mFaces[j], mPoints[v], 0.01f * epsilon)) Split(j, v);
        }
        for (auto j = static_cast<int32_t>(mFaces.size()); j-- > 0;) {
            if (mFaces[j].dropped) continue;
            // Faces made for v lie at the end of the list, so the first living face without v ends
            // the run.
            if (!mFaces[j].Has(v)) break;
            const _Face& f = mFaces[j];
            const MVector3 &a = mPoints[f.corners[0]], &b = mPoints[f.corners[1]], &c = mPoints[f.corners[2]];
            // A new face that has the centre in front of it is turned inside out, and one with
            // almost no area has no dependable normal. Splitting the neighbour across its outer
            // edge at v creates its opposite, and the two cancel. The walk then restarts at the
            // end, where the split has added faces.
            if (Above(f, centre, 0.01f * epsilon) || ((b - a) ^ (c - b)).Size() < epsilon * epsilon * 0.1f) {
                const int32_t outer = f.neighbours[0];
                MAssert(!mFaces[outer].Has(v), "A split face that holds the new vertex");
                Split(outer, v);
                j = static_cast<int32_t>(mFaces.size());
            }
        }
        for (auto j = static_cast<int32_t>(mFaces.size()); j-- > 0;) {
            _Face& f = mFaces[j];
            if (f.dropped) continue;
            if (f.farthest >= 0) break;
            SetFarthest(f);
            // Rounding can place a vertex of the hull slightly above a new face. Clearing it here
            // keeps it from being chosen again, which would trip the assertion above.
            if (f.farthest >= 0 && mOnHull[f.farthest]) {
                f.farthest = -1;
                f.height = 0;
            }
        }
    }
    triangles.clear();
    for (const _Face& f : mFaces) {
        if (!f.dropped) triangles.insert(triangles.end(), f.corners, f.corners + 3);
    }
    return true;
}

bool _ComputeHull(const std::vector<MVector3>& points, unsigned vertexLimit, std::vector<int32_t>& triangles) {
    return HullBuilder(points).Build(vertexLimit, triangles);
}

/// Keeps the vertices that the triangles use, in order of first use.
void _ReIndex(const std::vector<MVector3>& points, const std::vector<int32_t>& triangles, MConvexHull& hull) {
    // Maps each old index to its new one, with -1 for points not used yet: triangles 7 2 5 and 2 7
    // 9 become 0 1 2 and 1 0 3, with the vertices stored in the order 7, 2, 5, 9.
    std::vector<int32_t> remap(points.size(), -1);
    for (const int32_t index : triangles) {
        MAssert(index >= 0 && static_cast<size_t>(index) < points.size(), "A hull index outside the points");
        if (remap[index] < 0) {
            remap[index] = static_cast<int32_t>(hull.mVertices.size());
            hull.mVertices.push_back(points[index]);
        }
        hull.mIndices.push_back(remap[index]);
    }
    hull.mVertexCount = static_cast<uint32_t>(hull.mVertices.size());
    hull.mIndexCount = static_cast<uint32_t>(hull.mIndices.size());
    hull.mTriangleCount = hull.mIndexCount / 3;
}

}  // namespace

void MConvexHull::Release() {
    mVertices.clear();
    mIndices.clear();
    mVertexCount = mTriangleCount = mIndexCount = 0;
}

MRefCountPtr<MConvexHull> MConvexHull::CreateConvexHull(const MVector3* points, unsigned count, unsigned stride,
                                                        float skinWidth, unsigned vertexLimit) {
    std::vector<MVector3> cleaned;
    // A flat or tiny cloud is replaced by the eight corners of a box, hence at least 8.
    cleaned.reserve(std::max(count, 8u));
    MVector3 scale;
    if (!_CleanUpVertices(points, count, stride, cleaned, scale)) return {};
    for (MVector3& p : cleaned) p = {p.x * scale.x, p.y * scale.y, p.z * scale.z};
    if (skinWidth > kTiny) {
        MVector3 low, high;
        Bounds(cleaned, low, high);
        const MVector3 centre = (low + high) * 0.5f;
        // Each point moves away from the centre of the bounds, not along a face normal, so faces
        // shift by less than the skin width: corner (1, 1, 1) of a cube centred on the origin
        // moves by 0.1 on each axis for a width of 0.1732. A point at the centre has no direction
        // and stays.
        for (MVector3& p : cleaned) {
            const MVector3 out = p - centre;
            if (out.SizeSquared() > 1e-12f) p += out / out.Size() * skinWidth;
        }
    }
    std::vector<int32_t> triangles;
    if (!_ComputeHull(cleaned, vertexLimit, triangles)) return {};
    auto hull = MakeRefCounted<MConvexHull>();
    _ReIndex(cleaned, triangles, *hull);
    return hull;
}

}  // namespace Fennibar
