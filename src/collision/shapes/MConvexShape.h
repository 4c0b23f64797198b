#pragma once

#include "collision/hull/MConvexHull.h"
#include "collision/shapes/IMShape.h"

namespace Fennibar {

/// The base of the convex solids, on which the narrow phase works through one operation per kind: the support
/// mapping, the point of the shape farthest along a direction. Overlap, distance, penetration, ray and sweep
/// queries between convex shapes are built on it.
class MConvexShape : public IMShape {
public:
    explicit MConvexShape(_EConvexType type) : IMShape(CONVEX, type) {}

    void SetTransform(const MMatrix& transform) override;
    const MMatrix& GetTransform() const override { return mTransform; }
    const _SAABB& GetAABB() const override { return mAABB; }

    bool Intersect(const IMShape& other) const override;
    bool Intersect(const IMShape& other, MVector<_STriangle>& touched) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                 _STriangle& triangle) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance, _STriangle& triangle) const override;
    void Serialize(MStream& stream) override;

    /// The world point farthest along a world direction.
    virtual MVector3 GetSupportingVertex(const MVector3& direction) const;
    /// The local point farthest along a local direction.
    virtual MVector3 GetShapeSupportingVertex(const MVector3& direction) const = 0;

    /// Added by the box, sphere, hemisphere and capsule supports; a hull's skin width.
    float GetMargin() const { return mMargin; }
    void SetMargin(float margin) { mMargin = margin; }

    /// Whether a and b overlap. `v` is the starting search direction (zero allowed); it comes back zero on overlap,
    /// else as the last closest point of a - b, a warm start for the same pair.
    static bool Intersect(const MConvexShape& a, const MConvexShape& b, MVector3& v);
    /// The squared distance between a and b, with the nearest points on each.
    static float GetClosestPoints(const MConvexShape& a, const MConvexShape& b, MVector3& pointA, MVector3& pointB);
    /// For overlapping shapes: the penetration vector v (moving a by -v leaves them touching) and the witness points.
    static bool GetPenetrationDepthEPA(const MConvexShape& a, const MConvexShape& b, MVector3& v, MVector3& pointA,
                                       MVector3& pointB);
    /// For shapes carrying margins: the closest points corrected by the margins when only the margins overlap,
    /// else the penetration of the expanded shapes; false when farther apart than the margins.
    static bool GetPenetrationDepthWithMargin(const MConvexShape& a, const MConvexShape& b, float marginA,
                                              float marginB, MVector3& v, MVector3& pointA, MVector3& pointB);

protected:
    /// Widens the world box over the six axis supports.
    virtual void _CalcAABB();
    /// The transform, margin and shape type that start every convex body.
    void SerializeBase(MStream& stream);
    /// Takes up a new transform, with what the supports need of it.
    void Place(const MMatrix& transform);

    MMatrix mTransform;
    float mMargin = 0;
    _SAABB mAABB{};

private:
    /// Kept with the transform, since every support of a placed shape needs them.
    MMatrix mInverse;
    bool mUnrotated = true;
};

/// A box of full edge lengths `size` along its local axes.
class MBoxShape final : public MConvexShape {
public:
    MBoxShape() : MConvexShape(BOX) {}
    /// Sets the size and computes the box.
    void SetSize(const MVector3& size);
    const MVector3& GetSize() const { return mSize; }
    /// Set until the shape is once given a rotation.
    bool IsAxisAligned() const { return mAxisAligned; }

    using MConvexShape::RayCast;
    using MConvexShape::ShapeCast;
    void SetTransform(const MMatrix& transform) override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance, _STriangle& triangle) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

private:
    bool SweepFaces(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                    float& distance, _STriangle* triangle) const;

    MVector3 mSize;
    bool mAxisAligned = true;
};

class MSphereShape final : public MConvexShape {
public:
    explicit MSphereShape(float radius = 0) : MConvexShape(SPHERE), mRadius(radius) { _CalcAABB(); }
    float GetRadius() const { return mRadius; }

    using MConvexShape::RayCast;
    /// A ray that starts inside the sphere does not hit it.
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

private:
    float mRadius;
};

/// The half of a sphere with local y at most 0, its flat face in the local xz plane.
class MHemiSphereShape final : public MConvexShape {
public:
    explicit MHemiSphereShape(float radius = 0) : MConvexShape(HEMISPHERE), mRadius(radius) { _CalcAABB(); }
    float GetRadius() const { return mRadius; }

    void Serialize(MStream& stream) override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

private:
    float mRadius;
};

/// Two spheres of `radius` whose centres lie `height` apart on the local y axis, and the cylinder between them.
class MCapsuleShape final : public MConvexShape {
public:
    MCapsuleShape(float height = 0, float radius = 0) : MConvexShape(CAPSULE), mHeight(height), mRadius(radius) {
        _CalcAABB();
    }
    float GetHeight() const { return mHeight; }
    float GetRadius() const { return mRadius; }

    using MConvexShape::RayCast;
    /// A ray that starts inside the capsule does not hit it.
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

protected:
    void _CalcAABB() override;

private:
    float mHeight;
    float mRadius;
};

