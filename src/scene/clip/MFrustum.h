#pragma once

#include <cstdint>

#include "base/containers/MArray.h"
#include "base/geometry/MBox.h"
#include "base/geometry/Primitives.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

/// The plane through a*x + b*y + c*z + d*w = 0 of clip space, with its normal pointing out of the side where the sum
/// is positive: out := (-a, -b, -c, d) / |(a, b, c)|. False, with `out` untouched, when (a, b, c) is too short to
/// point anywhere. A point p is outside the plane when n . p - d > 0.
bool MakeFrustumPlane(float a, float b, float c, float d, MPlane& out);

/// The view volume of one view-projection matrix (row vectors, depth from 0 to 1), as six planes with their normals
/// pointing outwards, and its eight corners. A value object of the render thread.
class MFrustum {
public:
    static constexpr int kPlaneCount = 6;
    static constexpr int kCornerCount = 8;

    /// Where a box lies: crossing at least one plane, inside all six, or wholly outside one.
    enum EContainment : int { kCrossing = 0, kInside = 1, kOutside = 2 };

    MFrustum() = default;
    explicit MFrustum(const MMatrix& viewProjection) { Reset(viewProjection); }

    /// Rebuilds the planes (left, right, top, bottom, near, far), the corner bits and the corners for `vp`.
    void Reset(const MMatrix& vp);

    /// Touching a plane from inside is not outside. Asserts that the box is axis-aligned.
    EContainment IntersectAABB(const MBox& box) const;
    /// The same for the box from `min` to `max`.
    EContainment IntersectAABB(const MVector3& min, const MVector3& max) const;
    /// Whether IntersectAABB(min, max) answers kOutside. It tests every plane rather than stopping at the first that
    /// rejects the box, so that a loop over many boxes need not guess which way each one goes.
    bool IsOutside(const MVector3& min, const MVector3& max) const {
        const float corners[2][3] = {{min.x, min.y, min.z}, {max.x, max.y, max.z}};
        bool outside = false;
        for (int i = 0; i < kPlaneCount; ++i) {
            const unsigned bits = mCornerBits[i];
            const MVector3 nearest(corners[bits & 1][0], corners[(bits >> 1) & 1][1], corners[(bits >> 2) & 1][2]);
            outside |= (mPlanes[i].mNormal | nearest) - mPlanes[i].mD > 0;
        }
        return outside;
    }

    const MPlane& GetPlane(int index) const { return mPlanes[index]; }
    /// Near corners first, counter-clockwise from (-1, -1), then the far ones.
    const MVector3& GetCorner(int index) const { return mCorners[index]; }
    const MMatrix& GetMatrix() const { return mViewProjection; }

private:
    MArray<MPlane, kPlaneCount> mPlanes{};
    /// Per plane, bit 0, 1 or 2 when its normal points down x, y or z: the box corner nearest inside then takes the
    /// maximum on that axis.
    MArray<uint8_t, kPlaneCount> mCornerBits{};
    MArray<MVector3, kCornerCount> mCorners{};
    MMatrix mViewProjection;
};

}  // namespace Fennibar
