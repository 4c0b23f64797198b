/*
 * Runs Lua chunks against the bound byte buffers, debug client and network connection, and
 * compares what the scripts return as text. For the connection tests, script callbacks append one
 * line per event to the Lua table `heard`; Hear() steps the engine until enough lines are there,
 * then takes them and empties the table. A test therefore starts something with Run() and collects
 * its outcome with Hear(). The callbacks must be in place before the first connection is made, and
 * the connection is destroyed before the network layer is shut down.
 */
#include <gmock/gmock.h>

#include "app/CGameApplication.h"
#include "bindings/Bindings.h"
#include "engine/tasks/IRunnable.h"
#include "support/base/LogCapture.h"
#include "support/engine/LightEngine.h"
#include "support/net/Loopback.h"
#include "support/net/TestServer.h"
#include "support/script/TestScripts.h"

using testing::HasSubstr;

namespace {

class WireBindings : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    void SetUp() override {
        // Passing the size explicitly keeps zero bytes, at which a plain C string would end.
        mScripts.Run("function text(octets) return require('ffi').string(octets:begin(), octets:size()) end");
    }

    TestScripts mScripts;
};

TEST_F(WireBindings, EveryKindOfValueHasItsBytesAndComesBack) {
    // Numbers travel with the high byte first: -2^40 gives ffffff followed by five zero bytes. A
    // wstring is a byte count and then UTF-16 with the low byte first: 04, then 6100 for 'a' and
    // 164e for U+4E16.
    const struct {
        const char* kind;
        const char* value;
        const char* bytes;
    } cases[] = {
        {"char", "-2", "fe"},
        {"uchar", "254", "fe"},
        {"short", "-2", "fffe"},
        {"bool", "true", "01"},
        {"int32", "-2", "fffffffe"},
        {"uint32", "4294967294", "fffffffe"},
        {"int64", "-2^40", "ffffff0000000000"},
        {"uint64", "2^63", "8000000000000000"},
        {"float", "1.5", "3fc00000"},
        {"wstring", "'a世'", "046100164e"},
    };
    for (const auto& c : cases) {
        // The eos() check proves that reading consumes exactly what writing produced. The
        // parentheses around gsub drop its second result, the replacement count, which would
        // otherwise be returned as well.
        EXPECT_EQ(mScripts.Run(std::string("local kind, value = '") + c.kind + "', " + c.value + R"(
            local out = Wire.OctetsStream()
            out["marshal_" .. kind](out, value)
            local back = Wire.Marshal.OctetsStream(out)
            assert(back["unmarshal_" .. kind](back) == value and back:eos())
            return (text(out:getdata()):gsub(".", function(c) return ("%02x"):format(c:byte()) end)))"),
                  c.bytes);
    }
}

TEST_F(WireBindings, OctetsAreEditedAndMisuseIsAScriptError) {
    // `a` stays global because the later chunks use it. It keeps the first four bytes, "abcd"; `b`
    // starts as a copy, becomes "ababcd" by the insert, and loses the one byte at offset 2 to give
    // "abbcd".
    EXPECT_EQ(mScripts.Run(R"(
        a = Wire.Octets()
        a:replace("abcdef", 4)
        local b = Wire.Octets(a:begin(), a["end"](a))
        b:insert(b:begin(), a:begin(), 2)
        b:erase(2, 1)
        return text(a), text(b), Wire.Octets(5):capacity())"),
              "abcd abbcd 5");
    // `a` holds four bytes, so two bytes from offset 3 would end at 5.
    EXPECT_THAT(mScripts.Run("a:erase(3, 2)"), HasSubstr("outside the buffer"));
    EXPECT_THAT(mScripts.Run("a:replace('ab', 3)"), HasSubstr("shorter"));
    EXPECT_THAT(mScripts.Run("a:resize(-1)"), HasSubstr("too many bytes"));
    // Four bytes are too few for an eight-byte integer, so the read fails as a script error.
    EXPECT_THAT(mScripts.Run("Wire.OctetsStream(a):unmarshal_int64()"), HasSubstr("marshal::pop_byte"));
}

