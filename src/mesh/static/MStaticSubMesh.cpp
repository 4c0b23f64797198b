/*
 * Streams a sub-mesh and checks its ranges against the vertices and indices of its level.
 */
#include "mesh/static/MStaticSubMesh.h"

#include <cstdint>

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/data/MIndexData.h"

namespace Fennibar {

MStream& operator<<(MStream& stream, MStaticSubMesh& subMesh) {
    return stream << subMesh.mMaterialID << subMesh.mReserved << subMesh.mVertexBase << subMesh.mVertexNum
                  << subMesh.mIndexBase << subMesh.mNumPrimitives;
}

void CheckSubMeshRanges(const IMMeshFragment& subMesh, int vertexCount, const MIndexData* indices) {
    // The sums are done in 64 bits because the fields come from a file: 1,000,000,000 triangles
    // need 3,000,000,000 indices, more than a 32-bit int holds.
    const int64_t vertexBase = subMesh.GetVertexBase(), vertexNum = subMesh.GetVertexNum();
    const int64_t indexBase = subMesh.GetIndexBase(), triangles = subMesh.GetNumPrimitives();
    MAssert(vertexBase >= 0 && vertexNum >= 0 && vertexBase + vertexNum <= vertexCount, "sub-mesh vertices %lld+%lld",
            static_cast<long long>(vertexBase), static_cast<long long>(vertexNum));
    MAssert(indexBase >= 0 && triangles >= 0, "sub-mesh indices");
    if (!indices || !indices->GetData()) {
        // Vertices are drawn in sequence here: base 10 with 4 triangles uses vertices 10 to 21, so
        // there must be at least 22.
        MAssert(vertexBase + 3 * triangles <= vertexCount, "sub-mesh triangles past the vertices");
        return;
    }
    MAssert(indexBase + 3 * triangles <= indices->GetIndexCount(), "sub-mesh triangles past the indices");
    // The limit is the whole vertex list, not the sub-mesh's own range.
    for (int64_t i = indexBase; i < indexBase + 3 * triangles; ++i)
        MAssert(indices->GetIndexAt(static_cast<int>(i)) < vertexCount, "index past the vertices");
}

}  // namespace Fennibar
