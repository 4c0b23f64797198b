/*
 * Runs the engine with a generated map, "glade", and checks the world as it appears on the screen,
 * in a capture and through the settings facade. EngineWorld writes the files and starts the
 * engine, but a test must finish the start-up, by itself or through EnterGlade, before there is a
 * world to put heroes in. EngineWorldThreads instead leaves loads under way and exits in the
 * middle of them.
 */
#include <gmock/gmock.h>

#include "runtime/Env.h"
#include "support/engine/LightEngine.h"
#include "support/engine/QuietApp.h"
#include "support/runtime/EngineHost.h"
#include "support/world/Generate.h"
#include "support/world/SceneFiles.h"
#include "world/sprites/ISprite.h"

using namespace Zandrel;

namespace {

struct Settings final : Env {
    explicit Settings(Engine& engine) : Env(engine) {}
};

/// The real engine around the map "glade". The screen is a quarter of the logic size, 1280 x 720.
class EngineWorld : public testing::Test {
protected:
    static constexpr int kLogicPerPixel = 4;

    // The files have to be there before Run, which fails without its mount configuration.
    EngineWorld() {
        Generate(host.files.Path("artres"), std::string(kHeroFiles) + kGladeFiles + EngineHost::kMountTheFolders);
        host.Run(&app);
    }

    /// The view begins at the map's corner.
    void EnterGlade() {
        // The world exists only after the start-up. (640, 360) is half the logic size, so the view
        // centred there begins at (0, 0).
        host.FinishStartUp();
        ASSERT_TRUE(engine.GetWorld()->LoadMap("glade", "glade/maze.dat", {640, 360}, 0, false, true));
    }

    ISprite* AddHero(CPOINT location, QVSPRITE_ACTION_LOAD_TYPE load = QVSALT_SYNC) {
        ISprite* const hero = engine.GetWorld()->NewSprite(QVSL_MIDDLE1, "hero", load != QVSALT_SYNC);
        hero->SetLocation(location);
        hero->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
        hero->SetDefaultAction("stand", load, 1, false);
        return hero;
    }

    Frame NextFrame() {
        host.Frames(1);
        return host.screen.ReadScreen();
    }

    // Whole-number division picks the pixel: logic (950, 50) is read at (237, 12).
    static Rgba At(const Frame& frame, CPOINT logic) {
        return frame.At(logic.x / kLogicPerPixel, logic.y / kLogicPerPixel);
    }

