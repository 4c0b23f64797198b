/*
 * Plays skeleton actions: playing time becomes one local transform per bone, sampled from the
 * current action's tracks, and these are written to the bones before the whole skeleton is
 * updated. mTransforms carries the data between the two steps. AttachSkeleton fills it and clears
 * the current action, so it has to come before SelectAction; AdvanceTime or SeekToTime then sample
 * and pose.
 */
#include "base/log/MAssert.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonTmpl.h"

namespace Fennibar {

// All listed bones get their local parts first, and the hierarchy is then updated once. An empty
// list leaves the skeleton and its cursor alone.
void IMBoneAnimCtrl::UpdateBoneMatrix() {
    if (mTransforms.empty() || !mSkeleton) return;
    for (const STransform& transform : mTransforms) {
        MMatrix rotation;
        transform.mRotation.ToMatrix(rotation);
        transform.mBone->SetLocalScale(transform.mScale);
        transform.mBone->SetLocalRotate(rotation);
        transform.mBone->SetLocalTrans(transform.mTranslation);
        transform.mBone->UpdateLocalTransformMatrix();
    }
    mSkeleton->UpdateBoneMatrix();
}

void IMBoneAnimCtrl::SetActionList(const MList<SActionInfo>& /*actions*/,
                                   const MRefCountPtr<IMActionChangeHandler>& /*handler*/) {
    MAssertFail("this bone controller plays no action list");
}

const MList<IMBoneAnimCtrl::SActionInfo>& IMBoneAnimCtrl::GetActionList() const {
    static const MList<SActionInfo> kNone;
    return kNone;
}

void MSkeletonBaseAnimCtrl::Stop() {
    IMAnimationController::Stop();
    mCurAction = nullptr;
    mCurActionName.clear();
}

void MSkeletonBaseAnimCtrl::AdvanceTime(float elapsed) {
    GetBoneTransformByElapsedTime(elapsed, mTransforms);
    // A controller that is neither playing nor stopped writes its last transforms to the bones
    // again.
    if (mState != kStopped) UpdateBoneMatrix();
}

void MSkeletonBaseAnimCtrl::SeekToTime(float time) {
    if (!mCurAction) return;
    GetBoneTransformByCurTime(time, mTransforms);
    UpdateBoneMatrix();
}

IMAnimationData* MSkeletonBaseAnimCtrl::GetAnimationData() {
    if (!mSkeleton || !mSkeleton->GetTemplate()) return nullptr;
    return &mSkeleton->GetTemplate()->mAnimationData;
}

IMBoneAnimCtrl* MSkeletonBaseAnimCtrl::Clone() {
    auto* copy = new MSkeletonBaseAnimCtrl;
    // The fields are copied directly, because AttachSkeleton would reset the action.
    copy->mSkeleton = mSkeleton;
    copy->mSpriteNode = mSpriteNode;
    copy->mCurAction = mCurAction;
    copy->Synchronize(this);
    return copy;
}

void MSkeletonBaseAnimCtrl::AttachSkeleton(MSkeleton* skeleton) {
    mSkeleton = skeleton;
    mCurAction = nullptr;
    mCurrentTime = 0;
    mTransforms.clear();
    if (!skeleton) return;
    mTransforms.reserve(skeleton->GetBones().size());
    // Ascending bone id, the order in which GetBoneTransformByCurTime expects the action's tracks.
    // The entries start from the bones' present local pose.
    for (const auto& [id, bone] : skeleton->GetBones()) {
        mTransforms.push_back(
            {bone.Get(), bone->GetLocalScale(), bone->GetLocalTrans(), MQuaternion(bone->GetLocalRotate())});
    }
}

bool MSkeletonBaseAnimCtrl::SelectAction(const MCString& name) {
    if (!mSkeleton) return false;
    // An unknown name leaves no current action, so nothing is sampled until a later call succeeds;
    // time and name stay as they were.
    mCurAction = mSkeleton->GetActionByName(name);
    if (!mCurAction) return false;
    mCurrentTime = 0;
    mMaxAnimTime = mCurAction->mLength;
    mCurActionName = name;
    return true;
}

float MSkeletonBaseAnimCtrl::GetCurActionTime() {
    return mCurAction ? mCurAction->mLength : 0;
}

IMBoneAnimCtrl::TransformList& MSkeletonBaseAnimCtrl::GetBoneTransformByElapsedTime(float elapsed) {
    GetBoneTransformByElapsedTime(elapsed, mTransforms);
    return mTransforms;
}

void MSkeletonBaseAnimCtrl::GetBoneTransformByElapsedTime(float elapsed, TransformList& out) {
    if (mState != kPlaying || !mCurAction) return;
    // The play speed enters here, once; sampling takes the time as it stands.
    mCurrentTime += elapsed * mPlaySpeed;
    HandleRepeatTime();
    // Playback that has just ended drops its action and leaves `out` as last sampled; AdvanceTime
    // then does not touch the bones.
    if (mState == kStopped) {
        mCurAction = nullptr;
        mCurActionName.clear();
        return;
    }
    GetBoneTransformByCurTime(mCurrentTime, out);
}

IMBoneAnimCtrl::TransformList& MSkeletonBaseAnimCtrl::GetBoneTransformByCurTime(float time) {
    GetBoneTransformByCurTime(time, mTransforms);
    return mTransforms;
}

void MSkeletonBaseAnimCtrl::GetBoneTransformByCurTime(float time, TransformList& out) {
    mCurrentTime = time;
    if (!mCurAction) return;
    // Transforms and tracks are paired by position, so an action needs exactly one track for each
    // bone, in ascending id: with bones 0, 1 and 2, tracks for 0 and 2 alone fail the count check.
    const auto& tracks = mCurAction->mTracks;
    MAssert(out.size() == tracks.size(), "%zu bone transforms for %zu tracks", out.size(), tracks.size());
    for (size_t i = 0; i < out.size(); ++i) {
        MAssert(out[i].mBone && out[i].mBone->GetID() == tracks[i].mBoneID, "track %zu is not of bone %d", i,
                out[i].mBone ? out[i].mBone->GetID() : -1);
        const MBoneAnimData::TransformData sample = tracks[i].mAnimData->GetTransformByTime(mCurrentTime);
        out[i].mScale = sample.mScale;
        out[i].mTranslation = sample.mTranslation;
        out[i].mRotation = sample.mRotation;
    }
}

}  // namespace Fennibar
