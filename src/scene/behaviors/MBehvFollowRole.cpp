/*
 * Places a camera relative to a character each frame and pulls it in where a ray meets scenery.
 * Both behaviours follow one path: apply the pending turn, cast rays through Probe from a point
 * near the character towards the camera, then re-initialise the camera at the reach that is left.
 * The orbit stores a direction and a distance, while the follower stores offsets relative to the
 * character and eases them after the camera is placed. Matrices multiply row vectors, so the left
 * factor of a product acts first.
 */
#include "scene/behaviors/MBehvFollowRole.h"

#include <algorithm>
#include <cmath>

#include "base/log/MAssert.h"
#include "base/math/MMatrix.h"
#include "collision/scene/IMCollisionScene.h"
#include "scene/app/MGameApp.h"
#include "scene/camera/MCameraNode.h"

namespace Fennibar {
namespace {

constexpr MVector3 kUp{0, 1, 0};
constexpr uint32_t kCameraRayMask = 1;
/// 85 degrees, the steepest the orbiting camera may look up or down.
constexpr float kSteepestAngle = 1.4835298f;
// The sine of 85 degrees, which is kSteepestAngle in the form the limits are stored in.
constexpr float kDefaultElevationLimit = 0.9961947f;
constexpr float kVerticalTolerance = 1e-4f;
/// How fast the orbiting camera backs out again once the scenery no longer hides the character.
constexpr float kBackOutSpeed = 3.0f;
/// The steepest view the following camera may be turned to, as the vertical part of its unit view direction.
constexpr float kSteepestFollowView = 0.6f;
/// Kept between the horizontal probe's hit and the camera.
constexpr float kWallGap = 0.2f;
constexpr float kFollowProbeSpacing = 0.1f;
constexpr float kEasePerSecond = 10.0f;
constexpr float kSnapDistanceSquared = 1e-4f;

MVector3 Unit(MVector3 v) {
    v.Normalize();
    return v;
}

MVector3 Direction(const MVector3& v, const MMatrix& m) {
    MVector3 out;
    Vec3TransformNormal(out, v, m);
    return out;
}

MVector3 Point(const MVector3& v, const MMatrix& m) {
    MVector3 out;
    Vec3TransformCoord(out, v, m);
    return out;
}

MMatrix Rotation(const MVector3& axis, float angle) {
    MMatrix out;
    MatrixRotationAxis(out, axis, angle);
    return out;
}

MMatrix Translation(const MVector3& v) {
    MMatrix out;
    MatrixTranslation(out, v.x, v.y, v.z);
    return out;
}

MMatrix Product(const MMatrix& a, const MMatrix& b) {
    MMatrix out;
    MatrixMultiply(out, a, b);
    return out;
}

MVector3 PositionOf(IMCollisionRole& role) {
    const MMatrix& transform = role.GetTransform();
    return {transform.m[3][0], transform.m[3][1], transform.m[3][2]};
}

/// Shortens `reach` to the distance of the nearest hit of the ray, when it hits.
void Probe(const MVector3& origin, const MVector3& direction, float& reach) {
    MVector3 hit;
    if (IMCollisionScene::GetInstance().RayCast(origin, direction, reach, hit, kCameraRayMask)) {
        reach = (hit - origin).Size();
    }
}

float FrameInterval() {
    return MGameApp::pInstance ? MGameApp::pInstance->GetFrameInterval() : 0.0f;
}

MCameraNode* CameraOf(MSceneNode* node) {
    MAssert(node, "a camera behaviour needs a node");
    return node->GetNodeType() == SNT_Camera ? static_cast<MCameraNode*>(node) : nullptr;
}

}  // namespace

MBehvAroundRole::MBehvAroundRole(const MRefCountPtr<IMCollisionRole>& role, float probeRadius,
                                 const MVector3& focusOffset)
    : IMBehavior(kBehvAroundRole),
      mRole(role),
      mProbeRadius(probeRadius),
      mFocusOffset(focusOffset),
      mUpperLimit(-kDefaultElevationLimit),
      mLowerLimit(kDefaultElevationLimit) {}

void MBehvAroundRole::SetMaxAngle(float radians) {
    const float a = std::clamp(radians, -kSteepestAngle, kSteepestAngle);
    // This equals -sin(a): 30 degrees is stored as -0.5, and 85 degrees as the default -0.996.
    mUpperLimit = std::cos(3 * float(M_PI) / 2 - a);
}

void MBehvAroundRole::SetMinAngle(float radians) {
    const float a = std::clamp(radians, -kSteepestAngle, kSteepestAngle);
    // Also -sin(a), so looking up takes a negative angle: -30 degrees is stored as 0.5.
    mLowerLimit = std::cos(a + float(M_PI) / 2);
}

bool MBehvAroundRole::AttachSceneNode(MSceneNode* node) {
    MCameraNode* camera = CameraOf(node);
    if (!camera) return false;
    mCamera = camera;
    const auto role = mRole.HardRef();
    if (!role) return false;
    const MVector3 head = PositionOf(*role) + MVector3(0, role->GetSize().y, 0);
    mDirection = camera->GetWorldPosition() - head;
    mDistance = mDirection.Size();
    return true;
}

bool MBehvAroundRole::Apply() {
    return Apply(FrameInterval());
}

bool MBehvAroundRole::Apply(float frameInterval) {
    const auto role = mRole.HardRef();
    if (!role) return false;
    const MVector3 focus = PositionOf(*role) + mFocusOffset;
    // A vertical direction has no usable cross product with the up axis, which the pitch axis and
    // the side axis both need, so the orbit restarts from the world x axis.
    if ((mDirection ^ kUp).IsNearlyZero(kVerticalTolerance)) mDirection = {1, 0, 0};

    if (mPendingYaw != 0 || mPendingPitch != 0) {
        const MMatrix yaw = Rotation(kUp, mPendingYaw);
        const MVector3 candidate = Unit(Direction(mDirection, Product(yaw, Rotation(mDirection ^ kUp, mPendingPitch))));
        const float m = -candidate.y;
        // m is negative while the camera is above the focus. With a maximum of 30 degrees the
        // upper limit is -0.5: a candidate y of 0.4 gives -0.4 and is taken, 0.6 gives -0.6 and is
        // refused.
        if ((m <= 0 && m > mUpperLimit) || (m > 0 && m < mLowerLimit)) {
            mDirection = candidate;
        } else if (mPendingYaw != 0) {
            mDirection = Unit(Direction(mDirection, yaw));  // Too steep: keep the elevation, still turn.
        }
        // Cleared even when the turn was refused, so refused pitch does not build up.
        mPendingYaw = mPendingPitch = 0;
    }

    const MVector3 d = Unit(mDirection);
    const MVector3 side = Unit(mDirection ^ kUp);
    const MVector3 up = Unit(side ^ mDirection);
    // A distance outside the range on either side becomes the maximum. SetDistance has to come
    // first, since a maximum left at 0 brings the distance down to 0.
    if (mDistance < mMinDistance || mDistance > mMaxDistance) mDistance = mMaxDistance;
    float reach = mDistance;
    const MVector3 u = up * mProbeRadius, s = side * mProbeRadius;
    // Each ray is cast only as far as the reach the earlier ones left, so the nearest hit of the
    // five wins.
    for (const MVector3& origin : {focus, focus + u + s, focus - u + s, focus + u - s, focus - u - s}) {
        Probe(origin, d, reach);
    }
    if (reach > mMaxDistance || reach < 0) return true;
    // Limits growth only: from 2 units, a frame of 0.1 seconds reaches at most 2.3, while a wall
    // at 1 pulls the camera in to 1 at once. A last distance of 0 means none is applied yet, so
    // the first frame is not limited.
    if (mLastDistance != 0) reach = std::min(reach, mLastDistance + kBackOutSpeed * frameInterval);
    mLastDistance = reach;

    const MVector3 look = -d;
    if (mCamera) mCamera->Init(mCamera->GetCameraType(), look, kUp ^ look, focus + d * reach);
    return true;
}

MBehvCameraFollow::MBehvCameraFollow(const MRefCountPtr<IMCollisionRole>& role, const MVector3& relCameraPos,
                                     const MVector3& relLookAtPos)
    : IMBehavior(kBehvCameraFollow),
      mRole(role),
      mCameraPos(relCameraPos),
      mCurCamera(relCameraPos),
      mCurLookAt(relLookAtPos),
      mTargetCamera(relCameraPos),
      mTargetLookAt(relLookAtPos) {}

void MBehvCameraFollow::SetRelCameraPos(const MVector3& position) {
    mTargetCamera = position;
    mCentreDirty = true;
}

void MBehvCameraFollow::SetRelLookAtPos(const MVector3& position) {
    mTargetLookAt = position;
    mCentreDirty = true;
}

void MBehvCameraFollow::_UpdateRotCenter() {
    const MVector3 v = mTargetLookAt - mTargetCamera;
    // Worked out once and kept while it is not 0, so later offsets put the centre equally far from
    // the camera. Camera (0, 3, -8) and look-at (0, 3, 0) give 8 - 3 = 5 and a centre at (0, 3,
    // -3).
    if (mCentreDistance == 0) mCentreDistance = v.Size() - mTargetLookAt.Size();
    mCentre = mTargetCamera + Unit(v) * std::max(mCentreDistance, 0.0f);
}

bool MBehvCameraFollow::AttachSceneNode(MSceneNode* node) {
    MCameraNode* camera = CameraOf(node);
    if (!camera) return false;
    mCamera = camera;
    return mRole.IsAlive();
}

bool MBehvCameraFollow::Apply() {
    return Apply(FrameInterval());
}

bool MBehvCameraFollow::Apply(float frameInterval) {
    const auto role = mRole.HardRef();
    if (!role) return false;
    if (mCentreDirty) {
        _UpdateRotCenter();
        mCentreDirty = false;
    }

    if (mPendingYaw != 0 || mPendingPitch != 0) {
        // A turn drops any easing under way: it starts from the targets, and current and target
        // offsets end up equal.
        mCurCamera = mTargetCamera;
        mCurLookAt = mTargetLookAt;
        const MVector3 v = mTargetLookAt - mTargetCamera;
        const MMatrix yaw = Rotation(kUp, mPendingYaw);
        // Pitch about the rotation centre, then yaw about the character.
        MMatrix turn = Product(
            Product(Product(Translation(-mCentre), Rotation(v ^ kUp, mPendingPitch)), Translation(mCentre)), yaw);
        // Tests the view after the whole turn; past about 37 degrees only the yaw is kept.
        if (std::abs(Unit(Direction(v, turn)).y) > kSteepestFollowView) turn = yaw;
        mCurCamera = Point(mCurCamera, turn);
        mCurLookAt = Point(mCurLookAt, turn);
        mCentre = Point(mCentre, turn);
        mTargetCamera = mCurCamera;
        mTargetLookAt = mCurLookAt;
        mPendingYaw = mPendingPitch = 0;
    }

    const MVector3 p = PositionOf(*role);
    MVector3 a = mCurCamera + p;
    const MVector3 l = mCurLookAt + p;
    MVector3 d = l - a;
    MVector3 x = l + Unit(a - l) * mCurLookAt.Size();

    // Keep the point the camera probes from on this side of a wall.
    const MVector3 o(p.x, x.y, p.z);
    const MVector3 h(x.x - p.x, 0, x.z - p.z);
    MVector3 hit;
    if (!h.IsNearlyZero() && IMCollisionScene::GetInstance().RayCast(o, h, h.Size() + kWallGap, hit, kCameraRayMask)) {
        // With the probe point 3 units out and a wall at 2, the point comes back to 1.8. The
        // camera then moves onto the line through it, at the same distance from the look-at point
        // as before.
        x = o + Unit(h) * std::max((hit - o).Size() - kWallGap, 0.0f);
        a = l + Unit(x - l) * d.Size();
        d = l - a;
    }

    const MVector3 e = Unit(-d);
    const MVector3 side = Unit(e ^ kUp);
    const MVector3 up = Unit(side ^ e);
    float reach = (a - x).Size();
    Probe(x, e, reach);
    const MVector3 u = up * kFollowProbeSpacing, s = side * kFollowProbeSpacing;
    for (const MVector3& origin : {x + u + s, x - u + s, x + u - s, x - u - s}) Probe(origin, e, reach);
    mCameraPos = x + e * reach;
    if (mCamera) mCamera->Init(mCamera->GetCameraType(), Unit(d), Unit(kUp ^ d), mCameraPos);

    // At 0.05 seconds half the gap is closed, and from 0.1 seconds on all of it; the clamp
    // prevents overshoot.
    const float ease = std::clamp(kEasePerSecond * frameInterval, 0.0f, 1.0f);
    const auto approach = [ease](MVector3& current, const MVector3& target) {
        const MVector3 gap = target - current;
        current = (gap | gap) < kSnapDistanceSquared ? target : current + gap * ease;
    };
    approach(mCurCamera, mTargetCamera);
    approach(mCurLookAt, mTargetLookAt);
    return true;
}

}  // namespace Fennibar
