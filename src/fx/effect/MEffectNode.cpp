/*
 * Runs an effect node on its parent's clock. EffectUpdate checks the parent's time against the
 * element's start and life and opens or closes the node. UpdateSelfByElapseTime then advances the
 * clock, rebuilds the matrices when forced or dirty, and calls the kind's hook before the children
 * get their turn. A clock past its period goes through PassPeriods, which trades periods for
 * repeats, and ends in Reset and Play or in Stop. The common node adds material, render and
 * projection on top.
 */
#include "fx/effect/MEffectNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/log/MAssert.h"
#include "fx/effect/MEffectCommonNodeRender.h"
#include "fx/effect/MEffectMaterial.h"
#include "render/vertex/SVertexEffect.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {
namespace {

/// Up to this many periods past, the clock wraps one period at a time; further, all at once.
constexpr double kPeriodsTakenOneByOne = 1024;

/// A file's repeat count as a controller's, which cannot exceed the endless count.
int RepeatsOf(uint32_t count) {
    return static_cast<int>(std::min<uint32_t>(count, MAssetEffectData::kEndlessRepeat));
}

}  // namespace

MEffectNode::MEffectNode(const MString& name, ESceneNodeType type, MAssetEffectData* element)
    : MModelNode(name, type), mElement(element), mPresentPriority(EPP_Lowest), mLifeTime(0) {
    MAssert(element, "effect node %s without an element", name.c_str());
    mDPG = DPG_Effect;
    // A stored priority above the top level is taken as EPP_Highest, so the range that
    // SetPresentPriority asserts also holds for file data: 9 becomes 3.
    mPresentPriority = static_cast<EEffectPresentPriority>(std::min<uint32_t>(element->mPresentPriority, EPP_Highest));
    mLifeTime = element->GetLifeTime();
}

MEffectNode::~MEffectNode() = default;

void MEffectNode::Play() {
    IMAnimationController::Play();
    if (!IsPlaying()) return;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->Play();
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->Play();
}

void MEffectNode::Reset(float t, bool restoreRepeats) {
    // Returning here ends the walk too: children are not visited, whatever their own clocks say.
    // Below, children are picked by type, without asking FollowParentFilter.
    if (t == mCurrentTime) return;
    ResetSelfPos();
    MSceneNode::Reset(t, restoreRepeats);
    ForEachChild([&](const MSceneNodePtr& child) {
        if (child->IsEffectNode() && child->GetNodeType() != SNT_ParticleEmitter) child->Reset(t, restoreRepeats);
    });
}

void MEffectNode::Stop() {
    MSceneNode::Stop();
}

void MEffectNode::UpdateFromAssetData() {
    InitNode();
    RmvAllNodeRender();
    MSceneRender::instance().CreateRendersForModelNode(this);
}

void MEffectNode::CalcViewPriority() {
    MModelNode::CalcViewPriority();
    const MGlobalFogPtr& fog = MSceneRender::instance().GetFog();
    if (fog) mViewPriority = std::min(mViewPriority, fog->mData.mEnd);
}

void MEffectNode::SetVisibleAll(bool visible) {
    if (GetState() != kStopped) SetVisible(visible);
    ForEachFollowingEffect([visible](MEffectNode& child) { child.SetVisibleAll(visible); });
}

void MEffectNode::UpdateSlaveByElapseTime(float /*dt*/, bool /*changed*/) {}

void MEffectNode::StopAll() {
    SetVisible(false);
    Stop();
    ForEachFollowingEffect([](MEffectNode& child) { child.StopAll(); });
}

void MEffectNode::UpdateContext(IMEffectContext* /*context*/) {}

bool MEffectNode::FollowParentFilter(const MSceneNodePtr& /*child*/) const {
    return true;
}

// Before the start (local below 0) the node neither opens nor closes. With start 1, life 5, t =
// 0.9, dt = 0.3, timeScale 1 and play speed 2, local is 0.2 and 1 + 0.2 * 2 = 1.4 lies within the
// life, so the node opens and advances by 0.2 rather than the full 0.3.
void MEffectNode::EffectUpdate(float t, float dt, float timeScale, bool visible, bool force) {
    const float local = t + dt - mElement->mStartTime;
    float elapsed = dt * timeScale;
    if (local >= 0) {
        const float scaled = local * timeScale;
        if (mElement->mStartTime + scaled * mPlaySpeed < mLifeTime) {
            if (!IsPlaying()) {
                SetVisible(visible);
                Play();
                // Catch up on everything since the start.
                elapsed = scaled;
                force = true;
            }
        } else {
            SetVisible(false);
            if (GetState() != kStopped) Stop();
        }
    }
    const bool changed = UpdateSelfByElapseTime(elapsed, force);
    const float childScale = timeScale * mPlaySpeed;
    // Children get t and dt unchanged, with this node's speed folded into the scale: 1.5 from
    // above and 2 here give 3. A rebuilt transform forces theirs, which build on it.
    ForEachFollowingEffect([&](MEffectNode& child) { child.EffectUpdate(t, dt, childScale, visible, changed); });
}

void MEffectNode::SetPresentPriority(EEffectPresentPriority priority) {
    MAssert(priority >= EPP_Lowest && priority <= EPP_Highest, "present priority %d", static_cast<int>(priority));
    mPresentPriority = priority;
}

void MEffectNode::ResetSelfPos() {
    // The element's placement is the node's model stage, as the node was made with it.
    SetModelTrans(mElement->GetTranslation());
    SetModelRotation(mElement->GetRotation());
    SetModelScale(mElement->GetScale());
}

void MEffectNode::ResetPos() {
    ResetSelfPos();
    ForEachChild([](const MSceneNodePtr& child) {
        if (child->IsEffectNode() && child->GetNodeType() != SNT_ParticleEmitter) {
            static_cast<MEffectNode&>(*child).ResetPos();
        }
    });
}

