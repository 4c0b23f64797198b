#pragma once

#include "base/text/MString.h"
#include "scene/values/GValueTypes.h"

namespace Fennibar {

class ISprite;

/// What the framework's camera offers a host: its mode, free movement, the orbit round a character and the camera
/// that follows one, and the audio listener it carries.
class ICamera {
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

    virtual ~ICamera() = default;

    virtual void Init(const _GVector3& look, const _GVector3& right) = 0;
    virtual _ECameraType GetType() const = 0;
    virtual void ChangeType(_ECameraType type) = 0;
    virtual void Move(_ECameraMove move, float amount) = 0;
    virtual _GVector3 GetPosition() = 0;
    virtual _GVector3 GetLookDir() = 0;
    virtual _GVector3 GetUpDir() = 0;
    virtual void SetPosition(const _GVector3& position) = 0;
    virtual bool AttachAudioListener() = 0;
    virtual void DetachAudioListener() = 0;

    // The orbit round the character.

    virtual void SetDistance(float distance, float maxDistance, float minDistance) = 0;
    virtual float GetCurDistance() = 0;
    virtual void SetCurDistance(float distance) = 0;
    virtual void RotateAroundSprite(float yaw, float pitch) = 0;
    virtual void SetLookPos(const _GVector3& offset) = 0;
    virtual void SetMaxAngle(float radians) = 0;
    virtual void SetMinAngle(float radians) = 0;

    // The camera that follows the character.

    virtual void SetCameraPosRelativeToSprite(const _GVector3& position) = 0;
    virtual void SetLookAtPosRelativeToSprite(const _GVector3& position) = 0;
    virtual const _GVector3& GetCameraPosRelativeToSprite() = 0;
    virtual const _GVector3& GetLookAtPosRelativeToSprite() = 0;
    virtual void RotateFollowSprite(float yaw, float pitch) = 0;

    virtual void SetHostSocket(const MString& socket) = 0;
    virtual void SetSprite(ISprite* sprite) = 0;
    virtual ISprite* GetSprite() const = 0;
};

}  // namespace Fennibar
