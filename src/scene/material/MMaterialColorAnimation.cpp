/*
 * Turns keyed or random data into a colour or an alpha-clip reference, for a material pass or for
 * a node's own vertices. A datum's CreateAnimCtrl makes the controller that plays it; the
 * controller keeps the datum as a raw pointer, so the datum must stay alive while it plays. The
 * cycle length is read from the datum once, at construction. AdvanceTime then moves the clock by
 * elapsed time times play speed, samples the datum, writes the result and calls HandleRepeatTime
 * last. Pass controllers write nothing until a target is set, while node controllers receive their
 * node at construction.
 */
#include "scene/material/MMaterialColorAnimation.h"

#include <algorithm>
#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/material/IMMaterialData.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {
namespace {

constexpr MLinearColor kWhite{1, 1, 1, 1};

// Draws from the process-wide C library generator, so other users of lrand48 shift the sequence.
// The scale maps 0 to 2147483647 onto 0 to just under 1, but the cast to float rounds the largest
// draws up to exactly 1, so callers must accept both ends.
float Uniform() {
    return static_cast<float>(static_cast<double>(lrand48()) * 0x1p-31);
}

// The weights add up to 1: `along` 0 gives `from`, 1 gives `to`, and 0.25 keeps three quarters of
// `from`.
MLinearColor Mix(const MLinearColor& from, const MLinearColor& to, float along) {
    return keyframes::Blend(from, 1 - along, to, along);
}

/// The colour nodes carry their own vertex colour: effect sprites and sub-effects.
bool ColorsItsVertices(const MSceneNode* node) {
    return node && (node->GetNodeType() == SNT_EffectSprite || node->GetNodeType() == SNT_SubEffect);
}

// Lets an initialiser list check the datum. The noise glide is built from a reference before the
// constructor body runs, so an assert in the body would come too late.
template <class Data>
Data& Required(Data* data) {
    MAssert(data, "a colour controller without its datum");
    return *data;
}

// A null node asserts as well, because dynamic_cast turns null into null.
MModelNode* ModelNodeOf(MSceneNode* node) {
    auto* model = dynamic_cast<MModelNode*>(node);
    MAssert(model, "a colour animation on a node that is not a model node");
    return model;
}

void ColorNode(MModelNode& node, const MLinearColor& color) {
    node.UpdateVertexColor(color, true);
    node.UpdateBlendAlpha(color.a, true);
}

template <class Data>
MAnimationDataPtr CloneOf(const Data& data) {
    return MAnimationDataPtr(MakeSafeRefCounted<Data>(data));
}

template <class Data>
MAnimationDataPtr Create() {
    return MAnimationDataPtr(MakeSafeRefCounted<Data>());
}

}  // namespace

// Data.

MAnimationDataPtr MBlendColorKeyFrameAnimationData::Clone() const {
    return CloneOf(*this);
}

void MBlendColorKeyFrameAnimationData::Serialize(MStream& stream) {
    SerializeMap(stream, mColors);
}

float MBlendColorKeyFrameAnimationData::GetMaxAnimTime() const {
    // A single key at 0 would otherwise mean a cycle of 0, which never plays. Keys at 0 and 2 give
    // a cycle of 2.
    return mColors.size() == 1 ? 3.4e38f : mColors.GetMaxTime();
}

MAnimationCtrlPtr MBlendColorKeyFrameAnimationData::CreateAnimCtrl(MSceneNode* node) {
    // A null node fails this test and so gets the pass controller.
    if (ColorsItsVertices(node)) return MAnimationCtrlPtr(new MBlendColorKeyframeAnimationNodeController(this, node));
    return MAnimationCtrlPtr(new MBlendColorKeyframeAnimationController(this, node));
}

MLinearColor MBlendColorKeyFrameAnimationData::Update(float time) const {
    return LinearLerp(time, mColors);
}

MAnimationDataPtr MNoiseColorAnimationData::Clone() const {
    return CloneOf(*this);
}

void MNoiseColorAnimationData::Serialize(MStream& stream) {
    // A datum fresh from Create therefore keeps its defaults after this: an interval of 1 second
    // and a practically endless maximum time.
    SerializeMap(stream, mFrames);
}

MAnimationCtrlPtr MNoiseColorAnimationData::CreateAnimCtrl(MSceneNode* node) {
    if (ColorsItsVertices(node)) return MAnimationCtrlPtr(new MNoiseColorAnimationNodeController(this, node));
    return MAnimationCtrlPtr(new MNoiseColorAnimationController(this));
}

