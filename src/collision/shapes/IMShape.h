#pragma once

#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

class MStream;

/// A world-space axis-aligned box.
struct _SAABB {
    MVector3 mMin, mMax;
};

/// A world triangle: three corners in order, then the unit face normal. Zero when constructed.
struct _STriangle {
    MVector3 mV0, mV1, mV2, mNormal;
};

/// Whether two boxes overlap with some volume: on every axis each minimum lies strictly below the other's
/// maximum, so boxes that only touch do not intersect.
inline bool AABBIntersect(const _SAABB& a, const _SAABB& b) {
    return b.mMin.x < a.mMax.x && a.mMin.x < b.mMax.x && b.mMin.y < a.mMax.y && a.mMin.y < b.mMax.y &&
           b.mMin.z < a.mMax.z && a.mMin.z < b.mMax.z;
}

/// The same, but boxes that touch count as overlapping: the test for the box of a ray, which has no width on an axis
/// that the ray runs across.
inline bool AABBTouch(const _SAABB& a, const _SAABB& b) {
    return b.mMin.x <= a.mMax.x && a.mMin.x <= b.mMax.x && b.mMin.y <= a.mMax.y && a.mMin.y <= b.mMax.y &&
           b.mMin.z <= a.mMax.z && a.mMin.z <= b.mMax.z;
}

/// The box of the segment from the origin, `length` along the normalised direction.
_SAABB RayBox(const MVector3& origin, const MVector3& direction, float length);

/// What every collision question is asked of: a convex solid, a triangle soup, or a combination of shapes at
/// offsets. A shape has a world transform and a world box; its queries answer bool and write their results only
/// when they answer true. Directions of rays and sweeps may have any length: they are normalised first, and lengths
/// and distances run along the unit direction. Shapes live on the main thread and are shared through MRefCountPtr.
class IMShape {
public:
    enum _EShapeType : int32_t { CONVEX = 0, TRIANGLES = 1, COMBINATION = 3 };
    enum _EConvexType : int32_t {
        BOX = 0,
        SPHERE = 1,
        HEMISPHERE = 2,
        CAPSULE = 3,
        TRIANGLE = 4,
        LINESEG = 5,
        POINT = 6,
        HULL = 7,
        STATIC_HULL = 8,
        MINKOWSKI = 9,
        NOT_CONVEX = 10,
    };

    IMShape(_EShapeType shapeType, _EConvexType convexType) : mShapeType(shapeType), mConvexType(convexType) {}
    virtual ~IMShape() = default;
    IMShape(const IMShape&) = default;
    IMShape& operator=(const IMShape&) = default;

    /// Grows each time the shape is placed anew, so that a watcher can tell a move without comparing transforms.
    const uint32_t& GetPlacementCount() const { return mPlacements; }

    _EShapeType GetShapeType() const { return mShapeType; }
    _EConvexType GetConvexType() const { return mConvexType; }
    bool IsConvex() const { return mShapeType == CONVEX; }

    /// Places the shape in the world and refreshes its world data and box.
    virtual void SetTransform(const MMatrix& transform) = 0;
    virtual const MMatrix& GetTransform() const = 0;
    virtual const _SAABB& GetAABB() const = 0;

    /// Whether the two shapes overlap.
    virtual bool Intersect(const IMShape& other) const = 0;
    /// The same; appends the world triangles of this shape that overlap the other, where this kind has triangles.
    virtual bool Intersect(const IMShape& other, MVector<_STriangle>& touched) const = 0;

    /// Whether the segment from the origin, `length` along the direction, meets the shape.
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length) const = 0;
    /// The same, with the world point of first contact; a ray that starts inside hits at its origin.
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const = 0;
    /// The same, with the face that was hit; kinds without faces leave `triangle` as it was.
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                         _STriangle& triangle) const = 0;

    /// How far `moving` can travel along the direction, up to `length`, before it touches this fixed shape (0 when
    /// it touches at the start). `sweepBox` encloses the moving shape over the whole sweep. A moving shape that is
    /// not convex never touches.
    virtual bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance) const = 0;
    /// The same, with the face touched; of two faces at the same distance, the one that opposes the sweep more.
    virtual bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                           float& distance, _STriangle& triangle) const = 0;

    /// Reads or writes the body of the shape's record by the stream's direction. A shape read from a stream has its
    /// boxes computed from what was read. Throws MIOException on bytes that cannot be a body.
    virtual void Serialize(MStream& stream) = 0;

protected:
    void CountPlacement() { ++mPlacements; }

private:
    _EShapeType mShapeType;
    _EConvexType mConvexType;
    uint32_t mPlacements = 0;
};

using ShapePtr = MRefCountPtr<IMShape, Deleter<IMShape>>;

/// Creates empty shapes, to be filled by Serialize in read mode.
class MShapeFactory {
public:
    /// A new empty triangle soup (1) or combination (3); an empty pointer for anything else.
    static ShapePtr CreateShape(IMShape::_EShapeType type);
    /// A new empty convex shape of kinds 0 to 8; any other kind fails the assertion.
    static ShapePtr CreateConvexShape(IMShape::_EConvexType type);
};

/// The shape record: the int32 shape type, the int32 convex type of a convex shape, then the body. Reading replaces
/// `shape` with what the codes create, left empty for an unknown shape type (whose body is not read). Records nest
/// at most kMaxShapeNesting deep; a deeper one throws MIOException.
MStream& operator<<(MStream& stream, ShapePtr& shape);

inline constexpr int kMaxShapeNesting = 32;

}  // namespace Fennibar
