/*
 * Draws a four-vertex quad whose matrix goes straight to clip space, so the camera has no effect.
 * Sizing is split in two: InitNode fixes the quad's half extents once, and GetWorldViewProjMatrix
 * scales them by the viewport's present size on each call. An adapted axis needs both parts, a
 * full-clip quad and a pixel ratio.
 */
#include "fx/kinds/MScreenPlaneEffect.h"

#include "base/log/MAssert.h"
#include "fx/kinds/EffectGeometry.h"
#include "scene/app/MGameApp.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {

MAssetScreenPlaneData::MAssetScreenPlaneData() : MAssetEffectCommonData(kAssetScreenPlane) {}

void MAssetScreenPlaneData::Serialize(MStream& stream) {
    MAssetEffectCommonData::Serialize(stream);
    // A fresh zero on each call: it holds the word's place in the stream, and its value is dropped
    // afterwards.
    int reserved = 0;
    stream << mHeight << mWidth << mPivotX << mPivotY << mAdaptWidth << mAdaptHeight << reserved;
}

MAssetEffectDataPtr MAssetScreenPlaneData::Clone() const {
    return MakeSafeRefCounted<MAssetScreenPlaneData>(*this);
}

MModelNodePtr MAssetScreenPlaneData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MScreenPlaneNode>(name, this);
}

MVector3 MAssetScreenPlaneData::CalcAdaptScreenScale(const MViewport* viewport) const {
    MVector3 scale(1, 1, 1);
    if (!viewport) return scale;
    // A width of 960 in a 1920 viewport gives 0.5, which halves the full-clip quad. With no
    // viewport or a zero size the scale stays 1, so an adapted axis keeps its full clip extent.
    if (mAdaptWidth && viewport->GetWidth() > 0) scale.x = mWidth / float(viewport->GetWidth());
    if (mAdaptHeight && viewport->GetHeight() > 0) scale.y = mHeight / float(viewport->GetHeight());
    return scale;
}

MScreenPlaneNode::MScreenPlaneNode(const MString& name, MAssetScreenPlaneData* element)
    : MEffectCommonNode(name, SNT_ScreenPlane, element), mElement(element) {
    MAssert(!name.empty() && element, "screen plane without a name or an element");
    InitNode();
}

void MScreenPlaneNode::InitNode() {
    SetForceNoClipping(true, false);
    MEffectCommonNode::InitNode();
    const MAssetScreenPlaneData& e = *mElement;
    // Clip space runs from -1 to 1, so an adapted axis starts at full screen; an unadapted width
    // of 1 gives a half extent of 0.5, half the screen.
    const float hw = e.mAdaptWidth ? 1 : e.mWidth / 2, hh = e.mAdaptHeight ? 1 : e.mHeight / 2;
    mVertexBuffer = MakeEffectVertexBuffer(4);
    effectgeometry::BuildQuad(e.mWidth, e.mHeight, e.mPivotX, e.mPivotY,
                              std::span<SVertexEffect, 4>(mVertexBuffer->GetVertexDataAt(0), 4), hw, hh);
    SetLocalBoundingBox(MBox(MVector3(-hw, -hh, 0), MVector3(hw, hh, 0)));
    SetLocalDirty();
}

void MScreenPlaneNode::DrawMesh() {
    DrawEffectStrip(*mVertexBuffer, 2);
}

MMatrix MScreenPlaneNode::GetWorldViewProjMatrix(IMRenderTarget* /*target*/) const {
    const MViewport* viewport = MGameApp::pInstance ? MGameApp::pInstance->GetCurrentViewport() : nullptr;
    const MVector3 adapt = mElement->CalcAdaptScreenScale(viewport);
    const MVector3& scale = GetModelScale();
    const MVector3& offset = GetModelTrans();
    MMatrix m;
    m.m[0][0] = adapt.x * scale.x, m.m[1][1] = adapt.y * scale.y, m.m[2][2] = adapt.z * scale.z;
    m.m[3][0] = offset.x, m.m[3][1] = offset.y, m.m[3][2] = offset.z;
    return m;
}

}  // namespace Fennibar
