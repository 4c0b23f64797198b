#pragma once

#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "scene/behaviors/IMBehavior.h"

namespace Fennibar {

class MCameraNode;
class MSpriteNode;

/// Fixes a camera to a socket of a character, so that it sees what the character sees. Both are held weakly; once
/// either is gone the behaviour answers false. Main thread only.
class MBehvCameraAttachSprite : public IMBehavior {
public:
    MBehvCameraAttachSprite(const MRefCountPtr<MCameraNode>& camera, const MRefCountPtr<MSpriteNode>& sprite,
                            const MCString& socket);

    /// Puts the camera at its origin, unturned, and hangs it on the character's socket through the current scene
    /// manager. The node given is not used. False when the camera or the character is gone, or the socket is missing.
    bool AttachSceneNode(MSceneNode* node) override;
    /// True while the character lives.
    bool Apply() override;

private:
    MRefCountWPtr<MCameraNode> mCamera;
    MRefCountWPtr<MSpriteNode> mSprite;
    MCString mSocket;
};

}  // namespace Fennibar
