#pragma once

#include <cstdint>

#include "base/containers/MVector.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// A closed triangle mesh around a point set: the vertices it uses and three indices per triangle, counter-clockwise
/// seen from outside. Built by CreateConvexHull; shared between hull shapes through MRefCountPtr.
class MConvexHull {
public:
    /// The hull of `count` points `stride` bytes apart, cleaned of near duplicates, pushed outwards by `skinWidth`
    /// and grown to at most `vertexLimit` vertices (0: no limit). Empty when no hull can be built.
    static MRefCountPtr<MConvexHull> CreateConvexHull(const MVector3* points, unsigned count, unsigned stride,
                                                      float skinWidth, unsigned vertexLimit);

    ~MConvexHull() { Release(); }

    /// Empties the hull.
    void Release();

    MVector<MVector3> mVertices;
    MVector<int32_t> mIndices;
    uint32_t mVertexCount = 0;
    uint32_t mTriangleCount = 0;
    uint32_t mIndexCount = 0;
};

using HullPtr = MRefCountPtr<MConvexHull>;

}  // namespace Fennibar
