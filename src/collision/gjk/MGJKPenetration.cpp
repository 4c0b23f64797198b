#include "collision/gjk/MGJKPenetration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/log/MAssert.h"
#include "base/math/MMatrix.h"
#include "base/math/MQuaternion.h"
#include "collision/gjk/MGJK.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

constexpr int kMaxSupports = 100;
constexpr int kMaxTriangles = 200;
/// The relative gap between a face and the support beyond it at which the face is taken as the boundary: a few
/// roundings of a float, so that faces of round surfaces end the expansion too rather than the store running out.
constexpr float kRelativeError = 4 * kFloatEpsilon;
/// Free slots the store keeps for one silhouette; below this the faces that were replaced are cleared away.
constexpr int kSilhouetteReserve = 48;

struct PenTriangle;
struct PenTriangleStore;

/// Edge `index` of a triangle, from its corner `index` to the next.
struct PenTriEdge {
    PenTriangle* triangle = nullptr;
    int32_t index = 0;

    uint16_t GetSource() const;
    uint16_t GetTarget() const;
    bool Silhouette(const MVector3* y, uint16_t w, PenTriangleStore& store) const;
};

/// A face of the polytope, counter-clockwise seen from outside, with the point of its plane nearest the origin.
struct PenTriangle {
    uint16_t corners[3];
    PenTriEdge neighbours[3];
    bool replaced;
    float den, lambda1, lambda2;
    MVector3 nearest;
    float sqdist;
    /// The outward normal, of no set length, and its product with the corners.
    MVector3 normal;
    float offset;

    bool ComputeClosest(const MVector3* y) {
        const MVector3 y0 = y[corners[0]], e1 = y[corners[1]] - y0, e2 = y[corners[2]] - y0;
        const float e11 = e1 | e1, e22 = e2 | e2, e12 = e1 | e2, y1 = y0 | e1, y2 = y0 | e2;
        den = e11 * e22 - e12 * e12;
        lambda1 = y2 * e12 - y1 * e22;
        lambda2 = y1 * e12 - y2 * e11;
        if (!(den > 0)) return false;
        normal = e1 ^ e2;
        offset = normal | y0;
        const float area2 = normal.SizeSquared();
        if (!(area2 > 0)) return false;
        // Taken from the plane rather than from the weights, which lose their precision on a thin face: the nearest
        // point then agrees with the side test, and a support that is not beyond the face ends the expansion.
        nearest = normal * (offset / area2);
        sqdist = nearest.SizeSquared();
        return true;
    }

    MVector3 GetClosestPoint(const MVector3* p) const {
        const MVector3 p0 = p[corners[0]];
        return p0 + ((p[corners[1]] - p0) * lambda1 + (p[corners[2]] - p0) * lambda2) / den;
    }

    /// Whether w lies beyond the face's plane, by the side the face turns outwards: the same as asking its nearest
    /// point while the origin lies inside, and still sound for a face through the origin, whose nearest point then
    /// has no way.
    bool IsSeenFrom(const MVector3& w) const { return (normal | w) > offset; }
    /// Whether the origin lies beyond the face's plane, outside the polytope.
    bool FacesAwayFromOrigin() const { return offset < 0; }
    bool IsCandidate() const { return lambda1 >= 0 && lambda2 >= 0 && lambda1 + lambda2 <= den; }

    bool Silhouette(const MVector3* y, uint16_t w, PenTriangleStore& store);
};

struct PenTriangleStore {
    PenTriangle triangles[kMaxTriangles];
    int count = 0;

    PenTriangle* NewTriangle(const MVector3* y, uint16_t a, uint16_t b, uint16_t c) {
        if (count == kMaxTriangles) return nullptr;
        PenTriangle& t = triangles[count++];
        t.replaced = false;
        t.corners[0] = a;
        t.corners[1] = b;
        t.corners[2] = c;
        t.neighbours[0] = t.neighbours[1] = t.neighbours[2] = {};
        if (!t.ComputeClosest(y)) {
            --count;
            return nullptr;
        }
        return &t;
    }
};

