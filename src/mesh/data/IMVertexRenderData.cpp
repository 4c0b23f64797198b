/*
 * Turns the vertex and index data of one mesh LOD into stream bindings and draw calls. The setters
 * choose between two paths: ordinary data is uploaded into GPU buffers owned here, while software
 * vertices and dynamic indices stay in memory. SetRenderData then binds what the setters left, and
 * DrawSubMesh draws from those bindings, so it has to come after. The derived classes gather their
 * data from different sources and pass it through the same two setters.
 */
#include "mesh/data/IMVertexRenderData.h"

#include <algorithm>
#include <cstring>

#include "base/log/MAssert.h"
#include "mesh/data/IMMeshFragment.h"
#include "mesh/simple/MSimpleMeshData.h"
#include "mesh/skinned/MSkinnedMesh.h"
#include "mesh/static/MStaticMesh.h"
#include "render/RSI.h"
#include "render/vertex/MVertexDeclaration.h"

namespace Fennibar {

void IMVertexRenderData::SetVertexData(MVertexDataPtr data) {
    mVertexData = std::move(data);
    // Both results of the previous data are cleared first, since SetRenderData prefers a GPU
    // buffer and would otherwise go on binding the old one after a switch to software vertices.
    mVertexBuffer = {};
    mVertexQuest = {};
    if (!mVertexData) return;
    const MSafeRefCountPtr<IMResBuffer>& bytes = mVertexData->GetBuffer();
    if (mVertexData->IsSoftware()) {
        // The request holds a bare pointer into bytes that mVertexData keeps alive; its mBuffer
        // stays empty until the pool has placed them.
        if (bytes) mVertexQuest.mData = bytes->GetData(), mVertexQuest.mLength = bytes->GetNumBytes();
        return;
    }
    MAssert(bytes && bytes->GetData());
    mVertexBuffer = MakeRefCounted<MVertexBuffer>(mVertexData);
    mVertexBuffer->InitRSIRes();
}

void IMVertexRenderData::SetIndexData(MIndexDataPtr data) {
    mIndexData = std::move(data);
    mIndexBuffer.reset();
    if (!mIndexData || mIndexData->IsDynamic()) return;
    MAssert(mIndexData->GetData());
    mIndexBuffer = std::make_unique<MIndexBuffer>(mIndexData->GetIndexSize(), mIndexData->GetIndexCount(), mIndexData);
    mIndexBuffer->InitRSIRes();
}

int IMVertexRenderData::GetUsageOffset(EVertexElementUsage usage, uint8_t usageIndex) const {
    return mVertexData ? mVertexData->GetUsageOffset(usage, usageIndex) : -1;
}

void IMVertexRenderData::SetRenderData(bool bindDeclaration) {
    MAssert(mVertexData);
    if (mVertexBuffer) {
        RSISetStreamSource(0, mVertexBuffer->GetRSIBuffer(), 0, mVertexData->GetStride());
    } else if (mVertexQuest.mBuffer) {
        RSISetStreamSource(0, mVertexQuest.mBuffer->GetRSIBuffer(), mVertexQuest.mOffset, mVertexData->GetStride());
    }
    // A dynamic list has no buffer here, so the index binding is then left untouched.
    if (mIndexBuffer) RSISetIndexBuffer(mIndexBuffer->GetRSIBuffer());
    if (!bindDeclaration) return;
    if (!mDeclaration)
        mDeclaration = MVertexDeclarationPool::GetInstance()->GetRSIVertexDeclaration(mVertexData->GetElements());
    MAssert(mDeclaration);
    RSISetVertexDeclaration(mDeclaration);
}

void IMVertexRenderData::DrawSubMesh(const IMMeshFragment* fragment) {
    if (!mIndexData) {
        // Without indices the vertices follow from the base and the primitive count alone: two
        // triangles of a list from base 6 read vertices 6 to 11.
        RSIDrawPrimitive(mPrimitiveType, fragment->GetVertexBase(), fragment->GetNumPrimitives());
        return;
    }
    RSIDrawIndexedPrimitive(mPrimitiveType, 0, fragment->GetVertexBase(), fragment->GetVertexNum(),
                            fragment->GetIndexBase(), fragment->GetNumPrimitives());
}

std::unique_ptr<MSoftwareVertexRenderData> MHardwareVertexRenderData::CreateSoftwareVertexRenderData() const {
    return std::make_unique<MSoftwareVertexRenderData>(*this);
}

MSoftwareVertexRenderData::MSoftwareVertexRenderData(const MHardwareVertexRenderData& source)
    : mSource(source.GetVertexData()) {
    mPrimitiveType = source.mPrimitiveType;
    // The list is shared, but a non-dynamic one still gets a second GPU index buffer, owned by
    // this object.
    SetIndexData(source.GetIndexData());
    if (mSource) SetVertexData(MakeSafeRefCounted<MVertexData>(*mSource->Clone(true)));
}

void MSoftwareVertexRenderData::ResetToOriginData() {
    // Whoever writes to the working copy has to set mModified, or this returns without restoring
    // anything.
    if (!mModified || !mSource || !mVertexData) return;
    const IMResBuffer& from = *mSource->GetBuffer();
    IMResBuffer& to = *mVertexData->GetBuffer();
    std::memcpy(to.GetData(), from.GetData(), std::min(from.GetNumBytes(), to.GetNumBytes()));
    mModified = false;
}

bool MStaticMeshVertexRenderData::SetMesh(const MStaticLODMesh* lod) {
    MVector<MVertexDataPtr> streams;
    for (const MVertexDataPtr& stream : {lod->mPositions, lod->mAttributes})
        if (stream) streams.push_back(stream);
    SetVertexData(MVertexData::SCombineVertexData(streams));
    SetIndexData(lod->mIndices);
    return true;
}

bool MSkinnedMeshVertexRenderData::SetMesh(const MSkinLODMesh* lod) {
    MVector<MVertexDataPtr> streams;
    for (const MVertexDataPtr& stream : {lod->mPositions, lod->mSkin, lod->mAttributes})
        if (stream) streams.push_back(stream);
    SetVertexData(MVertexData::SCombineVertexData(streams));
    SetIndexData(lod->mIndices);
    return true;
}

MSimpleGeometryMeshVertexRenderData::MSimpleGeometryMeshVertexRenderData(const MSimpleMeshData& data) {
    mPrimitiveType = data.GetPrimitiveType();
    // Requiring software vertices makes SetVertexData record a request instead of creating a GPU
    // buffer; the dynamic check below does the same for the indices.
    MAssert(data.GetVertexData() && data.GetVertexData()->IsSoftware());
    SetVertexData(data.GetVertexData());
    if (const MIndexDataPtr& indices = data.GetIndexData()) {
        MAssert(indices->IsDynamic() && indices->GetIndexSize() == 2);
        SetIndexData(indices);
    }
}

}  // namespace Fennibar
