/*
 * Supplies the convex shapes with their support points, world boxes, placement and storage. The
 * base turns a local support into a world one and derives the box from six such supports; shapes
 * that keep world copies of their points answer directly instead. Whatever the supports read, be
 * it transform, size or corners, must therefore be set before the box is computed, both when a
 * shape is placed and when it is read from a stream.
 */
#include "collision/shapes/MConvexShape.h"

#include <cmath>

#include "base/stream/MIOException.h"
#include "base/stream/MStream.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// Reads or writes each vector in turn.
template <class... Vectors>
void TransferVectors(MStream& stream, Vectors&... vectors) {
    (stream << ... << vectors);
}

}  // namespace

// --- The base -------------------------------------------------------------------------------------------------------

void MConvexShape::Place(const MMatrix& transform) {
    CountPlacement();
    mTransform = transform;
    mUnrotated = HasIdentityRotation(transform);
    // Refreshed only for a rotated placement. While mUnrotated is set the inverse may be out of
    // date and must not be used.
    if (!mUnrotated) mInverse = GetInvMatrix(transform);
}

void MConvexShape::SetTransform(const MMatrix& transform) {
    // The transform must be in place before the virtual box computation, whose default version
    // asks for supports.
    Place(transform);
    _CalcAABB();
}

MVector3 MConvexShape::GetSupportingVertex(const MVector3& direction) const {
    // A box of size 2 on each axis, without margin and moved to x 5, answers (1, 0, 0) with (1, 1,
    // 1) + (5, 0, 0) = (6, 1, 1).
    if (mUnrotated) return GetShapeSupportingVertex(direction) + Translation(mTransform);
    // Turning the direction by the inverse relies on a rotation's inverse being its transpose;
    // uneven scale would pick the wrong point.
    return TransformPoint(mTransform, GetShapeSupportingVertex(TransformNormal(mInverse, direction)));
}

void MConvexShape::_CalcAABB() {
    static const MVector3 kAxes[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    _SAABB box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (const MVector3& axis : kAxes) {
        const MVector3 support = GetSupportingVertex(axis);
        box.mMin = ComponentMin(box.mMin, support);
        box.mMax = ComponentMax(box.mMax, support);
    }
    mAABB = box;
}

// On reading, rebuilds the rotation flag and the inverse but not the box, which can depend on
// fields the derived class has yet to read. The shape type read back is dropped.
void MConvexShape::SerializeBase(MStream& stream) {
    int shapeType = CONVEX;
    stream << mTransform << mMargin << shapeType;
    if (stream.IsReading()) Place(mTransform);
}

void MConvexShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    if (stream.IsReading()) _CalcAABB();
}

// --- Box ------------------------------------------------------------------------------------------------------------

void MBoxShape::SetSize(const MVector3& size) {
    mSize = size;
    _CalcAABB();
}

void MBoxShape::SetTransform(const MMatrix& transform) {
    if (mAxisAligned) {
        MMatrix rotation = transform;
        // Only the rest of the matrix is compared, so a pure move keeps the flag.
        SetTranslation(rotation, {});
        if (!(rotation == MMatrix::Identity)) mAxisAligned = false;
    }
    MConvexShape::SetTransform(transform);
}

// With size (2, 4, 6) and margin 0.5 the half extents are (1.5, 2.5, 3.5), and direction (1, -1,
// 0) gives (1.5, -2.5, 3.5): a zero component takes the positive side.
MVector3 MBoxShape::GetShapeSupportingVertex(const MVector3& d) const {
    const MVector3 half = mSize * 0.5f + MVector3(mMargin, mMargin, mMargin);
    return {d.x < 0 ? -half.x : half.x, d.y < 0 ? -half.y : half.y, d.z < 0 ? -half.z : half.z};
}

void MBoxShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    stream << mSize;
    if (!stream.IsReading()) return;
    // What SetTransform would have decided, for the transform that was read.
    MMatrix rotation = mTransform;
    SetTranslation(rotation, {});
    // Unlike SetTransform, this can also raise the flag: a box turned and then turned back exactly
    // reads as axis-aligned.
    mAxisAligned = rotation == MMatrix::Identity;
    _CalcAABB();
}

// --- Round shapes ---------------------------------------------------------------------------------------------------

namespace {

// The direction need not have unit length: (0, 3, 4) with radius 10 is scaled by 2 to (0, 6, 8). A
// zero direction gets a fixed surface point instead of a division by zero.
MVector3 SphereSupport(MVector3 d, float radius) {
    const float length = d.Size();
    if (length > 0) return d * (radius / length);
    return {radius, 0, 0};
}

}  // namespace

