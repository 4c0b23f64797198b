#include "support/scene/TestKinds.h"

#include "scene/animation/MAnimDataFactory.h"
#include "scene/asset/MAssetDataFactory.h"

using namespace Fennibar;

MAnimationDataPtr TestTrack::Clone() const {
    return MakeSafeRefCounted<TestTrack>(*this);
}

MAnimationCtrlPtr TestTrack::CreateAnimCtrl(MSceneNode*) {
    return MakeRefCounted<TestTrackCtrl>(this);
}

void TestTrackCtrl::AdvanceTime(float elapsed) {
    if (!IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    mTrack->mOutput = LinearLerp(mCurrentTime, mTrack->mKeys);
    HandleRepeatTime();
}

TestKinds::TestKinds() {
    MAssetDataFactory::SetCreator(TestAsset::kType,
                                  [](IMAssetData::Type type) -> IMAssetData* { return new TestAsset(type); });
    MAssetDataFactory::SetCreator(TestGroup::kType,
                                  [](IMAssetData::Type type) -> IMAssetData* { return new TestGroup(type); });
    MAnimDataFactory::SetCreator(TestTrack::kType, [] { return MAnimationDataPtr(new TestTrack); });
}

TestKinds::~TestKinds() {
    MAssetDataFactory::SetCreator(TestAsset::kType, nullptr);
    MAssetDataFactory::SetCreator(TestGroup::kType, nullptr);
    MAnimDataFactory::SetCreator(TestTrack::kType, nullptr);
}
