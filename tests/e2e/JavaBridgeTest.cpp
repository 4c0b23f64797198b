/*
 * Runs short Lua scripts in a host process and checks the lines they `say`, other output and the
 * exit status. The bridge tests put WithProbe's helper before their script, so a call goes from
 * Lua to a static Java method and returns a success flag, then a result or an error code. Two more
 * tests follow a script error into the log and device services into Java.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr int kFramesToStartScripts = 2;
constexpr int kFramesToWait = 20000;

/// `probe(method, signature, ...)` calls com.orvo.test.Probe.
std::string WithProbe(const char* script) {
    // Packing `...` into a table lets a call without arguments pass an empty one. TEXT is global
    // so that the scripts can splice it into JNI signatures.
    return std::string(R"(
        function probe(method, signature, ...)
            return ScriptBridge.callStaticMethod("com/orvo/test/Probe", method, {...}, signature)
        end
        TEXT = "Ljava/lang/String;"
    )") + script;
}

TEST(JavaBridge, ValuesCrossBothWays) {
    const HostRun run = TestGame(WithProbe(R"lua(
        say(probe("describe", "(IFZ" .. TEXT .. ")" .. TEXT, -7, 0.5, true, "中😀"))
        say(probe("describe", "(IFZ" .. TEXT .. ")" .. TEXT, 0, 0, false, "a\255b"))
        say(probe("half", "(I)F", 5))
        say(probe("isEven", "(I)Z", 3))
        say(probe("nothing", "()" .. TEXT))
    )lua"))
                            .Run(kFramesToStartScripts);
    // The closing 3 agrees with the text's length in UTF-16 units: one for 中 and a surrogate pair
    // for 😀. Lua's \255 is a single byte that is never valid in UTF-8, so U+FFFD is expected in
    // its place.
    EXPECT_THAT(run.Lines(), ElementsAre("true -7|0.5|true|中😀|3", "true 0|0.0|false|a\uFFFDb|3", "true 2.5",
                                         "true false", "true "));
}

TEST(JavaBridge, EachFailureHasItsCode) {
    const HostRun run = TestGame(WithProbe(R"lua(
        say(probe("half", "(D)F", 1))
        say(probe("half", "(Ljava/util/Vector;)F", "text"))
        say(probe("half", "(I", 1))
        say(probe("half", "(I)F"))
        say(probe("half", "(I)F", 1, 2))
        say(probe("missing", "()V"))
        say(probe("fail", "()V"))
        say(ScriptBridge.callStaticMethod("com/orvo/test/Missing", "half", {}, "()V"))
    )lua"))
                            .Run(kFramesToStartScripts);
    // -1 answers a signature type that is refused although `half` exists, -2 an unclosed signature
    // or an argument count that differs from it, -3 an absent method, -4 `fail`, and -7 an absent
    // class.
    EXPECT_THAT(run.Lines(), ElementsAre("false -1", "false -1", "false -2", "false -2", "false -2", "false -3",
                                         "false -4", "false -7"));
    EXPECT_EQ(run.status, 0);
}

TEST(JavaBridge, JavaCallsBackUntilItHasReleasedTheFunction) {
    const HostRun run = TestGame(WithProbe(R"lua(
        say(probe("callBack", "(I)" .. TEXT, function(text) say(text) return 42 end))
    )lua"))
                            .Run(kFramesToStartScripts);
    EXPECT_THAT(run.Lines(), ElementsAre("from Java 😀", "true 42 2 0 0"));
}

TEST(JavaBridge, ACallFromAnotherThreadRunsOnTheMainThreadAndGetsItsAnswer) {
    // The handler removes itself first, so later ticks don't start a second call. In `thread`,
    // select drops the success flag and the outer parentheses keep just one value.
    const HostRun run = TestGame(WithProbe(R"lua(
        local function thread() return (select(2, probe("threadName", "()" .. TEXT))) end
        orvo = {Answered = function(answer) say(answer, thread()) finish() end}
        on("Tick", function()
            on("Tick", nil)
            probe("callBackLater", "(I" .. TEXT .. ")V", function(text) say(text, thread()) return 9 end, "orvo.Answered")
        end)
    )lua"))
                            .Run(kFramesToWait);
    EXPECT_THAT(run.Lines(), ElementsAre("later main", "9 main"));
}

TEST(JavaBridge, TouchArraysOfUnequalLengthAreNotOverrun) {
    const HostRun run = TestGame(WithProbe(R"lua(
        on("Init", function(step) if step == 6 then say(probe("touchWithUnequalArrays", "()V")) end end)
    )lua"))
                            .Run(10);
    EXPECT_THAT(run.Lines(), ElementsAre("true"));
    EXPECT_EQ(run.status, 0);
}

TEST(ScriptCrash, IsLoggedAndReportedAndTheGameGoesOn) {
    const TestGame game(R"(
        local function inner() error("it broke") end
        on("Init", function(step) if step == 2 then inner() end say(step) end)
    )");
    const HostRun run = game.Run(5);
    // Step 2 raises before its say, so its line is absent, and 3 proves that the handler is still
    // called afterwards.
    EXPECT_THAT(run.Lines(), ElementsAre("1", "3"));
    EXPECT_THAT(game.Directory().Read("app.log"), ContainsRegex("\\[LUA ERROR\\] .*it broke\nstack traceback:.*inner"));
    EXPECT_THAT(run.output, ContainsRegex("PlayerAnalyzer.SendLuaCrashMessage\\(\\[LUA ERROR\\] .*it broke"));
    EXPECT_THAT(run.output, HasSubstr("a script crash was reported"));
    EXPECT_EQ(run.status, 1);
}

TEST(Device, ServicesReachJavaAndAReadingComesBack) {
    const HostRun run = TestGame(R"(
        say(CDeviceInfo:GetDeviceName(), CDeviceInfo:GetScreenResolution(), CDeviceInfo:GetCpuCount() > 0)
        PlatformSetting:SetScreenBrightness(0.25)
        say(OpenOtherApp:OpenUrl("https://example.org/?q=%s"))
        say(Accelerometer:GetAccelerometerData().z)
        Accelerometer:EnableAccelerometer()
        on("Tick", function()
            if Accelerometer:GetAccelerometerData().z > 9 then on("Tick", nil) say("falling") finish() end
        end)
    )")
                            .Run(kFramesToWait);
    // The reading is 0 before the accelerometer is enabled; the Tick handler then polls until z
    // passes 9.
    EXPECT_THAT(run.Lines(), ElementsAre("selkor-host 1280x720 true", "true", "0", "falling"));
    EXPECT_THAT(run.Lines("[java] "), testing::IsSupersetOf({"GameApp.setScreenBrightness(0.25)",
                                                             "OpenUrlHelper.openUrl(https://example.org/?q=%s)",
                                                             "GameHelper.enableGravity()"}));
}

}  // namespace