uint16_t PenTriEdge::GetSource() const {
    return triangle->corners[index];
}

uint16_t PenTriEdge::GetTarget() const {
    return triangle->corners[(index + 1) % 3];
}

bool _Link(const PenTriEdge& e0, const PenTriEdge& e1) {
    if (e0.GetSource() != e1.GetTarget() || e0.GetTarget() != e1.GetSource()) return false;
    e0.triangle->neighbours[e0.index] = e1;
    e1.triangle->neighbours[e1.index] = e0;
    return true;
}

void _HalfLink(const PenTriEdge& e0, const PenTriEdge& e1) {
    MAssert(e0.GetSource() == e1.GetTarget() && e0.GetTarget() == e1.GetSource(), "Polytope edges disagree");
    e0.triangle->neighbours[e0.index] = e1;
}

/// The face beyond this edge, seen from the new point w; false when the store is full.
bool NewHorizonFace(const PenTriEdge& edge, const MVector3* y, uint16_t w, PenTriangleStore& store) {
    PenTriangle* t = store.NewTriangle(y, w, edge.GetTarget(), edge.GetSource());
    if (!t) return false;
    _HalfLink({t, 1}, edge);
    return true;
}

bool PenTriEdge::Silhouette(const MVector3* y, uint16_t w, PenTriangleStore& store) const {
    PenTriangle& t = *triangle;
    if (t.replaced) return true;
    if (!t.IsSeenFrom(y[w])) return NewHorizonFace(*this, y, w, store);
    t.replaced = true;
    const int remembered = store.count;
    if (!t.neighbours[(index + 1) % 3].Silhouette(y, w, store)) {
        t.replaced = false;
        return NewHorizonFace(*this, y, w, store);
    }
    if (!t.neighbours[(index + 2) % 3].Silhouette(y, w, store)) {
        t.replaced = false;
        store.count = remembered;
        return NewHorizonFace(*this, y, w, store);
    }
    return true;
}

bool PenTriangle::Silhouette(const MVector3* y, uint16_t w, PenTriangleStore& store) {
    const int first = store.count;
    replaced = true;
    for (const PenTriEdge& neighbour : neighbours) {
        if (!neighbour.triangle || !neighbour.Silhouette(y, w, store)) return false;
    }
    const int last = store.count;
    for (int j = first; j < last; ++j) {
        PenTriangle* t = &store.triangles[j];
        _HalfLink(t->neighbours[1], {t, 1});
        PenTriangle* previous = &store.triangles[j == first ? last - 1 : j - 1];
        if (!_Link({t, 0}, {previous, 2})) return false;
    }
    return true;
}

/// 0 when the tetrahedron encloses the origin, else the number of a vertex to drop.
int _TetrahedronFaceTest(const MVector3& p1, const MVector3& p2, const MVector3& p3, const MVector3& p4) {
    const MVector3 nA = (p2 - p1) ^ (p3 - p1);
    if (((nA | p1) > 0) == ((nA | p4) > 0)) return 4;
    const MVector3 nB = (p4 - p2) ^ (p3 - p2);
    if (((nB | p2) > 0) == ((nB | p1) > 0)) return 1;
    const MVector3 nC = (p4 - p3) ^ (p1 - p3);
    if (((nC | p3) > 0) == ((nC | p2) > 0)) return 2;
    const MVector3 nD = (p2 - p4) ^ (p1 - p4);
    if (((nD | p4) > 0) == ((nD | p3) > 0)) return 3;
    return 0;
}

/// The reused working storage: one query at a time.
struct Polytope {
    MVector3 pA[kMaxSupports], pB[kMaxSupports], y[kMaxSupports];
    PenTriangleStore store;
    PenTriangle* heap[kMaxTriangles];
    int heapCount = 0;

    static bool Farther(const PenTriangle* a, const PenTriangle* b) { return a->sqdist > b->sqdist; }

