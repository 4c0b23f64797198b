// How each convex kind answers overlap, ray casts and sweeps.
#include <algorithm>
#include <cmath>

#include "collision/shapes/MCapsuleTriIntersector.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

constexpr float kRayResolution = 0.005f;
constexpr float kSweepResolution = 0.001f;
// Test n has a step of the sweep's length over 2 to the n. A length of 1 gets below
// kSweepResolution on the tenth test, at 1/1024; sixteen tests are enough for lengths under about
// 65.5.
constexpr int kMaxSweepTests = 16;

// The cast is unchecked, so a caller must have asked IsConvex first.
const MConvexShape& AsConvex(const IMShape& shape) {
    return static_cast<const MConvexShape&>(shape);
}

bool IsCapsule(const IMShape& shape) {
    return shape.IsConvex() && shape.GetConvexType() == IMShape::CAPSULE;
}

/// Whether the moving shape, swept from its placement along `travel`, overlaps the shape.
bool SweptOverlaps(const MConvexShape& moving, const MVector3& travel, const MConvexShape& shape) {
    // The path starts at zero because the mover already carries its own placement into the sum.
    const MLineSegShape path({}, travel);
    const MMinkowskiShape swept(moving, path);
    MVector3 v;
    return AABBIntersect(swept.GetAABB(), shape.GetAABB()) && MConvexShape::Intersect(swept, shape, v);
}

/// The halving search of the first contact of a sweep. With `triangle`, each test collects the faces it touches,
/// and the face of the last test with contact is reported when the search ends at its resolution.
bool HalvingSweep(const MConvexShape& shape, const IMShape& moving, const MVector3& direction, float length,
                  const _SAABB& sweepBox, float& distance, _STriangle* triangle) {
    if (!moving.IsConvex() || !AABBIntersect(sweepBox, shape.GetAABB())) return false;
    const MConvexShape& mover = AsConvex(moving);
    const MVector3 u = Normalized(direction);
    // The whole sweep is tried first. A miss leaves `distance` untouched, and a hit gives the
    // search below a contact to close in on.
    if (!SweptOverlaps(mover, u * length, shape)) return false;

    // `start` is the longest travel found free so far. With a length of 1 and contact at 0.3, the
    // tests at 0.5, 0.25, 0.375, 0.3125 and 0.28125 bring it to 0.28125. For a mover that already
    // overlaps it stays at 0.
    float start = 0, step = length / 2;
    bool touched = false, resolved = false;
    _STriangle kept;
    MVector<_STriangle> faces;
    for (int test = 1; test <= kMaxSweepTests; ++test) {
        // Each test sweeps from the mover's placement and not from `start`, so a longer sweep
        // covers every shorter one and contact, once made, stays made.
        const MLineSegShape path({}, u * (start + step));
        const MMinkowskiShape swept(mover, path);
        bool contact = AABBIntersect(swept.GetAABB(), shape.GetAABB());
        if (contact && triangle) {
            faces.clear();
            contact = shape.Intersect(swept, faces);
            if (contact && !faces.empty()) {
                kept = faces[0];
                touched = true;
            }
        } else if (contact) {
            MVector3 v;
            contact = MConvexShape::Intersect(swept, shape, v);
        }
        if (!contact) start += step;
        // Judged before the halving, so the last test is itself made with a step below the
        // resolution, and a resolved distance falls short of the contact by no more than that
        // step.
        const bool fine = step < kSweepResolution;
        step /= 2;
        if (fine) {
            resolved = true;
            break;
        }
    }
    distance = start;
    if (triangle && touched && resolved) *triangle = kept;
    return true;
}

