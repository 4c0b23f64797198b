/*
 * Draws triangle grids for an effect in two ways: from a mesh file fetched through the mesh
 * manager, or from vertices and indices stored in the effect itself. The element holds the
 * geometry and its render data, and its nodes read both through a raw pointer, so the element must
 * outlive them. For a mesh file, the mesh is looked up before the node is made, because the node's
 * constructor already asks for the box. An embedded grid builds its render data, box and fragment
 * on the first request, which comes from the node's constructor.
 */
#include "fx/kinds/MGridEffects.h"

#include <cstring>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "render/AppSettings.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

MAsset3DGridData::MAsset3DGridData() : MAssetEffectCommonData(kAsset3DGrid) {}

void MAsset3DGridData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mMeshFile;
}

MAssetEffectDataPtr MAsset3DGridData::Clone() const {
    auto copy = MakeSafeRefCounted<MAsset3DGridData>(*this);
    // The copy constructor has shared the mesh and render data. The flag must be cleared with
    // them, or GetVertexRenderData would keep returning the emptied pointer.
    copy->mMesh = nullptr;
    copy->mRenderData = nullptr;
    copy->mRenderDataMade = false;
    return copy;
}

bool MAsset3DGridData::LookUpMesh() {
    // Fills mMesh, on which the box, the fragment and the render data depend; success needs both a
    // true result and a mesh.
    return MMeshResManager::GetInstance()->CreateOrRetrieve(mMeshFile, mMesh) && mMesh;
}

void MAsset3DGridData::SetMeshFile(const MString& name) {
    mMeshFile = name;
    // Stays in force until the function returns, so it covers the lookup below.
    const ScopedSynchronousLoading synchronous;
    MAssert(LookUpMesh(), "grid mesh %s cannot be loaded", name.c_str());
}

MModelNodePtr MAsset3DGridData::OnCreateModelNode(const MString& name) {
    // A mesh that cannot be loaded makes no node, which the element base reports.
    try {
        if (!LookUpMesh()) return {};
    } catch (const MAssertException&) {
        return {};
    } catch (const MIOException&) {
        return {};
    }
    return MakeRefCounted<M3DGridNode>(name, this);
}

const MRefCountPtr<IMVertexRenderData>& MAsset3DGridData::GetVertexRenderData() {
    // The flag is set only once there is a mesh, so a call made too early does not fix an empty
    // result for good.
    if (!mRenderDataMade && mMesh) {
        mRenderData = mMesh->GetSharableVertexRenderData(0);
        mRenderDataMade = true;
    }
    return mRenderData;
}

MBox MAsset3DGridData::GetMeshBoundingBox() const {
    return mMesh ? mMesh->GetBoundingBox() : MBox();
}

const IMMeshFragment* MAsset3DGridData::GetSubmesh() const {
    return mMesh ? mMesh->GetSubMesh(0, 0) : nullptr;
}

MAssetGrid3DData::MAssetGrid3DData() : MAssetEffectCommonData(kAssetGrid3D) {}

void MAssetGrid3DData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    if (stream.IsReading()) {
        // The stream operators below work on the objects themselves, so reading needs fresh ones
        // to fill.
        mIndexData = MakeSafeRefCounted<MIndexData>();
        mVertexData = MakeSafeRefCounted<MVertexData>();
    } else {
        MAssert(mIndexData, "embedded grid without indices");
        MAssert(mVertexData, "embedded grid without vertices");
    }
    stream << *mIndexData << *mVertexData;
}

MAssetEffectDataPtr MAssetGrid3DData::Clone() const {
    return MakeSafeRefCounted<MAssetGrid3DData>(*this);
}

// The built flag, box, fragment and render data are not copied and keep their initial values,
// which makes InitVertexData run again for the copy.
MAssetGrid3DData::MAssetGrid3DData(const MAssetGrid3DData& other) : MAssetEffectCommonData(other) {
    if (other.mVertexData) mVertexData = MakeSafeRefCounted<MVertexData>(*other.mVertexData->Clone(false));
    if (other.mIndexData) mIndexData = other.mIndexData->Clone(0);
}

