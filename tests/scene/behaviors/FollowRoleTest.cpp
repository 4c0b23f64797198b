/*
 * Moves two camera behaviours, one orbiting a character and one following it at an offset, and
 * checks where the camera ends up. Each test sets distances, rotations or offsets, calls Apply
 * with a chosen frame time, and compares the camera's world position with a value worked out by
 * hand. Walls go into the global collision scene, which the behaviours cast rays against to pull
 * the camera in. Both behaviours refer to a character owned by the fixture.
 */
#include "scene/behaviors/MBehvFollowRole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/objects/IMCollisionObject.h"
#include "collision/scene/IMCollisionScene.h"
#include "scene/camera/MCameraNode.h"

namespace Fennibar {
namespace {

constexpr float kHeight = 1.8f;

/// A character standing at a point, a camera, and walls of the collision scene that rays hit from either side.
class FollowRole : public testing::Test {
protected:
    FollowRole() : mRole(IMCollisionRoleFactory::GetInstance().CreateRole({}, {0.6f, kHeight, 0.6f}, {0, 0, 1})) {}
    // The collision scene is shared by all tests, so walls must not outlive theirs. RemoveWall
    // keeps the name in mWalls, so a name already removed is asked for again here.
    ~FollowRole() override {
        for (const auto& name : mWalls) mScene.RemoveStaticObjectByName(name);
    }

    /// The plane z = `z` from -200 to 200 in x and y.
    void WallAcrossZ(const char* name, float z) {
        const MVector3 a(-200, -200, z), b(200, -200, z), c(200, 200, z), d(-200, 200, z);
        // Two triangles cover the square, and the same two follow with reversed winding, which
        // lets rays hit from both sides. That makes 12 corners, or 4 triangles.
        const std::vector<MVector3> corners{a, b, c, a, c, d, a, c, b, a, d, c};
        mScene.AddStaticObject(name, IMCollisionObjectFactory::GetInstance().CreateTriangles(
                                         corners.data(), unsigned(corners.size() / 3), 3 * sizeof(MVector3)));
        mWalls.push_back(name);
    }
    void RemoveWall(const char* name) { mScene.RemoveStaticObjectByName(name); }

    MVector3 Eye() const { return mCamera.GetWorldPosition(); }

