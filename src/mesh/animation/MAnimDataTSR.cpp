/*
 * Plays node motion from nine float tracks. The datum streams and samples the tracks and makes a
 * controller bound to the node's matching behaviour. On each advance the controller moves its
 * clock, samples scale, rotation and translation at that time, hands them to the behaviour and has
 * it update the node. The model and local flavours differ in the behaviour they look up and the
 * setters they call.
 */
#include "mesh/animation/MAnimDataTSR.h"

#include <algorithm>

#include "base/memory/MRefCountPtr.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/behaviors/MBehvTSR.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

void MTSRAnimData::Serialize(MStream& stream) {
    if (!stream.IsReading()) {
        // Recomputed on writing, so edited keys cannot leave an outdated length in the file.
        // Starting from 0 keeps it from being negative; reading takes the stored value as it is.
        mMaxTime = 0;
        for (const auto* track :
             {&mScale.x, &mScale.y, &mScale.z, &mRotate.x, &mRotate.y, &mRotate.z, &mTransX, &mTransY, &mTransZ}) {
            mMaxTime = std::max(mMaxTime, track->GetMaxTime());
        }
    }
    stream << mMaxTime;
    SerializeMap(stream, mScale.x);
    SerializeMap(stream, mScale.y);
    SerializeMap(stream, mScale.z);
    SerializeMap(stream, mRotate.x);
    SerializeMap(stream, mRotate.y);
    SerializeMap(stream, mRotate.z);
    // Sits between the rotation and translation tracks in the file; without it the translation
    // tracks would be read from the wrong place.
    stream << mReserved;
    SerializeMap(stream, mTransX);
    SerializeMap(stream, mTransY);
    SerializeMap(stream, mTransZ);
}

MVector3 MTSRAnimData::GetScaleByTime(float time) const {
    return {LinearLerp(time, mScale.x), LinearLerp(time, mScale.y), LinearLerp(time, mScale.z)};
}

MVector3 MTSRAnimData::GetTransByTime(float time) const {
    return {LinearLerp(time, mTransX), LinearLerp(time, mTransY), LinearLerp(time, mTransZ)};
}

MMatrix MTSRAnimData::GetRotateByTime(float time) const {
    MMatrix rx, ry, rz, out;
    MatrixRotationAxis(rx, MVector3::UNIT_X, LinearLerp(time, mRotate.x));
    MatrixRotationAxis(ry, MVector3::UNIT_Y, LinearLerp(time, mRotate.y));
    MatrixRotationAxis(rz, MVector3::UNIT_Z, LinearLerp(time, mRotate.z));
    MatrixMultiply(out, rx, rz);
    // The output is also an input here, so this relies on MatrixMultiply allowing that.
    MatrixMultiply(out, out, ry);
    return out;
}

MAnimationCtrlPtr MTSRAnimData::CreateAnimCtrl(MSceneNode* node) {
    // Clearing bit 8 maps both 1 and 9 to 1. Type 3 stays 3 and is refused.
    if (!node || (node->GetNodeType() & ~8) != 1) return {};
    const MBehaviorPtr behavior =
        node->GetBehaviorByType(IsModel() ? IMBehavior::kBehvModelTSR : IMBehavior::kBehvLocalTSR);
    if (!behavior) return {};
    // The flavour picks both the behaviour above and the controller here. They must agree, because
    // UpdateBehavior casts the behaviour without a check.
    if (IsModel()) return MAnimationCtrlPtr(new MModelTSRAnimCtrl(this, behavior.Get()));
    return MAnimationCtrlPtr(new MLocalTSRAnimCtrl(this, behavior.Get()));
}

MAnimationDataPtr MModelTSRAnimData::Clone() const {
    return MakeSafeRefCounted<MModelTSRAnimData>(*this);
}

MAnimationDataPtr MLocalTSRAnimData::Clone() const {
    return MakeSafeRefCounted<MLocalTSRAnimData>(*this);
}

MTSRAnimCtrl::MTSRAnimCtrl(int type, MTSRAnimData* data, IMBehavior* behavior)
    : IMAnimationController(type), mData(data), mBehavior(behavior) {
    // Without a datum the length is 0, and the later methods test for null before using it.
    mMaxAnimTime = data ? data->GetMaxAnimTime() : 0;
}

void MTSRAnimCtrl::AdvanceTime(float elapsed) {
    if (!IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    // The pose is written before the clock is wrapped: at 1.9 in a cycle of 2, an advance of 0.3
    // at speed 1 samples at 2.2.
    UpdateBehavior();
    if (mData) HandleRepeatTime();
}

void MModelTSRAnimCtrl::UpdateBehavior() {
    if (!mData || !mBehavior) return;
    auto* behavior = static_cast<MBehvModelTSR*>(mBehavior);
    behavior->ModifyModelScale(mData->GetScaleByTime(mCurrentTime));
    behavior->ModifyModelRotate(mData->GetRotateByTime(mCurrentTime));
    behavior->ModifyModelTrans(mData->GetTransByTime(mCurrentTime));
    // Comes last, so that the node is updated once with all three new parts.
    behavior->UpdateNodeTransformation();
}

void MLocalTSRAnimCtrl::UpdateBehavior() {
    if (!mData || !mBehavior) return;
    auto* behavior = static_cast<MBehvLocalTSR*>(mBehavior);
    behavior->ModifyLocalScale(mData->GetScaleByTime(mCurrentTime));
    behavior->ModifyLocalRotate(mData->GetRotateByTime(mCurrentTime));
    behavior->ModifyLocalTrans(mData->GetTransByTime(mCurrentTime));
    behavior->UpdateNodeTransformation();
}

void RegisterTSRAnimationData() {
    // The creators make empty data, whose tracks are then filled by Serialize.
    MAnimDataFactory::SetCreator(kAnimModelTSR,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MModelTSRAnimData>()); });
    MAnimDataFactory::SetCreator(kAnimLocalTSR,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MLocalTSRAnimData>()); });
}

}  // namespace Fennibar
