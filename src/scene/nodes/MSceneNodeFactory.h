#pragma once

#include "scene/camera/MCameraNode.h"

namespace Fennibar {

/// Static creators that turn names and files into ready scene nodes. None registers its node with a scene manager.
class MSceneNodeFactory {
public:
    MSceneNodeFactory() = delete;

    /// A camera node of that name, not yet placed.
    static MCameraNodePtr CreateCameraNode(const MString& name);
};

}  // namespace Fennibar