/// The nearest of the contacts of a sweep face by face. Faces that meet the mover where they meet each other, at an
/// edge or a corner, touch it at one distance, but each face's search finds it only to within the search's
/// resolution and the overlap test's tolerance, which grows with the size of the swept mover and of the shape:
/// contacts as close as that are one contact, and of its faces the one that opposes the sweep most is reported.
class NearestFace {
public:
    /// `keepFaces` when the face is asked for; otherwise only the distance is kept.
    NearestFace(const MVector3& direction, float length, const IMShape& moving, const IMShape& shape, bool keepFaces)
        : mDirection(Normalized(direction)),
          mSameContact(std::max(2 * kSweepResolution, kOverlapTolerance * (Span(moving) + length + Span(shape)))),
          mKeepFaces(keepFaces) {}

    void Offer(float d, const _STriangle& face) {
        // The minimum is kept apart from the faces, so the distance returned may belong to another
        // face than the one reported.
        mNearest = std::min(mNearest, d);
        mFound = true;
        if (mKeepFaces) mContacts.push_back({d, face});
    }

    /// False when no face was offered.
    bool Take(float& distance, _STriangle* triangle) const {
        if (!mFound) return false;
        distance = mNearest;
        if (!triangle) return true;
        const Contact* best = nullptr;
        for (const Contact& c : mContacts) {
            // Measured from the nearest contact and not from the best so far, so that close
            // contacts cannot chain outwards. The nearest itself differs by 0 and passes, which
            // leaves `best` set as long as faces were kept: `triangle` may be given only to an
            // object built with `keepFaces`.
            if (c.distance - mNearest > mSameContact) continue;
            if (!best || Facing(c.face) < Facing(best->face)) best = &c;
        }
        *triangle = best->face;
        return true;
    }

private:
    /// The overlap test takes shapes for touching within the root of a float's precision times the reach of the
    /// points of their difference, which for a swept mover runs along the whole sweep.
    static constexpr float kOverlapTolerance = 3.4526698e-4f;

    static float Span(const IMShape& shape) { return (shape.GetAABB().mMax - shape.GetAABB().mMin).Size(); }

    struct Contact {
        float distance;
        _STriangle face;
    };

    // Lower means more opposed. A sweep straight down scores -1 on a floor and 0 on a wall, so the
    // floor is reported.
    float Facing(const _STriangle& face) const { return mDirection | Normalized(face.mNormal); }

    MVector3 mDirection;
    // At least 0.002, and more for large shapes or long sweeps: spans of 1 and 9 with a sweep of
    // 10 give 20 times the tolerance, about 0.0069.
    float mSameContact;
    bool mKeepFaces;
    float mNearest = kFar;
    bool mFound = false;
    MVector<Contact> mContacts;
};

/// The segment of a ray, for the generic overlap.
MLineSegShape RaySegment(const MVector3& origin, const MVector3& direction, float length) {
    return {origin, origin + Normalized(direction) * length};
}

// The Möller-Trumbore test, one-sided and with the division left to the end. Take corners (0,0,0),
// (1,0,0), (0,1,0), normal (0,0,1), and a ray of length 2 from (0.25,0.25,1) along -z: det is 2, u
// and w are 0.5 and t is 1, so the hit lies halfway along the ray at (0.25,0.25,0).
bool TriangleRayCast(const MVector3& c0, const MVector3& c1, const MVector3& c2, const MVector3& normal,
                     const MVector3& origin, const MVector3& direction, float length, MVector3& hit) {
    if ((direction | normal) > 0) return false;
    const MVector3 e1 = c1 - c0, e2 = c2 - c0;
    // Scaled to the full length, so that t over det is a fraction of the ray and t beyond det
    // means out of reach.
    const MVector3 d = Normalized(direction) * length;
    const MVector3 p = d ^ e2;
    float det = e1 | p;
    // A ray parallel to the triangle's plane, or a triangle without area, gives a determinant near
    // 0 and counts as a miss.
    if (det > -kFloatEpsilon && det < kFloatEpsilon) return false;
    MVector3 s;
    if (det > 0) {
        s = origin - c0;
    } else {
        // Turning both `s` and det round flips u, w and t together, so one set of comparisons
        // serves either sign.
        s = c0 - origin;
        det = -det;
    }
    const float u = s | p;
    if (u < 0 || u > det) return false;
    const MVector3 q = s ^ e1;
    const float w = d | q;
    if (w < 0 || u + w > det) return false;
    const float t = e2 | q;
    if (t < 0 || t > det) return false;
    hit = origin + d * (t / det);
    return true;
}

}  // namespace

