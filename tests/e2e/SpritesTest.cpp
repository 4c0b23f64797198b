/*
 * Generates a small sprite model, loads it in a running game and has a script read its layers and
 * actions, then build a new action from them and read that back. The generator has to run after
 * TestGame has made its directory and before the game starts.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/world/Generate.h"

using testing::ElementsAre;

namespace {

TEST(Sprites, TheEngineLoadsTheModelsAndScriptsEditTheirActions) {
    const TestGame game(R"(
        local sprites, names = engine:GetSpriteManager(), Strings()
        sprites:DumpComponent("imp", 1, names)
        say(sprites:GetLayerCount("imp"), names:at(0), sprites:GetActionRef("imp", "idle"),
            sprites:GetActionTypes():GetActionType("stand"), Zandrel.QVUSAT_TELEPORTEND)

        local action, order = Zandrel.Action(), {}
        sprites:GetAction("imp", "stand"):GetFrameOrder(0, Zandrel.QVDIR_TOP, order, 1000)
        action:SetFrameCount(1)
        action:SetFrameOrder(0, 3, {order[1], 5}, 1000)
        say(sprites:AddAction("imp", "new", action))
        sprites:GetAction("imp", "new"):GetFrameOrder(0, 3, order, 2)
        say(order[1], order[2])
    )");
    // "idle" is given as the name "stand" and not as an action, which is what GetActionRef
    // reports. Frame 0 of "stand" has the order [1, 0], and the type number 2 is assigned to
    // "stand" in the last argument.
    Generate(game.Directory().Path("artres"), R"(
from formats.sprite import *
layers = [Layer("body", ["plain"]), Layer("hat", ["cap"])]
stand = Action.even(2, 500, 2, orders={0: [1, 0]})
write_models(root, [Model("imp", layers, {"stand": stand, "idle": "stand"})], {2: ["stand"]})

# The folder takes the place of the sample's own sprites.
Path(root, "sprite.pfs").unlink(missing_ok=True)
mounts = Path(root, "cfg/mount_android.lmx").read_text()
if '"/sprite"' not in mounts:
    put("/cfg/mount_android.lmx", mounts.replace("</", '<mount device="/ext/sprite" dir="/sprite"/></'))
)");

    const HostRun run = game.Run(12);
    // The script copies the first entry of that order, 1, and puts 5 after it, so the new action
    // reads back as "1 5".
    EXPECT_THAT(run.Lines(), ElementsAre("2 cap stand 2 4", "true", "1 5")) << run.output;
    EXPECT_EQ(run.status, 0);
}

}  // namespace