// Two calls for the same time differ, as each draws twice. With a single draw per pair the colour
// stays on the line between its bounds: black to white with a draw of 0.25 gives an even dark
// grey, never a tint.
MLinearColor MNoiseColorAnimationData::Update(float time) const {
    SNoiseColorFrameData p, n;
    float w = 0;
    GetLerpData(time, mFrames, p, n, w);
    const MLinearColor c1 = Mix(p.mColorA, p.mColorB, Uniform());
    const MLinearColor c2 = Mix(n.mColorA, n.mColorB, Uniform());
    return Mix(c1, c2, w);
}

// The order of the two colours is the stored layout. Their eight floats are also what
// kMinStreamSize states for a frame, so a new field must change both.
MStream& operator<<(MStream& stream, MNoiseColorAnimationData::SNoiseColorFrameData& frame) {
    return stream << frame.mColorA << frame.mColorB;
}

MAnimationDataPtr MAlphaClipRefAnimData::Clone() const {
    return CloneOf(*this);
}

void MAlphaClipRefAnimData::Serialize(MStream& stream) {
    SerializeMap(stream, mRefs);
}

// The node is ignored: even on an effect sprite the reference goes to the pass.
MAnimationCtrlPtr MAlphaClipRefAnimData::CreateAnimCtrl(MSceneNode*) {
    return MAnimationCtrlPtr(new MAlphaRefAnimationController(this));
}

float MAlphaClipRefAnimData::Update(float time) const {
    return LinearLerp(time, mRefs);
}

MAnimationDataPtr MTextureLayerAlphaClipRefAnimData::Clone() const {
    return CloneOf(*this);
}

void MTextureLayerAlphaClipRefAnimData::Serialize(MStream& stream) {
    // The layer index comes last here but first in the minimum and maximum data, so the two
    // layouts are not interchangeable.
    SerializeMap(stream, mRefs);
    Serilize(stream);
}

MAnimationCtrlPtr MTextureLayerAlphaClipRefAnimData::CreateAnimCtrl(MSceneNode*) {
    return MAnimationCtrlPtr(new MTextureLayerAlphaClipRefAnimController(this));
}

float MTextureLayerAlphaClipRefAnimData::Update(float time) const {
    return LinearLerp(time, mRefs);
}

MAnimationDataPtr MTextureLayerAlphaClipRefMinMaxAnimData::Clone() const {
    return CloneOf(*this);
}

void MTextureLayerAlphaClipRefMinMaxAnimData::Serialize(MStream& stream) {
    Serilize(stream);
    SerializeMap(stream, mMinimum);
    SerializeMap(stream, mMaximum);
}

float MTextureLayerAlphaClipRefMinMaxAnimData::GetMaxAnimTime() const {
    // Tracks ending at 2 and 3 give a cycle of 3, so from 2 on the shorter one is sampled past its
    // last key.
    return std::max(mMinimum.GetMaxTime(), mMaximum.GetMaxTime());
}

MAnimationCtrlPtr MTextureLayerAlphaClipRefMinMaxAnimData::CreateAnimCtrl(MSceneNode*) {
    return MAnimationCtrlPtr(new MTextureLayerAlphaClipRefMinMaxAnimController(this));
}

void MTextureLayerAlphaClipRefMinMaxAnimData::Update(float time, float& minimum, float& maximum) const {
    minimum = LinearLerp(time, mMinimum);
    maximum = LinearLerp(time, mMaximum);
}

// Blend colour.

MBlendColorKeyframeAnimationController::MBlendColorKeyframeAnimationController(MBlendColorKeyFrameAnimationData* data,
                                                                               MSceneNode* node)
    : mData(data), mNode(node) {
    MAssert(data, "a colour controller without its datum");
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MBlendColorKeyframeAnimationController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    // Sampling comes before the repeat handling: with a cycle of 2, a clock at 1.95 advanced by
    // 0.1 is sampled at 2.05.
    Apply();
    HandleRepeatTime();
}

// Unlike AdvanceTime, this also works while the controller is not playing.
void MBlendColorKeyframeAnimationController::SeekToTime(float time) {
    mCurrentTime = time;
    Apply();
}

void MBlendColorKeyframeAnimationController::Apply() {
    // A track without keys has nothing to show (and a cycle of 0, so it never plays).
    if (mTarget && !mData->mColors.empty()) mTarget->SetBlendColor(mData->Update(mCurrentTime));
}

MBlendColorKeyframeAnimationNodeController::MBlendColorKeyframeAnimationNodeController(
    MBlendColorKeyFrameAnimationData* data, MSceneNode* node)
    : IMAnimationController(kCtrlBlendColorKeyFrame), mData(data), mNode(ModelNodeOf(node)) {
    MAssert(data, "a colour controller without its datum");
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MBlendColorKeyframeAnimationNodeController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    mCurrentTime += elapsed * mPlaySpeed;
    Apply();
    HandleRepeatTime();
}

