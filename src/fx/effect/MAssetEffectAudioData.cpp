/*
 * Reads a sound element from an asset file and plays it through an audio source node.
 * OnCreateModelNode makes the effect node, whose InitNode sets up the source from the element's
 * fields. The source is not a child, so the effect node itself passes on playing, resetting,
 * stopping and movement, each time after its base class has acted. An element without a file has
 * no source, hence the checks.
 */
#include "fx/effect/MAssetEffectAudioData.h"

#include "base/log/MAssert.h"
#include "render/AppSettings.h"
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {
namespace {

/// The sound category that effect sounds scale by.
constexpr int kEffectSoundType = 2;

float NotNegative(float value, const char* what) {
    // Zero passes; a NaN fails like a negative value, because the comparison is then false.
    MAssert(value >= 0, "a sound element with a negative %s", what);
    return value;
}

}  // namespace

void MAssetEffectAudioData::Serialize(MStream& stream) {
    // Comes before the base's fields, so that a refused write puts nothing into the stream.
    MAssert(stream.IsReading(), "a sound element cannot be written: %s", mAudioFile.c_str());
    MAssetEffectData::Serialize(stream);
    // Read into locals so that the file's values go through the setters and their checks.
    float minimum = 0, maximum = 0, volume = 0;
    stream << mAudioFile << m3D << minimum << maximum << volume;
    SetMinDistance(minimum);
    SetMaxDistance(maximum);
    SetVolume(volume);
}

MAssetEffectDataPtr MAssetEffectAudioData::Clone() const {
    // The copy constructor is private, so the copy is made with new inside the class and not by an
    // outside helper.
    return MAssetEffectDataPtr(new MAssetEffectAudioData(*this));
}

void MAssetEffectAudioData::SetMinDistance(float distance) {
    mMinDistance = NotNegative(distance, "minimum distance");
}

void MAssetEffectAudioData::SetMaxDistance(float distance) {
    mMaxDistance = NotNegative(distance, "maximum distance");
}

void MAssetEffectAudioData::SetVolume(float volume) {
    mVolume = NotNegative(volume, "volume");
}

MModelNodePtr MAssetEffectAudioData::OnCreateModelNode(const MString& nodeName) {
    return MakeRefCounted<MEffectAudioNode>(nodeName, this);
}

MEffectAudioNode::MEffectAudioNode(const MString& name, MAssetEffectAudioData* element)
    : MEffectNode(name, SNT_EffectAudio, element), mAudioElement(element) {
    // The base constructor cannot reach this class's override, so the call is made here, once
    // mAudioElement is set.
    InitNode();
}

MEffectAudioNode::~MEffectAudioNode() = default;

void MEffectAudioNode::InitNode() {
    InitTiming();
    // Any earlier source is let go first, so that initialising again with no file name leaves none
    // behind.
    mSourceNode = {};
    if (mAudioElement->GetAudioFile().empty()) return;
    mSourceNode = MSceneNodeFactory::CreateAudioSourceNode(MSceneNode::NextName(), mAudioElement->GetAudioFile(),
                                                           gSAppSettings.mEffectAudio, kEffectSoundType);
    mSourceNode->SetFollowPlayback(false);
    MAudioSource& source = *mSourceNode->GetAudioSource();
    source.SetVolume(mAudioElement->GetVolume());
    source.SetPlaySpeed(mAudioElement->mPlaySpeed);
    source.SetRange(mAudioElement->GetMinDistance(), mAudioElement->GetMaxDistance());
}

void MEffectAudioNode::Play() {
    MEffectNode::Play();
    if (mSourceNode) mSourceNode->Play();
}

void MEffectAudioNode::Reset(float t, bool restoreRepeats) {
    MEffectNode::Reset(t, restoreRepeats);
    // The source gets the same t as the effect, which keeps the two together.
    if (mSourceNode) mSourceNode->Reset(t, restoreRepeats);
}

void MEffectAudioNode::Stop() {
    MEffectNode::Stop();
    if (mSourceNode) mSourceNode->Stop();
}

void MEffectAudioNode::UpdateTransformMatrix() {
    MEffectNode::UpdateTransformMatrix();
    if (!mSourceNode) return;
    // The base call above has to come first, so that the world position is this frame's.
    mSourceNode->SetLocalTrans(GetWorldPosition());
    mSourceNode->Set2DPosition(Get2DPosX(), Get2DPosY());
    // The elapsed time of 0 applies the new position now without adding any time to the source.
    mSourceNode->UpdateNodeByElapseTime(0, true);
}

}  // namespace Fennibar
