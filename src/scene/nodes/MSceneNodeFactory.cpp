/*
 * Builds camera, light and audio nodes as reference-counted objects for the caller; only the
 * listener node is also filed with a manager, which is asked for it before a new one is made.
 */
#include "scene/nodes/MSceneNodeFactory.h"

namespace Fennibar {

MCameraNodePtr MSceneNodeFactory::CreateCameraNode(const MString& name) {
    return MakeRefCounted<MCameraNode>(name);
}

MRefCountPtr<MLightNode> MSceneNodeFactory::CreateLightNode(const MString& name, const SLightData& light) {
    return MakeRefCounted<MLightNode>(name, light);
}

MAudioSourceNodePtr MSceneNodeFactory::CreateAudioSourceNode(const MString& name, const MString& file, bool flag,
                                                             int audioType, bool loop) {
    auto node = MakeRefCounted<MAudioSourceNode>(name, audioType);
    node->AttachAudioSource(MakeRefCounted<MAudioSource>(file, flag, loop));
    return node;
}

MAudioListenerNodePtr MSceneNodeFactory::CreateAudioListenerNode(const MString& name) {
    MAudioSourceManager& manager = MAudioSourceManager::GetInstance();
    if (manager.GetListenerNode()) return manager.GetListenerNode();
    auto node = MakeRefCounted<MAudioListenerNode>(name);
    node->AttachAudioListener(MakeRefCounted<MAudioListener>());
    // Filed only after its listener is attached, so that later calls get back a node that is
    // already complete.
    manager.SetListenerNode(node);
    return node;
}

}  // namespace Fennibar
