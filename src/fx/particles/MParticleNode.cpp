/*
 * Runs a particle system as a scene node, from elapsed time to births, motion and bounding boxes.
 * UpdateNodeByElapseTime only gathers time, and ApplyDelayedAnimation hands the whole sum to the
 * scene node's update as one step. AdvanceTime performs a step, while UpdateSlaveByElapseTime does
 * only births, motion and the box. Particles pass from the pool through mBorn to mParticles, and
 * through mDead back to the pool. InitNode has to run before any step, because stepping uses the
 * emitter node without testing it.
 */
#include "fx/particles/MParticleNode.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "render/AppSettings.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

namespace {

/// A file's repeat count as a controller's, which cannot exceed the endless count.
int RepeatsOf(uint32_t count) {
    // Compared as unsigned before the cast; cast first, a very large count could turn negative and
    // win the minimum.
    return static_cast<int>(std::min<uint32_t>(count, MAssetEffectData::kEndlessRepeat));
}

bool IsEmitterNode(const MSceneNodePtr& node) {
    return node->GetNodeType() == SNT_ParticleEmitter;
}

}  // namespace

// Makes no emitter node: the pointer stays null until InitNode, hence the tests in Play, Reset and
// Stop.
MParticleNode::MParticleNode(const MString& name, MAssetParticleData* element)
    : MEffectCommonNode(name, SNT_Particle, element) {}

MParticleNode::~MParticleNode() {
    // Calls no release hook, so nothing here depends on the overrides of a derived kind, which is
    // already destroyed by now.
    HideAllParticles();
    // Births whose hand-over failed (a puppet that could not be made) go back to the pool too.
    MParticleAttributePool::GetInstance().Release(mBorn);
}

bool MParticleNode::KeepsParticlesInEmitterSpace() const {
    // Asks the element and not the emitter node, so it also works before InitNode has made that
    // node.
    return GetParticleElement()->mEmitterData.mEmitter->KeepsParticlesInEmitterSpace();
}

// Can run again on the same node: the controller lists are emptied and the former emitter node
// removed before the element's data is applied.
void MParticleNode::InitNode() {
    mMeshAnimCtrls.clear();
    mMatlAnimCtrls.clear();
    MAssetParticleData& element = *GetParticleElement();
    mDPG = static_cast<EDepthPriorityGroup>(element.GetDPG());

    // Must happen before the pointer is overwritten, or the old emitter node would remain among
    // the children.
    if (mEmitterNode) _RmvChild(MSceneNodePtr(mEmitterNode));
    mEmitterNode =
        MakeRefCounted<MParticleEmitterNode>(mName + "_particleEmitter", element.mEmitterData.mEmitter, this);
    // Only CalcBoundingBox reads the local box here, and it does nothing for world-space
    // particles.
    if (KeepsParticlesInEmitterSpace()) SetLocalBoundingBox(element.GetAABB());
    mEmitterNode->_SetParent(this, false, nullptr, MMatrix::Identity);
    _AddChild(MSceneNodePtr(mEmitterNode));

    // Copies the list but shares the affectors, so a change to an affector shows here at once,
    // while one added to the element waits for the next InitNode.
    mAffectors = element.mAffectors;
    mMaxAnimTime = element.GetPeriod();
    SetRepeatTime(RepeatsOf(element.mRepeatCount));
    SetPlaySpeed(element.mPlaySpeed);
    element.CreateAnimationCtrl(this);
}

void MParticleNode::UpdateFromAssetData() {
    MAssert(mElement, "particle node %s without an element", mName.c_str());
    MEffectNode::UpdateFromAssetData();
}

void MParticleNode::Play() {
    MEffectNode::Play();
    if (mEmitterNode) mEmitterNode->Play();
}

void MParticleNode::Reset(float t, bool restoreRepeats) {
    MEffectNode::Reset(t, restoreRepeats);
    if (!mEmitterNode) return;
    // Needed because the emitter node's Play returns early, without zeroing anything, if it is
    // still emitting.
    mEmitterNode->ResetEmission();
    mEmitterNode->Play();
}

void MParticleNode::Stop() {
    MEffectNode::Stop();
    // Otherwise time gathered before the stop would be simulated after the next Play.
    mPendingTime = 0;
    if (mEmitterNode) mEmitterNode->Stop();
    HideAllParticles();
}

void MParticleNode::AdvanceTime(float dt) {
    if (!IsPlaying()) return;
    mCurrentTime += dt * mPlaySpeed;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) controller->AdvanceTime(dt);
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) controller->AdvanceTime(dt);
    // Comes before births and motion, as both read the emitter node's world matrix.
    mEmitterNode->UpdateTransformMatrix();
    // Births come before motion, so new particles age and move in the same step.
    CreateParticles(dt);
    BasicMove(dt);
    HandleRepeatTime();
}

void MParticleNode::UpdateNodeByElapseTime(float dt, bool force) {
    if (!IsPlaying()) return;
    // Three unforced calls of 0.1 s with no update due leave 0.3 s here, later simulated as one
    // step.
    mPendingTime += dt;
    if (force || mUpdateDue) {
        // Set first, because ApplyDelayedAnimation passes it on as the force flag and would return
        // at once if no time were pending.
        mUpdateDue = true;
        ApplyDelayedAnimation();
    }
}

