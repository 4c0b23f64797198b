#pragma once

#include "scene/audio/MAudioSourceNode.h"
#include "scene/camera/MCameraNode.h"
#include "scene/lights/MLightNode.h"

namespace Fennibar {

/// A model hung from a socket of an animated model whenever a node is made from its asset. Stream order = field
/// order.
struct SFixedHangingObject {
    /// The asset file of the hung model.
    MString mFile;
    MCString mHostSocket;
    MCString mClientSocket;
    /// Identifies the object in its list.
    MCString mName;
    MVector3 mPosition{0, 0, 0};
    /// Radians: x pitch, y yaw, z roll.
    MVector3 mRotation{0, 0, 0};
    /// Selected when the hung model is a sprite model.
    MCString mAction;
    float mPlaySpeed = 1;
    /// Non-zero: the hung model plays endlessly from the start.
    int mAutoplay = 0;
};

MStream& operator<<(MStream& stream, SFixedHangingObject& object);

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
    /// The node of a hanging object's asset under a new unique name, playing endlessly at the object's speed when it
    /// autoplays, and its offset: yaw, pitch and roll with the position as translation. Empty, with the offset
    /// untouched, when the asset makes no node.
    static MModelNodePtr CreateModelNode(const SFixedHangingObject& object, MMatrix& offset);
};

}  // namespace Fennibar
