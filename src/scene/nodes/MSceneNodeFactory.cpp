#include "scene/nodes/MSceneNodeFactory.h"

#include "scene/asset/IMAssetData.h"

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

MStream& operator<<(MStream& stream, SFixedHangingObject& object) {
    return stream << object.mFile << object.mHostSocket << object.mClientSocket << object.mName << object.mPosition
                  << object.mRotation << object.mAction << object.mPlaySpeed << object.mAutoplay;
}

MModelNodePtr MSceneNodeFactory::CreateModelNode(const SFixedHangingObject& object, MMatrix& offset) {
    MModelNodePtr node = IMAssetData::SCreateModelNode(object.mFile, MSceneNode::NextName());
    if (!node) return node;
    if (object.mAutoplay != 0) {
        node->SetPlaySpeed(object.mPlaySpeed);
        node->SetRepeatTime(IMAnimationController::kEndless);
        node->Play();
    }
    MatrixRotationYawPitchRoll(offset, object.mRotation.y, object.mRotation.x, object.mRotation.z);
    offset.m[3][0] = object.mPosition.x;
    offset.m[3][1] = object.mPosition.y;
    offset.m[3][2] = object.mPosition.z;
    return node;
}

MAudioListenerNodePtr MSceneNodeFactory::CreateAudioListenerNode(const MString& name) {
    MAudioSourceManager& manager = MAudioSourceManager::GetInstance();
    if (manager.GetListenerNode()) return manager.GetListenerNode();
    auto node = MakeRefCounted<MAudioListenerNode>(name);
    node->AttachAudioListener(MakeRefCounted<MAudioListener>());
    manager.SetListenerNode(node);
    return node;
}

}  // namespace Fennibar