void MParticleNode::ApplyDelayedAnimation() {
    if (mPendingTime == 0 && !mUpdateDue) return;
    UpdateTransformMatrix();
    UpdateBoundingBox();
    const float pending = mPendingTime;
    // Within a pass of its own, the scene node's update does not come back here.
    const UpdatePass pass;
    // Named with its class, since a virtual call would reach this node's own override and only
    // gather the time again.
    MSceneNode::UpdateNodeByElapseTime(pending, mUpdateDue);
    mPendingTime = 0;
    mUpdateDue = false;
}

void MParticleNode::UpdateSlaveByElapseTime(float dt, bool force) {
    // A forced update refreshes the emitter's transform even when the node is not playing.
    if (force) mEmitterNode->UpdateTransformMatrix();
    if (!IsPlaying()) return;
    // The play speed is applied here: at speed 2, a dt of 0.1 gives births and motion for 0.2 s.
    CreateParticles(dt * mPlaySpeed);
    BasicMove(dt * mPlaySpeed);
    UpdateBoundingBox();
}

void MParticleNode::CreateParticles(float dt) {
    mEmitterNode->CreateParticle(dt, gSAppSettings.mParticleNumLimit, mBorn);
    // The splice in AddParticles empties mBorn for the next step. Particles left by a failed
    // hand-over are offered again with the next births.
    if (!mBorn.empty()) AddParticles(mBorn);
}

void MParticleNode::AddParticles(MParticleList& particles) {
    // Runs before the splice, while the list still holds just the newcomers. Adding them at the
    // end keeps the oldest first.
    OnAddParticles(particles);
    mParticles.splice(mParticles.end(), particles);
}

void MParticleNode::OnAddParticles(MParticleList& /*particles*/) {}

void MParticleNode::OnReleaseParticles(MParticleList& particles) {
    for (const auto& particle : particles) OnReleaseParticle(particle);
}

void MParticleNode::OnReleaseParticle(const MRefCountPtr<MParticleAttribute>& /*particle*/) {}

void MParticleNode::HideAllParticles() {
    // Does not call OnReleaseParticles; only particles that die in BasicMove are announced through
    // it.
    MParticleAttributePool::GetInstance().Release(mParticles);
}

void MParticleNode::BasicMove(float dt) {
    const MParticleSpace space{mWorldMatrix, KeepsParticlesInEmitterSpace()};
    MoveParticles(mParticles, dt, mAffectors, space, mEmitterNode->GetWorldMatrix(), mDead);
    if (mDead.empty()) return;
    // The hook must see the dead before the pool takes them back.
    OnReleaseParticles(mDead);
    MParticleAttributePool::GetInstance().Release(mDead);
}

void MParticleNode::UpdateTransformMatrix() {
    MSceneNode::UpdateTransformMatrix();
    // Needs the world matrix that the line above has just refreshed.
    CalcBoundingBox();
}

void MParticleNode::CalcBoundingBox() {
    // Counterpart of the test in UpdateBoundingBox: for a given setting, just one of the two
    // methods sets the box.
    if (!KeepsParticlesInEmitterSpace()) return;
    mWorldBox = mLocalBoundingBox.GetTransformedBox(mWorldMatrix);
    SetWorldBoundingBox(mWorldBox.GetAABB());
}

void MParticleNode::UpdateBoundingBox() {
    if (KeepsParticlesInEmitterSpace()) return;
    // With no particle to start from, a cube 2 units wide around the node stands in: at (5, 0, 0)
    // it runs from (4, -1, -1) to (6, 1, 1).
    if (mParticles.empty()) {
        const MVector3 centre = GetWorldPosition(), half(1, 1, 1);
        mWorldBox = MBox(centre - half, centre + half);
        SetWorldBoundingBox(mWorldBox);
        return;
    }
    // Starts from a real particle, not from zero, which would pull the origin into the box: x
    // positions 3 and 7 give 3 to 7.
    MVector3 low = mParticles.front()->mWorldPosition, high = low;
    for (const auto& particle : mParticles) {
        const MVector3& at = particle->mWorldPosition;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], at[axis]);
            high[axis] = std::max(high[axis], at[axis]);
        }
    }
    mWorldBox = MBox(low, high);
    SetWorldBoundingBox(mWorldBox);
}

void MParticleNode::AddChildrenToSceneManager(IMSceneManager* manager) {
    ForEachChild([&](const MSceneNodePtr& child) {
        // The emitter node is left out because this node drives it directly.
        if (!IsEmitterNode(child)) manager->AddSceneNode(child, 0);
    });
}

void MParticleNode::RmvChildrenFromSceneManager(IMSceneManager* manager) {
    // Loops over a copy, so it holds even if the manager changes the children meanwhile.
    MVector<MSceneNodePtr> children;
    GetChildren(children);
    for (const MSceneNodePtr& child : children) {
        if (!IsEmitterNode(child)) manager->RmvSceneNodeFromRenderList(child);
    }
}

bool MParticleNode::FollowParentFilter(const MSceneNodePtr& child) const {
    return !IsEmitterNode(child);
}

}  // namespace Fennibar
