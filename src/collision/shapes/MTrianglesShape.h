#pragma once

#include <cstdint>
#include <vector>

#include "collision/shapes/MConvexShape.h"

namespace Fennibar {

/// A triangle soup, typically a level's static geometry: triangle shapes held by value, each with local and world
/// corners. Queries test only the triangles whose boxes overlap the query's.
class MTrianglesShape final : public IMShape {
public:
    MTrianglesShape() : IMShape(TRIANGLES, NOT_CONVEX) { ComputeBox(); }
    /// Triangle k is the three vectors that start `stride` x k bytes after `data`.
    MTrianglesShape(const MVector3* data, unsigned triangleCount, unsigned stride);
    /// index count / 3 triangles of the vertices at `vertices` + stride x index, with indices of 2 or 4 bytes
    /// (anything else asserts).
    MTrianglesShape(const MVector3* vertices, unsigned vertexStride, const unsigned short* indices, unsigned indexCount,
                    unsigned indexSize);

    const MVector<MTriangleShape>& GetTriangles() const { return mTriangles; }

    /// Ignored when no element differs from the current transform by more than 1e-4.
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
    /// A bounding-volume tree over the triangles, built when first needed after they change.
    struct Tree {
        struct Node {
            _SAABB box;
            /// A leaf holds `count` triangles of the order from `first`; an inner node has count 0 and its children
            /// at its own index + 1 and at `first`.
            uint32_t first = 0;
            uint32_t count = 0;
        };
        std::vector<Node> nodes;
        std::vector<uint32_t> order;
        bool built = false;
    };

    /// The indices, in ascending order, of the triangles whose boxes may meet the box (touching included).
    std::vector<uint32_t> Near(const _SAABB& box) const;
    uint32_t BuildNode(uint32_t first, uint32_t count) const;
    void ComputeBox();
    bool Cast(const IMShape& moving, const MVector3& direction, float length, const _SAABB& sweepBox, float& distance,
              _STriangle* triangle) const;

    MVector<MTriangleShape> mTriangles;
    MMatrix mTransform;
    _SAABB mAABB{};
    mutable Tree mTree;
};

}  // namespace Fennibar
