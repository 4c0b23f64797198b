/*
 * Checks a camera node's axes, view matrix, walking and shaking, and then the controller that
 * moves it by velocities. Cameras mostly come from one helper that creates and initialises them,
 * and points are taken into view space by the camera's own matrix. World values are read after an
 * update of the transform, since a change to the local placement has to be carried there first.
 * The controller holds its camera by a weak pointer, so the test's own pointer decides how long
 * the camera lives.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/camera/MCameraController.h"
#include "scene/camera/MCameraNode.h"

namespace Fennibar {
namespace {

constexpr float kPi = 3.14159265f;

void ExpectNear(const MVector3& actual, const MVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

MCameraNodePtr Camera(MCameraType type, const MVector3& look = {0, 0, 1}, const MVector3& right = {1, 0, 0},
                      const MVector3& position = {0, 0, 0}) {
    const auto camera = MakeRefCounted<MCameraNode>("camera");
    camera->Init(type, look, right, position);
    return camera;
}

/// A point in view space, by the view matrix.
MVector3 InView(const MCameraNode& camera, const MVector3& p) {
    MVector3 out;
    Vec3TransformCoord(out, p, camera.GetViewMatrix());
    return out;
}

TEST(CameraNode, InitNormalisesTheAxesAndBuildsTheView) {
    const auto camera = Camera(CT_Free, {0, 0, 5}, {3, 0, 0}, {1, 2, 3});
    EXPECT_EQ(camera->GetNodeType(), SNT_Camera);
    EXPECT_EQ(camera->GetMacroType(), SNMT_Camera);
    // Look and right go in with lengths 5 and 3. Normalised, (0,0,1) x (1,0,0) gives (0,1,0); with
    // the lengths kept, up would come out as (0,15,0).
    ExpectNear(camera->GetLocalUp(), {0, 1, 0}, "up is look x right");
    ExpectNear(camera->GetWorldPosition(), {1, 2, 3}, "position");
    ExpectNear(InView(*camera, {1, 2, 3}), {0, 0, 0}, "the eye is the origin of view space");
    // Less the eye at (1,2,3) the point is (1,0,10), and unit axes along x, y and z leave it so.
    ExpectNear(InView(*camera, {2, 2, 13}), {1, 0, 10}, "right, up and look are the view axes");
}

TEST(CameraNode, WorldPlacementComesFromAboveTheCamera) {
    const auto parent = MakeRefCounted<MSceneNode>("rig", SNT_Asset, SNMT_Model);
    parent->SetLocalTrans({100, 0, 0});
    const auto camera = MakeRefCounted<MCameraNode>("camera");
    // A link has two halves: this call tells the child its parent, and _AddChild lets the parent's
    // update reach the child.
    camera->_SetParent(parent.Get(), false, nullptr, MMatrix::Identity);
    parent->_AddChild(MSceneNodePtr(camera));
    camera->Init(CT_Free, {0, 0, 1}, {1, 0, 0}, {0, 0, 10});
    parent->UpdateNodeByElapseTime(0, false);
    // The rig gives x 100 and the camera z 10. Were the camera's position applied twice, z would
    // be 20.
    ExpectNear(camera->GetWorldPosition(), {100, 0, 10}, "the camera's own position counts once");
}

TEST(CameraNode, GroundCamerasKeepToTheHorizontal) {
    const float down = -kPi / 4;
    const struct {
        MCameraType type;
        float heightAfterWalk;
    } cases[] = {{CT_Ground, 5}, {CT_Free, 5 - std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        const auto camera = Camera(c.type, {0, 0, 1}, {1, 0, 0}, {0, 5, 0});
        camera->Move(CM_PitchDown, down);  // look 45 degrees down, whichever way pitch turns
        const float lookY = camera->GetLocalLook().y;
        // The sign follows the look, so the free camera ends lower whichever way a negative pitch
        // turns it.
        camera->Walk(lookY < 0 ? 2 : -2);
        EXPECT_NEAR(camera->GetLocalPosition().y, c.heightAfterWalk, 1e-5) << c.type;
    }
    const auto ground = Camera(CT_Ground);
    const MVector3 up = ground->GetLocalUp();
    ground->Roll(1);
    ExpectNear(ground->GetLocalUp(), up, "a ground camera does not roll");
    // Flying still changes the height of a ground camera; walking is what keeps it level.
    ground->Fly(3);
    EXPECT_NEAR(ground->GetLocalPosition().y, 3, 1e-6);
}

TEST(CameraNode, YawOfAGroundCameraTurnsAboutTheWorldUp) {
    const auto camera = Camera(CT_Ground);
    // The pitch has to come first: it tips the camera's own up axis. A quarter yaw about that
    // tipped axis would swing right onto the old look line and give it a y of about 0.3 in size.
    camera->Pitch(0.3f);
    camera->Yaw(kPi / 2);
    EXPECT_NEAR(camera->GetLocalRight().y, 0, 1e-6) << "right stays horizontal";
    // The quarter turn carries right from the x axis to the z axis; the sign is left open.
    EXPECT_NEAR(std::fabs(camera->GetLocalRight().z), 1, 1e-5);
}

TEST(CameraNode, ShakeIsAppliedOnceAndEveryMoveMarksTheNode) {
    const auto camera = Camera(CT_Free);
    camera->AddShakeVector({1, 0, 0});
    camera->AddShakeVector({0, 2, 0});
    // Taking the shakes into the transform uses them up, so the second call finds nothing left to
    // add.
    camera->UpdateTransformMatrix();
    ExpectNear(camera->GetWorldPosition(), {1, 2, 0}, "the sum of the shakes");
    camera->UpdateTransformMatrix();
    ExpectNear(camera->GetWorldPosition(), {0, 0, 0}, "and only once");

    // Clears the dirty flag, so that the move below is what raises it again.
    camera->UpdateNodeByElapseTime(0, false);
    ASSERT_FALSE(camera->IsLocalDirty());
    // The flag must come up even for a bare number cast to a move.
    camera->Move(static_cast<MCameraMove>(99), 1);
    EXPECT_TRUE(camera->IsLocalDirty());
}

TEST(CameraController, MovesByItsVelocitiesUnlessBothAreStill) {
    const auto camera = Camera(CT_Free);
    MCameraController controller{MRefCountWPtr<MCameraNode>(camera)};
    // The node must start clean, or the check that nothing was touched would prove nothing.
    camera->UpdateNodeByElapseTime(0, false);
    controller.mLinearVelocity = {0.01f, 0, 0.02f};
    controller.OnFrameBegin(1);
    EXPECT_FALSE(camera->IsLocalDirty()) << "below the threshold nothing is touched";

    controller.mLinearVelocity = {0, 0, 2};
    controller.OnFrameBegin(0.5f);
    ExpectNear(camera->GetLocalPosition(), {0, 0, 1}, "walked half a second at 2");

    unsigned move = 0;
    EXPECT_TRUE(controller.GetMappedKey('W', move));
    EXPECT_EQ(move, static_cast<unsigned>(CM_WalkForward));
    EXPECT_TRUE(controller.GetMappedKey('A', move));
    EXPECT_EQ(move, static_cast<unsigned>(CM_StrafeLeft));
    EXPECT_FALSE(controller.GetMappedKey('Q', move));
}

TEST(CameraController, ACameraThatIsGoneIsLeftAlone) {
    auto camera = Camera(CT_Free);
    MCameraController controller{MRefCountWPtr<MCameraNode>(camera)};
    // A turning velocity keeps the update from ending early just because the camera is still.
    controller.mAngularVelocity = {1, 1, 1};
    // Drops the test's owning pointer, which leaves the controller's weak one without a camera.
    // The test passes if the update returns normally.
    camera.ReleaseRef();
    controller.UpdateCamera(1);
}

}  // namespace
}  // namespace Fennibar
