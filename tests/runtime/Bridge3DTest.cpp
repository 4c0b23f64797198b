// The 2D engine with and without its 3D bridge, and the bridge through many map changes.

#include <gmock/gmock.h>

#include "runtime/QV3DEngine.h"
#include "support/runtime/GladeEngine.h"
#include "support/world/SceneFiles.h"
#include "world/World.h"
#include "world/sprites/ISprite.h"

using namespace Zandrel;

namespace {

TEST(Bridge3D, TheWorldLooksTheSameWithTheBridgeAsWithout) {
    const Frame with = [] {
        GladeEngine world(true);
        world.EnterGlade();
        return world.StillPicture();
    }();
    EXPECT_GT(with.Count(kStone), 0) << "the tower is in view";
    EXPECT_GT(with.Count(kWhite), 0) << "and the interface's box";
    const Frame without = [] {
        GladeEngine world(false);
        world.EnterGlade();
        return world.StillPicture();
    }();
    EXPECT_LE(LargestDifference(with, without), 1);
}

/// Under the sanitizers too: the maps' pictures, the heroes' animations and the effects are read on the file thread
/// while the main thread draws and the 3D engine runs its frames.
TEST(Bridge3DThreads, AHundredMapChangesAndTheExitLeaveNoResourceBehind) {
    GladeEngine world(true);
    const char* const maps[][2] = {{"glade", "glade/maze.dat"}, {"meadow", "meadow/maze.dat"}};
    for (int change = 0; change < 100; ++change) {
        const auto& map = maps[change % 2];
        ASSERT_TRUE(world.engine.GetWorld()->LoadMap(map[0], map[1], {640, 360}, 0, change % 4 < 2, false)) << change;
        ISprite* const hero = world.engine.GetWorld()->NewSprite(QVSL_MIDDLE1, "hero", true);
        hero->SetLocation({600 + change, 400});
        hero->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
        hero->SetDefaultAction("stand", QVSALT_ASYNC, 1, false);
        world.engine.CreateEffect("ani/spark", true);
        world.host.Frames(2);
        for (int frame = 0; frame < 500 && world.engine.GetWorld()->GetMapName() != map[0]; ++frame)
            world.host.Frames(1);
        ASSERT_EQ(world.engine.GetWorld()->GetMapName(), map[0]) << change;
        world.engine.GetWorld()->DeleteSprite(hero);
    }
    ASSERT_NE(QV3DEngine::GetInstance(), nullptr);
    world.engine.Exit();
    EXPECT_EQ(QV3DEngine::GetInstance(), nullptr);
    EXPECT_EQ(world.host.log.Count("resource leak"), 0);
    EXPECT_FALSE(world.host.log.Contains("resources still listed"));
}

}  // namespace
