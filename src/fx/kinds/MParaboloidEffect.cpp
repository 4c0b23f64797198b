/*
 * Builds a bowl-shaped mesh from an element's rings, slices, focus and depth, and draws it from
 * memory as indexed triangles. The element keeps the mesh, and its nodes share it. A node's
 * InitNode has the mesh built before anything reads it, since the vertex and index getters assert
 * until then.
 */
#include "fx/kinds/MParaboloidEffect.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "fx/kinds/EffectGeometry.h"
#include "render/RSI.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

MAssetParaboloidData::MAssetParaboloidData() : MAssetEffectCommonData(kAssetParaboloid) {}

void MAssetParaboloidData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mRings << mSlices << mFocus << mDepth;
    if (stream.IsReading()) {
        MAssert(effectgeometry::IsParaboloidDrawable(mRings, mSlices), "paraboloid of %d rings and %d slices", mRings,
                mSlices);
    }
}

MAssetEffectDataPtr MAssetParaboloidData::Clone() const {
    auto copy = MakeSafeRefCounted<MAssetParaboloidData>(*this);
    // A copied flag would pass the old mesh off as built; cleared, it lets the copy build from its
    // own shape fields.
    copy->mBuilt = false;
    copy->mVertices.clear();
    copy->mIndices.clear();
    return copy;
}

MModelNodePtr MAssetParaboloidData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MParaboloidNode>(name, this);
}

void MAssetParaboloidData::InitVertex() const {
    if (mBuilt) return;
    // The mesh members are mutable, so this const method can fill them.
    effectgeometry::BuildParaboloid(mRings, mSlices, mFocus, mDepth, mVertices, mIndices);
    mBuilt = true;
}

MBox MAssetParaboloidData::GetLocalBoundingBox() const {
    // At the rim z equals depth, so r is the root of depth times focus: depth 5 and focus 1 give
    // about 2.24. The absolute value keeps the root defined when the two differ in sign.
    const float r = std::sqrt(std::abs(mDepth * mFocus));
    return MBox(MVector3(-r, -r, 0), MVector3(r, r, mDepth));
}

int MAssetParaboloidData::GetVertexCount() const {
    MAssert(mBuilt, "paraboloid not built");
    return int(mVertices.size());
}

int MAssetParaboloidData::GetIndexCount() const {
    MAssert(mBuilt, "paraboloid not built");
    return int(mIndices.size());
}

const SVertexEffect* MAssetParaboloidData::GetVertexDataPoint() const {
    MAssert(mBuilt, "paraboloid not built");
    return mVertices.data();
}

const uint16_t* MAssetParaboloidData::GetIndexDataPoint() const {
    MAssert(mBuilt, "paraboloid not built");
    return mIndices.data();
}

MParaboloidNode::MParaboloidNode(const MString& name, MAssetParaboloidData* element)
    : MEffectCommonNode(name, SNT_Paraboloid, element), mElement(element) {
    MAssert(element, "paraboloid without an element");
    InitNode();
}

void MParaboloidNode::InitNode() {
    MEffectCommonNode::InitNode();
    mElement->InitVertex();
    SetLocalBoundingBox(mElement->GetLocalBoundingBox());
    SetLocalDirty();
}

void MParaboloidNode::DrawMesh() {
    const int vertices = mElement->GetVertexCount();
    // Indices are 16 bits wide and cannot reach a vertex beyond 65535.
    MAssert(vertices < 65536, "paraboloid of %d vertices", vertices);
    const int indices = mElement->GetIndexCount();
    // The literal 2 is the size of one index in bytes, so the index data takes twice the index
    // count.
    RSIDrawIndexedPrimitiveUp(PT_TriangleList, 0, uint32_t(vertices), uint32_t(indices / 3),
                              mElement->GetIndexDataPoint(), 2, uint32_t(indices) * 2, mElement->GetVertexDataPoint(),
                              sizeof(SVertexEffect), uint32_t(vertices) * uint32_t(sizeof(SVertexEffect)));
}

}  // namespace Fennibar
