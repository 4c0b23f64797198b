#pragma once

#include "framework/camera/ICamera.h"
#include "scene/behaviors/MBehvFollowRole.h"
#include "scene/camera/MCameraNode.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

/// The framework's one camera: a handle on the scene's camera node "MainCamera" that moves it freely or has it orbit
/// or follow a character, by the camera behaviours it gives the node, and forwards their parameters. The game makes
/// it after itself. Without the node, or without the behaviour an operation needs, it does nothing or answers zero.
/// Main thread only.
class GCamera : public ICamera {
public:
    static GCamera* mCamera;

    static constexpr const char* kCameraNodeName = "MainCamera";
    static constexpr const char* kListenerNodeName = "Audio_Listener_Node";
    /// How far the orbiting camera probes beside its line of sight.
    static constexpr float kProbeRadius = 0.1f;

    /// Asserts when another camera exists.
    GCamera();
    ~GCamera() override;
    GCamera(const GCamera&) = delete;
    GCamera& operator=(const GCamera&) = delete;

    /// A ground camera with these look and right axes, where it stands.
    void Init(const _GVector3& look, const _GVector3& right) override;
    _ECameraType GetType() const override { return mType; }
    /// Takes the node's camera behaviours off and gives it those of the mode: an orbit round the sprite's character
    /// (1), a following camera behind it (2), or a camera hung on the character's host socket (3). The free camera
    /// (0) has none.
    void ChangeType(_ECameraType type) override;
    /// Moves by `amount` a second of the frame; other values do nothing.
    void Move(_ECameraMove move, float amount) override;
    _GVector3 GetPosition() override;
    _GVector3 GetLookDir() override;
    _GVector3 GetUpDir() override;
    void SetPosition(const _GVector3& position) override;
    /// Hangs a new audio listener node "Audio_Listener_Node" under the camera, in place of any before; false when it
    /// cannot enter the scene or be linked.
    bool AttachAudioListener() override;
    /// Takes the scene's "Audio_Listener_Node" off its parent and out of the scene.
    void DetachAudioListener() override;

    // The orbit (mode 1).

    void SetDistance(float distance, float maxDistance, float minDistance) override;
    float GetCurDistance() override;
    void SetCurDistance(float distance) override;
    void RotateAroundSprite(float yaw, float pitch) override;
    /// The point on the character the orbit looks at, from the character's position.
    void SetLookPos(const _GVector3& offset) override;
    void SetMaxAngle(float radians) override;
    void SetMinAngle(float radians) override;

    // The following camera (mode 2).

    void SetCameraPosRelativeToSprite(const _GVector3& position) override;
    void SetLookAtPosRelativeToSprite(const _GVector3& position) override;
    /// The behaviour's targets; without it, what was answered last.
    const _GVector3& GetCameraPosRelativeToSprite() override;
    const _GVector3& GetLookAtPosRelativeToSprite() override;
    void RotateFollowSprite(float yaw, float pitch) override;

    void SetHostSocket(const MString& socket) override { mHostSocket = socket; }
    /// The orbiting camera turns to the new sprite's character at once; the others at the next ChangeType.
    void SetSprite(ISprite* sprite) override;
    ISprite* GetSprite() const override { return mSprite; }

    /// The scene's camera node, found again when the one held has died; empty without one.
    MCameraNodePtr GetCameraNode();

private:
    MBehvAroundRole* AroundBehavior();
    MBehvCameraFollow* FollowBehavior();

    _ECameraType mType = kFree;
    ISprite* mSprite = nullptr;
    MString mHostSocket;
    MRefCountWPtr<MCameraNode> mNode;
};

}  // namespace Fennibar