MVector3 MSphereShape::GetShapeSupportingVertex(const MVector3& d) const {
    return SphereSupport(d, mRadius + mMargin);
}

void MSphereShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    stream << mRadius;
    if (stream.IsReading()) _CalcAABB();
}

MVector3 MHemiSphereShape::GetShapeSupportingVertex(const MVector3& direction) const {
    MVector3 d = direction;
    // An upward direction is flattened into the plane of the flat face, where the rim is farthest:
    // radius 5 without margin and (3, 4, 0) give (5, 0, 0). Straight up becomes zero, for which
    // the fixed rim point is as far as the rest of the face.
    if (d.y > 0) d.y = 0;
    return SphereSupport(d, mRadius + mMargin);
}

void MHemiSphereShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    stream << mRadius;
    if (stream.IsReading()) _CalcAABB();
}

MVector3 MCapsuleShape::GetShapeSupportingVertex(const MVector3& d) const {
    const float radius = mRadius + mMargin;
    if (d.SizeSquared() < 1e-8f) return {radius, 0, 0};
    const MVector3 n = Normalized(d);
    const MVector3 upper = MVector3(0, mHeight * 0.5f, 0) + n * radius;
    const MVector3 lower = MVector3(0, -mHeight * 0.5f, 0) + n * radius;
    // Height 4, radius 1, no margin and direction (0, -2, 0) give upper (0, 1, 0) and lower (0,
    // -3, 0), with dots -1 and 3, so lower wins. A level direction ties and takes upper.
    return (lower | n) > (upper | n) ? lower : upper;
}

void MCapsuleShape::_CalcAABB() {
    if (!HasIdentityRotation(mTransform)) return MConvexShape::_CalcAABB();
    // Unrotated, the box has a closed form: height 4 and radius 1 reach (1, 3, 1) from the centre.
    const MVector3 reach(mRadius, mHeight * 0.5f + mRadius, mRadius);
    mAABB = {Translation(mTransform) - reach, Translation(mTransform) + reach};
}

void MCapsuleShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    stream << mHeight << mRadius;
    if (stream.IsReading()) _CalcAABB();
}

// --- Triangle, segment, point ---------------------------------------------------------------------------------------

MTriangleShape::MTriangleShape(const MVector3& a, const MVector3& b, const MVector3& c)
    : MConvexShape(TRIANGLE), mLocal{a, b, c}, mWorld{a, b, c} {
    const MVector3 e0 = Normalized(b - a), e1 = Normalized(c - b), e2 = Normalized(a - c);
    // The cosines of the angles at b, c and a; the smallest marks the largest angle. For (0, 0,
    // 0), (1, 0, 0), (0, 1, 0) they are about 0.71, 0.71 and 0, so the edges meeting at a are
    // crossed and give (0, 0, 1). The other pairs would point to the same side.
    const float cos1 = -(e0 | e1), cos2 = -(e1 | e2), cos0 = -(e2 | e0);
    MVector3 normal;
    if (cos1 <= cos2 && cos1 <= cos0) {
        normal = e0 ^ e1;
    } else if (cos2 <= cos0) {
        normal = e1 ^ e2;
    } else {
        normal = e2 ^ e0;
    }
    mLocalNormal = mWorldNormal = Normalized(normal);
    _CalcAABB();
}

void MTriangleShape::SetTransform(const MMatrix& transform) {
    // World corners come first: the base call ends in _CalcAABB, which reads them here.
    for (int i = 0; i < 3; ++i) mWorld[i] = TransformPoint(transform, mLocal[i]);
    mWorldNormal = Normalized(TransformNormal(transform, mLocalNormal));
    MConvexShape::SetTransform(transform);
}

MVector3 MTriangleShape::GetSupportingVertex(const MVector3& d) const {
    int best = -1;
    float bestDot = -kFar;
    for (int i = 0; i < 3; ++i) {
        const float dot = mWorld[i] | d;
        // The first pick accepts a dot equal to -kFar; later ones must be greater, so ties keep
        // the lower index. A dot that is not a number fails both tests, which is what the assert
        // catches.
        if (best < 0 ? dot >= bestDot : dot > bestDot) {
            best = i;
            bestDot = dot;
        }
    }
    MAssert(best >= 0, "A support direction that is not a number");
    return mWorld[best];
}

// The corners are already in the world, so both support calls share one answer.
MVector3 MTriangleShape::GetShapeSupportingVertex(const MVector3& direction) const {
    return GetSupportingVertex(direction);
}

void MTriangleShape::_CalcAABB() {
    mAABB = {ComponentMin(ComponentMin(mWorld[0], mWorld[1]), mWorld[2]),
             ComponentMax(ComponentMax(mWorld[0], mWorld[1]), mWorld[2])};
}

void MTriangleShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    TransferVectors(stream, mLocal[0], mLocal[1], mLocal[2], mWorld[0], mWorld[1], mWorld[2], mLocalNormal,
                    mWorldNormal);
    if (stream.IsReading()) _CalcAABB();
}

MLineSegShape::MLineSegShape(const MVector3& a, const MVector3& b) : MConvexShape(LINESEG), mLocal{a, b}, mWorld{a, b} {
    _CalcAABB();
}

void MLineSegShape::SetTransform(const MMatrix& transform) {
    for (int i = 0; i < 2; ++i) mWorld[i] = TransformPoint(transform, mLocal[i]);
    MConvexShape::SetTransform(transform);
}

MVector3 MLineSegShape::GetSupportingVertex(const MVector3& d) const {
    // Equal dots, as for a direction square to the segment, give end 1.
    return (mWorld[0] | d) > (mWorld[1] | d) ? mWorld[0] : mWorld[1];
}

MVector3 MLineSegShape::GetShapeSupportingVertex(const MVector3& direction) const {
    return GetSupportingVertex(direction);
}

void MLineSegShape::_CalcAABB() {
    mAABB = {ComponentMin(mWorld[0], mWorld[1]), ComponentMax(mWorld[0], mWorld[1])};
}

void MLineSegShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    TransferVectors(stream, mLocal[0], mLocal[1], mWorld[0], mWorld[1]);
    if (stream.IsReading()) _CalcAABB();
}

MPointShape::MPointShape(const MVector3& point) : MConvexShape(POINT), mLocal(point), mWorld(point) {
    _CalcAABB();
}

void MPointShape::SetTransform(const MMatrix& transform) {
    // Set before the base call, whose box computation reads it.
    mWorld = TransformPoint(transform, mLocal);
    MConvexShape::SetTransform(transform);
}

MVector3 MPointShape::GetSupportingVertex(const MVector3&) const {
    return mWorld;
}

MVector3 MPointShape::GetShapeSupportingVertex(const MVector3&) const {
    return mWorld;
}

void MPointShape::_CalcAABB() {
    mAABB = {mWorld, mWorld};
}

void MPointShape::Serialize(MStream& stream) {
    SerializeBase(stream);
    TransferVectors(stream, mLocal, mWorld);
    if (stream.IsReading()) _CalcAABB();
}

// --- Hulls ----------------------------------------------------------------------------------------------------------

MHullShape::MHullShape(const MVector3* points, unsigned count, unsigned stride, float margin, unsigned vertexLimit,
                       _EConvexType type)
    : MConvexShape(type) {
    mMargin = margin;
    mHull = MConvexHull::CreateConvexHull(points, count, stride, margin, vertexLimit);
    MAssert(mHull, "The points have no hull");
    // During this constructor a static hull's overrides are not yet in effect, so the base support
    // is used here.
    _CalcAABB();
}

// Scans all vertices, starting from the first so that there is always an answer. The margin is not
// added, unlike in the box and round supports.
MVector3 MHullShape::GetShapeSupportingVertex(const MVector3& d) const {
    MAssert(mHull && !mHull->mVertices.empty(), "A hull without vertices");
    const MVector3* best = mHull->mVertices.data();
    float bestDot = *best | d;
    for (const MVector3& vertex : mHull->mVertices) {
        const float dot = vertex | d;
        if (dot > bestDot) {
            bestDot = dot;
            best = &vertex;
        }
    }
    return *best;
}

MTriangleShape MHullShape::Face(uint32_t i) const {
    const auto& v = mHull->mVertices;
    const auto& index = mHull->mIndices;
    // Face 2 uses index entries 6, 7 and 8. The triangle is built from local corners and then
    // placed.
    MTriangleShape face(v[index[3 * i]], v[index[3 * i + 1]], v[index[3 * i + 2]]);
    face.SetTransform(mTransform);
    return face;
}

