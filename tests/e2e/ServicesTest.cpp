/*
 * Runs a game with a small, sometimes empty Lua script in each test, then compares the lines the
 * script says, and in some tests the Java calls that were logged, with fixed expectations. Between
 * them the scripts drive the channel, analytics, video, photo, voice, database and HTTP services.
 * Where answers arrive later through callbacks or polling, the script itself calls finish() once
 * the last one is in. Each test builds its own TestGame, so no state passes from one to the next.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/platform/RunCommand.h"
#include "support/services/WebServer.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

// Two frames are enough for a script's top level to run, though not for the first Init step, which
// needs a third. This suits only tests whose script does all its work while it loads.
constexpr int kFramesToStartScripts = 2;
// A long limit for tests whose answers take their own time. Their scripts call finish() on the
// last answer, so a lost answer ends as a missing line and not as an endless run.
constexpr int kFramesToWait = 20000;

/// A script's call, what Java sees of it, and what the scripts hear back.
struct Exchange {
    // Lua source, pasted unchanged into the test's Tick handler. It is empty where a Java call or
    // an answer is expected without a call of its own, as with the cleanAllAudioFiles line that
    // follows InitTalkRay.
    const char* call;
    // Null when the row adds nothing to the expected Java calls, as in the last row.
    const char* java;
    // The callback's name and its arguments, joined by single spaces. Empty arguments still count:
    // "TakeRayCallBack 1 0  " ends in two spaces because its last two strings are empty. Null when
    // no answer is expected.
    const char* answer = nullptr;
};

// The order of the rows is part of the test, because the calls run from top to bottom and both
// expected lists are built in that order. New rows go before the last one, whose answer ends the
// run. Some rows pin conversions: the byte 255 reaches Java as -1, a length of 1000 for three
// bytes of data is cut to 3, and 2^40 arrives whole although it exceeds 32 bits. openPhotoGroup
// shares a row with openPhoto and expects no Java line of its own.
const Exchange kExchanges[] = {
    {"channel:ChannelLogin('玩家😀')", "JniProxy.login(玩家😀)", "OnLogined 0 1001 session"},
    {"channel:ChannelSelectServer()", "JniProxy.selectServer()", "OnSelectServer 0 local 127.0.0.1 29000"},
    {"channel:ChannelCheckServer('s')", "JniProxy.checkServer(s)", "OnChecktServer 1"},
    {"channel:Purchase('{}')", "JniProxy.purchaseWithJsonStrParam({})", "OnBuyFinished 1 {} there is no store"},
    {"channel:ShareData('[]')", "JniProxy.socialShareWithJsonParam([])", "OnShareResult true"},
    {"assert(channel:ShowExitScreen('a', 'b'))", "JniProxy.showExitScreen(a, b)"},
    {"channel:ChangeAccount()", "JniProxy.changeAccount()"},
    {"channel:OpenSdkRealName()", "JniProxy.OpenSdkRealName()"},
    {"channel:guestRegister()", "JniProxy.guestRegister()"},
    {"channel:ChannelLogout()", "JniProxy.logoutPlatform()", "OnLogout"},

    {"AnalyzeHelper:RecordEventOneTimeAtFirstPlayOneInstall('e')",
     "PlayerAnalyzer.RecordEventOneTimeAtFirstPlayOneInstall(e)"},
    {"AnalyzeHelper:RecordEventOneTimeOnePlay('e')", "PlayerAnalyzer.RecordEventOneTimeOnePlay(e)"},
    {"AnalyzeHelper:RecordEventMultiTimeOnePlay('e')", "PlayerAnalyzer.RecordEventMultiTimeOnePlay(e)"},
    {"AnalyzeHelper:RecordEventOneTimeOneInstall('e')", "PlayerAnalyzer.RecordEventOneTimeOneInstall(e)"},
    {"AnalyzeHelper:RecordEventOneTimeOnePlayTilEnterScene('e')",
     "PlayerAnalyzer.RecordEventOneTimeOnePlayTilEnterScene(e)"},
    {"AnalyzeHelper:RecordEventWithPropertyWithRecordTimeType('e')", "PlayerAnalyzer.RecordEventWithProperty(e)"},
    {"AnalyzeHelper:RecordEventWithPropertyAndDataWithRecordTimeType('e')",
     "PlayerAnalyzer.RecordEventWithPropertyAndData(e)"},
    {"AnalyzeHelper:SendUserDefinedMessage('a', 'b')", "PlayerAnalyzer.SendUserDefinedMessage(a, b)"},
    {"AnalyzeHelper:SetHasEnterGameSceneCurInstall()", "PlayerAnalyzer.setHasEnterGameSceneCurInstall(true)"},

    {"assert(video:play('intro.mp4') == 'assets/artres/movie/intro.mp4')",
     "GameVideoHelper.startVideo(assets/artres/movie/intro.mp4)", "VideoEnd"},
    {"video:stop()", "GameVideoHelper.stopVideo()"},
    {"LocalNotification.AddLocalNotificationOnce('a', 2^40, 'b')",
     "LocalNotification.addLocalNotificationOnce(a, 1099511627776, b)"},
    {"LocalNotification.AddLocalNotificationDaily('a', -1, 'b')",
     "LocalNotification.addLocalNotificationDaily(a, -1, b)"},
    {"LocalNotification.AddLocalNotificationWeekly('a', 7, 'b')",
     "LocalNotification.addLocalNotificationWeekly(a, 7, b)"},
    {"LocalNotification.ClearNotification('a')", "LocalNotification.clearNotification(a)"},
    {"LocalNotification.ClearAllNotification()", "LocalNotification.clearAllNotification()"},
    {"PhotoUtil:createPhotoDirectory('d', true)", "PhotoHelper.createPhotoDirectory(d, true)"},
    {"PhotoUtil:openCarema('p1')", "PhotoHelper.openCamera(p1)", "PhotoResult p1"},
    {"PhotoUtil:openPhotoGroup('g', 2) PhotoUtil:openPhoto('p2')", "PhotoHelper.openPhoto(p2)", "PhotoResult p2"},
    {"ImagePicker:createDirectory('d', false, 3)", "ImagePicker.createDirectory(d, false, 3)"},
    {"ImagePicker:pickImageFromPhotoLibrary('p3', true, 1, 2, 'e')",
     "ImagePicker.pickImageFromPhotoLibrary(p3, true, 1, 2, e)", "PhotoResult p3"},
    {"ImagePicker:pickImageFromCamera('p4', false, 3, 4, 'e')", "ImagePicker.pickImageFromCamera(p4, false, 3, 4, e)",
     "PhotoResult p4"},
    {"SMSHelper.Register()", "SMSHelper.Register()", "ReceivedSMS desktop hello"},
    {"SMSHelper.UnRegister()", "SMSHelper.UnRegister()"},
    {"ShareUtil:shareFile('a', 'b')", "ShareUtil.shareFile(a, b)", "OnShareResult false"},
    {"ShareUtil:shareImageFile('a')", "ShareUtil.shareImageFile(a)", "OnShareResult false"},
    {"ShareUtil:shareImageData('\\1\\0\\255', 1000)", "ShareUtil.shareImageData([1, 0, -1], 3)", "OnShareResult false"},
    {"ShareUtil:shareImageData('abc', 0)", "ShareUtil.shareImageData([], 0)", "OnShareResult false"},

    {"VoiceManager:InitTalkRay(-42)", "TalkRayManager.initTalkRay(-42)"},
    {"", "TalkRayManager.cleanAllAudioFiles()"},
    {"VoiceManager:StartRecordAudio('f')", "TalkRayManager.startRecordingAudio(f)", "TakeRayCallBack 0 0  f"},
    {"VoiceManager:StopRecordAudio()", "TalkRayManager.stopRecordingAudio()", "TakeRayCallBack 1 0  "},
    {"VoiceManager:StopPlayAudioFile()", "TalkRayManager.stopPlayingAudioRecording()", "TakeRayCallBack 2 0  "},
    {"VoiceManager:PlayAudioFile('f')", "TalkRayManager.playAudioFile(f)", "TakeRayCallBack 3 0  f"},
    {"VoiceManager:UploadRecordAudio('f')", "TalkRayManager.uploadRecordAudio(f)", "TakeRayCallBack 4 0 voice:f f"},
    {"VoiceManager:DownloadAudio('u', 'f')", "TalkRayManager.downloadAudio(u, f)", "TakeRayCallBack 5 0 u f"},
    {"VoiceManager:CleanPCMFile('f')", "TalkRayManager.cleanPCMFile(f)"},
    {"VoiceManager:CleanTMFFile('f')", "TalkRayManager.cleanTMFFile(f)"},
    {"VoiceManager:CleanAllAudioFiles()", "TalkRayManager.cleanAllAudioFiles()"},
    {"assert(VoiceManager:GetVolume(2) == 50)", "TalkRayManager.getVolume(2)"},
    {"VoiceManager:SetVolume(0.5)", "TalkRayManager.setPlayBackVolume(0.5)"},
    {"VoiceManager:InitIFlyTek()", "IFlyTekManager.initIFlyTek()"},
    {"VoiceManager:StartRecognize('f')", "IFlyTekManager.startVoiceRecognize(f)", "IFlyTekCallBack 6 0 hello f"},

    {"PlatformSetting:StartDeviceInfoObserver()", "DeviceInfo.updateDeviceInfo()", "BatteryStatusChanged 1 true"},
    {"", nullptr, "DeviceNetTypeChanged 1"},
};

// Sets the globals channel and video that the table's calls use, and catches the answers on both
// of their ways back. Looking up any name in orvo.LuaGameApp goes through __index and yields a
// listener for that name, so an unexpected callback is reported too. The other answers are engine
// events and need a handler each. Every listener first asks Java for the current thread's name and
// asserts that it is "main"; callStaticMethod returns that value second, after one that is ignored
// here.
constexpr const char* kListeners = R"lua(
    channel, video = ChannelInterfaceHelper, Zandrel.VideoPlayer:getVideoPlayer()
    local function listener(name)
        return function(...)
            local _, thread = ScriptBridge.callStaticMethod("com/orvo/test/Probe", "threadName", {}, "()Ljava/lang/String;")
            assert(thread == "main", thread)
            say(name, ...)
            if name == "DeviceNetTypeChanged" then finish() end
        end
    end
    orvo = {LuaGameApp = setmetatable({}, {__index = function(_, name) return listener(name) end})}
    for event in ([[VideoEnd PhotoResult ReceivedSMS TakeRayCallBack IFlyTekCallBack BatteryStatusChanged
                    DeviceNetTypeChanged]]):gmatch("%w+") do
        on(event, listener(event))
    end
)lua";

// Turns the table into one script and two expected lists, so a single run covers all rows and also
// shows that answers keep the order of their calls.
TEST(Services, EveryCallReachesJavaAndEveryAnswerComesBackInOrderOnTheMainThread) {
    std::string calls;
    std::vector<std::string> java;
    std::vector<std::string> answers;
    for (const Exchange& exchange : kExchanges) {
        calls += std::string(exchange.call) + "\n";
        if (exchange.java) java.push_back(exchange.java);
        if (exchange.answer) answers.push_back(exchange.answer);
    }

    // The handler removes itself before anything else, so the calls run in one tick only. They
    // form one Lua function: an assert that fails in a row also stops the rows after it, which
    // then show up as missing Java calls. The inner parentheses are needed because two string
    // literals cannot be added; the part with calls has to become a std::string first.
    const HostRun run =
        TestGame(kListeners + ("on('Tick', function() on('Tick', nil)\n" + calls + "end)")).Run(kFramesToWait);
    std::vector<std::string> seen = run.Lines("[java] ");
    // Start-up makes Java calls of its own, such as GameApp.onEngineInitFinish, which belong to no
    // row.
    std::erase_if(seen, [](const std::string& line) { return line.starts_with("GameA"); });
    EXPECT_THAT(seen, ElementsAreArray(java));
    EXPECT_THAT(run.Lines(), ElementsAreArray(answers));
    // A Java exception is logged and survived, so the exit status alone would not reveal one.
    EXPECT_FALSE(run.Printed("Java exception")) << run.output;
    EXPECT_EQ(run.status, 0);
}

// All in one native frame, where -Xcheck:jni complains of local references that pile up.
TEST(Services, QueriesGetJavasAnswersTenThousandTimesOver) {
    // The loop makes 20000 calls while the script loads. GetUserID brings back a string each time
    // and ShowExitScreen passes two in, so references that were not released would add up quickly.
    const HostRun run = TestGame(R"(
        local c = ChannelInterfaceHelper
        for i = 1, 10000 do assert(c:GetUserID() == "1001") assert(c:ShowExitScreen("a", "b")) end
        say(c:GetChannelUserName(), c:GetPlatformID(), c:GetSessionID(), c:GetPlatformType(), c:GetRealNameAge())
        say(c:IsInitialize(), c:IsLogined(), c:IsGuest(), c:IsRealName(), ShareUtil:hasSharePermission())
        say(VoiceManager:GetTalkRayVersion(), VoiceManager:GetIFlyTekVersion(), VoiceManager:HasMicPermission(), kOnRecognize)
    )")
                            .Run(kFramesToStartScripts);
    // The closing 6 is kOnRecognize, the same number that opens the IFlyTekCallBack answer in the
    // table above.
    EXPECT_THAT(run.Lines(), ElementsAre("desktop player desktop session android 30", "true false false true true",
                                         "12800 20150103 false 6"));
    EXPECT_FALSE(run.Printed("Failed to find"));
}

// With the Java side half broken, each query has to fall back to a neutral value of its type: an
// empty string, false or 0. The last query still gets a real answer, which shows that calls keep
// working after the failures.
TEST(Services, ExceptionsAndMissingMethodsAreLoggedAndSurvived) {
    const HostRun run = TestGame(R"(
        local c = ChannelInterfaceHelper
        c:ChannelLogin("x")
        c:Purchase("{}")
        VoiceManager:StopRecordAudio()
        say(c:GetUserID() == "", c:IsGuest(), c:IsLogined(), c:ShowExitScreen("a", "b"), VoiceManager:GetVolume(0))
        say(c:GetPlatformID())
    )")
                            .BreakJavaHalf()
                            .Run(kFramesToStartScripts);
    EXPECT_THAT(run.Lines(), ElementsAre("true false false false 0", "still alive"));
    // Covers a thrown exception as well as methods that cannot be found, since each has its own
    // message in the log.
    for (const char* text : {"IllegalStateException: no network", "stopRecord couldn't be found.",
                             "getVolume couldn't be found.", "getStaticMethodInfo is false"}) {
        EXPECT_THAT(run.output, HasSubstr(text));
    }
    EXPECT_EQ(run.status, 0);
}

TEST(Services, APauseStopsTheVideo) {
    // Frame 12 lies after start-up, as the main loop runs from frame 10. No video was started, so
    // the stop comes from the pause alone. Other Java calls are logged too, hence Contains.
    EXPECT_THAT(TestGame("").Run(14, "12 pause\n").Lines("[java] "), testing::Contains("GameVideoHelper.stopVideo()"));
}

TEST(Services, ValuesRoundTripThroughTheDatabaseThread) {
    const TempDir folder;
    const std::string file = folder.Path("game.db");
    // The tasks are posted from inside a coroutine, whose last statement says "posted". The DROP
    // TABLE is posted without a parameter list and is expected neither to run nor to call back.
    // The name contains a quote and an SQL statement, which must be stored as plain text because
    // it is bound to a placeholder.
    const HostRun run = TestGame("FILE = '" + file + "'" + R"lua(
        on("Init", coroutine.wrap(function()
            on("Init", nil)
            local db = SqliteDataBase.DBThreadHelper:GetInstance()
            db:Init(FILE)
            db:PostTask("CREATE TABLE t (name TEXT, big INTEGER, flag INTEGER, part REAL)", say, {})
            db:PostTask("DROP TABLE t", say)
            db:PostTask("INSERT INTO t VALUES (?, ?, ?, ?)", say, {"剑'); DROP TABLE t; --", 2^40, true, 1234567.5})
            db:PostQueryTask("SELECT * FROM t WHERE big = ?", function(rows)
                say(unpack(rows[1]))
                for name in sqlite3.open(FILE):urows("SELECT name FROM t") do say(name) end
                finish()
            end, {2^40})
            say("posted")
        end))
    )lua")
                            .Run(kFramesToWait);
    // "posted" comes first because the callbacks arrive only after the handler is through. The two
    // 101s, SQLite's code for a finished statement, belong to the CREATE and the INSERT. In the
    // row, 2^40 keeps all its digits, true comes back as 1 and the fraction survives.
    EXPECT_THAT(run.Lines(), ElementsAre("posted", "101", "101", "剑'); DROP TABLE t; -- 1099511627776 1 1234567.5",
                                         "剑'); DROP TABLE t; --"));
    // Reads the file again with the command line tool after the game has ended, so the row must
    // really be on disk.
    EXPECT_EQ(RunCommand("sqlite3 " + file + " 'SELECT * FROM t'").output,
              "剑'); DROP TABLE t; --|1099511627776|1|1234567.5\n");
}

TEST(Services, ScriptsDownloadAFileAndUploadItAgain) {
    const WebServer server;
    const TempDir folder;
    // A chain of three requests, each started by the result of the one before: get into a string,
    // get into a file, upload that file. Every Tick polls for a result and looks up the next step
    // by its type. Garbage is collected while the result is held, so its fields must still be
    // readable after the temporary list object is gone.
    const HostRun run = TestGame("URL, FILE = '" + server.Url("") + "', '" + folder.Path("file") + "'" + R"lua(
        HttpUtil:SetUploadUrl(URL .. "/upload")
        HttpUtil:Get(URL .. "/ok")
        local after = {
            [HttpUtil.E_GetToString] = function() HttpUtil:Get(URL .. "/ok", FILE) end,
            [HttpUtil.E_GetToFile] = function() HttpUtil:QiniuUpload("key", FILE, "good") end,
            [HttpUtil.E_QiniuUpload] = finish,
        }
        on("Tick", function()
            if not HttpUtil:HasNewResult() then return end
            local result = HttpUtil:GetResultList():at(0)
            collectgarbage()
            say(result.url:match("%w+$"), result.isSuccess, #result.result, HttpUtil:GetResultList():size())
            after[result.type]()
        end)
    )lua")
                            .Run(kFramesToWait);
    // Each line gives the last word of the URL, the success flag, the length of the body and the
    // size of a list fetched anew. Only the first request has a body in memory, 3 bytes long; the
    // 0 at the end shows that fetching the list had emptied it.
    EXPECT_THAT(run.Lines(), ElementsAre("ok true 3 0", "ok true 0 0", "key true 0 0"));
    // The length is given because the content has a zero byte in the middle, where a plain literal
    // would end.
    EXPECT_EQ(server.Received("file"), std::string("a\0b", 3));
}

}  // namespace
