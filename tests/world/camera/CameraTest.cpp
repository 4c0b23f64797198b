#include "world/camera/Camera.h"

#include <gtest/gtest.h>

#include "support/engine/SteppedClock.h"
#include "world/sprites/ISprite.h"

using namespace Zandrel;

namespace {

// Keeps its state in plain fields that the tests set directly. SetLocation has to store its value
// because Reset moves the attached sprite.
struct Puppet : ISprite {
    Puppet() : ISprite(nullptr) {}
    bool Render(Canvas*) override { return false; }
    bool RenderMid(Canvas*) override { return false; }
    void SetLocation(const CPOINT& to) override { location = to; }
    CPOINT GetLocation() const override { return location; }
    FPOINT GetVectorDirection() const override { return facing; }
    bool HasMoveRadis() const override { return walking; }

    CPOINT location;
    FPOINT facing;
    bool walking = false;
};

/// A view of 1024 x 768, centred on a puppet at (2000, 2000) of a map 8000 square.
struct CameraTest : testing::Test {
    void Start(QVCAMERA_UPDATE_TYPE type) {
        camera.SetSize(1024, 768);
        camera.SetCameraUpdateType(type);
        camera.Attach(&puppet);
        camera.Reset({2000, 2000}, 8000, 8000);
    }
    /// The view's centre after that many frames with the puppet there.
    CPOINT Follow(CPOINT location, int frames = 1) {
        puppet.location = location;
        for (int i = 0; i < frames; ++i) {
            // The clock moves along with the frame time handed to the camera; a test can also move
            // the clock alone to imitate a long pause.
            clock.Advance(20);
            camera.Update(0, 20, false);
        }
        return camera.GetViewport().Center();
    }