TEST_F(WireBindings, TheDebugClientIsReached) {
    LoopbackPeer peer;
    // Both calls have to succeed before the test calls Accept(), so neither may wait for an answer
    // from the peer.
    EXPECT_EQ(mScripts.Run("return ProtoDbgCliConnect('127.0.0.1', " + peer.Port() + "), ProtoDbgCliSendMsg('hi')"),
              "true true");
    ASSERT_TRUE(peer.Accept());
    // A message is its length, right-aligned in ten characters, followed by the text: 10 + 2 = 12
    // bytes here.
    EXPECT_EQ(peer.Read(12), "         2hi");
    peer.Write("         2ho");
    peer.HangUp();
    // The hang-up is noticed some time later, hence the polling. The message that came before it
    // must still be readable afterwards.
    EXPECT_TRUE(Eventually([&] { return mScripts.Run("return ProtoDbgCliGetLastErr()") == "3"; }));
    EXPECT_EQ(mScripts.Run("return ProtoDbgCliGetMsg()"), "ho");
}

/// Scripts that note all they hear in `heard`, with the network thread and the server running.
class GameConnection : public WireBindings {
protected:
    void SetUp() override {
        WireBindings::SetUp();
        authc::startup();
        // Each callback notes its line first and then calls the optional global hook, onAuthOK or
        // onError, so a hook may even delete the connection without losing the line. send() builds
        // a record by hand: a compact type, then the body with its length.
        Run("port, closedPort = " + mServer.Port() + ", " + mClosed.Port() + R"(
            heard = {}
            function note(...) heard[#heard + 1] = table.concat({...}, " ") end
            orvo = {LuaNetConnection = {
                OnAuthOK = function(id) note("ok", id) if onAuthOK then onAuthOK() end end,
                OnAuthError = function(...) note("error", ...) if onError then onError() end end,
                OnGetServerAvailable = function(...) note("available", ...) end,
                OnGetLoginHistroy = function(bytes) note("history", text(tolua.cast(bytes, "Wire::Octets"))) end,
            }}
            handlers = RVKT.CProtocolLuaFunManager:GetProtocolLuaFunManager()
            handlers:RegisterLuaProtocolHandler(function(message) note(message.type, text(message.data)) end)
            app = GetGameApplication()
            function connect(user, password, at, suffix)
                app:CreateConnection(user, password or "secret", "127.0.0.1", "", at or port, false, "", "",
                                     authc.AT_NORMAL, suffix or "", authc.CT_NORMAL, "", "")
            end
            function send(type, bytes)
                local body, record = Wire.Octets(), Wire.OctetsStream()
                body:replace(bytes, #bytes)
                record:compact_uint32(type)
                record:marshal_octets(body)
                return GetNetConnection():luasend(record:getdata())
            end)");
    }

    void TearDown() override {
        DestroyNetConnection();
        authc::cleanup();
        EXPECT_FALSE(mLog.Contains(TestServer::kPassword));
    }

    // The chunk must return nothing, since a script error comes back as text and fails here. The
    // assertion leaves only this helper; the calling test goes on.
    void Run(const std::string& chunk) { ASSERT_EQ(mScripts.Run(chunk), "") << chunk; }

    /// Runs frames until the scripts have heard that many things, and takes them.
    std::string Hear(int count) {
        // The result is ignored on purpose: if the lines never come, the caller's comparison shows
        // what was heard instead. A count of 0 is met after a single frame.
        Eventually([&] {
            mEngine.Step(1);
            return std::stoi(mScripts.Run("return #heard")) >= count;
        });
        // Takes everything noted so far, even beyond the count, so an unexpected extra line fails
        // the comparison.
        return mScripts.Run("local all = table.concat(heard, '; ') heard = {} return all");
    }

    void LogIn() {
        Run("connect('ann')");
        ASSERT_EQ(Hear(1), "ok 4242");
    }

    // Declared first among these members, the log is created before the engine and the servers and
    // destroyed after them.
    LogCapture mLog;
    LightEngine mEngine;
    RVKT::CProtocolLuaFunManager mHandlers;
    TestServer mServer;
    LoopbackPeer mClosed{LoopbackPeer::kRefusing};
};

TEST_F(GameConnection, TheArgumentsReachTheServer) {
    // The server answers message 1001 with the login it saw. The suffix is joined to the user with
    // '$', and connect() passes false, reported as "stay", where the gateway case passes true and
    // gets "kick". In that case 'far' and '9' are only forwarded; the socket goes to the last two
    // arguments.
    const std::pair<const char*, const char*> cases[] = {
        {"connect('ann', nil, nil, 'shop')", "1001 ann$shop password tulmar stay"},
        {"app:CreateCrossConnection('bob', 'secret', '127.0.0.1', '', port)", "1001 bob token tulmar kick"},
        {"app:CreateConnection('cy', 'secret', 'far', '', '9', true, '', '', 0, '', authc.CT_GATEWAY, '127.0.0.1', "
         "port)",
         "1001 gateway_forward Host:far:9 cy password tulmar kick"},
    };
    for (const auto& [call, report] : cases) {
        Run(call);
        EXPECT_EQ(Hear(1), "ok 4242");
        Run("send(1001, '')");
        EXPECT_EQ(Hear(1), report);
    }
}

TEST_F(GameConnection, EachOutcomeReachesTheScriptsWithItsOwnReason) {
    // A reason that is empty leaves a trailing space in the line. Connections built directly are
    // held in globals, so Lua cannot collect them while Hear() waits; the 55 and 56 they are given
    // come back in their reports.
    const struct {
        const char* call;
        int count;
        const char* heard;
    } cases[] = {
        {"connect('ann', nil, closedPort)", 1, "error 0 0 "},
        {"connect('ann', 'guess')", 2, "error 1 3 wrong password; error 2 0 server closed"},
        {"connect('hangup')", 2, "ok 4242; error 2 0 server closed"},
        {"connect('malformed')", 2, "ok 4242; error 2 0 ProtocolException type=100 size=5 desc='data.size not match'"},
        {"connect('history')", 2, "ok 4242; history yesterday"},
        {"own = RVKT.CNetConnection('ann', 'secret', '127.0.0.1', '', port, true, 8, '', '', 0, 0, '', '')", 2,
         "error 4 7 version not match; error 2 0 version not match"},
        {"query = RVKT.CNetConnection('127.0.0.1', '', port, 55, 0, '', '')", 1, "available 55 3"},
        {"failed = RVKT.CNetConnection('127.0.0.1', '', closedPort, 56, 0, '', '')", 1, "error 6 56 "},
    };
    for (const auto& c : cases) {
        Run(c.call);
        EXPECT_EQ(Hear(c.count), c.heard) << c.call;
    }
}

TEST_F(GameConnection, AServerThatFallsSilentReachesTheScriptsAsATimeout) {
    const TestServer stallingAtTheChallenge({"--stall-challenge"});
    // The limits are shortened before any connection is made, so the waits end quickly.
    Run("app:SetLoginTimeout(200) app:SetSilenceTimeout(1) stalling = " + stallingAtTheChallenge.Port());
    const struct {
        const char* call;
        int count;
        const char* heard;
    } cases[] = {
        {"connect('ann', nil, stalling)", 1, "error 3 0 login timed out"},
        {"connect('stall-exchange')", 1, "error 3 0 login timed out"},
        {"connect('stall-announce')", 1, "error 3 0 login timed out"},
        {"query = RVKT.CNetConnection('127.0.0.1', '', stalling, 57, 0, '', '')", 1, "error 3 57 login timed out"},
        {"connect('stall-online') onAuthOK = function() GetNetConnection():SetupKeepAlive(1) end", 2,
         "ok 4242; error 3 0 server silent"},
    };
    for (const auto& c : cases) {
        Run(c.call);
        EXPECT_EQ(Hear(c.count), c.heard) << c.call;
    }
    // The application outlives this test, so the limits must not stay short for later ones.
    Run("app:SetLoginTimeout(30000) app:SetSilenceTimeout(60000) query = nil");
}

TEST_F(GameConnection, ALargeMessageArrivesWholeAndAFailingHandlerLosesOnlyItsOwn) {
    LogIn();
    // This handler replaces the one from SetUp(). "ab" is too short for an int32, so the handler
    // fails before its note and only the large message is heard. The comparison is made in Lua to
    // keep 20000 random bytes out of the noted line.
    Run(R"(
        local bytes = {}
        for i = 1, 20000 do bytes[i] = string.char(math.random(0, 255)) end
        local large = table.concat(bytes)
        handlers:RegisterLuaProtocolHandler(function(message)
            Wire.OctetsStream(message.data):unmarshal_int32()
            note(message.type, tostring(text(message.data) == large))
        end)
        send(2000, "ab")
        send(70000, large))");
    EXPECT_EQ(Hear(1), "70000 true");
    EXPECT_THAT(mScripts.CrashReports(), testing::ElementsAre(HasSubstr("marshal::pop_byte")));
}

TEST_F(GameConnection, AScriptMayDeleteTheConnectionWhileItReports) {
    for (const std::string deletion : {"DestroyNetConnection()", "GetNetConnection():delete()"}) {
        Run("function onError() " + deletion + " end connect('ann', 'guess')");
        // Without the deletion a "server closed" line would follow, as in the outcome table above.
        EXPECT_EQ(Hear(1), "error 1 3 wrong password");
        EXPECT_EQ(GetNetConnection(), nullptr);
    }
    LogIn();
    EXPECT_EQ(mScripts.Run("local c = GetNetConnection() c:close() return send(1, ''), c:IsCanEnterWorld()"),
              "false false");
}

TEST_F(GameConnection, DestroyingItDropsItsOwnTasksOnly) {
    LogIn();
    bool hasRun = false;
    // Both tasks are queued before any frame runs, so destroying the connection must remove the
    // first and leave the second for the frame that Hear(0) steps.
    GetNetConnection()->dispatch(nullptr, 1, std::make_unique<aio::LuaProtocol>());
    mEngine.PutTask(Zandrel::NewRunnable([&] { hasRun = true; }));
    Run("DestroyNetConnection()");
    EXPECT_EQ(Hear(0), "");
    EXPECT_TRUE(hasRun);
}

TEST_F(GameConnection, AHandlerDecidesWhetherTheLoginSeesItsMessage) {
    // Returning true passes the message on to the login, which then completes.
    Run("handlers:RegisterProtocolScriptHandler(101, function(p) note(p:getType()) return true end) connect('ann')");
    EXPECT_EQ(Hear(2), "101; ok 4242");

    // This handler returns nothing, so the login never sees message 110 and no "ok" is heard; the
    // "9 x" is the answer to its own send.
    Run("handlers:RegisterProtocolScriptHandler(110, function(p) note(p:getType()) send(9, 'x') end)"
        "handlers:UnRegisterProtocolScriptHandler(101) connect('ann')");
    EXPECT_EQ(Hear(2), "110; 9 x");
}

TEST_F(GameConnection, KeepAlivesAreCountedInRoundsAndTheirLossIsNoticed) {
    RVKT::CNetConnection connection(nullptr, false, "127.0.0.1", mClosed.Port());
    connection.OnSendKeepAlive(-1);
    connection.SetStatOpenFlag(true);
    GetGameApplication()->SetKeepAliveLossLimit(2);
    // A round is 120 answered codes. Code 120 completes it and 121 opens the next, so only the
    // times of 121 and 122, 1210 and 1220, are left at the end.
    for (int code = 1; code <= 122; ++code) {
        connection.OnSendKeepAlive(code);
        connection.OnRecvKeepAlive(code, 10 * code);
        EXPECT_EQ(connection.IsStatComplete(), code == 120);
    }
    // No answers follow these sends. With a limit of 2, two unanswered ones are tolerated and the
    // third counts as a lost connection.
    for (int lost = 1; lost <= 3; ++lost) {
        connection.OnSendKeepAlive(-lost);
        EXPECT_EQ(GetGameApplication()->IsConnectionLost(), lost == 3);
    }
    std::list<int> pings;
    connection.GetInetStatValidUnit(pings);
    EXPECT_THAT(pings, testing::ElementsAre(1210, 1220));
}

}  // namespace
