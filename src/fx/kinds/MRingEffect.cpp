/*
 * Builds a ring-shaped triangle strip in memory and draws it straight from there, with no vertex
 * buffer. The node starts from the element's radii and height but keeps its own copies, so Apply
 * can reshape one node and leave the element as it was. Apply ends in ComputeVertex, which renews
 * the vertices and the bounding box together.
 */
#include "fx/kinds/MRingEffect.h"

#include "base/log/MAssert.h"
#include "fx/kinds/EffectGeometry.h"
#include "render/RSI.h"
#include "scene/asset/MAssetDataFactory.h"

namespace Fennibar {

MAssetRingData::MAssetRingData() : MAssetEffectCommonData(kAssetRing) {}

void MAssetRingData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    stream << mSegments << mOuterRadius << mInnerRadius << mHeight;
}

MAssetEffectDataPtr MAssetRingData::Clone() const {
    return MakeSafeRefCounted<MAssetRingData>(*this);
}

MModelNodePtr MAssetRingData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MRingNode>(name, this);
}

MRingNode::MRingNode(const MString& name, MAssetRingData* element)
    : MEffectCommonNode(name, SNT_Ring, element), mElement(element) {
    MAssert(element, "ring without an element");
    mOuterRadius = element->mOuterRadius;
    mInnerRadius = element->mInnerRadius;
    mHeight = element->mHeight;
    // Comes last because it builds the band from the three values above.
    InitNode();
}

void MRingNode::InitNode() {
    MEffectCommonNode::InitNode();
    ComputeVertex();
}

void MRingNode::ComputeVertex() {
    SetLocalBoundingBox(effectgeometry::BuildRing(mElement->mSegments, mOuterRadius, mInnerRadius, mHeight, mVertices));
    SetLocalDirty();
}

void MRingNode::DrawMesh() {
    // A strip of n vertices holds n - 2 triangles, 74 giving 72; the count is unsigned, so fewer
    // than 2 would wrap to a huge number.
    if (mVertices.size() < 3) return;
    const auto count = uint32_t(mVertices.size());
    RSIDrawPrimitiveUP(PT_TriangleStrip, count - 2, mVertices.data(), sizeof(SVertexEffect),
                       count * uint32_t(sizeof(SVertexEffect)));
}

MAnimationDataPtr MRingAnimData::Clone() const {
    return MakeSafeRefCounted<MRingAnimData>(*this);
}

MAnimationCtrlPtr MRingAnimData::CreateAnimCtrl(MSceneNode* node) {
    return MakeRefCounted<MRingController>(this, node);
}

void MRingAnimData::Apply(MRingNode& ring, const MVector3& shape) {
    ring.mInnerRadius = shape.x;
    ring.mOuterRadius = shape.y;
    ring.mHeight = shape.z;
    ring.ComputeVertex();
}

}  // namespace Fennibar
