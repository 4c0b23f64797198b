// The engine with its 3D bridge on the sample game's own pack, through a hundred map changes and its exit.

#include <gmock/gmock.h>

#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/QV3DEngine.h"
#include "scene/manager/IMSceneManager.h"
#include "support/engine/QuietApp.h"
#include "support/platform/Paths.h"
#include "support/runtime/EngineHost.h"
#include "world/World.h"
#include "world/sprites/C3DSprite.h"

using namespace Zandrel;

namespace {

/// Where the sample puts its hero, and his figure: a character that the 3D engine draws.
constexpr CPOINT kStart{1428, 792};
constexpr const char* kHeroModel = "3_swalker";
constexpr int kChanges = 100;
/// Waiting for the file thread, each frame leaves it that long; no load of the sample's map, even slowed down by a
/// sanitizer, takes that many frames.
constexpr useconds_t kFramePause = 2000;
constexpr int kPatience = 15000;

/// The names of the 3D scene's root nodes.
std::set<std::string> SceneNodes() {
    std::set<std::string> names;
    for (const auto& [name, node] : Fennibar::IMSceneManager::spSceneManager->GetRootNodes())
        names.insert(name.c_str());
    return names;
}

/// The real engine, drawing on a small screen, started with its 3D bridge on the sample game's packages.
class SampleEngine {
public:
    SampleEngine() {
        std::filesystem::copy(
            BuildPath("game/artres"), host.files.Path("artres"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(host.Run(&app));
        host.FinishStartUp();
    }

    World& world() { return *engine.GetWorld(); }

    /// Frames until `done` holds; false when it never does.
    template <typename Condition>
    bool FramesUntil(Condition done) {
        for (int frame = 0; frame < kPatience; ++frame) {
            if (done()) return true;
            host.Frames(1);
            usleep(kFramePause);
        }
        return done();
    }

    /// The hero, standing at the start once his model has come in the background.
    C3DSprite* SpawnHero() {
        ISprite* const sprite = world().NewSprite(QVSL_MIDDLE1, kHeroModel, true);
        auto* const hero = dynamic_cast<C3DSprite*>(sprite);
        EXPECT_NE(hero, nullptr) << "a 3D sprite";
        if (!hero) return nullptr;
        hero->SetScale(50);
        hero->SetDefaultAction("stand", QVSALT_ASYNC, 1, false);
        hero->SetLocation(kStart);
        if (!FramesUntil([hero] { return !hero->IsLoading(); }) || !hero->IsModelValid()) {
            ADD_FAILURE() << "the hero's model does not come";
            return nullptr;
        }
        return hero;
    }

    /// Hears of the models that came in the background, as the sample's application does.
    struct App : QuietApp<> {
        void On3DSpriteLoaded(ISprite*) override {}
    } app;
    EngineHost host{1280 / 4, 720 / 4};
    Engine& engine = host.engine;
};

/// Each change takes the map down and reads it anew: every other one in the background as the sample does it (the
/// file thread reads the map while the main thread draws), the others at once, with the regions in view read in the
/// background while the next change comes.
TEST(SampleMapThreads, AHundredMapChangesRenewTheMapAndTheSceneAndTheExitLeavesNoResourceBehind) {
    if (!std::filesystem::exists(BuildPath("game/artres"))) GTEST_SKIP() << "the sample game is packed on the desktop";
    SampleEngine game;
    World& world = game.world();
    ASSERT_TRUE(world.LoadMap("village", "village/maze.dat", kStart, 0, false, true));
    ASSERT_NE(QV3DEngine::GetInstance(), nullptr);
    const int freshRegion = world.GetMapExtraRegion();
    constexpr int kMarkedRegion = 64;  // marks the map of the moment: a map read anew has its own region
    ASSERT_NE(freshRegion, kMarkedRegion);
    const std::set<std::string> bare = SceneNodes();
    C3DSprite* hero = game.SpawnHero();
    ASSERT_NE(hero, nullptr);

    for (int change = 0; change < kChanges; ++change) {
        SCOPED_TRACE(change);
        const std::string heroNode = hero->GetGSprite()->GetNode()->GetName().c_str();
        std::set<std::string> expected = bare;
        expected.insert(heroNode);
        ASSERT_EQ(SceneNodes(), expected) << "the map's scene is the bare scene and its hero";
        world.SetMapExtraRegion(kMarkedRegion);
        world.SetEffect("particle/psl/fountain", QVEL_ABOVE_SPRITE, kStart.x, kStart.y - 80, true);
        game.host.Frames(3);

        world.DeleteSprite(hero);
        if (change % 2 == 0) {
            ASSERT_TRUE(world.UnloadMap());
            ASSERT_FALSE(world.IsMapLoaded());
            ASSERT_TRUE(world.LoadMap("village", "village/maze.dat", kStart, 0, true, false));
            ASSERT_TRUE(game.FramesUntil([&] { return world.IsMapLoaded() && world.GetMapName() == "village"; }));
        } else {
            ASSERT_TRUE(world.LoadMap("village", "village/maze.dat", kStart, 0, false, false));
        }
        ASSERT_EQ(world.GetMapName(), "village");
        EXPECT_EQ(world.GetMapExtraRegion(), freshRegion) << "the map was read anew";
        game.host.Frames(1);
        ASSERT_EQ(SceneNodes(), bare) << "the old map's hero has left the 3D scene";

        hero = game.SpawnHero();
        ASSERT_NE(hero, nullptr);
        const std::string newNode = hero->GetGSprite()->GetNode()->GetName().c_str();
        EXPECT_NE(newNode, heroNode) << "a new hero's node";
    }
    game.host.Frames(3);

    game.engine.Exit();
    EXPECT_EQ(QV3DEngine::GetInstance(), nullptr);
    EXPECT_EQ(game.host.log.Count("resource leak"), 0);
    EXPECT_FALSE(game.host.log.Contains("resources still listed"));
}

}  // namespace