    void Push(PenTriangle* t, float upper2) {
        if (!t->IsCandidate() || !(t->sqdist <= upper2) || heapCount == kMaxTriangles) return;
        heap[heapCount++] = t;
        std::push_heap(heap, heap + heapCount, Farther);
    }

    PenTriangle* Pop() {
        std::pop_heap(heap, heap + heapCount, Farther);
        return heap[--heapCount];
    }

    void Support(const MConvexShape& a, const MConvexShape& b, int k, const MVector3& d) {
        pA[k] = a.GetSupportingVertex(d);
        pB[k] = b.GetSupportingVertex(-d);
        y[k] = pA[k] - pB[k];
    }

    void Copy(int from, int to) {
        pA[to] = pA[from];
        pB[to] = pB[from];
        y[to] = y[from];
    }

    void Swap(int i, int j) {
        Copy(i, 5);
        Copy(j, i);
        Copy(5, j);
    }

    void Drop(int k, int n) {
        for (int i = k; i + 1 < n; ++i) Copy(i + 1, i);
    }

    /// Moves the faces still on the polytope to the front of the store, mending the links between them, and makes
    /// the heap again of those that may still be expanded, all but `popped`, whose new place is answered: the
    /// replaced faces are never seen again.
    PenTriangle* Compact(float upper2, const PenTriangle* popped) {
        int moved[kMaxTriangles] = {};
        int live = 0;
        for (int i = 0; i < store.count; ++i) {
            moved[i] = store.triangles[i].replaced ? -1 : live++;
        }
        const auto slot = [&](const PenTriangle* t) { return static_cast<int>(t - store.triangles); };
        for (int i = 0; i < store.count; ++i) {
            if (moved[i] < 0) continue;
            PenTriangle t = store.triangles[i];
            for (PenTriEdge& edge : t.neighbours) {
                if (edge.triangle) edge.triangle = &store.triangles[moved[slot(edge.triangle)]];
            }
            store.triangles[moved[i]] = t;
        }
        store.count = live;
        PenTriangle* kept = &store.triangles[moved[slot(popped)]];
        heapCount = 0;
        for (int i = 0; i < live; ++i) {
            if (&store.triangles[i] != kept) Push(&store.triangles[i], upper2);
        }
        return kept;
    }