    struct App : QuietApp<> {
        void OnRenderUI(int) override { drawUi(); }
        std::function<void()> drawUi = [] {};
    } app;
    EngineHost host{1280 / kLogicPerPixel, 720 / kLogicPerPixel};
    Engine& engine = host.engine;
};

// The heroes differ in depth: the one at y 400 is sorted behind the tower, the one at y 440 before
// it.
TEST_F(EngineWorld, FramesSortAndDrawTheWorldBeneathTheUiAndAgainInANewContext) {
    EnterGlade();
    AddHero({590, 400});
    AddHero({620, 440});
    app.drawUi = [&] { engine.GetRenderer()->DrawBox(FRECT(800, 0, 900, 100), kOpaqueWhite, QVFM_SOLIDFILL); };

    NextFrame();
    const Frame frame = NextFrame();
    EXPECT_EQ(At(frame, {950, 50}), kGrass);
    EXPECT_EQ(At(frame, {850, 50}), kWhite);
    EXPECT_EQ(At(frame, {592, 380}), kStone) << "the tower hides the hero behind it";
    EXPECT_NE(At(frame, {622, 410}), kStone) << "but not the one before it";
    EXPECT_EQ(engine.GetViewport(), CRECT(0, 0, 1280, 720));

    // The stale entry must be gone afterwards, which shows that the map is refilled, not added to.
    Fennibar::CMap<std::string, int> models{{"stale", 1}};
    engine.GetAllSpriteDetail(models);
    EXPECT_THAT(models, testing::ElementsAre(testing::Pair("hero", 2)));

    host.screen.LoseAndRecreateContext();
    engine.OnResetDevice();
    EXPECT_EQ(NextFrame(), frame);
    engine.OnRendererRestore();
    EXPECT_EQ(At(NextFrame(), {592, 380}), kStone);
}

TEST_F(EngineWorld, ACaptureHoldsTheGroundOfALoadedMapWithoutItsSprites) {
    EXPECT_EQ(engine.CaptureWorld(), 0) << "no world";
    host.FinishStartUp();
    EXPECT_EQ(engine.CaptureWorld(), 0) << "no map";

    EnterGlade();
    AddHero({900, 300});
    EXPECT_NE(At(NextFrame(), {904, 280}), kGrass);
    const int capture = engine.CaptureWorld();
    ASSERT_NE(capture, 0);

    // With the map unloaded, whatever the next frame shows of the ground can only come from the
    // capture.
    engine.GetWorld()->UnloadMap();
    const FRECT screen(0, 0, 1280, 720);
    // The capture needs the vertical flip to stand upright, with the sand of the upper left corner
    // at (12, 12).
    app.drawUi = [&] { engine.GetRenderer()->DrawPicture({.handle = capture, .pRect = &screen, .bFlipV = true}); };
    const Frame frame = NextFrame();
    EXPECT_EQ(At(frame, {12, 12}), kSand);
    EXPECT_EQ(At(frame, {904, 280}), kGrass);
}

class EngineWorldThreads : public EngineWorld {
protected:
    EngineWorldThreads() {
        host.FinishStartUp();
        EXPECT_TRUE(engine.GetWorld()->PrefetchMapRes("glade", "glade/maze.dat", {640, 360}, true));
        AddHero({}, QVSALT_ASYNC);
        engine.CreateEffect("ani/spark", true);
        engine.HoldEffect("ani/halo");
        // Makes sure that the tests below really begin with reads outstanding.
        EXPECT_GT(engine.GetFileIO()->GetPendingCount(), 0);
    }

    static unsigned LiveObjects() { return GUObject::s_spriteNum + GUObject::s_effectNum; }

    // Initialised before the constructor's body runs, so the hero and the effects made there are
    // not in this count.
    const unsigned objectsBefore = LiveObjects();
};

TEST_F(EngineWorldThreads, ExitDisposesOfAllThatIsBeingRead) {
    engine.Exit();
    EXPECT_EQ(LiveObjects(), objectsBefore);
}

TEST_F(EngineWorldThreads, ExitDisposesOfAllThatWasReadButNotHandedBack) {
    // The reads finish here, but no frame runs to hand them back, so Exit finds them done and
    // undelivered.
    WaitUntilIdle(engine.GetFileIO()->GetExecutor());
    engine.Exit();
    EXPECT_EQ(LiveObjects(), objectsBefore);
}

TEST_F(EngineWorld, TheSettingsFacadeReachesEachOwnerAndGetsByWithoutAWorld) {
    Settings settings(engine);
    // Without a world the setter reports failure and the getter answers true.
    EXPECT_FALSE(settings.EnableRenderDuringLoading(false));
    EXPECT_TRUE(settings.IsRenderDuringLoading());

    host.FinishStartUp();
    EXPECT_TRUE(settings.EnableRenderDuringLoading(false));
    EXPECT_FALSE(settings.IsRenderDuringLoading());
    EXPECT_EQ(settings.GetDisplayMode(), (XDisplayMode{1280, 720, 32, 0}));
    settings.ShowMapGrid(true);
    EXPECT_TRUE(engine.GetConfigManager()->IsShowMazeGrid());
    settings.SetIOUpdateExecuteTime(5);
    EXPECT_EQ(engine.GetFileIO()->GetIOUpdateExecuteTime(), 5);
    settings.SetActionSoundType("attack", 3);
    EXPECT_EQ(engine.GetSpriteManager()->GetActionSoundType("attack"), 3);
}

}  // namespace