// --- Generic --------------------------------------------------------------------------------------------------------

bool MConvexShape::Intersect(const IMShape& other) const {
    if (!other.IsConvex()) return other.Intersect(*this);
    MVector3 v;
    return Intersect(*this, AsConvex(other), v);
}

// Answers only whether there is contact: no face is added, even when the result is true.
bool MConvexShape::Intersect(const IMShape& other, MVector<_STriangle>&) const {
    return Intersect(other);
}

bool MConvexShape::RayCast(const MVector3& origin, const MVector3& direction, float length) const {
    const MLineSegShape segment = RaySegment(origin, direction, length);
    MVector3 v = Normalized(direction);
    return Intersect(segment, *this, v);
}

bool MConvexShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    MVector3 v;
    if (Intersect(MPointShape(origin), *this, v)) {
        hit = origin;
        return true;
    }
    const MVector3 u = Normalized(direction);
    float start = 0, step = length;
    bool contact = false, tested = false;
    // The first test covers the whole ray, and a miss there ends the query. With a length of 1 and
    // a surface at 0.3, the misses at 0.25, 0.28125 and 0.296875 move `start` on, and the hit is
    // put at 0.296875. It falls short of the surface by no more than the last step tested, which
    // is at most 0.01.
    while (step > kRayResolution) {
        tested = true;
        const MLineSegShape segment(origin, origin + u * (start + step));
        if (Intersect(segment, *this, v)) {
            contact = true;
        } else {
            if (!contact) return false;
            start += step;
        }
        step /= 2;
    }
    // A ray no longer than kRayResolution never enters the loop, and so hits only when its origin
    // touches the shape.
    if (!tested) return false;
    hit = origin + u * start;
    return true;
}

bool MConvexShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                           _STriangle&) const {
    return RayCast(origin, direction, length, hit);
}

bool MConvexShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                             float& distance) const {
    return HalvingSweep(*this, moving, direction, length, sweepBox, distance, nullptr);
}

bool MConvexShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                             float& distance, _STriangle& triangle) const {
    return HalvingSweep(*this, moving, direction, length, sweepBox, distance, &triangle);
}

// --- Box ------------------------------------------------------------------------------------------------------------

bool MBoxShape::RayCast(const MVector3& origin, const MVector3& direction, float length) const {
    MVector3 hit;
    return RayCast(origin, direction, length, hit);
}

bool MBoxShape::RayCast(const MVector3& worldOrigin, const MVector3& worldDirection, float length,
                        MVector3& hit) const {
    MVector3 origin = worldOrigin, direction = Normalized(worldDirection), low = mSize * -0.5f, high = mSize * 0.5f;
    // An aligned box moves its bounds into the world; any other takes the ray into the box's own
    // space, where the bounds are centred on zero. The entries are fractions of the ray either
    // way.
    if (mAxisAligned) {
        low += Translation(mTransform);
        high += Translation(mTransform);
    } else {
        const MMatrix inverse = GetInvMatrix(mTransform);
        origin = TransformPoint(inverse, origin);
        direction = TransformNormal(inverse, direction);
    }
    const MVector3 d = direction * length;
    float entry[3];
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (origin[axis] < low[axis]) {
            // Turning away a ray that cannot reach the plane also keeps the divisor below from
            // being 0, and the entry above 0 and no more than 1.
            if (d[axis] < low[axis] - origin[axis]) return false;
            entry[axis] = (low[axis] - origin[axis]) / d[axis];
            inside = false;
        } else if (origin[axis] > high[axis]) {
            if (d[axis] > high[axis] - origin[axis]) return false;
            entry[axis] = (high[axis] - origin[axis]) / d[axis];
            inside = false;
        } else {
            // Below any real entry, so an axis already within its bounds is not chosen while
            // another has a plane to cross.
            entry[axis] = -1;
        }
    }
    if (inside) {
        hit = worldOrigin;
        return true;
    }
    // The ray is inside only once it has crossed the last of the planes, so the largest entry
    // counts. With bounds of -1 to 1, a start at (-3,-2,0) and d of (6,2,0), the entries are 1/3,
    // 1/2 and -1: y is chosen, and the point (0,-1,0) lies within x and z, a hit.
    int axis = entry[1] > entry[0] && entry[1] >= entry[2] ? 1 : 0;
    if (entry[2] > entry[axis]) axis = 2;
    MVector3 point = origin + d * entry[axis];
    for (int other = 0; other < 3; ++other) {
        if (other == axis) continue;
        // The ray may pass beside the box, leaving one pair of planes before it reaches the last
        // one.
        if (point[other] < low[other] || point[other] > high[other]) return false;
    }
    hit = mAxisAligned ? point : TransformPoint(mTransform, point);
    return true;
}

