/*
 * Reads a sound asset from a stream and turns it into an audio source node. Registration gives the
 * asset factory a creator for its type code.
 */
#include "scene/audio/MAssetAudioData.h"

#include "base/log/MAssert.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {

MAssetAudioData::MAssetAudioData() : IMAssetData(kAssetAudio) {}

void MAssetAudioData::Serialize(MStream& stream) {
    MAssert(stream.IsReading(), "a sound asset cannot be written: %s", GetName().c_str());
    stream << mAudioFile << mPlayMode;
}

// Only play mode 1 sets the two looping arguments; 0 and every other value leave both false.
MRefCountPtr<MModelNode> MAssetAudioData::CreateModelNode(const MString& nodeName) {
    MAudioSourceNodePtr node = MSceneNodeFactory::CreateAudioSourceNode(nodeName, mAudioFile, mPlayMode == kPlayLooping,
                                                                        0, mPlayMode == kPlayLooping);
    MAssert(node, "no audio node for %s", mAudioFile.c_str());
    return node;
}

void RegisterAudioAssetData() {
    MAssetDataFactory::SetCreator(kAssetAudio, [](IMAssetData::Type) -> IMAssetData* { return new MAssetAudioData; });
}

}  // namespace Fennibar