    /// The faces of the tetrahedron of the first four points, which holds the origin inside.
    bool MakeTetrahedron() {
        // Faces counter-clockwise from outside need the fourth vertex below the first face.
        if ((((y[1] - y[0]) ^ (y[2] - y[0])) | (y[3] - y[0])) > 0) Swap(1, 2);
        static const uint16_t kTetrahedron[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
        return MakeFaces(kTetrahedron, 4);
    }

    /// A convex start from the first five points, the triangle of the simplex and a support on either side of it:
    /// the pyramid on the origin's side, grown by the other apex to the hull of all five. False, with the store
    /// and the heap empty, when the pyramid is flat.
    bool MakeHullOfFive(const MVector3& normal) {
        if ((y[0] | normal) > 0) Swap(3, 4);
        if (MakeTetrahedron() && Grow(store.triangles[0], 4)) return true;
        store.count = 0;
        heapCount = 0;
        return false;
    }

    /// Grows the polytope by point w, which the face sees, and offers the new faces to the heap.
    bool Grow(PenTriangle& seen, int w) {
        if (!seen.IsSeenFrom(y[w])) return true;
        const int first = store.count;
        if (!seen.Silhouette(y, static_cast<uint16_t>(w), store)) return false;
        for (int i = first; i < store.count; ++i) Push(&store.triangles[i], kFar);
        return true;
    }

    /// The start holds the simplex, but the overlap loop stops once the origin is within its rounding of the
    /// simplex, so it may lie just outside: grows the faces it lies beyond by the supports across them until it
    /// is inside. False when that takes more points than a start should, or the shapes do not reach past a face.
    bool EncloseOrigin(const MConvexShape& a, const MConvexShape& b, int& n) {
        constexpr int kMostSteps = 8;
        for (int step = 0; step < kMostSteps; ++step) {
            PenTriangle* beyond = nullptr;
            for (int i = 0; i < store.count && !beyond; ++i) {
                if (!store.triangles[i].replaced && store.triangles[i].FacesAwayFromOrigin())
                    beyond = &store.triangles[i];
            }
            if (!beyond) return true;
            Support(a, b, n, beyond->normal);
            if (!beyond->IsSeenFrom(y[n]) || !Grow(*beyond, n)) return false;
            ++n;
        }
        return false;
    }

    /// Makes the faces and links every edge that two of them share; false when a face is flat. A face may pass
    /// through the origin, where a corner or an edge of one shape lies on the other's surface.
    bool MakeFaces(const uint16_t (*corners)[3], int count) {
        PenTriangle* faces[6];
        for (int i = 0; i < count; ++i) {
            faces[i] = store.NewTriangle(y, corners[i][0], corners[i][1], corners[i][2]);
            if (!faces[i]) return false;
        }
        for (int i = 0; i < count; ++i) {
            for (int j = i + 1; j < count; ++j) {
                for (int ei = 0; ei < 3; ++ei) {
                    for (int ej = 0; ej < 3; ++ej) _Link({faces[i], ei}, {faces[j], ej});
                }
            }
        }
        for (int i = 0; i < count; ++i) Push(faces[i], kFar);
        return true;
    }
};

Polytope gPolytope;

/// Builds the start of the polytope from the final simplex of the overlap loop and grows it until it holds the
/// origin; false when it cannot be built or the shapes do not reach past the origin. `n` is then the count of points.
bool StartAroundOrigin(Polytope& p, const MGJK& gjk, const MConvexShape& a, const MConvexShape& b, int& n) {
    n = gjk.GetSimplex(p.pA, p.pB, p.y);
    p.store.count = 0;
    p.heapCount = 0;

    if (n <= 1) return false;
    if (n == 2) {
        const MVector3 d = Normalized(p.y[1] - p.y[0]);
        const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
        const MVector3 axis =
            ax < ay ? (ax < az ? MVector3::UNIT_X : MVector3::UNIT_Z) : (ay < az ? MVector3::UNIT_Y : MVector3::UNIT_Z);
        const MVector3 u1 = d ^ axis;
        MMatrix rotation;
        MatrixRotationQuaternion(MQuaternion(d.x * 0.8660254f, d.y * 0.8660254f, d.z * 0.8660254f, 0.5f), rotation);
        const MVector3 u2 = TransformNormal(rotation, u1), u3 = TransformNormal(rotation, u2);
        p.Support(a, b, 2, u1);
        p.Support(a, b, 3, u2);
        p.Support(a, b, 4, u3);
        if (_TetrahedronFaceTest(p.y[0], p.y[2], p.y[3], p.y[4]) == 0) {
            p.Copy(4, 1);
            n = 4;
        } else if (_TetrahedronFaceTest(p.y[1], p.y[2], p.y[3], p.y[4]) == 0) {
            p.Copy(4, 0);
            n = 4;
        } else {
            // The origin lies on the segment, within its rounding, where neither end's tetrahedron holds it: start
            // from the triangle of the segment and the first support.
            n = 3;
        }
    }
    if (n == 4) {
        const int k = _TetrahedronFaceTest(p.y[0], p.y[1], p.y[2], p.y[3]);
        if (k == 0) {
            if (!p.MakeTetrahedron()) return false;
        } else {
            // The named vertex leaves the origin outside: start again from the other three.
            p.Drop(k - 1, 4);
            n = 3;
        }
    }
    if (n == 3) {
        const MVector3 normal = (p.y[1] - p.y[0]) ^ (p.y[2] - p.y[0]);
        p.Support(a, b, 3, normal);
        p.Support(a, b, 4, -normal);
        // The two pyramids over the triangle are convex together only where the line between their apexes crosses
        // it, and the expansion needs a convex start.
        if (!p.MakeHullOfFive(normal)) {
            static const uint16_t kBipyramid[6][3] = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 2, 4}, {2, 1, 4}, {1, 0, 4}};
            if (!p.MakeFaces(kBipyramid, 6)) return false;
        }
        n = 5;
    }
    return p.EncloseOrigin(a, b, n);
}

}  // namespace

