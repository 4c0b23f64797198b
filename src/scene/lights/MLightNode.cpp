/*
 * Carries a light's description into world space with its node and, when switched on, mirrors it
 * into the fixed pipeline. SetFixPipeLineLight is the one path to the render system: transform
 * updates and resource rebuilds both replay it with the stored switch and index.
 */
#include "scene/lights/MLightNode.h"

#include "render/RSI.h"

namespace Fennibar {

void MLightNode::MLightRes::InitRSIRes() {
    if (mNode && mNode->mFixPipeLineEnabled) mNode->SetFixPipeLineLight(true, mNode->mFixPipeLineIndex);
}

MLightNode::MLightNode(const MString& name, const SLightData& light)
    : MSceneNode(name, SNT_Light, SNMT_Light),
      mLocalLight(light),
      mWorldLight(light),
      mLightRes(MakeRefCounted<MLightRes>(this)) {
    (void)mReserved;
}

MLightNode::~MLightNode() = default;

void MLightNode::UpdateTransformMatrix() {
    MSceneNode::UpdateTransformMatrix();
    MMatrix placement;
    MatrixMultiply(placement, GetLocalTransMatrix(), GetParentMatrix());
    // Starts from the local description each time, so repeated updates do not pile up transforms.
    Vec3TransformCoord(mWorldLight.mPosition, mLocalLight.mPosition, placement);
    Vec3TransformNormal(mWorldLight.mDirection, mLocalLight.mDirection, placement);
    if (mFixPipeLineEnabled) SetFixPipeLineLight(true, mFixPipeLineIndex);
}

void MLightNode::SetFixPipeLineLight(bool enable, int index) {
    mFixPipeLineEnabled = enable;
    mFixPipeLineIndex = index;
    // Game data switches lights whatever the device: one without the fixed pipeline only keeps the state.
    if (!RSIHasFixedPipeline()) return;
    if (mWorldLight.mType == LT_Ambient) {
        RSISetGlobalAmbientLight(enable ? mWorldLight.mColor.Quantize() : 0u);
        return;
    }
    const auto slot = static_cast<uint32_t>(index);
    // The slot is filled before it is enabled, so it does not light with old values.
    if (enable) RSISetLight(slot, mWorldLight);
    RSILightEnable(slot, enable);
}

void MLightNode::ReleaseFixPipeLineLight() {
    // The index is cleared afterwards, since clearing it first would switch off slot 0 instead.
    SetFixPipeLineLight(false, mFixPipeLineIndex);
    mFixPipeLineIndex = 0;
}

}  // namespace Fennibar
