/*
 * Runs whole games from Lua scripts on a small generated map and judges them by the lines they
 * print and by their last picture. Each test hands its script to RunInGlade, which makes the game,
 * generates the art and the mounts into its folder, and only then runs it for a number of frames.
 * What the script says comes back as lines to compare, while the colours counted in the screenshot
 * show what was really drawn. The tests share no state, as each run has a game of its own.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/world/Generate.h"
#include "support/world/SceneFiles.h"

using testing::ElementsAre;

namespace {

/// The folders take the place of the sample's own.
constexpr char kMounts[] = R"(
for folder in "effect", "sprite", "map":
    Path(root, folder + ".pfs").unlink(missing_ok=True)
    mounts = Path(root, "cfg/mount_android.lmx").read_text()
    if f'"/{folder}"' not in mounts:
        put("/cfg/mount_android.lmx", mounts.replace("</", f'<mount device="/ext/{folder}" dir="/{folder}"/></'))
)";

// The mounts come last in the generated script, after the hero's and the glade's files. The input
// is passed on to the run unchanged, and is empty for a run that nothing disturbs.
HostRun RunInGlade(const std::string& script, int frames, const std::string& input = "") {
    const TestGame game(script);
    Generate(game.Directory().Path("artres"), std::string(kHeroFiles) + kGladeFiles + kMounts);
    return game.Run(frames, input);
}

TEST(World, AScriptLoadsAMapInTheBackgroundAndWalksAHeroRoundTheTower) {
    const HostRun run = RunInGlade(R"(
        local world, hero, walking, widest
        on("LoadingMapProgress", function(percent)
            if percent == 100 then
                say(world:GetMapName(), hero:GetLocationXY())
                walking, widest = true, 0
                hero:MoveTo(600, 650, 0, nil)
            end
            return true
        end)
        on("Tick", function()
            if not world then
                world = engine:GetWorld()
                hero = world:NewSprite("hero")
                hero:SetComponent(1, "plain")
                hero:SetDefaultAction("stand")
                hero:SetMoveMask(1)
                hero:SetMoveSpeed(0.4)
                world:AttachCameraTo(hero)
                say(engine:CaptureWorld(), world:LoadMap("glade", "glade/maze.dat", 600, 350, true), world:IsMapLoaded())
            elseif walking then
                local x, y = hero:GetLocationXY()
                widest = math.max(widest, math.abs(x - 600))
                walking = hero:IsMoving()
            elseif widest then
                local x, y = hero:GetLocationXY()
                local picked = Zandrel.SpriteList()
                world:SelectObjs(x, y - 10, picked)
                say(widest > 40, math.abs(y - 650) < 16, engine:GetViewport():Center().y == y, picked:at(0) == hero)
                say(engine:GetAllSpriteCount(), engine:CaptureWorld() > 0)
                widest = nil
                finish()
            end
        end)
    )",
                                   100000);
    // The first line is said while the map still loads: nothing captured yet, the load accepted,
    // the map not there. The third proves the detour: the hero strayed over 40 from the straight
    // line x = 600, ended within 16 of y = 650, has the camera on him and is found by a pick at
    // his place.
    EXPECT_THAT(run.Lines(), ElementsAre("0 true false", "glade 600 350", "true true true true", "1 true"))
        << run.output;
    EXPECT_GT(run.screenshot.Count(kRed), 300);
    EXPECT_GT(run.screenshot.Count(kStone), 64 * 100);
    EXPECT_GT(run.screenshot.Count(kGrass), 1280 * 700);
}

TEST(World, ALostContextGivesTheSamePictureAndMazesAreEditedFromStrings) {
    // The rectangle from 1, 1 to 3, 3 has 2 by 2 cells and takes four bytes, so the one-byte
    // string raises an error, which pcall turns into false. The brackets round pcall drop the
    // error message, its second result. Taking the handler away at the end lets the edits happen
    // in one tick only.
    const std::string script = R"(
        on("Tick", function()
            local world = engine:GetWorld()
            world:SyncLoadMapAll("glade", "glade/maze.dat", 0, 0)
            say(world:SetMazeMask("\1\0\3\4", Zandrel.CRECT(1, 1, 3, 3)), world:GetMazeMask(16, 32),
                (pcall(world.SetMazeMask, world, "\1", Zandrel.CRECT(1, 1, 3, 3))))
            local maze = Zandrel.Map.Maze()
            say(maze:Load("\12\0\0\0\2\0\0\0\1\0\0\0\0\7"), maze:getMask(1, 0), world:SetMapMaze("short", 999))
            on("Tick", nil)
        end)
    )";
    const HostRun run = RunInGlade(script, 20);
    EXPECT_THAT(run.Lines(), ElementsAre("true 3 false", "true 7 false")) << run.output;
    EXPECT_EQ(run.screenshot.BoundsOf(kSand), (PixelBox{0, 0, 128, 64}));
    // Both runs have the same script and the same 20 frames, so the lost context is their only
    // difference, and the whole pictures are compared.
    EXPECT_EQ(RunInGlade(script, 20, "15 lose-context\n").screenshot, run.screenshot);
}

}  // namespace