void MBlendColorKeyframeAnimationNodeController::SeekToTime(float time) {
    mCurrentTime = time;
    Apply();
}

void MBlendColorKeyframeAnimationNodeController::Apply() {
    // Update asserts on a track without keys, hence the test. The node needs none, as ModelNodeOf
    // asserted it in the constructor.
    if (!mData->mColors.empty()) ColorNode(*mNode, mData->Update(mCurrentTime));
}

// Noise colour.

MNoiseColorGlide::MNoiseColorGlide(const MNoiseColorAnimationData& data)
    : mPrevious(data.mFrames.empty() ? kWhite : data.Update(0)), mTarget(mPrevious) {}

// With an interval of 1 and steps of 0.25, the advances show a quarter, half, three quarters and
// all of the way to the target; the fifth picks a new one. Both ends start equal, so the colour
// stands still until the first pick.
bool MNoiseColorGlide::Advance(const MNoiseColorAnimationData& data, float time, float step, MLinearColor& color) {
    mSince += step;
    if (mSince > data.mInterval) {
        // The old target becomes the start of the next glide, which avoids a jump, and must be
        // saved before it is overwritten.
        mPrevious = mTarget;
        if (!data.mFrames.empty()) mTarget = data.Update(time);
        // Time past the interval is dropped, not carried over: steps of 0.4 with an interval of 1
        // pick on every third advance.
        mSince = 0;
        return false;
    }
    // An interval of 0 only gets here on an advance of 0, which stays at the previous target.
    color = Mix(mPrevious, mTarget, data.mInterval > 0 ? mSince / data.mInterval : 0.0f);
    return true;
}

MNoiseColorAnimationController::MNoiseColorAnimationController(MNoiseColorAnimationData* data)
    : mData(data), mGlide(Required(data)) {
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MNoiseColorAnimationController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    // The scaled step drives both the clock and the glide, so doubling the play speed also halves
    // the time between targets.
    const float step = elapsed * mPlaySpeed;
    mCurrentTime += step;
    MLinearColor color;
    // Advance must stay on the left of the test, so that the glide keeps moving while no target is
    // set.
    if (mGlide.Advance(*mData, mCurrentTime, step, color) && mTarget) mTarget->SetBlendColor(color);
    HandleRepeatTime();
}

MNoiseColorAnimationNodeController::MNoiseColorAnimationNodeController(MNoiseColorAnimationData* data, MSceneNode* node)
    : IMAnimationController(kCtrlNoiseColor), mData(data), mGlide(Required(data)), mNode(ModelNodeOf(node)) {
    mMaxAnimTime = data->GetMaxAnimTime();
}

void MNoiseColorAnimationNodeController::AdvanceTime(float elapsed) {
    if (!mData || !IsPlaying()) return;
    const float step = elapsed * mPlaySpeed;
    mCurrentTime += step;
    MLinearColor color;
    // On the advance that picks a target `color` is left unset by the glide, so the node keeps its
    // last colour.
    if (mGlide.Advance(*mData, mCurrentTime, step, color)) ColorNode(*mNode, color);
    HandleRepeatTime();
}

// Alpha-clip references.

void MAlphaRefAnimationController::Apply(IMMaterialPassData& target) {
    target.SetAlphaClipRef(mData->Update(mCurrentTime));
}

void MTextureLayerAlphaClipRefAnimController::Apply(IMMaterialPassData& target) {
    target.SetTextureLayerAlphaClipRef(mData->GetLayerIndex(), mData->Update(mCurrentTime));
}

void MTextureLayerAlphaClipRefMinMaxAnimController::Apply(IMMaterialPassData& target) {
    // One track with keys is enough to give a cycle and run the clock, yet Update reads both and
    // asserts if either is empty.
    if (mData->mMinimum.empty() || mData->mMaximum.empty()) return;
    float minimum = 0, maximum = 0;
    mData->Update(mCurrentTime, minimum, maximum);
    target.SetTextureLayerAlphaClipRef(mData->GetLayerIndex(), minimum, maximum);
}

// MAlphaClipRefAnimData is left out because texture layers make it themselves.
void RegisterMaterialColorAnimationData() {
    MAnimDataFactory::SetCreator(kAnimBlendColorKeyFrame, &Create<MBlendColorKeyFrameAnimationData>);
    MAnimDataFactory::SetCreator(kAnimNoiseColor, &Create<MNoiseColorAnimationData>);
    MAnimDataFactory::SetCreator(kAnimTextureLayerAlphaClipRef, &Create<MTextureLayerAlphaClipRefAnimData>);
    MAnimDataFactory::SetCreator(kAnimTextureLayerAlphaClipRefMinMax, &Create<MTextureLayerAlphaClipRefMinMaxAnimData>);
}

}  // namespace Fennibar
