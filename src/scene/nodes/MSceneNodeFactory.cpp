#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {

MCameraNodePtr MSceneNodeFactory::CreateCameraNode(const MString& name) {
    return MakeRefCounted<MCameraNode>(name);
}

}  // namespace Fennibar
