#pragma once

#include "scene/audio/MAudioSourceNode.h"
#include "scene/camera/MCameraNode.h"
#include "scene/lights/MLightNode.h"

namespace Fennibar {

/// Static creators that turn names into ready cameras and lights; the mesh module's `MMeshNodeFactory` makes mesh
/// nodes. None registers its node with a scene manager.
class MSceneNodeFactory {
public:
    MSceneNodeFactory() = delete;

    /// A camera node of that name, not yet placed.
    static MCameraNodePtr CreateCameraNode(const MString& name);
    static MRefCountPtr<MLightNode> CreateLightNode(const MString& name, const SLightData& light);
    /// An audio source node of that audio type, with a new source for the file or event. The flag is handed to the
    /// source, which does not use it; `loop` makes a file's sound loop.
    static MAudioSourceNodePtr CreateAudioSourceNode(const MString& name, const MString& file, bool flag, int audioType,
                                                     bool loop = false);
    /// The one audio listener node, kept by the audio source manager: made under `name` with its listener on the
    /// first call, and the same node, under its first name, afterwards.
    static MAudioListenerNodePtr CreateAudioListenerNode(const MString& name);
};

}  // namespace Fennibar
