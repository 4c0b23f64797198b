/*
 * Checks the start of the game from outside: which start-up step falls in which frame, what the
 * log keeps, how scrambled scripts load, how the host reports bad arguments and which symbols the
 * library exports. It also covers drawing across a pause and a lost context, and the numbering of
 * the device's language. Most tests run a script for a fixed number of frames and compare what it
 * says. A TestGame can be run several times; start-up begins again in each run, while files in its
 * directory stay.
 */
#include <gmock/gmock.h>

#include <set>
#include <sstream>

#include "support/e2e/HostRun.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Tick would come in every frame of the main loop, so its handler removes itself after the first
// report.
constexpr const char* kStepReporter = R"(
    on("Init", function(step) say("step", step) end)
    on("KeyDown", function(key) say("key", key) end)
    on("Tick", function() say("tick") on("Tick", nil) end)
)";

// Step n comes in frame n + 2: three frames show step 1, and eight show steps 1 to 6. The same
// game is run again with growing frame counts to find where each thing first appears.
TEST(StartUp, EachStepComesInItsFrameAndEventsOnlyOnceReady) {
    const TestGame game(kStepReporter);
    EXPECT_THAT(game.Run(2).Lines(), IsEmpty());
    EXPECT_THAT(game.Run(3).Lines(), ElementsAre("step 1"));

    // The key of frame 6 is dropped. The key of frame 7 is delivered, and before step 5, so input
    // is handled ahead of the step of its frame.
    const HostRun eight = game.Run(8, "6 key 66\n7 key 77\n");
    EXPECT_THAT(eight.Lines(), ElementsAre("step 1", "step 2", "step 3", "step 4", "key 77", "step 5", "step 6"));
    EXPECT_FALSE(eight.Printed("onEngineInitFinish"));

    const HostRun nine = game.Run(9);
    EXPECT_TRUE(nine.Printed("GameApp.onEngineInitFinish"));
    EXPECT_FALSE(nine.Printed("> tick"));

    // The main loop runs from frame 10, but ticks only once a millisecond has passed, and these frames are not paced.
    const HostRun later = game.Run(60);
    EXPECT_EQ(later.status, 0);
    EXPECT_TRUE(later.Printed("> tick")) << later.output;
}

TEST(StartUp, EventsOutsideTheTableAndARateOfZeroAreRefused) {
    // The pace is read back through Java after the refused rate; select(2, ...) skips the first
    // return value of callStaticMethod. Steps 1 and 2 then show that start-up goes on regardless.
    const TestGame game(R"(
        app:SetEventHandler(CGameApplication.AE_Init + 31, function() say("wrong") end)
        app:SetEventHandler(-1, function() say("wrong") end)
        app:SetFPS(0)
        say("pace", select(2, ScriptBridge.callStaticMethod("com/orvo/test/Probe", "animationMicros", {}, "()I")))
        on("Init", function(step) say("step", step) end)
    )");
    EXPECT_THAT(game.Run(4).Lines(), ElementsAre("pace 2000", "step 1", "step 2"));
    const std::string log = game.Directory().Read("app.log");
    EXPECT_THAT(log, HasSubstr("there is no event 31"));
    EXPECT_THAT(log, HasSubstr("there is no event -1"));
}

TEST(StartUp, TheLastRunsLogIsKept) {
    // The percent signs must reach the file unchanged, so the message may not be treated as a
    // format string.
    const TestGame game(R"(app:GetLogger():Log(Fennibar.Error, "100% %s noted"))");
    game.Run(2);
    EXPECT_THAT(game.Directory().Read("app_history.log"), IsEmpty());
    // The second run moves the first run's log into the history, which was empty until then.
    game.Run(2);
    EXPECT_THAT(game.Directory().Read("app_history.log"), HasSubstr("100% %s noted"));
}

TEST(StartUp, ScrambledScriptsAreRequiredFromAPackage) {
    std::string scrambled = "return {name = 'main screen'}";
    // Flipping all bits is its own inverse, so the loader gets the source back by doing the same.
    // The marker "ECYT" is put in front afterwards and stays readable.
    for (char& c : scrambled) c = static_cast<char>(~c);
    TestGame game(R"(say(require("UI.Main").name))");
    game.Add("/video/ui/main.lua", "ECYT" + scrambled);
    // The m in -qrm moves the files into the archive, so no loose copy is left and require can
    // find the script only in the package. Zipping from inside the folder makes the names relative
    // to it, as in ui/main.lua; "UI.Main" has to be matched to that in lower case.
    ASSERT_EQ(RunCommand("cd " + game.Directory().Path("artres/video") + " && zip -qrm ../video.pfs .").status, 0);

    EXPECT_THAT(game.Run(2).Lines(), ElementsAre("main screen"));
}