bool HoldsOrigin(const MGJK& gjk, const MConvexShape& a, const MConvexShape& b) {
    int n = 0;
    return StartAroundOrigin(gPolytope, gjk, a, b, n);
}

bool GetPenetration(const MGJK& gjk, const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pointA,
                    MVector3& pointB) {
    Polytope& p = gPolytope;
    int n = 0;
    if (!StartAroundOrigin(p, gjk, a, b, n) || p.heapCount == 0) return false;
    // What the coordinates' rounding leaves unknown about a distance.
    const float reach = MSqrt(gjk.GetMaxSquaredLength()) * kRelativeError;

    float upper2 = kFar;
    MVector3 bestWay;
    int bestSupport = 0;
    PenTriangle* t = nullptr;
    bool found = false;
    do {
        t = p.Pop();
        if (t->replaced) continue;
        // A full buffer ends the expansion with the nearest face so far, as a full store does.
        if (n == kMaxSupports) break;
        const auto w = static_cast<uint16_t>(n);
        // A face through the origin, where a corner or an edge of one shape lies on the other's surface, has no
        // nearest point: its way out is the way its side faces.
        const bool throughOrigin = !(t->sqdist > 0);
        // How far the face's plane and the shapes' support lie from the origin, that way.
        const float plane = throughOrigin ? 0 : MSqrt(t->sqdist);
        const MVector3 way = throughOrigin ? t->normal / MSqrt(t->normal.SizeSquared()) : t->nearest / plane;
        // Asked along the unit way: a capsule answers a direction shorter than 1e-4 with a point of its middle.
        p.Support(a, b, n++, way);
        const float far = p.y[w] | way;
        // A face the shapes do not reach beyond is passed by; through the origin it leaves them touching, and ends
        // the expansion below.
        if (!(far > 0) && !throughOrigin) continue;
        if (far > 0 && far * far < upper2) {
            upper2 = far * far;
            bestWay = way;
            bestSupport = w;
        }
        // The gap between the face and the support beyond it, as a distance: within a few roundings of the support
        // or of the coordinates. (Taken as a square it would let a face through the origin pass for the boundary.)
        found = far - plane <= std::max(far * kRelativeError, reach) || p.y[w] == p.y[t->corners[0]] ||
                p.y[w] == p.y[t->corners[1]] || p.y[w] == p.y[t->corners[2]];
        if (found) break;
        if (p.store.count > kMaxTriangles - kSilhouetteReserve) t = p.Compact(upper2, t);
        const int first = p.store.count;
        // A store that fills even so leaves the polytope open.
        if (!t->Silhouette(p.y, w, p.store)) break;
        for (int i = first; i < p.store.count; ++i) p.Push(&p.store.triangles[i], upper2);
    } while (p.heapCount > 0 && p.heap[0]->sqdist <= upper2);

    if (!found && bestSupport > 0) {
        // Ended short of the tolerance: of the ways out tried, the shortest, which moves the shapes apart for sure;
        // its support point on A, and the point of B's supporting plane facing it.
        v = bestWay * MSqrt(upper2);
        pointA = p.pA[bestSupport];
        pointB = pointA - v;
        return true;
    }
    // A face through the origin at the end: the shapes only touch, and have no depth.
    if (!(t->sqdist > 0)) return false;
    v = t->nearest;
    pointA = t->GetClosestPoint(p.pA);
    pointB = t->GetClosestPoint(p.pB);
    return true;
}

}  // namespace Fennibar
