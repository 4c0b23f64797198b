/*
 * Starts the engine on generated or built game files, fills a world with sprites, and takes
 * pictures of it for tests to compare. The order is fixed: files are put in place, RunEngine
 * passes the start-up steps, and only then is a map loaded and are sprites added. Everything runs
 * on one EngineHost, whose frames advance only on request.
 */
#include "support/runtime/GladeEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "draw/Renderer.h"
#include "framework/game/GGame.h"
#include "runtime/QV3DEngine.h"
#include "support/platform/Paths.h"
#include "support/world/Generate.h"
#include "support/world/SceneFiles.h"
#include "world/World.h"
#include "world/sprites/ISprite.h"

using namespace Zandrel;

namespace {

/// The map "meadow": a variant of the glade with a maze that blocks nothing.
constexpr const char* kMeadowFiles = R"(
put("/map/meadow/map.rmp", glade(1024, 512).encode())
put("/map/meadow/maze.dat", m.maze(43, 32, lambda x, y: False))
)";

// KeepWalking sends the walker back and forth between these two points.
constexpr CPOINT kWalkFrom{400, 500}, kWalkTo{900, 560};

/// While it lives, the 3D game cannot be made: it counts as made already, so that the bridge gives up.
class NoThreeDGame {
public:
    // The stored pointer is merely this object's address, good for a null check and nothing else.
    // The former value returns at the end of the scope.
    NoThreeDGame() : mGame(std::exchange(Fennibar::GGame::mGame, reinterpret_cast<Fennibar::GGame*>(this))) {}
    ~NoThreeDGame() { Fennibar::GGame::mGame = mGame; }
    NoThreeDGame(const NoThreeDGame&) = delete;
    NoThreeDGame& operator=(const NoThreeDGame&) = delete;

private:
    Fennibar::GGame* mGame;
};

}  // namespace

void RunEngine(EngineHost& host, IApp* app, bool bridge) {
    if (bridge) {
        EXPECT_TRUE(host.Run(app));
    } else {
        // The guard must live through Run, and its scope closes before the first frame, so no
        // frame meets the false pointer.
        const NoThreeDGame none;
        EXPECT_TRUE(host.Run(app));
    }
    // Checked both ways: the 3D engine must exist with the bridge and must be absent without it.
    EXPECT_EQ(QV3DEngine::GetInstance() != nullptr, bridge);
    host.FinishStartUp();
}

// Lets the world play for six frames, 96 ms by the default step, then stops game time. Two more
// frames pass before the picture is taken, and another must look the same. Game time is still
// stopped on return, so a caller that wants movement has to set the speed again.
Frame StillPicture(EngineHost& host) {
    for (int frame = 0; frame < 6; ++frame) host.Frames(1);
    host.engine.SetGameTimeSpeedScale(0);
    host.Frames(1);
    host.Frames(1);
    const Frame still = host.screen.ReadScreen();
    host.Frames(1);
    EXPECT_EQ(host.screen.ReadScreen(), still) << "a still world";
    return still;
}

void EnterSampleVillage(EngineHost& host, IApp* app, bool bridge) {
    // The host has already filled "artres" from data/, so existing files must be overwritten; the
    // built ones win.
    std::filesystem::copy(BuildPath("game/artres"), host.files.Path("artres"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    RunEngine(host, app, bridge);
    EXPECT_TRUE(host.engine.GetWorld()->LoadMap("village", "village/maze.dat", {1428, 792}, 0, false, true));
}

GladeEngine::GladeEngine(bool bridge) {
    // The pieces form one script, so their order counts: kMeadowFiles calls `glade` without
    // defining it, and the last piece edits the mount file that the host's constructor wrote.
    Generate(host.files.Path("artres"),
             std::string(kHeroFiles) + kGladeFiles + kMeadowFiles + EngineHost::kMountTheFolders);
    RunEngine(host, &app, bridge);
}

void GladeEngine::EnterGlade() {
    // A failed ASSERT returns from this function at once, so no sprites are added to a missing
    // map. It also requires the function to return void.
    ASSERT_TRUE(engine.GetWorld()->LoadMap("glade", "glade/maze.dat", {640, 360}, 0, false, true));
    for (const CPOINT at : {CPOINT{590, 400}, CPOINT{620, 440}}) {
        ISprite* const hero = engine.GetWorld()->NewSprite(QVSL_MIDDLE1, "hero", false);
        hero->SetLocation(at);
        hero->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
        hero->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
    }
    engine.CreateEffect("ani/spark", true);
    // The lambda holds `this`, so the box is drawn only as long as this object lives.
    app.drawUi = [this] { engine.GetRenderer()->DrawBox(FRECT(800, 0, 900, 100), kOpaqueWhite, QVFM_SOLIDFILL); };
}

void GladeEngine::AddWalker() {
    mWalker = engine.GetWorld()->NewSprite(QVSL_MIDDLE1, "hero", false);
    // Stands at the start of the walk and does not move until KeepWalking is called.
    mWalker->SetLocation(kWalkFrom);
    mWalker->SetComponent(kBodyLayer, "plain", kOpaqueWhite);
    mWalker->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
}

void GladeEngine::KeepWalking() {
    // May be called before every frame: it does nothing without a walker or while one is still
    // under way.
    if (!mWalker || mWalker->IsMoving()) return;
    // The flag flips before the target is chosen: true leads to (400, 500), false to (900, 560).
    mOutward = !mOutward;
    const CPOINT to = mOutward ? kWalkFrom : kWalkTo;
    mWalker->MoveTo(to.x, to.y, 0, nullptr);
}

Frame GladeEngine::NextFrame() {
    host.Frames(1);
    return host.screen.ReadScreen();
}

// Both frames must be of one size, because the index runs over the pixels of `a` alone. Alpha is
// left out. The pixels (10,20,30) and (12,15,30) give 5, from green.
int LargestDifference(const Frame& a, const Frame& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Rgba p = a.Pixels()[i], q = b.Pixels()[i];
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    return largest;
}
