#pragma once

#include "fx/effect/MEffectNode.h"
#include "scene/audio/MAudioSourceNode.h"

namespace Fennibar {

/// A sound element (asset type 14): a sound file or event that plays with the effect, where the effect is.
class MAssetEffectAudioData final : public MAssetEffectData {
public:
    MAssetEffectAudioData() : MAssetEffectData(kAssetEffectAudio) {}

    /// The common fields, the audio file, the u32 3D flag, the minimum and maximum distance and the volume (floats).
    /// Negative distances or volumes raise the engine assertion. The names of asset files are only ever read:
    /// writing raises the engine assertion.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;

    void SetAudioFile(const MString& file) { mAudioFile = file; }
    const MString& GetAudioFile() const { return mAudioFile; }
    /// Each asserts on a negative value.
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetVolume(float volume);
    float GetMinDistance() const { return mMinDistance; }
    float GetMaxDistance() const { return mMaxDistance; }
    float GetVolume() const { return mVolume; }
    bool Get3D() const { return m3D != 0; }

protected:
    /// An effect audio node (type 19) of this element.
    MModelNodePtr OnCreateModelNode(const MString& nodeName) override;

private:
    MAssetEffectAudioData(const MAssetEffectAudioData& other) = default;

    MString mAudioFile;
    uint32_t m3D = 1;
    float mMinDistance = 1;
    float mMaxDistance = 4;
    float mVolume = 1;
};

/// The node of a sound element (node type 19): an effect node that drives an audio source node of its own, which is
/// not its child. The sound plays and stops with the node, does not restart while it still plays, and moves with the
/// node in the frame the node moves. Main thread only.
class MEffectAudioNode final : public MEffectNode {
public:
    MEffectAudioNode(const MString& name, MAssetEffectAudioData* element);
    ~MEffectAudioNode() override;

    /// Timing, then a source node named by the scene nodes' counter, unless the element names no file.
    void InitNode() override;
    void Play() override;
    void Reset(float t, bool restoreRepeats) override;
    void Stop() override;
    /// The node's transform, then the source node takes its world translation and 2D position and moves at once.
    void UpdateTransformMatrix() override;

    const MAudioSourceNodePtr& GetSourceNode() const { return mSourceNode; }

private:
    MAssetEffectAudioData* mAudioElement;
    MAudioSourceNodePtr mSourceNode;
};

}  // namespace Fennibar