MModelNodePtr MAssetGrid3DData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MGrid3DNode>(name, this);
}

void MAssetGrid3DData::InitVertexData() {
    // Each getter for built data calls this first, so repeated calls must cost nothing.
    if (mBuilt) return;
    mBuilt = true;
    auto renderData = MakeRefCounted<MGrid3DVertexRenderData>();
    // The render data gets its own copy of the vertices but shares the index list. mVertexData
    // stays here for the box and the vertex declaration.
    renderData->SetVertexData(MVertexDataPtr(mVertexData->Clone(false).release()));
    renderData->SetIndexData(mIndexData);
    mRenderData = renderData;
    const int count = int(mVertexData->GetVertexCount());
    MVector<MVector3> points(mVertexData->GetVertexCount());
    // Takes the first bytes of each vertex as its position, so the declaration must begin with
    // three floats of position.
    for (int i = 0; i < count; ++i) std::memcpy(&points[i], mVertexData->GetOriginVertexAt(i), sizeof(MVector3));
    mBox = count ? MBox::CreateBoundingBox(points.data(), sizeof(MVector3), unsigned(count), 0) : MBox();
    mFragment.mVertexCount = count;
    // Three indices make one triangle: 36 indices give 12 primitives.
    mFragment.mPrimitiveCount = mIndexData->GetIndexCount() / 3;
}

MBox MAssetGrid3DData::GetMeshBoundingBox() {
    // Must come before InitVertexData, which dereferences the vertex data.
    MAssert(mVertexData, "embedded grid without vertices");
    InitVertexData();
    return mBox;
}

const IMMeshFragment* MAssetGrid3DData::GetSubmesh() {
    InitVertexData();
    return &mFragment;
}

const MRefCountPtr<IMVertexRenderData>& MAssetGrid3DData::GetVertexRenderData() {
    InitVertexData();
    return mRenderData;
}

M3DGridNode::M3DGridNode(const MString& name, MAsset3DGridData* element)
    : MEffectCommonNode(name, SNT_3DGrid, element), mElement(element) {
    MAssert(element, "grid without an element");
    // Called from the constructor, so this class's own InitNode runs; mElement is already set by
    // then, as InitNode needs it.
    InitNode();
}

void M3DGridNode::InitNode() {
    MEffectCommonNode::InitNode();
    SetLocalBoundingBox(mElement->GetMeshBoundingBox());
    SetLocalDirty();
}

void M3DGridNode::DrawMesh() {
    const MRefCountPtr<IMVertexRenderData>& data = mElement->GetVertexRenderData();
    const IMMeshFragment* fragment = mElement->GetSubmesh();
    // Without a mesh both are empty, and the node draws nothing.
    if (!data || !fragment) return;
    data->SetRenderData(true);
    data->DrawSubMesh(fragment);
}

MGrid3DNode::MGrid3DNode(const MString& name, MAssetGrid3DData* element)
    : MEffectCommonNode(name, SNT_Grid3D, element), mElement(element) {
    MAssert(element, "grid without an element");
    InitNode();
}

void MGrid3DNode::InitNode() {
    MEffectCommonNode::InitNode();
    SetLocalBoundingBox(mElement->GetMeshBoundingBox());
    SetLocalDirty();
}

const MVertexElementList& MGrid3DNode::GetVertexDeclarationData() const {
    return mElement->GetVertexData()->GetElements();
}

void MGrid3DNode::DrawMesh() {
    const MRefCountPtr<IMVertexRenderData>& data = mElement->GetVertexRenderData();
    // Needs no null check, unlike the mesh-file grid: the getter has built the render data by now.
    data->SetRenderData(true);
    data->DrawSubMesh(mElement->GetSubmesh());
}

}  // namespace Fennibar
