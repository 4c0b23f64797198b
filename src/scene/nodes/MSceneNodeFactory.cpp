#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {

MCameraNodePtr MSceneNodeFactory::CreateCameraNode(const MString& name) {
    return MakeRefCounted<MCameraNode>(name);
}

MRefCountPtr<MLightNode> MSceneNodeFactory::CreateLightNode(const MString& name, const SLightData& light) {
    return MakeRefCounted<MLightNode>(name, light);
}

}  // namespace Fennibar
