/*
 * Derives six outward-facing planes and eight world corners from a view-projection matrix, and
 * classifies axis-aligned boxes against the planes. Reset computes planes, sign bits and corners
 * from the same matrix, so they belong together. The box tests use the bits to pick two opposite
 * box corners per plane instead of trying all eight.
 */
#include "scene/clip/MFrustum.h"

#include <cmath>

#include "base/log/MAssert.h"

namespace Fennibar {

namespace {

constexpr float kShortestNormalSquared = 1e-10f;

MVector4 Column(const MMatrix& m, int k) {
    return {m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]};
}

MVector4 Sum(const MVector4& a, const MVector4& b, float sign) {
    return {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
}

// The corners of the unit depth-0-to-1 clip volume, in the order GetCorner documents.
constexpr float kClipCorners[MFrustum::kCornerCount][3] = {
    {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
};

}  // namespace

bool MakeFrustumPlane(float a, float b, float c, float d, MPlane& out) {
    const float lengthSquared = a * a + b * b + c * c;
    // Written as a negated comparison, so that a NaN length is rejected as well.
    if (!(lengthSquared > kShortestNormalSquared)) return false;
    const float inverse = 1 / std::sqrt(lengthSquared);
    // For (0, 0, 2, -2), positive where z > 1, this gives the normal (0, 0, -1) and distance -1.
    // The point z = 3 yields -3 + 1 = -2, inside; z = 0 yields 1, outside.
    out = MPlane(MVector3(-a, -b, -c) * inverse, d * inverse);
    return true;
}

void MFrustum::Reset(const MMatrix& vp) {
    mViewProjection = vp;
    const MVector4 x = Column(vp, 0), y = Column(vp, 1), z = Column(vp, 2), w = Column(vp, 3);
    // With row vectors, a clip coordinate is the dot product of the point with a matrix column.
    // The limit -w <= x therefore becomes w + x >= 0, and x <= w becomes w - x >= 0. Depth starts
    // at 0, so the near plane is column z alone.
    const MVector4 sources[kPlaneCount] = {Sum(w, x, 1), Sum(w, x, -1), Sum(w, y, -1), Sum(w, y, 1), z, Sum(w, z, -1)};
    for (int i = 0; i < kPlaneCount; ++i) {
        const MVector4& s = sources[i];
        MakeFrustumPlane(s.x, s.y, s.z, s.w, mPlanes[i]);
        const MVector3& n = mPlanes[i].mNormal;
        mCornerBits[i] = uint8_t((n.x < 0 ? 1 : 0) | (n.y < 0 ? 2 : 0) | (n.z < 0 ? 4 : 0));
    }
    const MMatrix inverse = vp.InverseSafe();
    for (int i = 0; i < kCornerCount; ++i) {
        MVector4 corner = inverse.TransformPoint3({kClipCorners[i][0], kClipCorners[i][1], kClipCorners[i][2]});
        // Under a perspective matrix the inverse returns corners with w other than 1; the division
        // brings them back to world coordinates.
        corner.Homogenous();
        mCorners[i] = corner.XYZ();
    }
}

MFrustum::EContainment MFrustum::IntersectAABB(const MBox& box) const {
    MAssert(box.mIsAABB, "MFrustum::IntersectAABB: the box is not axis-aligned");
    return IntersectAABB(box.mMin, box.mMax);
}

MFrustum::EContainment MFrustum::IntersectAABB(const MVector3& min, const MVector3& max) const {
    bool crossing = false;
    for (int i = 0; i < kPlaneCount; ++i) {
        const MPlane& plane = mPlanes[i];
        const uint8_t bits = mCornerBits[i];
        // If even the corner deepest inside is beyond the plane, the whole box is. For normal (1,
        // 0, 0) and distance 5, a box with x from 6 to 8 gives 6 - 5 = 1, outside; from 4 to 8 it
        // gives -1 here and 3 at the opposite corner, crossing. A box past an edge of the volume
        // but not wholly beyond one plane is still reported as crossing.
        const MVector3 nearest((bits & 1) ? max.x : min.x, (bits & 2) ? max.y : min.y, (bits & 4) ? max.z : min.z);
        if ((plane.mNormal | nearest) - plane.mD > 0) return kOutside;
        const MVector3 farthest((bits & 1) ? min.x : max.x, (bits & 2) ? min.y : max.y, (bits & 4) ? min.z : max.z);
        if ((plane.mNormal | farthest) - plane.mD > 0) crossing = true;
    }
    return crossing ? kCrossing : kInside;
}

}  // namespace Fennibar