    SteppedClock clock;
    Puppet puppet;
    Camera camera;
};

TEST_F(CameraTest, CentresOnItsSpriteWithinTheMapAndTheBorder) {
    Start(QVCAMERA_HERO_ALWAYS_IN_CENTER);
    EXPECT_EQ(Follow({2100, 1900}), CPOINT(2100, 1900));
    EXPECT_EQ(Follow({0, 9000}), CPOINT(512, 8000 - 384));
    camera.SetBorder(1000, 0, 8000, 3000);
    // The border's left edge at 1000 plus 512 gives 1512, and its bottom at 3000 less 384 gives
    // 2616.
    EXPECT_EQ(Follow({600, 9000}), CPOINT(1512, 3000 - 384));

    camera.SetDirty(false);
    Follow({600, 9000});
    EXPECT_FALSE(camera.IsDirty()) << "a view that the border holds has not changed";

    camera.SetCameraUpdateType(QVCAMERA_UPDATE_TYPE(9));
    camera.Reset({-5, 100}, 512, 256);
    // Reset also brings the sprite itself onto the map, here from x -5 to 0.
    EXPECT_EQ(puppet.location, CPOINT(0, 100));
    EXPECT_EQ(Follow({300, 100}), CPOINT(512, 384)) << "a map smaller than the view lies at its left top";
    EXPECT_EQ(camera.GetCameraUpdateType(), 9);
}

TEST_F(CameraTest, DriftingRestsNearItsTargetAndJumpsToAFarOne) {
    Start(QVCAMERA_UPDATE_TYPE2);
    Follow({2000, 2000});
    // An offset of 10 pixels is too small to set the view moving, even over 50 frames.
    EXPECT_EQ(Follow({2010, 2000}, 50), CPOINT(2000, 2000));

    const int early = Follow({2500, 2000}, 10).x;
    EXPECT_GT(early, 2000);
    EXPECT_LT(early, 2100);
    EXPECT_NEAR(Follow({2500, 2000}, 300).x, 2500, 16);
    // About 3000 pixels away the view arrives within two frames, whereas 500 pixels took it a slow
    // drift.
    EXPECT_EQ(Follow({5500, 2000}, 2), CPOINT(5500, 2000));

    // Two frames begin a drift over 500 pixels, so the pause falls in the middle of a movement.
    Follow({5000, 2000}, 2);
    clock.Advance(60'000);
    EXPECT_EQ(Follow({5000, 2000}), CPOINT(5000, 2000)) << "a long pause does not throw it past the target";
}

TEST_F(CameraTest, TheBoxedTypesMoveOnlyOnceTheSpriteLeavesTheBox) {
    Start(QVCAMERA_FOLLOW_HERO_WHEN_OUT_OF_INSENCE);
    // The box reaches 64 pixels sideways and 32 up and down, limits included. The next position is
    // 6 and 8 pixels beyond it, and the view moves by just that excess.
    EXPECT_EQ(Follow({2064, 1968}), CPOINT(2000, 2000));
    EXPECT_EQ(Follow({2070, 1960}), CPOINT(2006, 1992));

    Start(QVCAMERA_FOLLOW_HEROS_DIR_WHEN_OUT_OF_INSENCE);
    EXPECT_EQ(Follow({2060, 2000}), CPOINT(2000, 2000));
    EXPECT_EQ(Follow({2070, 2005}), CPOINT(2010, 2005)) << "by the sprite's whole step";
    // The sprite's whole step of -1570 would put the centre at 440, left of the 512 that the map
    // allows. The box puts it at 500 + 64 instead.
    EXPECT_EQ(Follow({500, 2005}), CPOINT(564, 2005)) << "near the map's edge, by the box";
}

TEST_F(CameraTest, SmoothEasesAfterAWalkingSpriteWithoutPassingIt) {
    Start(QVCAMERA_HERO_ALWAYS_IN_CENTER);
    camera.SetCameraUpdateType(QVCAMERA_SMOOTH);
    EXPECT_EQ(Follow({2400, 1800}, 5), CPOINT(2000, 2000)) << "it does not walk";
    puppet.walking = true;
    int x = Follow({2400, 1800}, 5).x;
    EXPECT_LT(x, 2050);
    // exchange returns the old centre by value while the macro takes x by reference, so the old
    // centre is compared with the new one and a step backwards fails.
    for (int frame = 0; frame < 100; ++frame) EXPECT_LE(std::exchange(x, Follow({2400, 1800}).x), x);
    EXPECT_NEAR(x, 2400, 1);
    EXPECT_NEAR(camera.GetViewport().Center().y, 1800, 1);
}

TEST_F(CameraTest, BattleLooksAheadAndSurvivesASpriteThatFacesNowhere) {
    Start(QVCAMERA_BATTLE_SMOOTH);
    // Without a facing the view rests 20 pixels above the sprite. Facing (3, 4) has length 5, and
    // 40 pixels along it add (24, 32), which gives (2024, 2012).
    EXPECT_EQ(Follow({2000, 2000}, 10), CPOINT(2000, 1980));
    puppet.facing = {3, 4};
    EXPECT_EQ(Follow({2000, 2000}, 50), CPOINT(2024, 2012));
}

TEST_F(CameraTest, ShakingDoesNotDrift) {
    struct Shaker : ShakeScreenController {
        CPOINT GetShakeScreenAdjust(int, int) override { return {5, -3}; }
    } shaker;
    Start(QVCAMERA_FOLLOW_HERO_WHEN_OUT_OF_INSENCE);
    camera.SetShakeScreenController(&shaker);
    // The adjustment counts once, not once per frame, which would have given (2025, 1985).
    EXPECT_EQ(Follow({2000, 2000}, 5), CPOINT(2005, 1997));
}

TEST_F(CameraTest, ZoomsAboutTheCentreAScreenPointOrAWorldPoint) {
    Start(QVCAMERA_HERO_ALWAYS_IN_CENTER);
    camera.SetScale(2);
    // A scale of 0 is ignored, so the view stays at half size, 512 by 384, about (2000, 2000).
    camera.SetScale(0);
    EXPECT_EQ(camera.GetViewport(), CRECT(1744, 1808, 2256, 2192));
    // The screen's right top corner shows the world point (2256, 1808), which stays in place while
    // the view grows to 1024 by 768.
    camera.SetScaleWithFocus(1, {1024, 0});
    EXPECT_EQ(camera.GetViewport(), CRECT(1232, 1808, 2256, 2576));
    // Centres a view of 256 by 192 on the world point (500, 600) and leaves no sprite attached, so
    // a following update does not pull the view back.
    camera.SetScaleWithPoint(4, {500, 600});
    EXPECT_EQ(camera.GetViewport(), CRECT(372, 504, 628, 696));
    EXPECT_EQ(camera.GetAttached(), nullptr);
}

}  // namespace
