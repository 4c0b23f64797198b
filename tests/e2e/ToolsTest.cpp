// The scripts of tools/ as a user meets them at the command line: asked for help, given nothing or an option that
// they do not know, each prints its usage and writes, installs and raises nothing.

#include <gmock/gmock.h>

#include <filesystem>

#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// The single quotes make the shell take spaces, dollars and the like in the path as they are. The
// path must hold no single quote itself, as that would end the quoting early.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// With -B Python writes no bytecode files beside the modules it imports, so a run leaves the
// source folder as it was.
std::string Python(const char* tool) {
    return "python3 -B " + Quoted(SourcePath(tool));
}

/// Commands that stand in for the package tools and only write down that they were called.
std::string FakePackageTools(const TempDir& folder) {
    for (const char* name : {"sudo", "apt-get", "dpkg", "dpkg-query", "dpkg-deb"}) {
        // Each fake adds its own path and arguments to one shared file and then fails, so a script
        // that does call it gets no further on a false success.
        const std::string path = folder.Write(std::string("bin/") + name,
                                              "#!/bin/sh\necho \"$0 $*\" >> '" + folder.Path("calls") + "'\nexit 1\n");
        // The search along PATH passes over a file that may not be executed, and the real tool
        // further along would then run instead.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    return folder.Path("bin");
}

TEST(Tools, AskedForHelpOrGivenWhatTheyDoNotKnowPrintTheirUsageAndDoNothing) {
    TempDir game, fakes;
    const CommandResult made = RunCommand(Python("tools/new_game.py") + " " + game.Path("mygame"));
    ASSERT_EQ(made.status, 0) << made.output;
    struct Tool {
        std::string name, command;
        bool runsWithoutArguments;  // Those that do their work when given nothing.
    };
    // The assignments in front of a command hold for that one command. The fakes stand before the
    // old PATH, so they hide the real package tools while the script still finds everything else.
    const Tool tools[] = {
        {"new_game.py", Python("tools/new_game.py"), false},
        {"a new game's art.py",
         "PYTHONPATH=" + Quoted(SourcePath("tools")) + " python3 -B " + Quoted(game.Path("mygame/art.py")), false},
        {"pack.py", Python("tools/pack.py"), false},
        {"test_server.py", Python("tools/test_server.py"), true},
        {"check_includes.py", Python("tools/check_includes.py"), false},
        {"art/default_look.py", Python("tools/art/default_look.py"), false},
        {"vocabulary/check.py", Python("tools/vocabulary/check.py"), false},
        {"vocabulary/scripting.py", Python("tools/vocabulary/scripting.py"), false},
        {"install-packages.sh",
         "PATH=" + Quoted(FakePackageTools(fakes)) + ":$PATH " + Quoted(SourcePath("tools/install-packages.sh")), true},
    };
    // Help that was asked for is a success, 0. Nothing or an unknown option is a usage error, 2,
    // the status that Python's argparse gives too.
    const struct {
        const char* arguments;
        int status;
    } cases[] = {{"--help", 0}, {"-h", 0}, {"", 2}, {"--no-such-option", 2}};

    for (const Tool& tool : tools) {
        for (const auto& asked : cases) {
            if (!*asked.arguments && tool.runsWithoutArguments) continue;
            SCOPED_TRACE(tool.name + " " + asked.arguments);
            // A new folder for each run, so that a file found in it can only come from that run.
            TempDir here;
            // The empty input gives a tool that reads from it an immediate end of file, where it
            // would otherwise wait for the terminal.
            const CommandResult run =
                RunCommand("cd " + Quoted(here.Path()) + " && " + tool.command + " " + asked.arguments + " </dev/null");
            EXPECT_EQ(run.status, asked.status) << run.output;
            if (asked.status == 0) {
                EXPECT_THAT(run.output, StartsWith("usage: "));
            } else {
                EXPECT_THAT(run.output, HasSubstr("usage: "));
            }
            EXPECT_THAT(run.output, Not(HasSubstr("Traceback")));
            EXPECT_TRUE(std::filesystem::is_empty(here.Path())) << "it wrote in the folder where it ran";
            // The record is shared by all runs, so after one call the checks of the later runs
            // fail as well: the first failure names the culprit.
            EXPECT_EQ(fakes.Read("calls"), "") << "it called the package tools";
        }
    }
}

TEST(Tools, NewGameRefusesAFolderThatExistsAndMakesOneWhoseNameBeginsWithADash) {
    TempDir here;
    // The folder is given relative to the current one, as only then does the argument itself begin
    // with a dash. The "--" ends the options, so that the dash is not read as one.
    const std::string newGame = "cd " + Quoted(here.Path()) + " && " + Python("tools/new_game.py") + " -- -mygame";
    const CommandResult made = RunCommand(newGame);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_NE(here.Read("-mygame/data/model/3_swalker/default.spr"), "");
    EXPECT_NE(here.Read("-mygame/data/map/field/map.rmp"), "");
    EXPECT_THAT(here.Read("-mygame/scripts/init.lua"), HasSubstr("-mygame"));  // the title, by default
    // What it tells the user to run next works with this name too.
    EXPECT_THAT(made.output, HasSubstr("tools/pack.py -- -mygame OUT"));

    // Text that the tool would never write itself shows whether the second run touched the file.
    here.Write("-mygame/scripts/init.lua", "-- the game's own\n");
    const CommandResult again = RunCommand(newGame + " 'Another Title'");
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_THAT(again.output, HasSubstr("exists already"));
    EXPECT_THAT(again.output, Not(HasSubstr("Traceback")));
    EXPECT_EQ(here.Read("-mygame/scripts/init.lua"), "-- the game's own\n");
}

}  // namespace
