#pragma once

#include "base/containers/MVector.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/animation/MKeyFrames.h"
#include "scene/asset/IMAssetData.h"
#include "scene/asset/MAssetDataFactory.h"

// Stand-ins for the asset kinds and animation data of the modules above the scene, entered into the factories under
// real codes while a TestKinds lives. Their bodies are simple, and the tests' Python writes them alike.

/// Body: a text label, then a vector of floats.
class TestAsset : public Fennibar::IMAssetData {
public:
    static constexpr Type kType = 68;
    explicit TestAsset(Type type = kType) : IMAssetData(type) {}
    void Serialize(Fennibar::MStream& stream) override { stream << mLabel << mValues; }
    /// A plain model node.
    Fennibar::MRefCountPtr<Fennibar::MModelNode> CreateModelNode(const Fennibar::MString& nodeName) override;

    Fennibar::MString mLabel;
    Fennibar::MVector<float> mValues;
};

/// Body: a vector of whole asset files nested inside, as effect groups keep their elements.
class TestGroup : public Fennibar::IMAssetData {
public:
    static constexpr Type kType = 0;
    explicit TestGroup(Type type = kType) : IMAssetData(type) {}
    void Serialize(Fennibar::MStream& stream) override { stream << mMembers; }
    /// None.
    Fennibar::MRefCountPtr<Fennibar::MModelNode> CreateModelNode(const Fennibar::MString& nodeName) override;

    Fennibar::MVector<Fennibar::MAssetDataPtr> mMembers;
};

/// Body: a key-frame track of floats. Its controller samples the track into `mOutput`.
class TestTrack : public Fennibar::IMAnimationData {
public:
    static constexpr int kType = 0x101A;
    Fennibar::MAnimationDataPtr Clone() const override;
    int GetType() const override { return kType; }
    void Serialize(Fennibar::MStream& stream) override { stream << mKeys; }
    float GetMaxAnimTime() const override { return mKeys.GetMaxTime(); }
    Fennibar::MAnimationCtrlPtr CreateAnimCtrl(Fennibar::MSceneNode* node) override;

    Fennibar::MKeyFrames<float> mKeys;
    float mOutput = 0;
};

/// Plays a TestTrack as concrete controllers do: advance, sample, then wrap.
class TestTrackCtrl : public Fennibar::IMAnimationController {
public:
    explicit TestTrackCtrl(TestTrack* track) : IMAnimationController(kCtrlMaterial), mTrack(track) {
        mMaxAnimTime = track->GetMaxAnimTime();
    }
    void AdvanceTime(float elapsed) override;
    void SeekToTime(float time) override { mCurrentTime = time; }
    Fennibar::IMAnimationData* GetAnimationData() override { return mTrack; }

private:
    TestTrack* mTrack;
};

/// Enters the kinds above into the factories for as long as it lives, and then puts back what it replaced.
class TestKinds {
public:
    TestKinds();
    ~TestKinds();

private:
    Fennibar::MAssetDataFactory::Creator mFormerAsset, mFormerGroup;
    Fennibar::MAnimDataFactory::Creator mFormerTrack;
};
