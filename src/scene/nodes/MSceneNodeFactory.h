#pragma once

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
};

}  // namespace Fennibar
