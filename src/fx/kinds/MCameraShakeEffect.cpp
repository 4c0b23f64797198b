/*
 * Turns an amplitude track into camera movement by two routes. The element evaluates the track,
 * the node passes node time and ranges on, and the render made for a target applies the result. A
 * 3D render pushes a distance-weighted vector into its camera each time it draws. A 2D render only
 * installs itself through the process-wide hooks when drawn, and is asked for its offset later.
 */
#include "fx/kinds/MCameraShakeEffect.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/log/MAssert.h"
#include "fx/kinds/EffectGeometry.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

namespace {

// Maps lrand48, which yields 0 up to 2^31 - 1, onto angles from 0 to just under a full turn; a
// draw of 2^30 gives pi.
constexpr double kTurnPerRandom = 2 * std::numbers::pi / 2147483648.0;

SScreenShakeHooks gScreenShake;

}  // namespace

MAssetCameraShakeData::MAssetCameraShakeData() : MAssetEffectData(kAssetCameraShake) {}

void MAssetCameraShakeData::Serialize(MStream& stream) {
    MAssetEffectData::Serialize(stream);
    stream << mRandomDirection;
    SerializeMap(stream, mAmplitude);
    stream << mMinAffectRange << mMaxAffectRange;
}

MAssetEffectDataPtr MAssetCameraShakeData::Clone() const {
    return MakeSafeRefCounted<MAssetCameraShakeData>(*this);
}

MModelNodePtr MAssetCameraShakeData::OnCreateModelNode(const MString& name) {
    return MakeRefCounted<MCameraShakeNode>(name, this);
}

bool MAssetCameraShakeData::GetShakeVector(float t, MVector3& out) const {
    // Both ends of the track are excluded: with keys from 0 to 2, times 0 and 2 give no shake.
    const float first = mAmplitude.empty() ? 0.0f : mAmplitude.begin()->first;
    if (!(t > first && t < mAmplitude.GetMaxTime())) return false;
    const float a = LinearLerp(t, mAmplitude);
    if (!mRandomDirection) {
        out = MVector3(0, a, 0);
        return true;
    }
    const long r1 = lrand48();
    const long r2 = lrand48();
    const double t1 = double(r1) * kTurnPerRandom, t2 = double(r2) * kTurnPerRandom;
    // The two angles give a vector of length 1, so the shake keeps the amplitude's size whichever
    // way it points. With t1 = 0 and t2 = pi/2 it is (0, a, 0), the same as the fixed direction.
    out = MVector3(float(std::sin(t2) * std::sin(t1)), float(std::sin(t2) * std::cos(t1)), float(std::cos(t2))) * a;
    return true;
}

MCameraShakeNode::MCameraShakeNode(const MString& name, MAssetCameraShakeData* element)
    : MEffectNode(name, SNT_CameraShake, element), mElement(element) {
    MAssert(element, "camera shake without an element");
    InitNode();
}

void MCameraShakeNode::InitNode() {
    InitTiming();
    SetDPG(DPG_CameraShake);
}

bool MCameraShakeNode::CreateNodeRender(IMRenderTarget* target) {
    switch (target->GetUsage()) {
        case 0: AddNodeRender(target, MakeRefCounted<MCameraShakeRender>(this, target)); break;
        case 10: AddNodeRender(target, MakeRefCounted<MCameraShakeRender2D>(this, target)); break;
        default: break;
    }
    // Targets that get no render also count as success.
    return true;
}

void MCameraShakeRender::Render() {
    const MCameraNodePtr& camera = mTarget->GetCamera();
    if (!camera) return;
    const float d = (mNode->GetWorldPosition() - camera->GetWorldPosition()).Size();
    const float near = mNode->GetMinAffectRange(), far = mNode->GetMaxAffectRange();
    if (!(d < far)) return;
    MVector3 shake;
    if (!mNode->IsPlaying() || !mNode->GetShakeVector(mNode->GetCurrentTime(), shake)) return;
    // Closer than the near range the factor passes 1: authored files rely on that.
    const float f = far > near ? 1 - (d - near) / (far - near) : 1.0f;
    // With ranges 10 and 20, a camera at distance 15 gets f = 0.5, and one at 5 gets 1.5.
    mLastShake = shake * f;
    camera->AddShakeVector(mLastShake);
}

void SetScreenShakeHooks(const SScreenShakeHooks& hooks) {
    gScreenShake = hooks;
}

MCameraShakeRender2D::~MCameraShakeRender2D() {
    // The hooks were handed a raw pointer to this render, so it must be withdrawn before the
    // object goes.
    if (gScreenShake.mRemove) gScreenShake.mRemove(this);
}

void MCameraShakeRender2D::Render() {
    if (gScreenShake.mInstall) gScreenShake.mInstall(this);
}

std::pair<int, int> MCameraShakeRender2D::GetShakeScreenAdjust(int /*now*/, int /*delta*/) {
    MVector3 shake;
    if (!mNode->IsPlaying() || !mNode->GetShakeVector(mNode->GetCurrentTime(), shake)) return {0, 0};
    mLastShake = shake;
    // Depth is dropped and distance plays no part here: a random direction near the z axis barely
    // moves the view.
    return {effectgeometry::SaturatingInt(shake.x), effectgeometry::SaturatingInt(shake.y)};
}

}  // namespace Fennibar
