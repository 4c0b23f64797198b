#pragma once

#include "base/log/MAssert.h"

#include "base/math/MColor.h"
#include "scene/animation/MKeyFrames.h"
#include "scene/material/MMaterialAnimation.h"

// Material animations of colour and alpha: a key-framed or randomly pulsing blend colour, and key-framed alpha-clip
// references for a whole pass or one texture layer. Colour data played on an effect sprite or a sub-effect colour the
// node's own vertices instead of a pass.

namespace Fennibar {

class MModelNode;

/// A blend colour per key. A single key holds for ever; otherwise a cycle ends at the last key.
class MBlendColorKeyFrameAnimationData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimBlendColorKeyFrame; }
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override;
    /// The node controller for an effect sprite or a sub-effect node, the material controller otherwise.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Asserts without keys.
    MLinearColor Update(float time) const;

    MKeyFrames<MLinearColor> mColors;
};

/// A colour that glides from one random target to the next, one target per interval. Each key bounds the random
/// colours near it.
class MNoiseColorAnimationData final : public IMAnimationData {
public:
    struct SNoiseColorFrameData {
        MLinearColor mColorA{1, 1, 1, 1};
        MLinearColor mColorB{1, 1, 1, 1};
    };

    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimNoiseColor; }
    /// The frame map; interval and maximum time are not stored.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mMaxTime; }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// A random colour between each bound pair of the keys around `time`, one fresh number for all four channels of
    /// each, blended by the place between them. Asserts without keys.
    MLinearColor Update(float time) const;

    /// Seconds between two targets.
    float mInterval = 1;
    float mMaxTime = 3.4e38f;
    MKeyFrames<SNoiseColorFrameData> mFrames;
};

/// An alpha-clip reference per key, for the whole pass; texture layers make these themselves.
class MAlphaClipRefAnimData final : public IMAnimationData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimAlphaClipRef; }
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mRefs.GetMaxTime(); }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Asserts without keys.
    float Update(float time) const;

    MKeyFrames<float> mRefs;
};

/// An alpha-clip reference per key for one texture layer.
class MTextureLayerAlphaClipRefAnimData final : public IMTextureLayerAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerAlphaClipRef; }
    /// The map, then the layer index.
    void Serialize(MStream& stream) override;
    float GetMaxAnimTime() const override { return mRefs.GetMaxTime(); }
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Asserts without keys.
    float Update(float time) const;

    MKeyFrames<float> mRefs;
};

/// A lower and an upper alpha-clip reference per key for one texture layer.
class MTextureLayerAlphaClipRefMinMaxAnimData final : public IMTextureLayerAnimData {
public:
    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimTextureLayerAlphaClipRefMinMax; }
    /// The layer index, then the minimum map and the maximum map.
    void Serialize(MStream& stream) override;
    /// The later of the two tracks' last keys.
    float GetMaxAnimTime() const override;
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;
    /// Both values at `time`; asserts when either track has no keys.
    void Update(float time, float& minimum, float& maximum) const;

    MKeyFrames<float> mMinimum;
    MKeyFrames<float> mMaximum;
};

/// Plays a blend-colour track into the pass. Seeking applies the colour there.
class MBlendColorKeyframeAnimationController final : public IMaterialAnimationController {
public:
    /// Asserts without a datum.
    explicit MBlendColorKeyframeAnimationController(MBlendColorKeyFrameAnimationData* data, MSceneNode* node = nullptr);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float time) override;
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    void Apply();

    MBlendColorKeyFrameAnimationData* mData;
    MSceneNode* mNode;
};

/// Plays a blend-colour track into a node's vertex colour and blend alpha.
class MBlendColorKeyframeAnimationNodeController final : public IMAnimationController {
public:
    /// Asserts without a datum or a model node.
    MBlendColorKeyframeAnimationNodeController(MBlendColorKeyFrameAnimationData* data, MSceneNode* node);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float time) override;
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    void Apply();

    MBlendColorKeyFrameAnimationData* mData;
    MModelNode* mNode;
};

/// The glide between random colours that both noise controllers share: a new target once more than an interval has
/// passed (applying nothing on that advance), otherwise the colour on the line from the previous target.
class MNoiseColorGlide {
public:
    /// Both targets start at the datum's colour at 0; white without keys.
    explicit MNoiseColorGlide(const MNoiseColorAnimationData& data);

    /// False on the advance that picks a new target.
    bool Advance(const MNoiseColorAnimationData& data, float time, float step, MLinearColor& color);

private:
    float mSince = 0;
    MLinearColor mPrevious;
    MLinearColor mTarget;
};

class MNoiseColorAnimationController final : public IMaterialAnimationController {
public:
    /// Asserts without a datum.
    explicit MNoiseColorAnimationController(MNoiseColorAnimationData* data);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float) override {}
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    MNoiseColorAnimationData* mData;
    MNoiseColorGlide mGlide;
};

class MNoiseColorAnimationNodeController final : public IMAnimationController {
public:
    /// Asserts without a datum or a model node.
    MNoiseColorAnimationNodeController(MNoiseColorAnimationData* data, MSceneNode* node);

    void AdvanceTime(float elapsed) override;
    void SeekToTime(float) override {}
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    MNoiseColorAnimationData* mData;
    MNoiseColorGlide mGlide;
    MModelNode* mNode;
};

/// Plays one of the three alpha-clip data into the pass: the clock advances by the play speed and `Apply` hands the
/// data's value at the new time to the pass. Seeking sets nothing. Asserts without data.
template <class Data>
class MAlphaClipRefController : public IMaterialAnimationController {
public:
    explicit MAlphaClipRefController(Data* data) : mData(data) {
        MAssert(data, "an alpha controller without its datum");
        mMaxAnimTime = data->GetMaxAnimTime();
    }

    void AdvanceTime(float elapsed) final {
        if (!mData || !IsPlaying()) return;
        mCurrentTime += elapsed * mPlaySpeed;
        if (mTarget) Apply(*mTarget);
        HandleRepeatTime();
    }
    void SeekToTime(float) override {}
    IMAnimationData* GetAnimationData() override { return mData; }

protected:
    virtual void Apply(IMMaterialPassData& target) = 0;

    Data* mData;
};

class MAlphaRefAnimationController final : public MAlphaClipRefController<MAlphaClipRefAnimData> {
public:
    using MAlphaClipRefController::MAlphaClipRefController;

private:
    void Apply(IMMaterialPassData& target) override;
};

class MTextureLayerAlphaClipRefAnimController final
    : public MAlphaClipRefController<MTextureLayerAlphaClipRefAnimData> {
public:
    using MAlphaClipRefController::MAlphaClipRefController;

private:
    void Apply(IMMaterialPassData& target) override;
};

class MTextureLayerAlphaClipRefMinMaxAnimController final
    : public MAlphaClipRefController<MTextureLayerAlphaClipRefMinMaxAnimData> {
public:
    using MAlphaClipRefController::MAlphaClipRefController;

private:
    void Apply(IMMaterialPassData& target) override;
};

MStream& operator<<(MStream& stream, MNoiseColorAnimationData::SNoiseColorFrameData& frame);

template <>
inline constexpr size_t kMinStreamSize<MNoiseColorAnimationData::SNoiseColorFrameData> = 8 * sizeof(float);

/// Enters the colour and alpha data that records carry into the animation-data factory. Once, at start-up.
void RegisterMaterialColorAnimationData();

}  // namespace Fennibar
