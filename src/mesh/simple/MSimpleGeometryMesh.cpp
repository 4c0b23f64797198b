/*
 * Shows one block of in-memory geometry to the engine as a mesh. The sub-mesh query hands out the
 * data's own fragment, so a recount there is seen here at once, while the vertex render data is
 * made on the first request and kept in the base's slot for LOD 0.
 */
#include "mesh/simple/MSimpleGeometryMesh.h"

#include "base/log/MAssert.h"
#include "mesh/data/IMVertexRenderData.h"

namespace Fennibar {

MSimpleGeometryMesh::MSimpleGeometryMesh(MSimpleMeshDataPtr data, bool boundVertices)
    : IMBaseMesh(kSimpleGeometryMesh), mData(std::move(data)) {
    MAssert(mData);
    const MVertexData& vertices = *mData->GetVertexData();
    // Measured here once: vertices moved or resized later do not change the box.
    if (boundVertices && vertices.GetBuffer() && vertices.GetVertexCount() > 0) {
        const int offset = vertices.GetUsageOffset(VEU_Position, 0);
        mBoundingBox = MBox::CreateBoundingBox(vertices.GetBuffer()->GetData(), vertices.GetStride(),
                                               vertices.GetVertexCount(), offset < 0 ? 0 : offset);
    }
}

const IMMeshFragment* MSimpleGeometryMesh::GetSubMesh(int subMesh, int lod) const {
    MAssert(subMesh == 0 && lod == 0);
    return &mData->GetSubMesh();
}

IMBaseMesh::RenderDataPtr MSimpleGeometryMesh::GetSharableVertexRenderData(int lod) {
    MAssert(lod == 0);
    RenderDataPtr& slot = *RenderDataSlot(0);
    if (!slot) slot = MakeRefCounted<MSimpleGeometryMeshVertexRenderData>(*mData);
    return slot;
}

void MSimpleGeometryMesh::Serialize(MStream& /*stream*/) {
    MAssertFail("a code-built mesh has no file");
}

}  // namespace Fennibar