bool MBoxShape::SweepFaces(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance, _STriangle* triangle) const {
    // Two triangles to a side, each wound so that the cross product of its edges from the first
    // corner points out of the box. A changed order would turn a face round.
    static const int kFaces[12][3] = {{0, 1, 2}, {2, 3, 0}, {4, 7, 6}, {6, 5, 4}, {1, 5, 6}, {6, 2, 1},
                                      {0, 3, 7}, {7, 4, 0}, {2, 6, 7}, {7, 3, 2}, {0, 4, 5}, {5, 1, 0}};
    const MVector3 h = mSize * 0.5f;
    const MVector3 corners[8] = {{h.x, h.y, h.z},  {h.x, h.y, -h.z},  {-h.x, h.y, -h.z},  {-h.x, h.y, h.z},
                                 {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}};
    NearestFace nearest(direction, length, moving, *this, triangle != nullptr);
    for (const auto& face : kFaces) {
        MTriangleShape side(corners[face[0]], corners[face[1]], corners[face[2]]);
        side.SetTransform(mTransform);
        float d = 0;
        _STriangle touched;
        if (triangle ? side.ShapeCast(moving, direction, length, sweepBox, d, touched)
                     : side.ShapeCast(moving, direction, length, sweepBox, d)) {
            nearest.Offer(d, touched);
        }
    }
    return nearest.Take(distance, triangle);
}

bool MBoxShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                          float& distance) const {
    return SweepFaces(moving, direction, length, sweepBox, distance, nullptr);
}

bool MBoxShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                          float& distance, _STriangle& triangle) const {
    return SweepFaces(moving, direction, length, sweepBox, distance, &triangle);
}

// --- Sphere and capsule ---------------------------------------------------------------------------------------------

namespace {

bool SphereRayCast(const MVector3& centre, float radius, const MVector3& origin, const MVector3& direction,
                   float length, MVector3& hit) {
    const MVector3 offset = origin - centre;
    // A ray that starts inside the sphere hits nothing, where a box answers with the origin.
    if (offset.SizeSquared() < radius * radius) return false;
    const MVector3 d = Normalized(direction) * length;
    const float a = d | d;
    if (!(a > 0)) return false;
    const float b = 2 * (d | offset), c = offset.SizeSquared() - radius * radius;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    // The smaller root is the way in. A unit sphere at the origin and a ray from x = -3 to x = 1
    // give a 16, b -24, c 8 and disc 64, so s is 0.5 and the hit is at x = -1.
    const float s = (-b - std::sqrt(disc)) / (2 * a);
    if (s < 0 || s > 1) return false;
    hit = origin + d * s;
    return true;
}

float SegmentDistanceSquared(const MVector3& p, const MVector3& a, const MVector3& b) {
    const MVector3 ab = b - a;
    const float span = ab.SizeSquared();
    float s = span > 0 ? ((p - a) | ab) / span : 0;
    s = std::fmin(std::fmax(s, 0.0f), 1.0f);
    return (p - (a + ab * s)).SizeSquared();
}

}  // namespace

