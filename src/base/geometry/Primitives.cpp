/*
 * Intersects lines with triangles, intersects lines and segments in two dimensions, and moves
 * planes and spheres by a matrix. The 2D tests share Crossing, which finds a parameter along the
 * first line, and PointAt, which turns it into a point. They write that point only on a hit.
 */
#include "base/geometry/Primitives.h"

#include <algorithm>
#include <optional>

#include "base/math/MMath.h"
#include "base/math/MMatrix.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

SVector2 Between(const SVector2& from, const SVector2& to) {
    return {to.x - from.x, to.y - from.y};
}

float Cross(const SVector2& a, const SVector2& b) {
    return a.x * b.y - b.x * a.y;
}

/// How far along l1 the lines cross; nothing when they are parallel.
std::optional<float> Crossing(const MLine2D& l1, const MLine2D& l2) {
    // Crossing both sides of P1 + t D1 = P2 + s D2 with D2 removes s. From (0, 0) along (2, 0),
    // against (1, -1) along (0, 1), this gives 1 / 2, the point (1, 0).
    const float determinant = Cross(l1.mDirection, l2.mDirection);
    if (determinant == 0) return std::nullopt;
    return Cross(Between(l1.mPoint, l2.mPoint), l2.mDirection) / determinant;
}

SVector2 PointAt(const MLine2D& line, float t) {
    return {line.mPoint.x + t * line.mDirection.x, line.mPoint.y + t * line.mDirection.y};
}

MLine2D LineThrough(const MSegement2D& segment) {
    // The direction spans the whole segment, so t from 0 to 1 covers exactly its length.
    return {Between(segment.mStart, segment.mEnd), segment.mStart};
}

}  // namespace

bool MTriangle::Intersect(const MMathLine& line, float& t, float& u, float& v) const {
    constexpr float kEdgeOn = 1e-4f;
    const MVector3 e1 = mQ - mP, e2 = mR - mP;
    const MVector3 p = line.mDirection ^ e2;
    const float facing = e1 | p;
    // Turning s round for a triangle seen from behind lets the tests below work with a positive
    // det for both sides.
    const MVector3 s = facing > 0 ? line.mOrigin - mP : mP - line.mOrigin;
    const float det = std::abs(facing);
    if (det < kEdgeOn) return false;

    // Still scaled by det, hence the comparisons with det; the division waits until a hit is
    // certain. A miss may leave u and v overwritten, but not t.
    u = s | p;
    if (u < 0 || u > det) return false;
    const MVector3 q = s ^ e1;
    v = line.mDirection | q;
    if (v < 0 || u + v > det) return false;

    t = (e2 | q) / det;
    u /= det;
    v /= det;
    return true;
}

// mD is computed from mNormal, so mNormal has to stay declared before it.
MPlane::MPlane(MVector3 a, MVector3 b, MVector3 c) : mNormal(((b - a) ^ (c - a)).SafeNormal()), mD(mNormal | a) {}

MPlane MPlane::TransformBy(const MMatrix& m) const {
    MMatrix inverse;
    if (!MatrixInverse(inverse, m)) return *this;
    MVector4 plane(mNormal, mD);
    // A plane needs the transposed inverse, because m itself would tilt the normal off the plane
    // under uneven scaling.
    MMathPlaneTransform(&plane, &plane, MMathMatrixTranspose(&inverse, &inverse));
    return {plane.XYZ(), plane.w};
}

void MSphere::Transform(const MMatrix& m) {
    // Scaling by 1, 2 and 3 turns a radius of 2 into (2, 4, 6), and 6 covers the longest axis.
    const MVector4 reach = m.TransformNormal({mRadius, mRadius, mRadius});
    mCenter = m.TransformPoint3(mCenter).XYZ();
    mRadius = std::max({reach.x, reach.y, reach.z});
}

MSphere MSphere::GetTransformedSphere(const MMatrix& m) const {
    MSphere sphere = *this;
    sphere.Transform(m);
    return sphere;
}

MStream& operator<<(MStream& stream, MSphere& sphere) {
    return stream << sphere.mCenter << sphere.mRadius;
}

bool MLine2D::Line2DIntersection(const MLine2D& l1, const MLine2D& l2, SVector2& point) {
    const auto t = Crossing(l1, l2);
    if (t) point = PointAt(l1, *t);
    return t.has_value();
}

bool MSegement2D::Segement2DIntersection(const MSegement2D& s1, const MSegement2D& s2, SVector2& point) {
    const MLine2D line = LineThrough(s1);
    const auto t = Crossing(line, LineThrough(s2));
    // A segment s1 or s2 of no length has a zero direction and ends here too, as if parallel.
    if (!t || *t < 0 || *t > 1) return false;
    point = PointAt(line, *t);
    return true;
}

}  // namespace Fennibar
