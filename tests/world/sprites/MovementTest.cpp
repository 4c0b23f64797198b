/*
 * Moves a sprite over a small ground in timed frames and checks where it ends up and what it
 * reports. A typical test gives an order (a target, path points, a direction or a teleport),
 * advances time through the fixture's step, then compares the location or takes the reports
 * gathered since the last take. Orders and locations are in world pixels, while reports, maze
 * cells and ready-made paths are in logic pixels, so expected x values differ by the factor 1.5.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/world/SpriteStage.h"

using namespace Zandrel;

namespace {

/// World x is 1.5 times logic x, and the speed is 0.16 logic pixels a millisecond.
class MovementTest : public testing::Test {
protected:
    MovementTest() { mSprite.SetMoveMask(1); }

    void Step(unsigned milliseconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) mGround.Step(mSprite, milliseconds);
    }

    LightEngine mEngine;
    SpriteGround mGround{mEngine};
    // Declared after the engine and the ground, so it is destroyed before both.
    ComponentSprite mSprite{&mEngine, "", false};
};

TEST_F(MovementTest, ArrivesOnceAtTheTimeItsSpeedGives) {
    mSprite.SetLocation({30, 20});
    ASSERT_EQ(mSprite.MoveTo(30 + 237, 20, 0, nullptr), astar::kPathFound);  // 158 logic pixels: 987.5 ms
    Step(10, 98);
    EXPECT_EQ(mGround.TakeReports(), "moving to(178,20)");
    EXPECT_EQ(mSprite.GetDirection(), QVDIR_RIGHT);
    Step(10);
    EXPECT_EQ(mGround.TakeReports(), "waypoint arrived");
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(267, 20));

    // The move is over at once, but "stopped" is reported only after more idle time: not within
    // these 90 ms, but within the 500 ms that follow.
    Step(10, 9);
    EXPECT_FALSE(mSprite.IsMoving());
    EXPECT_EQ(mGround.TakeReports(), "");
    Step(10, 50);
    EXPECT_EQ(mGround.TakeReports(), "stopped");
    EXPECT_EQ(mGround.steps, 100);
}

TEST_F(MovementTest, TheBudgetCarriesPastWaypointsAndAPauseCountsAsOneFrame) {
    mSprite.AppendPathPoint(15, 0);
    mSprite.AppendPathPoint(15, 500);
    // 100 ms buy 16 logic pixels: 10 reach the first point (15 / 1.5), and the other 6 go
    // downwards in the same frame.
    Step(100);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(15, 6));
    // Uncut, 5000 ms would cover the whole way to 500; the sprite moves only 5 pixels, the worth
    // of about 32 ms.
    Step(5000);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(15, 11));

    mSprite.SetMoveSuspended(true);
    Step(100, 3);
    mSprite.SetMoveSuspended(false);
    Step(100);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(15, 27));
}

TEST_F(MovementTest, WalksRoundWallsWhateverTheSmoothingWindow) {
    mGround.SetMaze(std::vector<std::string>{std::string(20, '.'), std::string(19, '#') + ".", std::string(20, '.')});
    // The only gap is in column 19, so the way is at most about 2 * 19 * 16 + 32 = 640 logic
    // pixels, or 4000 ms; the 250 frames give 5000.
    for (const int window : {0, 1, 5}) {
        mEngine.config.SetSpriteMoveSmoothLimit(window);
        mSprite.SetLocation({12, 8});
        ASSERT_EQ(mSprite.MoveTo(12, 40, 0, nullptr), astar::kPathFound);
        for (int frame = 0; frame < 250; ++frame) {
            Step(20);
            const CPOINT at = mSprite.GetLogicLocation();
            ASSERT_TRUE(mGround.maze.IsFree(at.x / 16, at.y / 16)) << window;
        }
        EXPECT_EQ(mSprite.GetLocation(), CPOINT(12, 40)) << window;
    }
}

TEST_F(MovementTest, AQuickRestartIsNoStopAndAMoveOfNoLengthStillEnds) {
    mSprite.MoveTo(300, 0, 0, nullptr);
    Step(10);
    mSprite.StopMove();
    Step(10, 3);
    mSprite.MoveTo(0, 300, 0, nullptr);
    Step(10, 20);
    // The 30 ms without an order bring no "stopped". The first 10 ms covered 1.6 logic pixels,
    // which the report shows as (1,0).
    EXPECT_EQ(mGround.TakeReports(), "moving to(200,0) to(1,0) arrived to(0,300)");

    mSprite.StopMove();
    Step(50, 5);
    mGround.TakeReports();
    EXPECT_EQ(mSprite.MoveTo(0, 50, 100, nullptr), astar::kNothingToWalk);
    Step(50, 5);
    EXPECT_EQ(mGround.TakeReports(), "stopped");
}

TEST_F(MovementTest, HandlersMayGiveNewOrdersInTheMiddleOfAStep) {
    mSprite.MoveTo({{0, 0}, {4, 0, 0, 4, 0}, {400, 0, 0, 396, 0}});
    mGround.onReport = [&](const std::string& report) {
        if (report == "waypoint") mSprite.StopMove();
    };
    // The frame could cover 16 logic pixels, but the handler stops the sprite at the waypoint,
    // logic x 4, which is world x 6.
    Step(100);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(6, 0));
}

TEST_F(MovementTest, WithoutAMapOrdersAreRefusedAndTheStepEnds) {
    mSprite.AppendPathPoint(3, 0);
    mGround.mapLoaded = false;
    Step(100, 2);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(3, 0));
    EXPECT_EQ(mSprite.MoveTo(90, 0, 0, nullptr), astar::kNoPath);
    EXPECT_EQ(mSprite.MoveToNearest(90, 0, 0, nullptr), astar::kNoPath);
    EXPECT_FALSE(mSprite.InAttackRange({4, 0}, 50, 0));
}

TEST_F(MovementTest, ABlockedTargetGivesWayToTheNearestFreeCell) {
    mGround.SetMaze(std::vector<std::string>{"......###."});
    mSprite.SetLocation({12, 8});
    EXPECT_EQ(mSprite.MoveTo(204, 8, 0, nullptr), astar::kNoPath);
    EXPECT_EQ(mSprite.MoveToNearest(42, 8, 30, nullptr), astar::kNothingToWalk);
    EXPECT_EQ(mSprite.MoveToNearest(INT_MAX, INT_MIN, 0, nullptr), astar::kNoPath);
    // World x 204 is logic 136, in blocked cell 8. Cell 9 is nearer but cut off, so the walk ends
    // in the middle of cell 5, at 5 * 16 + 8 = 88.
    ASSERT_EQ(mSprite.MoveToNearest(204, 8, 0, nullptr), astar::kPathFound);
    Step(100, 10);
    EXPECT_EQ(mSprite.GetLogicLocation(), CPOINT(88, 8));
    EXPECT_EQ(mSprite.MoveToNearest(204, 8, 0, nullptr), astar::kAtTarget);

    EXPECT_FALSE(mSprite.InAttackRange({228, 8}, 100, 1));
    EXPECT_TRUE(mSprite.InAttackRange({228, 8}, 100, 2));
    // The target is at logic x 152, 64 from the sprite at 88: one more than this range.
    EXPECT_FALSE(mSprite.InAttackRange({228, 8}, 63, 2));
}

TEST_F(MovementTest, ASearchWindowConfinesOnlyItsOwnSearch) {
    const CPOINT window(240, 160);
    EXPECT_EQ(mSprite.MoveTo(100, 70, 0, &window), astar::kPathFound);
    // Half the window's width is 120: 100 lies within it, 130 does not.
    EXPECT_EQ(mSprite.MoveTo(130, 70, 0, &window), astar::kNoPath);
    EXPECT_TRUE(mSprite.InAttackRange({600, 0}, 500, 1));
}

TEST_F(MovementTest, AFreeWalkSlidesAlongWallsIntoTheCorner) {
    mGround.SetMaze(std::vector<std::string>{"........#", "#########"});
    mSprite.SetLocation({12, 8});
    mSprite.MoveDir(static_cast<float>(M_PI / 4));
    Step(500);
    // 500 ms cover 80 logic pixels, 56.6 along each axis. The wall stops y at 15, but x goes on to
    // 64.6, world 97, without gaining speed from the slide.
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(97, 15));
    Step(500, 3);
    EXPECT_EQ(mSprite.GetLogicLocation(), CPOINT(127, 15));
    EXPECT_TRUE(mSprite.HasMoveRadis());
}

TEST_F(MovementTest, FacingsBecomeDirections) {
    const struct {
        CPOINT toward;
        QVDIRECTION ofEight, ofFour;
    } cases[] = {{{10, 10}, QVDIR_BOTTOMRIGHT, QVDIR_BOTTOMRIGHT},
                 {{10, 3}, QVDIR_RIGHT, QVDIR_BOTTOMRIGHT},
                 {{0, 0}, QVDIR_TOP, QVDIR_TOPLEFT},
                 {{-4, 10}, QVDIR_BOTTOM, QVDIR_BOTTOMLEFT},
                 {{-10, 0}, QVDIR_LEFT, QVDIR_TOPLEFT},
                 {{5, -10}, QVDIR_TOPRIGHT, QVDIR_TOPRIGHT}};
    for (const auto& c : cases) {
        mSprite.SetDirection(c.toward.x, c.toward.y);
        mSprite.SetOnly4Dir(false);
        EXPECT_EQ(mSprite.GetDirection(), c.ofEight);
        mSprite.SetOnly4Dir(true);
        EXPECT_EQ(mSprite.GetDirection(), c.ofFour);
    }
}

TEST_F(MovementTest, AnotherSpriteCanFollowTheTrail) {
    astar::Path trail;
    mSprite.KeepMoveTrail(true);
    EXPECT_FALSE(mSprite.TakeMoveTrail(trail));
    mSprite.AppendPathPoint(48, 0);
    mSprite.AppendPathPoint(48, 64);
    Step(100, 3);
    ASSERT_TRUE(mSprite.TakeMoveTrail(trail));
    // Taking adds to the path: the follower below starts at the trail's first point, not at its
    // own location or where the second part begins.
    Step(100, 5);
    ASSERT_TRUE(mSprite.TakeMoveTrail(trail));

    ComponentSprite follower(&mEngine, "", false);
    follower.SetLocation({500, 500});
    follower.MoveTo(trail);
    mGround.Step(follower, 200);
    EXPECT_EQ(follower.GetLocation(), CPOINT(48, 0));
    mGround.Step(follower, 500);
    EXPECT_EQ(follower.GetLocation(), CPOINT(48, 64));
}

TEST_F(MovementTest, ATeleportGlidesHoldsAndThenEnds) {
    mSprite.TeleportWithBlur({100, -50}, 500, 200);
    Step(250);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(50, -25));
    Step(450);
    EXPECT_EQ(mSprite.GetLocation(), CPOINT(100, -50));
    // The glide of 500 ms and the hold of 200 have just run out; the report needs a further frame.
    EXPECT_EQ(mGround.TakeReports(), "");
    Step(1, 3);
    EXPECT_EQ(mGround.TakeReports(), "teleported");
}

TEST(SpriteLocation, LeavingTheMapIsReportedOnceEachTime) {
    struct : LightEngine {
        bool GetWaterDepth(const CPOINT& at, unsigned&) const override { return at.x >= 0; }
    } engine;
    struct : QuietApp<> {
        void OnSpriteLocationError(ISprite*) override { ++errors; }
        int errors = 0;
    } app;
    SpriteGround ground(engine);
    engine.app = &app;

    ComponentSprite sprite(&engine, "", false);
    // Leaving counts at -1 and again at the first -3, since 5 lies between; staying outside adds
    // nothing.
    for (const int x : {-1, -2, 5, -3, -3}) {
        sprite.SetLocation({x, 0});
        sprite.Render(nullptr);
    }
    EXPECT_EQ(app.errors, 2);
}

}  // namespace
