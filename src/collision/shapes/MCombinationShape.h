#pragma once

#include "collision/shapes/IMShape.h"

namespace Fennibar {

/// Shapes of any kind placed at fixed offsets inside one transform, for objects assembled from parts. The parts are
/// shared with whoever else holds them. Queries walk the parts whose boxes overlap the query's.
class MCombinationShape final : public IMShape {
public:
    struct _SShapeElement {
        ShapePtr mShape;
        MMatrix mOffset;
    };

    MCombinationShape() : IMShape(COMBINATION, NOT_CONVEX) {}

    /// Places the part at offset x transform and appends it; asserts on an empty part.
    void AddShape(const ShapePtr& shape, const MMatrix& offset);
    /// Removes the first element holding that shape.
    void RemoveShape(const ShapePtr& shape);
    int GetShapeCount() const { return static_cast<int>(mElements.size()); }
    /// Empty for an index outside the parts.
    ShapePtr GetShape(int index) const;
    bool GetShapeOffset(const ShapePtr& shape, MMatrix& offset) const;
    /// Takes effect at the next SetTransform.
    void SetShapeOffset(const ShapePtr& shape, const MMatrix& offset);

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

private:
    void ComputeBox();
    bool Cast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox, float& distance,
              _STriangle* triangle) const;

    MVector<_SShapeElement> mElements;
    MMatrix mTransform;
    _SAABB mAABB{};
};

}  // namespace Fennibar
