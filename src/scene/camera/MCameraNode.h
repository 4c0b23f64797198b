#pragma once

#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

class MCameraNode;
using MCameraNodePtr = MRefCountPtr<MCameraNode>;

enum MCameraType : int {
    /// Strafing, walking and flying keep to the horizontal plane or the world's up axis.
    CT_Ground = 0,
    CT_Free = 1,
};

/// The movements that MCameraNode::Move takes; amounts are world units or radians.
enum MCameraMove : int {
    CM_StrafeRight = 0,
    CM_StrafeLeft = 1,
    CM_FlyUp = 2,
    CM_FlyDown = 3,
    CM_WalkForward = 4,
    CM_WalkBackward = 5,
    CM_PitchUp = 6,
    CM_PitchDown = 7,
    CM_YawRight = 8,
    CM_YawLeft = 9,
    CM_RollRight = 10,
    CM_RollLeft = 11,
};

/// The scene node that carries a camera: a position and three unit axes (right, up, look) kept as the node's local
/// translation and rotation rows, and the view matrix of its world placement. Viewports draw through it; the camera
/// behaviours and the game camera move it. Row vectors, left-handed. Main thread only.
class MCameraNode : public MSceneNode {
public:
    /// Axes, position and shake zero, view matrix the identity.
    explicit MCameraNode(const MString& name);

    /// Axes from look and right (up = look x right), all normalised; then the transform is rebuilt at once.
    void Init(MCameraType type, const MVector3& look, const MVector3& right, const MVector3& position);

    void Strafe(float distance);
    void Fly(float distance);
    void Walk(float distance);
    void Pitch(float angle);
    /// A ground camera turns about the world's up axis.
    void Yaw(float angle);
    /// Only a free camera rolls.
    void Roll(float angle);
    /// Any code, also an unknown one, marks the transform dirty.
    void Move(MCameraMove move, float amount);

    /// Moves the camera to a local position, keeping its axes.
    void SetLocalPosition(const MVector3& position);

    /// Added to the world position once, at the next rebuild.
    void AddShakeVector(const MVector3& v) { mShake += v; }

    /// The world axes and position from the node's world matrix, and the view matrix from them.
    void UpdateTransformMatrix() override;
    void UpdateViewMatrix();

    MCameraType GetCameraType() const { return mCameraType; }
    const MVector3& GetLocalPosition() const { return mPosition; }
    const MVector3& GetLocalRight() const { return mRight; }
    const MVector3& GetLocalUp() const { return mUp; }
    const MVector3& GetLocalLook() const { return mLook; }
    const MVector3& GetWorldPosition() const { return mWorldPosition; }
    const MVector3& GetWorldRight() const { return mWorldRight; }
    const MVector3& GetWorldUp() const { return mWorldUp; }
    const MVector3& GetWorldLook() const { return mWorldLook; }
    const MVector3& GetShakeVector() const { return mShake; }
    const MMatrix& GetViewMatrix() const { return mViewMatrix; }

private:
    void StorePosition(const MVector3& position);
    void StoreAxes();

    MCameraType mCameraType = CT_Ground;
    MVector3 mPosition;
    MVector3 mRight;
    MVector3 mUp;
    MVector3 mLook;
    MVector3 mWorldRight;
    MVector3 mWorldUp;
    MVector3 mWorldLook;
    MVector3 mWorldPosition;
    MVector3 mShake;
    MMatrix mViewMatrix;
};

}  // namespace Fennibar
