/*
 * Makes simple asset and animation kinds known to the factories, so that streamed files with their
 * codes can be read in tests. TestKinds swaps its creators in and keeps the ones it displaced; its
 * destructor puts them back, so nested instances must end in reverse order.
 */
#include "support/scene/TestKinds.h"

#include "scene/nodes/MModelNode.h"

using namespace Fennibar;

MModelNodePtr TestAsset::CreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MModelNode>(nodeName, SNT_Asset);
}

MModelNodePtr TestGroup::CreateModelNode(const MString&) {
    return {};
}

MAnimationDataPtr TestTrack::Clone() const {
    return MakeSafeRefCounted<TestTrack>(*this);
}

MAnimationCtrlPtr TestTrack::CreateAnimCtrl(MSceneNode*) {
    return MakeRefCounted<TestTrackCtrl>(this);
}

void TestTrackCtrl::AdvanceTime(float elapsed) {
    if (!IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    // The sample is taken before the repeat handling, so a step past the end writes the output for
    // the overshot time. A controller that is not playing leaves the last output as it was.
    mTrack->mOutput = LinearLerp(mCurrentTime, mTrack->mKeys);
    HandleRepeatTime();
}

TestKinds::TestKinds()
    : mFormerAsset(MAssetDataFactory::SetCreator(
          TestAsset::kType, [](IMAssetData::Type type) -> IMAssetData* { return new TestAsset(type); })),
      mFormerGroup(MAssetDataFactory::SetCreator(
          TestGroup::kType, [](IMAssetData::Type type) -> IMAssetData* { return new TestGroup(type); })),
      mFormerTrack(MAnimDataFactory::SetCreator(TestTrack::kType, [] { return MAnimationDataPtr(new TestTrack); })) {}

TestKinds::~TestKinds() {
    MAssetDataFactory::SetCreator(TestAsset::kType, mFormerAsset);
    MAssetDataFactory::SetCreator(TestGroup::kType, mFormerGroup);
    MAnimDataFactory::SetCreator(TestTrack::kType, mFormerTrack);
}
