/*
 * Hangs a camera on a character's socket and reports whether the character still lives.
 * AttachSceneNode does the whole work by clearing the camera's own placement and linking it; Apply
 * moves nothing and only answers.
 */
#include "fx/behaviors/MBehvCameraAttachSprite.h"

#include "base/log/MAssert.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/camera/MCameraNode.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

MBehvCameraAttachSprite::MBehvCameraAttachSprite(const MRefCountPtr<MCameraNode>& camera,
                                                 const MRefCountPtr<MSpriteNode>& sprite, const MCString& socket)
    : IMBehavior(kBehvCameraAttachSprite), mCamera(camera), mSprite(sprite), mSocket(socket) {}

bool MBehvCameraAttachSprite::AttachSceneNode(MSceneNode* /*node*/) {
    // The hard references keep both objects alive until the link is made, even if their other
    // owners let go.
    const MRefCountPtr<MSpriteNode> sprite = mSprite.HardRef();
    const MRefCountPtr<MCameraNode> camera = mCamera.HardRef();
    if (!sprite || !camera) return false;
    // Right, up and look along the axes, at the origin: the socket alone places the camera.
    camera->Init(camera->GetCameraType(), {0, 0, 1}, {1, 0, 0}, {0, 0, 0});
    // A turn or offset left from earlier use would add to the socket's placement, so both are
    // cleared before linking.
    camera->SetLocalRotation(MMatrix::Identity);
    camera->SetLocalTrans({0, 0, 0});
    camera->SetLocalDirty();
    IMSceneManager* manager = IMSceneManager::spSceneManager;
    MAssert(manager, "no scene manager to hang the camera in");
    return manager->LinkSocket(MSceneNodePtr(camera), MCString(), sprite.Get(), mSocket, MMatrix::Identity);
}

bool MBehvCameraAttachSprite::Apply() {
    return mSprite.IsAlive();
}

}  // namespace Fennibar