void MHullShape::SerializeHull(MStream& stream) {
    SerializeBase(stream);
    if (!stream.IsReading()) {
        MAssert(mHull, "Writing a hull shape without a hull");
        stream.SerializeCount(mHull->mVertexCount, sizeof(MVector3));
        stream.SerializeCount(mHull->mIndexCount, sizeof(int32_t));
        stream << mHull->mTriangleCount;
        for (uint32_t i = 0; i < mHull->mVertexCount; ++i) stream << mHull->mVertices[i];
        for (uint32_t i = 0; i < mHull->mIndexCount; ++i) stream << mHull->mIndices[i];
        return;
    }
    // Filled apart from mHull, which is replaced only once the checks pass, so a throw leaves the
    // previous hull in place.
    auto hull = MakeRefCounted<MConvexHull>();
    hull->mVertexCount = stream.SerializeCount(0, sizeof(MVector3));
    hull->mIndexCount = stream.SerializeCount(0, sizeof(int32_t));
    stream << hull->mTriangleCount;
    // Checked before the resizes, so the counts cannot ask for more memory than the stream could
    // fill. The sum is 64-bit because 2^30 indices of 4 bytes would wrap to 0 in 32 bits.
    if (uint64_t{hull->mVertexCount} * sizeof(MVector3) + uint64_t{hull->mIndexCount} * sizeof(int32_t) >
        stream.GetBytesLeft()) {
        throw MIOException("Stream reaches end.", 0);
    }
    // Supports need at least one vertex, and Face takes indices in threes: 12 triangles must come
    // with 36.
    if (hull->mVertexCount == 0 || uint64_t{hull->mTriangleCount} * 3 != hull->mIndexCount) {
        throw MIOException("A hull without vertices, or with indices that are not triangles.", 0);
    }
    hull->mVertices.resize(hull->mVertexCount);
    hull->mIndices.resize(hull->mIndexCount);
    for (MVector3& vertex : hull->mVertices) stream << vertex;
    for (int32_t& index : hull->mIndices) {
        stream << index;
        // Face uses the indices unchecked, so their range is enforced here.
        if (index < 0 || static_cast<uint32_t>(index) >= hull->mVertexCount) {
            throw MIOException("A hull index outside its vertices.", 0);
        }
    }
    mHull = std::move(hull);
}

void MHullShape::Serialize(MStream& stream) {
    SerializeHull(stream);
    if (stream.IsReading()) _CalcAABB();
}

MStaticHullShape::MStaticHullShape(const MVector3* points, unsigned count, unsigned stride, float margin,
                                   unsigned vertexLimit)
    : MHullShape(points, count, stride, margin, vertexLimit, STATIC_HULL) {}

void MStaticHullShape::SetTransform(const MMatrix& transform) {
    // The comparison is with the last baked matrix, not the last request, so small moves add up:
    // steps of 0.00004 along x are ignored twice, and the third, at 0.00012, bakes again.
    if (!DiffersBeyond(transform, mBaked, 1e-4f)) return;
    MMatrix step;
    // Undoes the old placement, then applies the new one: baked at x 2 and sent to x 5, each
    // vertex moves by 3. The vertices change in place, for whoever shares this hull.
    MatrixMultiply(step, GetInvMatrix(mBaked), transform);
    for (MVector3& vertex : mHull->mVertices) vertex = TransformPoint(step, vertex);
    mBaked = transform;
    // The placement is kept as the transform too, so that whoever watches the transform sees the hull move.
    Place(transform);
    _CalcAABB();
}

MVector3 MStaticHullShape::GetSupportingVertex(const MVector3& direction) const {
    // The vertices are already in the world; the base version would apply the transform a second
    // time.
    return GetShapeSupportingVertex(direction);
}

MTriangleShape MStaticHullShape::Face(uint32_t i) const {
    const auto& v = mHull->mVertices;
    const auto& index = mHull->mIndices;
    return MTriangleShape(v[index[3 * i]], v[index[3 * i + 1]], v[index[3 * i + 2]]);
}

void MStaticHullShape::Serialize(MStream& stream) {
    SerializeHull(stream);
    // Goes with the placed vertices: without it the next SetTransform would undo the wrong
    // placement.
    stream << mBaked;
    if (stream.IsReading()) _CalcAABB();
}

// --- Minkowski sum --------------------------------------------------------------------------------------------------

MMinkowskiShape::MMinkowskiShape(const MConvexShape& a, const MConvexShape& b)
    : MConvexShape(MINKOWSKI), mA(&a), mB(&b) {
    // The sum holds only pointers, so both shapes must outlive it.
    _CalcAABB();
}

void MMinkowskiShape::SetTransform(const MMatrix&) {
    MAssertFail("A Minkowski sum is never placed");
}

void MMinkowskiShape::Serialize(MStream&) {
    MAssertFail("A Minkowski sum is never stored");
}

MVector3 MMinkowskiShape::GetSupportingVertex(const MVector3& d) const {
    // The farthest point of a sum is the sum of the farthest points: reaches of 1 and 0.5 along x
    // give 1.5.
    return mA->GetSupportingVertex(d) + mB->GetSupportingVertex(d);
}

MVector3 MMinkowskiShape::GetShapeSupportingVertex(const MVector3& d) const {
    return GetSupportingVertex(d);
}

}  // namespace Fennibar
