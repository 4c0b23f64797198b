/*
 * Runs one Lua script against a local test server twice: with the server up it logs in, sends a
 * message and reads one back; with the server gone it has to report being offline. Both runs share
 * the game, so the port written into its script stays the same.
 */
#include <gmock/gmock.h>

#include "support/e2e/HostRun.h"
#include "support/net/TestServer.h"

namespace {

// `port` is a global that the test puts before this text. Fields must be unmarshalled in the order
// they were marshalled: the string, then the integer.
constexpr const char* kGreeter = R"(
    local GREETING = 2000
    orvo = {LuaNetConnection = {}}

    local function send(type, body)
        local record = Wire.Marshal.OctetsStream()
        record:compact_uint32(type)
        record:marshal_octets(body:getdata())
        GetNetConnection():luasend(record:getdata())
    end

    function orvo.LuaNetConnection.OnAuthOK(userId)
        say("online as", userId)
        local body = Wire.Marshal.OctetsStream()
        body:marshal_wstring("hello, 世界")
        body:marshal_int32(-5)
        send(GREETING, body)
    end

    function orvo.LuaNetConnection.OnAuthError(action, code, text)
        say(action == authc.eConnect and "offline" or text)
        DestroyNetConnection()
        finish()
    end

    RVKT.CProtocolLuaFunManager:GetProtocolLuaFunManager():RegisterLuaProtocolHandler(function(message)
        local body = Wire.Marshal.OctetsStream(message.data)
        say(message.type, body:unmarshal_wstring(), body:unmarshal_int32())
        finish()
    end)

    app:CreateConnection("ann", "secret", "127.0.0.1", "", port, true, "", "", authc.AT_NORMAL, "", authc.CT_NORMAL, "", "")
)";

constexpr int kMostFrames = 10000;

TEST(Network, AScriptLogsInAndExchangesAMessageOrFindsItselfOffline) {
    std::optional<TestServer> server(std::in_place);
    const TestGame game("port = '" + server->Port() + "'\n" + kGreeter);

    const HostRun online = game.Run(kMostFrames, "", "64x64");
    EXPECT_EQ(online.status, 0);
    EXPECT_THAT(online.Lines(), testing::ElementsAre("online as 4242", "2000 hello, 世界 -5")) << online.output;
    EXPECT_FALSE(online.Printed(TestServer::kPassword));

    // With the server destroyed, the game's port should refuse the connection, which the script
    // reports as "offline" only for eConnect; another error would print its text.
    server.reset();
    EXPECT_THAT(game.Run(kMostFrames, "", "64x64").Lines(), testing::ElementsAre("offline"));
}

}  // namespace