TEST(Host, SaysWhatIsWrongAndFails) {
    const TempDir empty;
    const TestGame broken("");
    // Well-formed, but it mounts a device that is not there; the other game's mount file is not
    // XML at all. Both must end with the same message.
    broken.Directory().Write("artres/cfg/mount_android.lmx", R"(<m><mount device="/ext/lost" dir="/video"/></m>)");
    const TestGame plain("");
    plain.Directory().Write("artres/cfg/mount_android.lmx", "mount the packages\n");
    // The arguments are built from temporary paths and so are owned strings, while the messages
    // are literals.
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--game " + empty.Path("nowhere"), "there is no game directory"},
        {"--game " + empty.Path(), "has no mount file"},
        {"--size 12", "--size takes"},
        {"--fast", "unknown option --fast"},
        {"--frame-step 0", "--frame-step takes"},
        {"--headless --input " + empty.Write("input", "1 pause\n2 down 0 5\n"), "input:2: not an event"},
        {"--headless --frames 20 --game " + broken.Directory().Path(), "the engine did not start"},
        {"--headless --frames 20 --game " + plain.Directory().Path(), "the engine did not start"},
    };
    for (const auto& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_THAT(run.output, HasSubstr(c.message));
    }
}

TEST(Library, ExportsOnlyItsEntryPoints) {
    // Lists only the names of dynamic symbols that the library defines itself.
    const CommandResult symbols = RunCommand("nm -D --defined-only -j " + BuildPath("lib/libselkor.so"));
    std::set<std::string> others;
    std::istringstream lines(symbols.output);
    for (std::string name; lines >> name;) {
        // Java finds its native methods by these names, so they may come and go without a change
        // here. The rest must match the list exactly: an extra symbol fails the test just as a
        // missing one does.
        if (!name.starts_with("Java_com_orvo_")) others.insert(name);
    }
    EXPECT_THAT(others,
                testing::UnorderedElementsAre(
                    "JNI_OnLoad", "crc32_nn", "Base64encode", "Base64encode_len", "Base64decode", "Base64decode_len",
                    "MD5Init", "MD5Update", "MD5Final", "tolua_prepare_object_table", "tolua_pushusertype_object",
                    "tolua_remove_object_by_refid", "tolua_ref_function", "tolua_remove_function_by_refid",
                    "tolua_ref_luaobj", "tolua_isluaobj", "tolua_isfunction", "tolua_stack_dump", "createParser",
                    "destroyParser", "createImageCodec", "destroyImageCodec", "getWindowRendererModule", "luaopen_Gui",
                    "selkor_audio_mix", "selkor_set_clock"));
}

// Clears to blue and draws the picture from (100, 100) to (300, 300). The picture is loaded once,
// while the script loads, so the engine has to restore it by itself when the context is lost.
constexpr const char* kPainter = R"(
    local renderer = engine:GetRenderer()
    local picture = renderer:LoadPicture("/test/quarters.png")
    on("DidEnterBackground", function(flag) say("background", flag) end)
    on("WillEnterForeground", function() say("foreground") end)
    on("RenderUI", function()
        say("draw")
        renderer:Clear(0xFF0000FF)
        renderer:DrawPicture(picture, Zandrel.FRECT(100, 100, 300, 300), 0xFFFFFFFF)
    end)
)";

class Surface : public testing::Test {
protected:
    // The picture is red with a green upper left quarter, so a wrong position or orientation would
    // show. The member initializer has already built mGame when this body runs.
    Surface() { mGame.Add("/test/quarters.png", Frame(200, 200, kRed).Fill({0, 0, 100, 100}, kGreen).EncodePng()); }

    TestGame mGame{kPainter};
};

TEST_F(Surface, APauseStopsDrawingUntilTheResume) {
    const HostRun run = mGame.Run(14, "8 pause\n13 resume\n");
    // Frames 13 and 14 give the last two draws, so the resume takes effect before its own frame is
    // drawn. Nothing is drawn between the two background events.
    EXPECT_THAT(run.Lines(), ElementsAre("draw", "draw", "background true", "foreground", "draw", "draw"));
}

TEST_F(Surface, ALostContextGivesTheSamePictureAgain) {
    const HostRun before = mGame.Run(14);
    // With the picture's corner at (100, 100), this is its point (50, 50), in the green quarter.
    // The next check hits (150, 150), in the red part, and the last one lies outside on the
    // cleared background.
    EXPECT_EQ(before.screenshot.At(150, 150), kGreen) << before.output;
    EXPECT_EQ(before.screenshot.At(250, 250), kRed);
    EXPECT_EQ(before.screenshot.At(350, 350), kBlue);
    // Losing the context twice shows that the restored state can be restored again.
    EXPECT_EQ(mGame.Run(14, "11 lose-context\n13 lose-context\n").screenshot, before.screenshot);
}

TEST(StartUp, TheDevicesLanguageIsNumberedAndAnUnknownOneIsEnglish) {
    const TestGame game("say(Zandrel.CApplication:sharedApplication():getCurrentLanguage()) finish()");
    for (const auto& [code, number] : {std::pair("de", "4"), std::pair("ja", "0")}) {
        // The Java virtual machine reads this variable at its start, and the host inherits it from
        // the test process.
        setenv("_JAVA_OPTIONS", (std::string("-Duser.language=") + code).c_str(), 1);
        EXPECT_THAT(game.Run(2).Lines(), testing::ElementsAre(number)) << code;
    }
    // Without this, games started by later tests in the same process would run with the last
    // language.
    unsetenv("_JAVA_OPTIONS");
}

}  // namespace
