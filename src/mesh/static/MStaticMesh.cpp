/*
 * Streams the levels of a rigid mesh in and out and answers lookups by level and sub-mesh.
 * Serialize walks one field sequence for both directions, so a change to it changes the file
 * layout, and it runs CheckConsistent over the levels after reading. Render data and the material
 * id list are made on first request and then kept.
 */
#include "mesh/static/MStaticMesh.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"
#include "mesh/data/IMVertexRenderData.h"
#include "mesh/data/MSerializePresent.h"

namespace Fennibar {

MStream& operator<<(MStream& stream, MStaticLODMesh& lod) {
    stream << lod.mLodValues[0] << lod.mLodValues[1] << lod.mSubMeshes;
    SerializePresent(stream, lod.mAttributes);
    SerializePresent(stream, lod.mPositions);
    SerializePresent(stream, lod.mIndices);
    return stream;
}

const MStaticSubMesh& MStaticLODMesh::GetSubMesh(int i) const {
    MAssert(i >= 0 && static_cast<size_t>(i) < mSubMeshes.size());
    return mSubMeshes[i];
}

void MStaticLODMesh::CheckConsistent() const {
    // Without positions the count is 0, so the checks below accept just empty sub-meshes and an
    // empty attribute stream.
    const int vertexCount = mPositions ? static_cast<int>(mPositions->GetVertexCount()) : 0;
    if (mPositions) MAssert(mPositions->GetStride() >= 3 * sizeof(float), "position stride");
    if (mAttributes) MAssert(mAttributes->GetVertexCount() == static_cast<uint32_t>(vertexCount), "attribute stream");
    for (const MStaticSubMesh& subMesh : mSubMeshes) CheckSubMeshRanges(subMesh, vertexCount, mIndices.Get());
}

IMBaseMesh::RenderDataPtr MStaticMesh::GetSharableVertexRenderData(int lod) {
    RenderDataPtr* slot = RenderDataSlot(lod);
    if (!slot) return {};
    if (!*slot) {
        auto made = MakeRefCounted<MStaticMeshVertexRenderData>();
        // The slot is filled when SetMesh succeeds; after a failure it stays empty, and the next
        // call tries again.
        if (made->SetMesh(&mLods[lod])) *slot = std::move(made);
    }
    return *slot;
}

const MVector<int>& MStaticMesh::GetSubMeshMaterialIDs() const {
    if (!mMaterialIDsMade) {
        if (!mLods.empty()) {
            for (const MStaticSubMesh& subMesh : mLods[0].mSubMeshes) mMaterialIDs.push_back(subMesh.mMaterialID);
        }
        // A flag rather than an empty list marks the work as done. Ask after the levels are
        // loaded, because a list made from none stays empty.
        mMaterialIDsMade = true;
    }
    return mMaterialIDs;
}

int MStaticMesh::GetSubMeshNum(int lod) const {
    return lod >= 0 && lod < GetLODNum() ? static_cast<int>(mLods[lod].mSubMeshes.size()) : 0;
}

const IMMeshFragment* MStaticMesh::GetSubMesh(int subMesh, int lod) const {
    if (lod < 0 || lod >= GetLODNum()) return nullptr;
    // A bad level gives null, but a bad sub-mesh index asserts, whereas GetMatID answers -1 to
    // both.
    return &mLods[lod].GetSubMesh(subMesh);
}

int MStaticMesh::GetMatID(int subMesh, int lod) const {
    if (lod < 0 || lod >= GetLODNum() || subMesh < 0 || subMesh >= GetSubMeshNum(lod)) return -1;
    return mLods[lod].mSubMeshes[subMesh].mMaterialID;
}

void MStaticMesh::Serialize(MStream& stream) {
    int reserved = 0;
    stream << mLods;
    SerializePlacement(stream);
    stream << mNumTexcoords << mBoundingBox;
    SerializeSockets(stream);
    stream << reserved;
    MAssert(reserved == 0, "reserved word %d", reserved);
    if (!stream.IsReading()) return;
    for (const MStaticLODMesh& lod : mLods) lod.CheckConsistent();
}

}  // namespace Fennibar
