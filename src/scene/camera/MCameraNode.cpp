/*
 * Keeps a camera's local position and axes, and derives its world axes and view matrix from them.
 * The movement methods change the members and copy them at once into the base node's local
 * translation or rotation; the world values follow only when UpdateTransformMatrix runs. Move and
 * SetLocalPosition call SetLocalDirty after the change, whereas the single movements such as
 * Strafe or Pitch leave that call to their caller.
 */
#include "scene/camera/MCameraNode.h"

namespace Fennibar {
namespace {

constexpr float kAxisTolerance = 1e-8f;

MVector3 Turned(const MVector3& v, const MMatrix& rotation) {
    MVector3 out;
    Vec3TransformNormal(out, v, rotation);
    return out;
}

}  // namespace

MCameraNode::MCameraNode(const MString& name) : MSceneNode(name, SNT_Camera, SNMT_Camera) {}

void MCameraNode::Init(MCameraType type, const MVector3& look, const MVector3& right, const MVector3& position) {
    mCameraType = type;
    mLook = look.SafeNormal(kAxisTolerance);
    mRight = right.SafeNormal(kAxisTolerance);
    // Look (0, 0, 1) and right (1, 0, 0) give up (0, 1, 0). Up comes out perpendicular to both,
    // but look and right are not squared against each other, so the caller must pass them
    // perpendicular.
    mUp = (mLook ^ mRight).SafeNormal(kAxisTolerance);
    StorePosition(position);
    StoreAxes();
    SetLocalDirty();
    UpdateTransformMatrix();
}

void MCameraNode::StorePosition(const MVector3& position) {
    mPosition = position;
    SetLocalTrans(position);
}

void MCameraNode::SetLocalPosition(const MVector3& position) {
    StorePosition(position);
    SetLocalDirty();
}

void MCameraNode::StoreAxes() {
    MMatrix rotation;
    for (int column = 0; column < 3; ++column) {
        // With row vectors, a row is the image of a local axis: (1, 0, 0) times this matrix yields
        // mRight. The position is stored apart, by StorePosition.
        rotation.m[0][column] = mRight[column];
        rotation.m[1][column] = mUp[column];
        rotation.m[2][column] = mLook[column];
    }
    SetLocalRotation(rotation);
}

void MCameraNode::Strafe(float distance) {
    MVector3 step = mRight * distance;
    if (mCameraType == CT_Ground) step.y = 0;
    StorePosition(mPosition + step);
}

void MCameraNode::Fly(float distance) {
    MVector3 position = mPosition;
    if (mCameraType == CT_Ground) {
        position.y += distance;
    } else {
        position += mUp * distance;
    }
    StorePosition(position);
}

void MCameraNode::Walk(float distance) {
    MVector3 step = mLook * distance;
    // The shortened step is not scaled back up, so a pitched ground camera covers less ground:
    // walking 2 along look (0, -0.866, 0.5) moves it by (0, 0, 1).
    if (mCameraType == CT_Ground) step.y = 0;
    StorePosition(mPosition + step);
}

void MCameraNode::Pitch(float angle) {
    MMatrix rotation;
    MatrixRotationAxis(rotation, mRight, angle);
    mUp = Turned(mUp, rotation);
    mLook = Turned(mLook, rotation);
    StoreAxes();
}

void MCameraNode::Yaw(float angle) {
    MMatrix rotation;
    if (mCameraType == CT_Ground) {
        MatrixRotationAxis(rotation, MVector3::UNIT_Y, angle);
        // A pitched ground camera has a leaning up axis, which must turn with the other two or the
        // three would stop being perpendicular. In the other branch up is the rotation axis itself
        // and stays as it is.
        mUp = Turned(mUp, rotation);
    } else {
        MatrixRotationAxis(rotation, mUp, angle);
    }
    mRight = Turned(mRight, rotation);
    mLook = Turned(mLook, rotation);
    StoreAxes();
}

void MCameraNode::Roll(float angle) {
    if (mCameraType != CT_Free) return;
    MMatrix rotation;
    MatrixRotationAxis(rotation, mLook, angle);
    mUp = Turned(mUp, rotation);
    mRight = Turned(mRight, rotation);
    StoreAxes();
}

void MCameraNode::Move(MCameraMove move, float amount) {
    switch (move) {
        case CM_StrafeRight: Strafe(amount); break;
        case CM_StrafeLeft: Strafe(-amount); break;
        case CM_FlyUp: Fly(amount); break;
        case CM_FlyDown: Fly(-amount); break;
        case CM_WalkForward: Walk(amount); break;
        case CM_WalkBackward: Walk(-amount); break;
        case CM_PitchUp: Pitch(amount); break;
        case CM_PitchDown: Pitch(-amount); break;
        case CM_YawRight: Yaw(amount); break;
        case CM_YawLeft: Yaw(-amount); break;
        case CM_RollRight: Roll(amount); break;
        case CM_RollLeft: Roll(-amount); break;
    }
    SetLocalDirty();
}

void MCameraNode::UpdateTransformMatrix() {
    MSceneNode::UpdateTransformMatrix();
    // The world matrix holds the camera's own position and axes already (they are its local stage): what lies above
    // the camera is the parent side alone.
    const MMatrix& above = GetParentMatrix();
    // Directions take only the rotation part of the parent matrix, while the position below also
    // takes its translation.
    mWorldLook = Turned(mLook, above);
    mWorldRight = Turned(mRight, above);
    mWorldUp = Turned(mUp, above);
    Vec3TransformCoord(mWorldPosition, mPosition, above);
    // The world position is computed afresh from mPosition on each rebuild, so the shake never
    // builds up in it and the next rebuild returns to the unshaken place.
    mWorldPosition += mShake;
    mShake = {0, 0, 0};
    UpdateViewMatrix();
}

void MCameraNode::UpdateViewMatrix() {
    const MVector3& r = mWorldRight;
    const MVector3& u = mWorldUp;
    const MVector3& l = mWorldLook;
    const MVector3& p = mWorldPosition;
    // This is the inverse of the camera's world placement, which for perpendicular unit axes is
    // the transpose: the axes stand in the columns and the last row holds the negated dot products
    // with the position. A camera at (0, 0, 5) looking along +z sees the point (0, 0, 7) at depth
    // 7 - 5 = 2.
    mViewMatrix =
        SMatrix{{{r.x, u.x, l.x, 0}, {r.y, u.y, l.y, 0}, {r.z, u.z, l.z, 0}, {-(p | r), -(p | u), -(p | l), 1}}};
}

}  // namespace Fennibar