bool MSphereShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    return SphereRayCast(Translation(mTransform), mRadius, origin, direction, length, hit);
}

// Tries the side first, as a circle seen along the capsule's own y axis, then the caps as two
// spheres. mHeight runs between the cap centres and leaves out the caps. With radius 1 and mHeight
// 4, a ray from (-3,1,0) to (1,1,0) in the capsule's space has foot 3, entry 2 and height 1, and
// hits the side at (-1,1,0).
bool MCapsuleShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    const MMatrix inverse = mTransform.InverseSafe();
    const MVector3 top(0, mHeight * 0.5f, 0), bottom(0, -mHeight * 0.5f, 0);
    const MVector3 o = TransformPoint(inverse, origin);
    const MVector3 e = TransformPoint(inverse, origin + Normalized(direction) * length);
    const float r2 = mRadius * mRadius;
    if (SegmentDistanceSquared(o, top, bottom) < r2) return false;

    const MVector3 flatOrigin(o.x, 0, o.z), flatEnd(e.x, 0, e.z);
    const MVector3 flat = flatEnd - flatOrigin;
    const MVector3 flatDirection = Normalized(flat);
    if (flatDirection.SizeSquared() > 0) {
        const float foot = -(flatOrigin | flatDirection);
        const float perpendicular2 = (flatOrigin + flatDirection * foot).SizeSquared();
        if (perpendicular2 > r2) return false;
        // `foot` is how far along the flattened ray it passes nearest the axis; taking off half
        // the chord gives the near side of the circle.
        const float entry = foot - std::sqrt(r2 - perpendicular2);
        if (entry > 0 && entry * entry > flat.SizeSquared()) return false;
        const MVector3 entryPoint = flatOrigin + flatDirection * entry;
        // The coordinate that changes more gives the fraction, so as not to divide by one that
        // hardly changes.
        const bool byX = std::fabs(entryPoint.x - o.x) > std::fabs(entryPoint.z - o.z);
        const float s = byX ? (entryPoint.x - o.x) / (e.x - o.x) : (entryPoint.z - o.z) / (e.z - o.z);
        const float height = o.y + s * (e.y - o.y);
        // Beyond the cap centres the straight side has ended, and the spheres decide.
        if (height > -mHeight * 0.5f && height < mHeight * 0.5f) {
            hit = TransformPoint(mTransform, {entryPoint.x, height, entryPoint.z});
            return true;
        }
    } else if (flatOrigin.SizeSquared() > r2) {
        return false;
    }
    MVector3 upperHit, lowerHit;
    const bool upper = SphereRayCast(TransformPoint(mTransform, top), mRadius, origin, direction, length, upperHit);
    const bool lower = SphereRayCast(TransformPoint(mTransform, bottom), mRadius, origin, direction, length, lowerHit);
    if (!upper && !lower) return false;
    // A ray can hit both spheres, one of them inside the capsule, so the hit nearer the origin is
    // kept; on a tie the upper one.
    if (upper && (!lower || (upperHit - origin).SizeSquared() <= (lowerHit - origin).SizeSquared())) {
        hit = upperHit;
    } else {
        hit = lowerHit;
    }
    return true;
}

// --- Triangle -------------------------------------------------------------------------------------------------------

bool MTriangleShape::Intersect(const IMShape& other) const {
    // Capsules have their own test against triangles; other kinds go to the general overlap.
    if (IsCapsule(other)) {
        return MCapsuleTriIntersector::GetInstance().FindCollision(static_cast<const MCapsuleShape&>(other), *this);
    }
    return MConvexShape::Intersect(other);
}

bool MTriangleShape::Intersect(const IMShape& other, MVector<_STriangle>& touched) const {
    if (!Intersect(other)) return false;
    touched.push_back(AsTriangle());
    return true;
}

bool MTriangleShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    return TriangleRayCast(mWorld[0], mWorld[1], mWorld[2], mWorldNormal, origin, direction, length, hit);
}