    IMCollisionScene& mScene = IMCollisionScene::GetInstance();
    RolePtr mRole;
    MCameraNode mCamera{"camera"};
    std::vector<MString> mWalls;
};

void ExpectNear(const MVector3& got, const MVector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

/// An orbiting camera 8 units behind the head of a character at the origin, allowed from 2 to 10.
class AroundRole : public FollowRole {
protected:
    AroundRole() : mBehaviour(mRole, 0.1f, {0, kHeight, 0}) {
        // The camera must be placed before it is attached, because attaching reads direction and
        // distance from its position: from the head at (0, 1.8, 0) to here is (0, 0, -8).
        mCamera.Init(CT_Ground, {0, 0, 1}, {1, 0, 0}, {0, kHeight, -8});
        EXPECT_TRUE(mBehaviour.AttachSceneNode(&mCamera));
        // The order is wanted distance, maximum, minimum.
        mBehaviour.SetDistance(8, 10, 2);
    }
    MBehvAroundRole mBehaviour;
};

TEST_F(AroundRole, AttachingTakesTheDirectionAndDistanceFromTheHead) {
    ExpectNear(mBehaviour.GetDirection(), {0, 0, -8}, "direction");
    EXPECT_FLOAT_EQ(mBehaviour.GetDistance(), 8);
    MSceneNode plain("plain", SNT_Asset, SNMT_Model);
    EXPECT_FALSE(mBehaviour.AttachSceneNode(&plain)) << "only cameras";
}

TEST_F(AroundRole, ScenerySnapsTheCameraInAndItBacksOutAtThreeUnitsASecond) {
    ASSERT_TRUE(mBehaviour.Apply(0.1f));
    ExpectNear(Eye(), {0, kHeight, -8}, "nothing in the way");
    ExpectNear(mCamera.GetWorldLook(), {0, 0, 1}, "looking at the character");

    WallAcrossZ("wall", -4);
    mBehaviour.Apply(0.1f);
    ExpectNear(Eye(), {0, kHeight, -4}, "pulled in to the wall in the same frame");

    RemoveWall("wall");
    // Backing out starts from the pulled-in distance: 4 + 3 x 0.5 = 5.5. The next second would
    // reach 8.5 but stops at the wanted 8.
    mBehaviour.Apply(0.5f);
    ExpectNear(Eye(), {0, kHeight, -5.5f}, "backing out by 3 x 0.5 units");
    mBehaviour.Apply(1.0f);
    ExpectNear(Eye(), {0, kHeight, -8}, "back at the wanted distance, no further");
}

TEST_F(AroundRole, ADistanceOutsideTheLimitsJumpsToTheMaximum) {
    mBehaviour.SetDistance(12, 10, 2);
    mBehaviour.Apply(0.1f);
    ExpectNear(Eye(), {0, kHeight, -10}, "above the limits");
    mBehaviour.SetDistance(1, 10, 2);
    // Starts the camera close in as well; the 100 s frame then gives it ample time to back out, so
    // only the limit decides where it stops.
    mBehaviour.SetCurDistance(1);
    mBehaviour.Apply(100.0f);
    ExpectNear(Eye(), {0, kHeight, -10}, "below them: also the maximum, not the nearest limit");
}

TEST_F(AroundRole, ATooSteepPitchIsDroppedButTheYawStillTurns) {
    // Yaw and pitch are judged separately: the limit is 85 degrees, so the pitch is discarded, not
    // clamped, while the quarter turn goes through.
    mBehaviour.AddPendingRotation(float(M_PI) / 2, 1.5f);  // 86 degrees: over the limit
    mBehaviour.Apply(0.1f);
    EXPECT_NEAR(Eye().y, kHeight, 1e-3f) << "the elevation is kept";
    EXPECT_NEAR(std::abs(Eye().x), 8, 1e-3f) << "turned a quarter round";
    EXPECT_NEAR(Eye().z, 0, 1e-3f);

    mBehaviour.AddPendingRotation(0, 0.5f);
    mBehaviour.Apply(0.1f);
    // The distance stays 8 while the camera tilts: it moves about 3.84 vertically and keeps about
    // 7.02 along the ground. The absolute value leaves the direction of the tilt open.
    EXPECT_NEAR(std::abs(Eye().y - kHeight), 8 * std::sin(0.5f), 1e-3f) << "a pitch within the limits is taken";
    EXPECT_NEAR(std::hypot(Eye().x, Eye().z), 8 * std::cos(0.5f), 1e-3f);
}

TEST_F(AroundRole, ElevationLimitsAreMinusTheSineOfTheClampedAngle) {
    // The defaults are 85 degrees either way, and the sign flips: the upper limit is negative and
    // the lower one positive.
    EXPECT_NEAR(mBehaviour.GetUpperLimit(), -0.9961947f, 1e-6f);
    EXPECT_NEAR(mBehaviour.GetLowerLimit(), 0.9961947f, 1e-6f);
    mBehaviour.SetMaxAngle(0.5f);
    mBehaviour.SetMinAngle(2.0f);
    EXPECT_NEAR(mBehaviour.GetUpperLimit(), -std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(mBehaviour.GetLowerLimit(), -std::sin(1.4835298f), 1e-6f) << "clamped to 85 degrees";
}

TEST_F(AroundRole, NothingHappensOnceTheRoleIsGone) {
    // Drops the test's reference. The behaviour does not keep the character alive, and Apply
    // reports its absence with false.
    mRole = RolePtr();
    EXPECT_FALSE(mBehaviour.Apply(0.1f));
}

/// A following camera over a character standing at (100, 0, 50).
class CameraFollow : public FollowRole {
protected:
    CameraFollow() : mBehaviour(mRole, {0, 3.5f, 3.5f}, {0, 0, -10}) {
        mRole->Displace({100, 0, 50}, true);
        EXPECT_TRUE(mBehaviour.AttachSceneNode(&mCamera));
    }
    MBehvCameraFollow mBehaviour;
};

TEST_F(CameraFollow, WithNothingInTheWayTheCameraSitsAtTheOffset) {
    ASSERT_TRUE(mBehaviour.Apply(0.05f));
    ExpectNear(Eye(), {100, 3.5f, 53.5f}, "role plus the camera offset");
    // Both offsets are relative to the character, so its position cancels out: (0, 0, -10) - (0,
    // 3.5, 3.5).
    MVector3 look = MVector3(0, -3.5f, -13.5f);
    look.Normalize();
    ExpectNear(mCamera.GetWorldLook(), look, "along look-at minus camera");
}

TEST_F(CameraFollow, AWallBetweenPullsTheCameraIn) {
    WallAcrossZ("wall", 52);
    mBehaviour.Apply(0.05f);
    // The view rays start 10 units from the look-at towards the camera; the one of the five that starts 0.1 lower
    // along the camera's up axis (whose z part is minus the view's y part) meets the wall first.
    const float viewLength = std::hypot(3.5f, 13.5f);
    // The view is about 13.95 long, so 10 units from the look-at at (100, 0, 40) is about (100,
    // 2.51, 49.68).
    const MVector3 x(100, 3.5f * 10 / viewLength, 40 + 13.5f * 10 / viewLength);
    // The lower ray starts about 0.025 nearer the wall, so it stops that much sooner and the
    // camera rests at about 51.975.
    EXPECT_NEAR(Eye().z, 52 - 0.1f * 3.5f / viewLength, 1e-4f) << "the camera stops at the wall";
    EXPECT_NEAR((Eye().y - x.y) / (Eye().z - x.z), 3.5f / 13.5f, 1e-3f) << "on the line of view";
}

TEST_F(CameraFollow, ATooSteepPitchAppliesOnlyTheYaw) {
    mBehaviour.SetPendingRotation(float(M_PI) / 2, 1.2f);
    mBehaviour.Apply(0.05f);
    // The pitch would add to the elevation the offset already has. It is dropped, so the height
    // stays 3.5 while the yaw swings the camera round at the same radius.
    EXPECT_NEAR(Eye().y, 3.5f, 1e-3f) << "no pitch";
    EXPECT_NEAR(std::hypot(Eye().x - 100, Eye().z - 50), 3.5f, 1e-3f) << "turned about the character";
    EXPECT_NEAR(Eye().z, 50, 1e-3f);
}

TEST_F(CameraFollow, OffsetsEaseHalfWayAtATwentiethOfASecondAndThenSnap) {
    mBehaviour.Apply(0.05f);
    mBehaviour.SetRelCameraPos({0, 3.5f, 7.5f});
    mBehaviour.Apply(0.05f);
    // Apply places the camera first and eases the offset afterwards. The gap from 3.5 to 7.5 is 4,
    // half of it gives 5.5, and that value shows in the camera's position only on the next call.
    ExpectNear(mBehaviour.GetCurRelCameraPos(), {0, 3.5f, 5.5f}, "half of the gap");
    mBehaviour.Apply(0.05f);
    ExpectNear(Eye(), {100, 3.5f, 55.5f}, "placed by the eased offset");
    ExpectNear(mBehaviour.GetCurRelCameraPos(), {0, 3.5f, 6.5f}, "half of what is left");
    // Halving alone would still leave a gap of about a millionth after 20 rounds, so the exact
    // comparison below needs the snap.
    for (int i = 0; i < 20; ++i) mBehaviour.Apply(0.05f);
    EXPECT_EQ(mBehaviour.GetCurRelCameraPos().z, 7.5f) << "snapped once close";
}

}  // namespace
}  // namespace Fennibar
