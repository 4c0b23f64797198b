#pragma once

#include <cstdint>

#include "base/containers/MArray.h"
#include "base/geometry/Primitives.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

/// A bounding box. It starts axis-aligned; Transform moves only its corners and makes it an oriented box, whose centre,
/// size, minimum and maximum stay those from before until ConvertToAABB. Tests use the minimum and maximum, except
/// those with a line, which use the corners.
class MBox {
public:
    static constexpr int kCornerCount = 8;
    static constexpr int kFaceCount = 6;

    /// Each face as two triangles of corner numbers.
    static constexpr uint16_t mIndexBuf[kFaceCount * 6] = {
        4, 5, 1, 4, 1, 0,  // min z
        6, 7, 2, 2, 7, 3,  // max z
        7, 4, 0, 7, 0, 3,  // min x
        5, 6, 1, 1, 6, 2,  // max x
        6, 5, 4, 6, 4, 7,  // max y
        0, 1, 2, 0, 2, 3,  // min y
    };

    bool mIsAABB = true;
    MVector3 mCenter;
    /// The full extent, not half of it.
    MVector3 mSize;
    MVector3 mMin, mMax;
    /// 0 to 3 go round the bottom (from the minimum: +x, then +z, then -x); 4 to 7 lie above them.
    MArray<MVector3, kCornerCount> mVertices;
    /// The product of the transforms applied since the box was last axis-aligned.
    MMatrix mTransform = SMatrix{};

    /// All zero, the transform too.
    MBox() = default;
    /// Asserts that no size is negative.
    MBox(const MVector3& center, float sizeX, float sizeY, float sizeZ);
    /// Asserts that max is nowhere below min.
    MBox(const MVector3& min, const MVector3& max);

    /// Around `count` positions of three floats, the first at data + offset and each `stride` bytes after the last.
    static MBox CreateBoundingBox(const void* data, unsigned stride, unsigned count, unsigned offset);
    /// Around both. A box that is a single point counts as empty.
    static MBox CreateBoundingBox(const MBox& a, const MBox& b);

    /// Recomputes the corners alone.
    void GenerateVertex(const MVector3& center, float sizeX, float sizeY, float sizeZ);

    void Transform(const MMatrix& m);
    MBox GetTransformedBox(const MMatrix& m) const;
    /// Becomes the axis-aligned box around the corners.
    void ConvertToAABB();
    MBox GetAABB() const;
    /// Becomes axis-aligned and grows about its centre.
    void ScaleBox(float factor);
    MBox GetScaledBox(float factor) const;

    // Touching counts as inside, and as intersecting.
    bool IsPointInside(const MVector3& point) const;
    bool IsBoxInside(const MBox& box) const;
    bool Intersect(const MBox& box) const;
    /// Conservative: tests a box of twice the size.
    bool Intersect(const MPlane& plane) const;
    /// Conservative in the same way. Asserts that the box is axis-aligned.
    bool Intersect(MTriangle triangle) const;
    /// The segment from p0 to p1.
    bool Intersect(const MVector3& p0, const MVector3& p1) const;
    /// `distance` (may be null) receives the least line parameter of a hit, negative behind the origin.
    bool Intersect(const MMathLine& line, float* distance) const;
    /// One face of mIndexBuf.
    bool IntersectFace(const MMathLine& line, int face, float& distance) const;

private:
    void AssertOrdered(const char* where) const;
    void AlignBetween(const MVector3& min, const MVector3& max);
    void AlignAround(const MVector3& center, const MVector3& size);
    void ResetCorners();
    float ReachAlong(const MVector3& direction) const;
};

/// A reading stream throws MIOException (RefuseNonFinite) for corners of finite numbers whose distance or centre a
/// float cannot hold: the box's size or centre, and every corner made from them, would not be finite.
void RefuseUnmeasurableCorners(const MStream& stream, const MVector3& min, const MVector3& max);

/// Transfers the minimum and the maximum; reading checks them as the constructor does, and refuses unmeasurable
/// corners (RefuseUnmeasurableCorners).
MStream& operator<<(MStream& stream, MBox& box);

}  // namespace Fennibar
