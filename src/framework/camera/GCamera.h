#pragma once

#include "scene/behaviors/MBehvFollowRole.h"
#include "scene/camera/MCameraNode.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

class GSprite;

/// The framework's one camera: a handle on the scene's camera node "MainCamera" that moves it freely or has it orbit
/// or follow a character, by the camera behaviours it gives the node, and forwards their parameters. The game makes
/// it after itself. Without the node, or without the behaviour an operation needs, it does nothing or answers zero.
/// Main thread only.
class GCamera {
public:
    enum _ECameraType : int {
        kFree = 0,
        kAroundSprite = 1,
        kFollowSprite = 2,
        kAttachedToSocket = 3,
    };
    enum _ECameraMove : int {
        kStrafe = 0,
        kFly = 1,
        kWalk = 2,
        kPitch = 3,
        kYaw = 4,
    };

    static GCamera* mCamera;

    static constexpr const char* kCameraNodeName = "MainCamera";
    static constexpr const char* kListenerNodeName = "Audio_Listener_Node";
    /// How far the orbiting camera probes beside its line of sight.
    static constexpr float kProbeRadius = 0.1f;

    /// Asserts when another camera exists.
    GCamera();
    virtual ~GCamera();
    GCamera(const GCamera&) = delete;
    GCamera& operator=(const GCamera&) = delete;

    /// A ground camera with these look and right axes, where it stands.
    virtual void Init(const _GVector3& look, const _GVector3& right);
    virtual _ECameraType GetType() const { return mType; }
    /// Takes the node's camera behaviours off and gives it those of the mode: an orbit round the sprite's character
    /// (1), a following camera behind it (2), or a camera hung on the character's host socket (3). The free camera
    /// (0) has none.
    virtual void ChangeType(_ECameraType type);
    /// Moves by `amount` a second of the frame; other values do nothing.
    virtual void Move(_ECameraMove move, float amount);
    virtual _GVector3 GetPosition();
    virtual _GVector3 GetLookDir();
    virtual _GVector3 GetUpDir();
    virtual void SetPosition(const _GVector3& position);
    /// Hangs a new audio listener node "Audio_Listener_Node" under the camera, in place of any before; false when it
    /// cannot enter the scene or be linked.
    virtual bool AttachAudioListener();
    /// Takes the scene's "Audio_Listener_Node" off its parent and out of the scene.
    virtual void DetachAudioListener();

    // The orbit (mode 1).

    virtual void SetDistance(float distance, float maxDistance, float minDistance);
    virtual float GetCurDistance();
    virtual void SetCurDistance(float distance);
    virtual void RotateAroundSprite(float yaw, float pitch);
    /// The point on the character the orbit looks at, from the character's position.
    virtual void SetLookPos(const _GVector3& offset);
    virtual void SetMaxAngle(float radians);
    virtual void SetMinAngle(float radians);

    // The following camera (mode 2).

    virtual void SetCameraPosRelativeToSprite(const _GVector3& position);
    virtual void SetLookAtPosRelativeToSprite(const _GVector3& position);
    /// The behaviour's targets; without it, what was answered last.
    virtual const _GVector3& GetCameraPosRelativeToSprite();
    virtual const _GVector3& GetLookAtPosRelativeToSprite();
    virtual void RotateFollowSprite(float yaw, float pitch);

    virtual void SetHostSocket(const MString& socket) { mHostSocket = socket; }
    /// The orbiting camera turns to the new sprite's character at once; the others at the next ChangeType.
    virtual void SetSprite(GSprite* sprite);
    virtual GSprite* GetSprite() const { return mSprite; }

    /// The scene's camera node, found again when the one held has died; empty without one.
    MCameraNodePtr GetCameraNode();

private:
    MBehvAroundRole* AroundBehavior();
    MBehvCameraFollow* FollowBehavior();

    _ECameraType mType = kFree;
    GSprite* mSprite = nullptr;
    MString mHostSocket;
    MRefCountWPtr<MCameraNode> mNode;
};

}  // namespace Fennibar
