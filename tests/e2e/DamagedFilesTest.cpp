// The sample game with its hero's missile effect cut short or emptied: the hero's 3D model, whose tree holds the
// missile, fails to load, the log names the file and why, and the game goes on: the village is there, taps walk the
// hero and cast.

#include <gmock/gmock.h>

#include "support/e2e/SamplePlay.h"
#include "support/platform/RunCommand.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(DamagedFiles, AHeroWhoseMissileEffectIsCutOrEmptyFailsToLoadSaysWhichFileAndTheGameGoesOn) {
    constexpr Point kAway{880, 120}, kSpell{1212, 652};
    std::string script = "server = '127.0.0.1:";
    script += kNoServer;
    script += "'\n";
    script += kWatcher;
    script += R"lua(
        require("game.settings").set("figure", "walker")
        local models = 0
        require("core.events").on("3DSpriteLoaded", function() models = models + 1 end)

        function watch()
            awaitVillage(100)
            local x0, y0 = hero:GetLocationXY()
            skipTo(112)
            await("the arrival", 200, function() return not hero:IsMoving() end)
            local x, y = hero:GetLocationXY()
            say("walked", x ~= x0 or y ~= y0)
            skipTo(330)
            say("cast", models)
        end
    )lua";
    const struct {
        int keptBytes;
        const char* line;
    } cases[] = {
        {320,
         "cannot read resource : /effect/3d/missile.amd (Stream reaches end.) , root resource is "
         "/model/3_swalker/default.spr"},
        {0, "cannot find resource : /effect/3d/missile.amd , root resource is /model/3_swalker/default.spr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto game = TestGame::SampleWith(script);
        std::string command = "cd " + game->Directory().Path("artres");
        command += " && mkdir -p cut/3d && unzip -p effect.pfs 3d/missile.amd | head -c " +
                   std::to_string(c.keptBytes) + " > cut/3d/missile.amd";
        command += " && cd cut && zip -q ../effect.pfs 3d/missile.amd";
        const CommandResult cut = RunCommand(command);
        ASSERT_EQ(cut.status, 0) << cut.output;

        const HostRun run = game->Run(1000, Tap(10, kEnter) + Tap(110, kAway) + Tap(300, kSpell));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_FALSE(run.Printed("Exception")) << run.output;
        EXPECT_THAT(run.Lines(), ElementsAre("walked true", "cast 0")) << run.output;
        const std::string log = game->Directory().Read("engine.log");
        EXPECT_THAT(log, HasSubstr(c.line));
        EXPECT_THAT(log, HasSubstr("Async Load GSprite 失败 (3_swalker)"));
    }
}

}  // namespace
