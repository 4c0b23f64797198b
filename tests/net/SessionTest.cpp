#include <gtest/gtest.h>

#include "FakeNetwork.h"
#include "Journal.h"
#include "net/debug/ProtoDebugCli.h"
#include "net/io/Engine.h"
#include "net/protocol/Manager.h"

using Fennibar::ProtoDebugCli;
using Wire::Octets;

namespace {

constexpr const char* kLoopback = "127.0.0.1";

class SessionThreads : public testing::Test, public aio::Manager {
protected:
    void SetUp() override { aio::Engine::getInstance().startup(); }
    void TearDown() override { aio::Engine::getInstance().cleanup(); }

    void Connect(const LoopbackPeer& peer, const char* host = kLoopback, const char* ipv6Host = "",
                 int timeoutMs = 30000) {
        Wire::Connector connector;
        connector.host = host;
        connector.ipv6Host = ipv6Host;
        connector.service = peer.Port();
        connector.timeoutMs = timeoutMs;
        connectTo(connector);
    }

    void Open() {
        Connect(mPeer);
        ASSERT_TRUE(mPeer.Accept());
        ASSERT_EQ(mJournal.Take(1), "open 127.0.0.1");
    }

    void OnAddSession(aio::SessionId sid, const Wire::Connector&, const std::string& peer) override {
        mSid = sid;
        mJournal.Note("open", peer);
    }
    void OnDelSession(Session& session) override { mJournal.Note(session.getCloseInfo()); }
    void AbortSession(const Wire::Connector&) override { mJournal.Note("abort"); }

    FakeNetwork mNetwork;
    LoopbackPeer mPeer;
    Journal mJournal;
    std::atomic<aio::SessionId> mSid;
};

TEST_F(SessionThreads, QueuedBytesOfAnySizeAreWrittenBeforeTheClose) {
    Open();
    std::string expected;
    for (const size_t size : {100, 8192, 1, 20000, 6000000, 5}) {
        const std::string message(size, static_cast<char>(size));
        EXPECT_TRUE(Send(mSid, Octets(message)));
        expected += message;
    }
    Close(mSid, "done");
    EXPECT_TRUE(mPeer.Read(expected.size() + 1) == expected);
    EXPECT_EQ(mJournal.Take(1), "done");
    EXPECT_FALSE(Send(mSid, Octets("late")));
}

TEST_F(SessionThreads, EachEndHasItsReason) {
    const auto sendWithResult = [&](int result) {
        mNetwork.AnswerNextSendWith(result);
        Send(mSid, Octets("lost"));
    };
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { Close(mSid); }, "Protocol::Manager::Close"}, {[&] { CloseAll(); }, "Protocol::Manager::CloseAll"},
        {[&] { mPeer.HangUp(); }, "server closed"},         {[&] { mPeer.Reset(); }, "recv error"},
        {[&] { sendWithResult(-1); }, "send error"},        {[&] { sendWithResult(0); }, "send error 0?"},
    };
    for (const auto& [end, reason] : cases) {
        Open();
        end();
        EXPECT_EQ(mJournal.Take(1), reason);
    }
}

TEST_F(SessionThreads, AFailedConnectIsRetriedOverIPv6AndReportedOnce) {
    const LoopbackPeer refusing(LoopbackPeer::kRefusing);
    Connect(refusing, kLoopback, FakeNetwork::kIPv6Host);
    EXPECT_EQ(mJournal.Take(1), "abort");
    Connect(mPeer, FakeNetwork::kUnknownHost, FakeNetwork::kUnknownHost);
    EXPECT_EQ(mJournal.Take(1), "abort");

    mNetwork.ShowPeersAt("2001:db8::1:2");
    Connect(mPeer, FakeNetwork::kUnknownHost, FakeNetwork::kIPv6Host);
    EXPECT_EQ(mJournal.Take(1), "open 2001:db8::1:2");
}

TEST_F(SessionThreads, AHangingConnectTimesOutWhileAnotherLinkIsBusy) {
    Open();
    const LoopbackPeer silent(LoopbackPeer::kNeverAnswering);
    Connect(silent, kLoopback, "", 100);
    EXPECT_EQ(mJournal.Take(1, [&] { mPeer.Write("\x05\x01x"); }), "abort");
}

TEST_F(SessionThreads, CleanupClosesWhatIsOpenAndDropsTasksUnrun) {
    Open();
    aio::Engine::getInstance().cleanup();
    EXPECT_EQ(mPeer.Read(1), "");
    mJournal.Take(1);

    Connect(LoopbackPeer(LoopbackPeer::kRefusing));
    aio::Engine::getInstance().cleanup();
    aio::Engine::getInstance().startup();
    Open();
}

TEST(ProtoDebugThreads, FramesTravelBothWaysInOrder) {
    LoopbackPeer peer;
    ProtoDebugCli client;
    EXPECT_EQ(client.GetLastError(), 1);
    EXPECT_FALSE(client.SendMessage("early"));

    const std::string large(70000, 'x');
    ASSERT_TRUE(client.Connect(kLoopback, peer.Port()));
    for (const std::string& text : {std::string("hello"), large, std::string()}) EXPECT_TRUE(client.SendMessage(text));
    ASSERT_TRUE(peer.Accept());
    EXPECT_TRUE(peer.Read(70035) == "         5hello     70000" + large + "         0");

    EXPECT_EQ(client.GetMessage(), "");
    peer.Write("     70000" + large + "        12twelve bytes");
    for (const std::string& text : {large, std::string("twelve bytes")}) {
        std::string received;
        Eventually([&] { return !(received = client.GetMessage()).empty(); });
        EXPECT_TRUE(received == text);
    }
    EXPECT_EQ(client.GetLastError(), 0);
}

TEST(ProtoDebugThreads, FailuresShowInTheLastError) {
    LoopbackPeer peer;
    ProtoDebugCli client;
    EXPECT_FALSE(client.Connect(FakeNetwork::kUnknownHost, peer.Port()));
    EXPECT_EQ(client.GetLastError(), 2);

    const LoopbackPeer refusing(LoopbackPeer::kRefusing);
    EXPECT_TRUE(client.Connect(kLoopback, refusing.Port()));
    EXPECT_TRUE(Eventually([&] { return client.GetLastError() == 2; }));

    for (const char* header : {"4294967290", "        -1", "  nonsense"}) {
        client.Connect(kLoopback, peer.Port());
        ASSERT_TRUE(peer.Accept());
        peer.Write(header);
        EXPECT_TRUE(Eventually([&] { return client.GetLastError() == 3; })) << header;
    }

    FakeNetwork network;
    network.AnswerNextSendWith(-1);
    client.Connect(kLoopback, peer.Port());
    client.SendMessage("lost");
    EXPECT_TRUE(Eventually([&] { return client.GetLastError() == 4; }));
}

}  // namespace
