/*
 * Steps character roles frame by frame through scenes built from triangles and checks where they
 * end up. A test usually fills a Soup, passes it to Load, which puts it into the shared scene as
 * "level", places a role with Role and then drives it with Walk or Rest. Frame time comes from
 * gNow through the clock the fixture installs, so the distances expected can be worked out by
 * hand. Scene, gravity and clock outlive a single test, so the fixture sets them up before each
 * one and puts them back after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/stream/MStream.h"
#include "collision/roles/IMCollisionRole.h"
#include "collision/scene/IMCollisionScene.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

// At the walking speed of 3 units a second, one frame of this length covers 0.1 units, so 60
// frames cover up to 6. The positions expected below rest on that.
constexpr float kFrame = 1.0f / 30;
// Tests may change it to alter the length of the coming frames; the fixture's constructor sets it
// back to kFrame.
float gNow = kFrame;

float FrameSeconds() {
    return gNow;
}

/// Triangles built in code, counter-clockwise seen from the side they face.
class Soup {
public:
    Soup& Quad(const MVector3& a, const MVector3& b, const MVector3& c, const MVector3& d) {
        // Two triangles share the diagonal from a to c. The corners must go round
        // counter-clockwise as seen from the front, or both triangles face the wrong way.
        corners.insert(corners.end(), {a, b, c, a, c, d});
        return *this;
    }
    /// The floor y = 0 from -20 to 20, facing up.
    Soup& Floor() { return Quad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}); }
    /// A block from x0 to x1, z -10 to 10, `height` tall: its top and its faces towards -x and +x.
    Soup& Step(float x0, float x1, float height) {
        Quad({x0, height, -10}, {x0, height, 10}, {x1, height, 10}, {x1, height, -10});
        Quad({x0, 0, -10}, {x0, 0, 10}, {x0, height, 10}, {x0, height, -10});
        // The sides towards -z and +z stay open, so a role has to keep within z -10 to 10 for the
        // block to act as a solid one.
        return Quad({x1, 0, 10}, {x1, 0, -10}, {x1, height, -10}, {x1, height, 10});
    }

    std::vector<MVector3> corners;
};

/// The role of a character 1.8 tall and 0.6 wide, in a scene of one soup, with gravity; stepped frame by frame.
class CapsuleRole : public testing::Test {
protected:
    CapsuleRole() {
        SetRoleFrameClock(FrameSeconds);
        gNow = kFrame;
        mScene.SetGravity(-9.8f);
    }
    ~CapsuleRole() override {
        // Done for tests that never called Load as well; the name has to match the one used there.
        mScene.RemoveStaticObjectByName("level");
        mScene.SetGravity(0);
        SetRoleFrameClock(nullptr);
    }

    void Load(const Soup& soup) {
        // Three corners make one triangle, hence the count divided by 3 and a stride of three
        // vectors from one triangle to the next.
        mScene.AddStaticObject(
            "level", IMCollisionObjectFactory::GetInstance().CreateTriangles(
                         soup.corners.data(), static_cast<unsigned>(soup.corners.size() / 3), 3 * sizeof(MVector3)));
    }

    RolePtr Role(const MVector3& at) {
        RolePtr role = IMCollisionRoleFactory::GetInstance().CreateRole({0, 0, 0}, {0.6f, 1.8f, 0.6f}, {0, 0, -1});
        role->Displace(at, true);
        return role;
    }

    /// Frames of walking along the direction at 3 units a second.
    static void Walk(IMCollisionRole& role, const MVector3& direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Move comes before Update in each frame: the tests read the new position only after
            // Update has run.
            role.Move(direction, 3);
            role.Update();
        }
    }

    static void Rest(IMCollisionRole& role, int frames) {
        // With no Move between the updates, what still shifts the role is gravity and the ground
        // beneath it.
        for (int i = 0; i < frames; ++i) role.Update();
    }

    IMCollisionScene& mScene = IMCollisionScene::GetInstance();
};

TEST_F(CapsuleRole, ADroppedRoleLandsOnTheGround) {
    Load(Soup().Floor());
    const RolePtr role = Role({0, 3, 0});
    Rest(*role, 60);
    EXPECT_NEAR(role->GetPosition().y, 0, 0.01f);
    EXPECT_TRUE(role->IsOnGround());
    EXPECT_FALSE(role->IsFloating());
    EXPECT_EQ(static_cast<MCapsuleRole&>(*role).GetVerticalSpeed(), 0);
    EXPECT_TRUE(role->GetStandOnObject());
}

TEST_F(CapsuleRole, ALowStepIsClimbedAndAHighOneStops) {
    // The two blocks stand on either side of the start: one 0.3 high towards +x, one 1.0 high
    // towards -x. The same walk of 60 frames is made to each, so the height of the step is what
    // decides the outcome.
    Load(Soup().Floor().Step(2, 8, 0.3f).Step(-8, -2, 1.0f));
    const RolePtr climber = Role({0, 0, 0});
    Rest(*climber, 5);
    Walk(*climber, {1, 0, 0}, 60);
    EXPECT_GT(climber->GetPosition().x, 4);
    EXPECT_NEAR(climber->GetPosition().y, 0.3f, 0.02f);

    const RolePtr stopped = Role({0, 0, 0});
    Rest(*stopped, 5);
    Walk(*stopped, {-1, 0, 0}, 60);
    // The face is at x = -2, the radius is half of the 0.6 width, and a gap of 0.1 is kept: -2 +
    // 0.3 + 0.1 = -1.6.
    EXPECT_NEAR(stopped->GetPosition().x, -2 + 0.3f + 0.1f, 0.02f) << "at the wall of the step, a skin away";
    EXPECT_NEAR(stopped->GetPosition().y, 0, 0.02f);
}

TEST_F(CapsuleRole, AWallIsSlidAlong) {
    Load(Soup().Floor().Step(2, 8, 3));
    const RolePtr role = Role({1, 0, 0});
    Rest(*role, 5);
    Walk(*role, {1, 0, 1}, 30);
    // The gap of 0.1 is measured along the 45 degree path, so straight towards the wall it is 0.1
    // * 0.7071, about 0.071. That puts the role at 2 - 0.3 - 0.071 = 1.629.
    EXPECT_NEAR(role->GetPosition().x, 2 - 0.3f - 0.1f * 0.70710677f, 0.01f) << "a skin away along the approach";
    EXPECT_GT(role->GetPosition().z, 1.5f) << "the motion along the wall goes on";
    EXPECT_NEAR(role->GetPosition().y, 0, 0.02f);
}

TEST_F(CapsuleRole, ARoleSlipsOnASlopeTooSteepAndStandsOnAGentleOne) {
    // Two ramps rising towards +x: 60 degrees from x = 0, 30 degrees from x = -20 down to x = -12.
    const float steep = std::tan(60 * kMathPi / 180), gentle = std::tan(30 * kMathPi / 180);
    Soup soup;
    soup.Floor();
    soup.Quad({0, 0, -10}, {0, 0, 10}, {4, 4 * steep, 10}, {4, 4 * steep, -10});
    soup.Quad({-20, 0, -10}, {-20, 0, 10}, {-12, 8 * gentle, 10}, {-12, 8 * gentle, -10});
    Load(soup);

    // At x = 2 the steep ramp is 2 * tan 60, about 3.46, high, and the role starts 0.5 above that.
    // Three frames go by before the first height is taken, and the slide is measured from there.
    const RolePtr slipping = Role({2, 2 * steep + 0.5f, 0});
    Rest(*slipping, 3);
    const float firstHeight = slipping->GetPosition().y;
    Rest(*slipping, 60);
    EXPECT_LT(slipping->GetPosition().y, firstHeight - 1) << "slid down";
    EXPECT_LT(slipping->GetPosition().x, 1.5f);

    const RolePtr standing = Role({-16, 4 * gentle + 0.5f, 0});
    Rest(*standing, 30);
    // The gentle ramp starts at x = -20, so at x = -16 it is 4 * tan 30, about 2.31, high. After
    // 30 frames to land, another 60 must not move the role by more than 0.01.
    const MVector3 settled = standing->GetPosition();
    Rest(*standing, 60);
    EXPECT_TRUE(FloatsNear(standing->GetPosition(), settled, 0.01f));
    EXPECT_TRUE(standing->IsOnGround());
    EXPECT_FALSE(standing->IsFloating());
}

TEST_F(CapsuleRole, WithoutGravityALedgeKeepsTheRolesHeight) {
    mScene.SetGravity(0);
    // The tops are at 2 and 1.8, so walking over x = 0 leaves a gap of 0.2 under the role. Twenty
    // frames take it from x = -1 to about x = 1, the end of the lower block.
    Load(Soup().Step(-10, 0, 2).Step(0, 1, 1.8f));
    const RolePtr role = Role({-1, 2, 0});
    Walk(*role, {1, 0, 0}, 20);
    EXPECT_GT(role->GetPosition().x, 0.5f);
    EXPECT_NEAR(role->GetPosition().y, 2, 1e-4f);
    EXPECT_FALSE(role->IsOnGround());
    EXPECT_FALSE(role->IsFloating()) << "ground within 0.5 below";
}

TEST_F(CapsuleRole, SizesFitTheCapsule) {
    // The larger of the two widths counts for both, as 1 and 0.6 give 1. The width also stays 0.01
    // below the height: a height of 1.5 cuts 2 down to 1.49. A size of zero is raised to a height
    // of 0.1, with 0.09 as the width.
    const struct {
        MVector3 asked, size;
    } cases[] = {
        {{0, 0, 0}, {0.09f, 0.1f, 0.09f}},
        {{1, 3, 0.6f}, {1, 3, 1}},
        {{2, 1.5f, 2}, {1.49f, 1.5f, 1.49f}},
    };
    for (const auto& c : cases) {
        const RolePtr role = IMCollisionRoleFactory::GetInstance().CreateRole({}, c.asked, {0, 0, 1});
        EXPECT_TRUE(FloatsNear(role->GetSize(), c.size, 1e-6f));
    }
}

TEST_F(CapsuleRole, FallsAreCappedAndJumpsRise) {
    const RolePtr role = Role({0, 1000, 0});
    // At 9.8 a second the speed reaches 64 after about 6.5 seconds, or 196 frames, so 400 frames
    // run well past the cap. No level is loaded that could stop the fall.
    for (int i = 0; i < 400; ++i) role->Update();
    EXPECT_EQ(static_cast<MCapsuleRole&>(*role).GetVerticalSpeed(), -64);
    const RolePtr resting = Role({0, 0, 0});
    mScene.SetGravity(0);
    // A role that has not jumped already counts as going down, though it has no speed; an upward
    // jump is what turns the answer to false.
    EXPECT_TRUE(resting->IsJumpingDown());
    resting->Jump(5);
    EXPECT_FALSE(resting->IsJumpingDown());
}

TEST_F(CapsuleRole, AMoveWithoutTimeOrSpeedMovesNothing) {
    mScene.SetGravity(0);
    const RolePtr role = Role({0, 0, 0});
    // With a frame of no length, even a speed of 5 covers no distance, and the role must not
    // report that it is moving.
    gNow = 0;
    role->Move({1, 0, 0}, 0);
    role->Move({1, 0, 0}, 5);
    role->Update();
    EXPECT_TRUE(FloatsNear(role->GetPosition(), {0, 0, 0}));
    EXPECT_FALSE(role->IsMoving());
    // Nor does a move at the speed of a role that has none.
    gNow = kFrame;
    role->SetVelocity(0);
    role->Move({1, 0, 0}, 0);
    role->Update();
    EXPECT_TRUE(FloatsNear(role->GetPosition(), {0, 0, 0}));
    EXPECT_FALSE(role->IsMoving());
}

TEST_F(CapsuleRole, RolesPassThroughRolesAndRays) {
    mScene.SetGravity(0);
    const RolePtr a = Role({0, 0, 0}), b = Role({3, 0, 0});
    a->AddToCollisionScene("a");
    b->AddToCollisionScene("b");
    // Forty frames of 0.1 make 4 units, straight through the role at x = 3. Any push between the
    // two would show in the final x.
    Walk(*a, {1, 0, 0}, 40);
    EXPECT_NEAR(a->GetPosition().x, 4, 1e-4f) << "through the other role";
    MVector3 hit;
    // The ray runs at half the height of a cube of 2, along the line where both roles stand, and
    // still finds neither.
    EXPECT_FALSE(mScene.RayCast({-5, 1, 0}, {1, 0, 0}, 20, hit, 1));
    a->RemoveFromCollisionScene();
    b->RemoveFromCollisionScene();
}

TEST_F(CapsuleRole, ResizingKeepsFacingAndScene) {
    const RolePtr role = Role({0, 0, 0});
    role->AddToCollisionScene("resized");
    role->SetFaceDirection({1, 0, 0});
    // The values are factors, not a new size: 0.6, 1.8 and 0.6 become 1.2, 3.6 and 1.2.
    role->Resize({2, 2, 2});
    EXPECT_TRUE(FloatsNear(role->GetSize(), {1.2f, 3.6f, 1.2f}, 1e-5f));
    EXPECT_TRUE(FloatsNear(role->GetFaceDirection(), {1, 0, 0}, 1e-6f));
    auto& capsule = static_cast<MCapsuleRole&>(*role).GetCapsule();
    EXPECT_EQ(capsule->GetName(), "resized") << "the new capsule is in the scene";
    role->RemoveFromCollisionScene();

    MemoryStream out;
    RolePtr written = role;
    out << written;
    // Reading uses the same operator as writing; a stream made from bytes fills the pointer
    // instead of storing it.
    MemoryStream in(out.Bytes());
    RolePtr read;
    in << read;
    EXPECT_TRUE(FloatsNear(read->GetSize(), {1.2f, 3.6f, 1.2f}, 1e-5f));
}

}  // namespace