/// A triangle, one-sided for rays; keeps world copies of its corners and normal.
class MTriangleShape final : public MConvexShape {
public:
    MTriangleShape() : MConvexShape(TRIANGLE) {}
    /// The normal is that of the largest angle's two edges; zero for a degenerate triangle.
    MTriangleShape(const MVector3& a, const MVector3& b, const MVector3& c);

    const MVector3& GetWorldCorner(int i) const { return mWorld[i]; }
    const MVector3& GetLocalCorner(int i) const { return mLocal[i]; }
    const MVector3& GetWorldNormal() const { return mWorldNormal; }
    _STriangle AsTriangle() const { return {mWorld[0], mWorld[1], mWorld[2], mWorldNormal}; }

    using MConvexShape::Intersect;
    using MConvexShape::RayCast;
    void SetTransform(const MMatrix& transform) override;
    bool Intersect(const IMShape& other) const override;
    bool Intersect(const IMShape& other, MVector<_STriangle>& touched) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                 _STriangle& triangle) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance, _STriangle& triangle) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetSupportingVertex(const MVector3& direction) const override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

    /// The generic overlap, without the closed form for capsules.
    bool IntersectConvex(const IMShape& other) const { return MConvexShape::Intersect(other); }

protected:
    void _CalcAABB() override;

private:
    MVector3 mLocal[3];
    MVector3 mWorld[3];
    MVector3 mLocalNormal;
    MVector3 mWorldNormal;
};

class MLineSegShape final : public MConvexShape {
public:
    MLineSegShape() : MConvexShape(LINESEG) {}
    MLineSegShape(const MVector3& a, const MVector3& b);

    /// End 0 or 1 in the shape's own frame.
    const MVector3& GetLocalEnd(int i) const { return mLocal[i]; }
    void SetTransform(const MMatrix& transform) override;
    void Serialize(MStream& stream) override;
    MVector3 GetSupportingVertex(const MVector3& direction) const override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

protected:
    void _CalcAABB() override;

private:
    MVector3 mLocal[2];
    MVector3 mWorld[2];
};

class MPointShape final : public MConvexShape {
public:
    MPointShape() : MConvexShape(POINT) {}
    explicit MPointShape(const MVector3& point);

    void SetTransform(const MMatrix& transform) override;
    void Serialize(MStream& stream) override;
    MVector3 GetSupportingVertex(const MVector3& direction) const override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

protected:
    void _CalcAABB() override;

private:
    MVector3 mLocal;
    MVector3 mWorld;
};

/// The convex hull of a point set, in the shape's local space.
class MHullShape : public MConvexShape {
public:
    /// Without a hull, to be read from a stream.
    explicit MHullShape(_EConvexType type = HULL) : MConvexShape(type) {}
    /// Builds the hull of `count` points `stride` bytes apart with at most `vertexLimit` vertices; asserts when the
    /// points have no hull.
    MHullShape(const MVector3* points, unsigned count, unsigned stride, float margin, unsigned vertexLimit,
               _EConvexType type = HULL);

    const HullPtr& GetHull() const { return mHull; }

    using MConvexShape::Intersect;
    using MConvexShape::RayCast;
    using MConvexShape::ShapeCast;
    bool Intersect(const IMShape& other, MVector<_STriangle>& touched) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                 _STriangle& triangle) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance) const override;
    bool ShapeCast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance, _STriangle& triangle) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

protected:
    /// Triangle i of the hull in world space.
    virtual MTriangleShape Face(uint32_t i) const;
    void SerializeHull(MStream& stream);

    HullPtr mHull;

private:
    bool SweepFaces(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                    float& distance, _STriangle* triangle) const;
};

/// A hull whose vertices are held already placed in the world, baked into a matrix.
class MStaticHullShape final : public MHullShape {
public:
    MStaticHullShape() : MHullShape(STATIC_HULL) {}
    MStaticHullShape(const MVector3* points, unsigned count, unsigned stride, float margin, unsigned vertexLimit);

    const MMatrix& GetBakedMatrix() const { return mBaked; }

    using MHullShape::RayCast;
    /// Re-bakes the vertices when the matrix differs from the baked one by more than 1e-4.
    void SetTransform(const MMatrix& transform) override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                 _STriangle& triangle) const override;
    void Serialize(MStream& stream) override;
    MVector3 GetSupportingVertex(const MVector3& direction) const override;

protected:
    MTriangleShape Face(uint32_t i) const override;

private:
    MMatrix mBaked;
};

/// The Minkowski sum of two convex shapes, built inside queries and never placed or stored.
class MMinkowskiShape final : public MConvexShape {
public:
    MMinkowskiShape(const MConvexShape& a, const MConvexShape& b);

    /// Assert: a sum is never placed or stored.
    void SetTransform(const MMatrix& transform) override;
    void Serialize(MStream& stream) override;
    MVector3 GetSupportingVertex(const MVector3& direction) const override;
    MVector3 GetShapeSupportingVertex(const MVector3& direction) const override;

private:
    const MConvexShape* mA;
    const MConvexShape* mB;
};

}  // namespace Fennibar
