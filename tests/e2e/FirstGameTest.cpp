/*
 * Follows the path of a new user: takes the sample game out of the guide's text, packs it with the
 * packing tool and runs it in the headless host. The helpers write the game into a temporary
 * folder, call the packer and run the result with a tap on its button. The tests then compare the
 * folder with the zip, check the host's screenshot options and the packer's refusals, and read a
 * file from an expansion package.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/e2e/HostRun.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

using testing::StartsWith;

namespace {

constexpr const char* kGuide = "docs/getting-started.md";
// Pressed at frame 30 and released at frame 32, in the middle of the 1280 x 720 screen.
constexpr const char* kTapOnTheButton = "30 down 0 640 360\n32 up 0 640 360\n";

/// The game that the guide has a new user write: each file is a block after a line that holds its path in bold.
void WriteGameOfTheGuide(const TempDir& folder) {
    std::ifstream guide(SourcePath(kGuide));
    std::stringstream text;
    text << guide.rdbuf();
    const std::string page = text.str();
    // The first group is the path and the second the block's contents, matched lazily so that it
    // stops at the nearest closing fence. Exactly one blank line may stand between the path and
    // the block.
    const std::regex file(R"(\*\*`(hello/[^`]+)`\*\*\n\n```\w*\n([\s\S]*?)```)");
    int files = 0;
    // The iterator keeps pointing into `page` and `file`, so both have to be named variables that
    // outlive the loop.
    for (std::sregex_iterator block(page.begin(), page.end(), file), end; block != end; ++block, ++files) {
        folder.Write((*block)[1].str(), (*block)[2].str());
    }
    // A failed ASSERT leaves just this function, not the test that called it, which then goes on
    // with an incomplete game.
    ASSERT_EQ(files, 3) << "the guide's files are no longer found in " << kGuide;
    // The picture cannot stand in the guide as text. copy_file creates no folders, so one of the
    // guide's files must already have brought imagesets into being.
    std::filesystem::copy_file(SourcePath("docs/sample.png"), folder.Path("hello/data/ui/imagesets/hello.png"));
}

/// The engine's generated files come from the build's data/, unless `engine` names another folder.
CommandResult Pack(const std::string& arguments, const std::string& engine = BuildPath("data")) {
    // With -B Python leaves no bytecode cache in the source tree. The arguments are appended as
    // they are, so one string can carry an option and both paths.
    return RunCommand("python3 -B '" + SourcePath("tools/pack.py") + "' --engine '" + engine + "' " + arguments);
}

/// The screenshot's bytes are left in `shot`.
HostRun RunPacked(const TempDir& folder, const std::string& where, std::string& shot) {
    const std::string screenshot = folder.Path("screenshot.png");
    // The runs of a test share this path, so without the removal a run that saves nothing would be
    // credited with the previous picture.
    std::filesystem::remove(screenshot);
    HostRun run = RunHost("--headless --frames 60 --frame-step " + std::to_string(kFrameStepMs) + " --input " +
                          folder.Write("tap.txt", kTapOnTheButton) + " --screenshot " + screenshot + " " + where);
    shot = ReadNativeFile(screenshot);
    return run;
}

// The same source is packed twice, and `zipped` selects the packer's option, the host's option and
// the slot for the screenshot.
TEST(FirstGame, TheGuidesGameRunsFromItsFolderAndFromOneZipAlike) {
    TempDir folder;
    WriteGameOfTheGuide(folder);
    std::string shots[2];
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "from one zip" : "from its folder");
        const std::string out = folder.Path(zipped ? "hello.zip" : "game");
        const CommandResult packed = Pack((zipped ? "--zip " : "") + folder.Path("hello") + " " + out);
        ASSERT_EQ(packed.status, 0) << packed.output;

        const HostRun run = RunPacked(folder, (zipped ? "--apk " : "--game ") + out, shots[zipped]);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.Printed("Start pressed")) << run.output;
        EXPECT_FALSE(shots[zipped].empty());
    }
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the bytes of both PNG files on
    // failure.
    EXPECT_TRUE(shots[0] == shots[1]) << "the zipped game shows another frame";
    // A zipped game without --game has an application's directory of its own beside the zip, for its logs.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("hello-data/engine.log")));
}

// A number before the colon names the frame, and a path without one gets the last frame. Frame 30
// is asked for twice, and both files must hold the same pixels.
TEST(FirstGame, TheHostSavesAScreenshotOfEachFrameAskedForAndOfTheLast) {
    TempDir folder;
    WriteGameOfTheGuide(folder);
    ASSERT_EQ(Pack(folder.Path("hello") + " " + folder.Path("game")).status, 0);
    const auto shot = [&](const char* name) { return folder.Path(name); };
    const HostRun run = RunHost("--headless --frames 40 --game " + folder.Path("game") +
                                " --screenshot 2:" + shot("early.png") + " --screenshot " + shot("last.png") +
                                " --screenshot 30:" + shot("late.png") + " --screenshot 30:" + shot("again.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Frame early = ReadPng(shot("early.png")), late = ReadPng(shot("late.png"));
    ASSERT_EQ(late.Width(), 1280);
    EXPECT_EQ(early.Width(), 1280);
    // Before the GUI exists the frame is empty; by frame 30 the picture fills it.
    EXPECT_FALSE(early.Pixels() == late.Pixels());
    EXPECT_TRUE(ReadPng(shot("again.png")).Pixels() == late.Pixels());
    EXPECT_EQ(ReadPng(shot("last.png")).Width(), 1280);

    // Frame 11 does not come in a run of 10 frames, so the host has to fail and say so instead of
    // silently leaving the file out.
    const HostRun cut =
        RunHost("--headless --frames 10 --game " + folder.Path("game") + " --screenshot 11:" + shot("never.png"));
    EXPECT_NE(cut.status, 0);
    EXPECT_TRUE(cut.Printed("the run ended at frame 10, before the screenshot of frame 11")) << cut.output;
}

TEST(FirstGame, APackerRefusesAGameThatLacksWhatStartUpReadsInOneLine) {
    struct Case {
        const char* change;  ///< "-PATH" removes a file of the game, "+PATH" adds one, "" leaves out the engine's.
        // What the packer's message says after the game's folder; empty if the packer is to accept
        // the game.
        const char* named;
    };
    const Case cases[] = {
        {"-hello/scripts/init.lua", "the start-up script /video/init.lua is missing"},
        {"-hello/layouts/hello.layout", ""},  // Start-up itself does not read a layout.
        {"", "the font file /ui/fonts/dejavuserif-bold.ttf of /ui/fonts/serif-14.font is missing"},
        {"+hello/data/notes.txt", "/notes.txt lies in no folder"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        TempDir folder;
        WriteGameOfTheGuide(folder);
        std::string engine = BuildPath("data");
        // The path starts after the sign, hence the + 1.
        if (*row.change == '-') std::filesystem::remove(folder.Path(row.change + 1));
        if (*row.change == '+') folder.Write(row.change + 1, "x");
        // Points the packer at a folder that does not exist, so the game is complete but the
        // engine's generated files are not found.
        if (!*row.change) engine = folder.Path("no-engine-files");
        const CommandResult packed = Pack(folder.Path("hello") + " " + folder.Path("game"), engine);
        const bool refused = *row.named;
        EXPECT_EQ(packed.status != 0, refused) << packed.output;
        // The mount list exists exactly when the packer accepted the game, so a refusal must leave
        // none behind.
        EXPECT_EQ(std::filesystem::exists(folder.Path("game/artres/cfg/mount_android.lmx")), !refused);
        if (!refused) continue;
        EXPECT_THAT(packed.output, StartsWith("pack.py: " + folder.Path("hello") + ": " + row.named));
        // One line feed means one line: the message alone, without a Python traceback.
        EXPECT_EQ(std::count(packed.output.begin(), packed.output.end(), '\n'), 1) << packed.output;
    }
}

TEST(FirstGame, TheHostHandsTheLibraryAnExpansionFile) {
    TestGame game(R"(
        on("Init", function(step)
            if step ~= 1 then return end
            say(Zandrel.FileSystemManager:GetInstance():GetFileImage("/su/note.txt"))
            say(CFileUtil:GetExpansionFilePath():match("[^/]*$"), CFileUtil:GetApkDir() == "")
            finish()
        end)
    )");
    TempDir folder;
    folder.Write("note.txt", "read from the expansion file");
    // Changing into the folder first stores the entry as plain note.txt, which the script then
    // reads as /su/note.txt.
    const CommandResult zipped = RunCommand("cd " + folder.Path() + " && zip -q main.obb note.txt");
    ASSERT_EQ(zipped.status, 0) << zipped.output;

    const HostRun run = game.Run(30, "", "1280x720", "--expansion " + folder.Path("main.obb"));
    EXPECT_THAT(run.Lines(), testing::ElementsAre("read from the expansion file", "main.obb true")) << run.output;
}

}  // namespace