// The period must be above 0, as AdvanceSelfTime ensures, or the loop would not shrink the time.
// The loop still runs at left 0: time 3.5, period 1 and left 1 end at 1.5 and -1, so the caller
// takes 0 or less as used up.
void MEffectNode::PassPeriods(double& time, float period, int64_t& left) {
    const double periods = std::floor(time / period);
    // One period is held back for the loop below, which takes at least one: 10500.25 with period 1
    // and 20000 left drops 10499 here and one there, ending at 0.25 with 9500 left.
    if (periods > kPeriodsTakenOneByOne && left > 0) {
        // Far past the period, float steps would no longer move the clock: take the periods off at once.
        const auto count = static_cast<int64_t>(std::min(periods - 1, static_cast<double>(left)));
        time -= static_cast<double>(count) * period;
        left -= count;
    }
    do {
        time -= period;
        --left;
    } while (time >= period && left >= 0);
}

bool MEffectNode::AdvanceSelfTime(float dt) {
    if (!IsPlaying()) return false;
    mCurrentTime += dt * mPlaySpeed;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->AdvanceTime(dt);
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->AdvanceTime(dt);
    const float period = mMaxAnimTime;
    // The negated comparison also sends a clock that is not a number out here; a period of 0 or
    // less means no wrapping.
    if (!(mCurrentTime >= period) || period <= 0) return false;

    double x = mCurrentTime;
    int64_t left = mRepeatsLeft;
    PassPeriods(x, period, left);
    // Stored before Reset and Play: Reset is told not to restore the count, and Play decides by
    // it.
    mRepeatsLeft = static_cast<int>(std::max<int64_t>(left, INT_MIN));
    if (left > 0) {
        Reset(static_cast<float>(x), false);
        Play();
    } else {
        Stop();
    }
    return true;
}

bool MEffectNode::UpdateSelfByElapseTime(float dt, bool force) {
    const bool wrapped = AdvanceSelfTime(dt);
    bool changed = false;
    if (force || mLocalDirty || mModelDirty) {
        const MovePending pending(IMSceneManager::spSceneManager ? this : nullptr);
        UpdateTransformMatrix();
        mLocalDirty = mModelDirty = false;
        OnTransformChange();
        if (IMSceneManager::spSceneManager) IMSceneManager::spSceneManager->OnModelNodePosUpdated(this);
        changed = true;
    }
    // After a wrap the clock already holds the leftover time, so the kind is given 0 instead of
    // counting dt again.
    UpdateSlaveByElapseTime(wrapped ? 0.0f : dt, changed);
    return changed;
}

void MEffectNode::InitTiming() {
    Stop();
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    mDPG = static_cast<EDepthPriorityGroup>(mElement->GetDPG());
    mElement->CreateAnimationCtrl(this);
    mMaxAnimTime = mElement->GetPeriod();
    SetRepeatTime(RepeatsOf(mElement->mRepeatCount));
    SetPlaySpeed(mElement->mPlaySpeed);
}

MEffectCommonNode::MEffectCommonNode(const MString& name, ESceneNodeType type, MAssetEffectCommonData* element)
    : MEffectNode(name, type, element), mCommonElement(element) {}

// Leaves mCommonElement null. MEffectCommonNode::InitNode reads the material through it, so a kind
// built this way has to start from InitTiming instead.
MEffectCommonNode::MEffectCommonNode(const MString& name, ESceneNodeType type, MAssetEffectData* element)
    : MEffectNode(name, type, element), mCommonElement(nullptr) {}

MEffectCommonNode::~MEffectCommonNode() = default;

void MEffectCommonNode::InitNode() {
    Stop();
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    mDPG = static_cast<EDepthPriorityGroup>(mElement->GetDPG());
    mMaterial = mCommonElement->GetMateialPassData();
    mMaterial->CreateAnimationController(mMatlAnimCtrls, this);
    mElement->CreateAnimationCtrl(this);
    mMaxAnimTime = mElement->GetPeriod();
    SetRepeatTime(RepeatsOf(mElement->mRepeatCount));
    SetPlaySpeed(mElement->mPlaySpeed);
}

bool MEffectCommonNode::CreateNodeRender(IMRenderTarget* target) {
    const int usage = target->GetUsage();
    if (usage == 0 || usage == 8 || usage == 10) {
        AddNodeRender(target, MakeRefCounted<MEffectCommonNodeRenderForwardLightening>(this, target));
    }
    return true;
}

const void* MEffectCommonNode::GetMaterialPassData2(int, int, int) const {
    MAssert(mMaterial, "effect node %s has no material", mName.c_str());
    return mMaterial.Get();
}

const MVertexElementList& MEffectCommonNode::GetVertexDeclarationData() const {
    return SVertexEffect::GetDeclaration();
}

void MEffectCommonNode::DrawMesh() {
    MAssertFail("effect node %s of type %d draws no geometry", mName.c_str(), static_cast<int>(mNodeType));
}

// Vectors are rows here, so world comes first and m[3][2] is the view's z translation: an offset
// of 2 shifts each vertex 2 units in view depth before projection. The view is copied to leave the
// target's camera unchanged.
MMatrix MEffectCommonNode::GetWorldViewProjMatrix(IMRenderTarget* target) const {
    const IMRenderTarget::SRenderParameters& camera = *target->GetRenderParameters();
    MMatrix view = camera.mView;
    if (mCommonElement->mDepthOffset != 0) view.m[3][2] += mCommonElement->mDepthOffset;
    MMatrix result;
    MatrixMultiply(result, mWorldMatrix, view);
    MatrixMultiply(result, result, camera.mProjection);
    return result;
}

}  // namespace Fennibar
