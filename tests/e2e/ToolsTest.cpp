// The scripts of tools/ as a user meets them at the command line: asked for help, given nothing or an option that
// they do not know, each prints its usage and writes, installs and raises nothing.

#include <gmock/gmock.h>

#include <filesystem>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

using testing::HasSubstr;
using testing::Not;

namespace {

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string Python(const char* tool) {
    return "python3 -B " + Quoted(SourcePath(tool));
}

TEST(Tools, NewGameRefusesAFolderThatExistsAndMakesOneWhoseNameBeginsWithADash) {
    TempDir here;
    const std::string newGame = "cd " + Quoted(here.Path()) + " && " + Python("tools/new_game.py") + " -- -mygame";
    const CommandResult made = RunCommand(newGame);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_NE(here.Read("-mygame/data/model/3_swalker/default.spr"), "");
    EXPECT_NE(here.Read("-mygame/data/map/field/map.rmp"), "");
    EXPECT_THAT(here.Read("-mygame/scripts/init.lua"), HasSubstr("-mygame"));  // the title, by default
    // What it tells the user to run next works with this name too.
    EXPECT_THAT(made.output, HasSubstr("tools/pack.py -- -mygame OUT"));

    here.Write("-mygame/scripts/init.lua", "-- the game's own\n");
    const CommandResult again = RunCommand(newGame + " 'Another Title'");
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_THAT(again.output, HasSubstr("exists already"));
    EXPECT_THAT(again.output, Not(HasSubstr("Traceback")));
    EXPECT_EQ(here.Read("-mygame/scripts/init.lua"), "-- the game's own\n");
}

}  // namespace