bool MTriangleShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                             _STriangle&) const {
    return RayCast(origin, direction, length, hit);
}

bool MTriangleShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                               float& distance) const {
    _STriangle unused;
    return ShapeCast(moving, direction, length, sweepBox, distance, unused);
}

bool MTriangleShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                               float& distance, _STriangle& triangle) const {
    // Other movers take the halving search, which comes back to Intersect with a list to learn
    // whether this triangle is touched. A capsule's distance comes straight from the intersector,
    // without the halving and without a look at sweepBox.
    if (!IsCapsule(moving)) return MConvexShape::ShapeCast(moving, direction, length, sweepBox, distance, triangle);
    float d = 0;
    if (!MCapsuleTriIntersector::GetInstance().FindCollision(static_cast<const MCapsuleShape&>(moving), *this,
                                                             direction, length, d)) {
        return false;
    }
    distance = d;
    triangle = AsTriangle();
    return true;
}

// --- Hulls ----------------------------------------------------------------------------------------------------------

bool MHullShape::Intersect(const IMShape& other, MVector<_STriangle>& touched) const {
    if (!MConvexShape::Intersect(other)) return false;
    // A shape wholly inside the hull overlaps it without touching a face, so the result can be
    // true with nothing added.
    for (uint32_t i = 0; i < mHull->mTriangleCount; ++i) Face(i).Intersect(other, touched);
    return true;
}

bool MHullShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    _STriangle unused;
    return RayCast(origin, direction, length, hit, unused);
}

bool MHullShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                         _STriangle& triangle) const {
    for (uint32_t i = 0; i < mHull->mTriangleCount; ++i) {
        const MTriangleShape face = Face(i);
        // With outward normals, a ray into a convex hull meets one facing side, so the first face
        // hit is also the nearest and the loop can stop; on a shared edge the lower index answers.
        if (face.RayCast(origin, direction, length, hit)) {
            triangle = face.AsTriangle();
            return true;
        }
    }
    return false;
}

bool MHullShape::SweepFaces(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                            float& distance, _STriangle* triangle) const {
    // No face would accept such a mover, so the loop is spared.
    if (!moving.IsConvex()) return false;
    NearestFace nearest(direction, length, moving, *this, triangle != nullptr);
    for (uint32_t i = 0; i < mHull->mTriangleCount; ++i) {
        const MTriangleShape face = Face(i);
        float d = 0;
        _STriangle touched;
        if (triangle ? face.ShapeCast(moving, direction, length, sweepBox, d, touched)
                     : face.ShapeCast(moving, direction, length, sweepBox, d)) {
            nearest.Offer(d, touched);
        }
    }
    return nearest.Take(distance, triangle);
}

bool MHullShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance) const {
    return SweepFaces(moving, direction, length, sweepBox, distance, nullptr);
}

bool MHullShape::ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance, _STriangle& triangle) const {
    return SweepFaces(moving, direction, length, sweepBox, distance, &triangle);
}

bool MStaticHullShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const {
    _STriangle unused;
    return RayCast(origin, direction, length, hit, unused);
}

bool MStaticHullShape::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                               _STriangle& triangle) const {
    // The vertices are read as they stand, with no transform applied, so the ray must be given in
    // their space.
    const auto& v = mHull->mVertices;
    const auto& index = mHull->mIndices;
    for (uint32_t i = 0; i < mHull->mTriangleCount; ++i) {
        const MVector3 &c0 = v[index[3 * i]], &c1 = v[index[3 * i + 1]], &c2 = v[index[3 * i + 2]];
        // Only the sign matters, so the cross product is not normalized. Faces turned away from
        // the ray are dropped before a triangle shape is built for them.
        if ((((c1 - c0) ^ (c2 - c0)) | direction) > 0) continue;
        const MTriangleShape face(c0, c1, c2);
        if (face.RayCast(origin, direction, length, hit)) {
            triangle = face.AsTriangle();
            return true;
        }
    }
    return false;
}

}  // namespace Fennibar
