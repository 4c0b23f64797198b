#pragma once

#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "collision/roles/IMCollisionRole.h"
#include "scene/behaviors/IMBehavior.h"

namespace Fennibar {

class MCameraNode;

/// Keeps a camera orbiting a character at a distance: the game turns it by pending yaw and pitch, scenery between
/// the two pulls the camera in at once, and it backs out again at most three units a second. The character is held
/// weakly; once it is gone the behaviour does nothing. Main thread only, applied in the scene update.
class MBehvAroundRole : public IMBehavior {
public:
    /// `probeRadius` spaces the four extra rays round the central one; `focusOffset` is added to the role's position.
    MBehvAroundRole(const MRefCountPtr<IMCollisionRole>& role, float probeRadius, const MVector3& focusOffset);

    /// Asserts without a node; refuses a node that is not a camera, and a role that is gone. Takes the camera's
    /// direction and distance from the character's head.
    bool AttachSceneNode(MSceneNode* node) override;
    /// Turns, probes the scenery and places the camera, by the 3D application's frame interval. False once the
    /// role is gone.
    bool Apply() override;
    /// The same with a frame interval in seconds.
    bool Apply(float frameInterval);

    /// Radians, clamped to 85 degrees either way: how far the camera may look down (max) or up (min).
    void SetMaxAngle(float radians);
    void SetMinAngle(float radians);

    void SetRole(const MRefCountPtr<IMCollisionRole>& role) { mRole = role; }
    /// Added to what is pending; applied and cleared by the next Apply.
    void AddPendingRotation(float yaw, float pitch) {
        mPendingYaw += yaw;
        mPendingPitch += pitch;
    }
    void SetDistance(float distance, float maxDistance, float minDistance) {
        mDistance = distance;
        mMaxDistance = maxDistance;
        mMinDistance = minDistance;
    }
    /// Both the wanted distance and the last one applied.
    void SetCurDistance(float distance) { mDistance = mLastDistance = distance; }
    float GetCurDistance() const { return mLastDistance; }
    /// Where on the character the camera looks: added to the role's position.
    void SetFocusOffset(const MVector3& offset) { mFocusOffset = offset; }
    const MVector3& GetFocusOffset() const { return mFocusOffset; }
    float GetDistance() const { return mDistance; }
    float GetMaxDistance() const { return mMaxDistance; }
    float GetMinDistance() const { return mMinDistance; }
    const MVector3& GetDirection() const { return mDirection; }
    /// The limits as stored: minus the sine of the elevation angle.
    float GetUpperLimit() const { return mUpperLimit; }
    float GetLowerLimit() const { return mLowerLimit; }

private:
    MCameraNode* mCamera = nullptr;
    MRefCountWPtr<IMCollisionRole> mRole;
    float mPendingYaw = 0;
    float mPendingPitch = 0;
    float mDistance = 0;
    float mMaxDistance = 0;
    float mMinDistance = 0;
    float mLastDistance = 0;
    MVector3 mDirection;
    float mProbeRadius;
    MVector3 mFocusOffset;
    float mUpperLimit;
    float mLowerLimit;
};

/// Keeps a camera at an offset from a character along the world axes, looking at a second offset; the game turns it
/// about a rotation centre between the two, scenery pulls it in, and the offsets ease towards their targets. The
/// character is held weakly. Main thread only, applied in the scene update.
class MBehvCameraFollow : public IMBehavior {
public:
    MBehvCameraFollow(const MRefCountPtr<IMCollisionRole>& role, const MVector3& relCameraPos,
                      const MVector3& relLookAtPos);

    /// Asserts without a node; refuses a node that is not a camera. Answers whether the role lives.
    bool AttachSceneNode(MSceneNode* node) override;
    /// Turns, probes and places the camera, then eases the offsets by the 3D application's frame interval. False
    /// once the role is gone.
    bool Apply() override;
    /// The same with a frame interval in seconds.
    bool Apply(float frameInterval);

    /// New targets; the rotation centre is worked out again at the next Apply.
    void SetRelCameraPos(const MVector3& position);
    void SetRelLookAtPos(const MVector3& position);
    /// Replaces what is pending.
    void SetPendingRotation(float yaw, float pitch) {
        mPendingYaw = yaw;
        mPendingPitch = pitch;
    }

    const MVector3& GetCameraPos() const { return mCameraPos; }
    const MVector3& GetCurRelCameraPos() const { return mCurCamera; }
    const MVector3& GetCurRelLookAtPos() const { return mCurLookAt; }
    const MVector3& GetRelCameraPos() const { return mTargetCamera; }
    const MVector3& GetRelLookAtPos() const { return mTargetLookAt; }
    const MVector3& GetRotationCentre() const { return mCentre; }

private:
    void _UpdateRotCenter();

    MCameraNode* mCamera = nullptr;
    MRefCountWPtr<IMCollisionRole> mRole;
    MVector3 mCameraPos;
    MVector3 mCurCamera;
    MVector3 mCurLookAt;
    MVector3 mCentre;
    MVector3 mTargetCamera;
    MVector3 mTargetLookAt;
    float mPendingYaw = 0;
    float mPendingPitch = 0;
    float mCentreDistance = 0;
    bool mCentreDirty = true;
};

}  // namespace Fennibar
