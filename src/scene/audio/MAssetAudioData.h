#pragma once

#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// A sound asset (type 68): a sound file or event that plays where its node is placed.
class MAssetAudioData final : public IMAssetData {
public:
    /// Play mode 1 loops.
    static constexpr unsigned kPlayLooping = 1;

    MAssetAudioData();

    /// The audio file, then the u32 play mode. The names of asset files are only ever read: writing raises the
    /// engine assertion.
    void Serialize(MStream& stream) override;
    /// An audio source node of audio type 0; a looping play mode loops a file's sound.
    MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) override;

    const MString& GetAudioFile() const { return mAudioFile; }
    unsigned GetPlayMode() const { return mPlayMode; }

private:
    MString mAudioFile;
    unsigned mPlayMode = 0;
};

/// Enters the sound asset into the asset-data factory. Once, at start-up.
void RegisterAudioAssetData();

}  // namespace Fennibar
