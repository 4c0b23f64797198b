#include <gtest/gtest.h>

#include <filesystem>

#include "Journal.h"
#include "net/login/Login.h"
#include "net/login/ProtocolQueue.h"
#include "support/net/Bytes.h"
#include "support/net/TestServer.h"

using authc::Login;
using Wire::Octets;

namespace {

/// A user interface that notes all it hears, and answers the test server's second factors.
class LoginThreads : public testing::Test, public authc::ILoginUI {
protected:
    void SetUp() override { authc::startup(); }
    void TearDown() override {
        mLogin.reset();
        authc::cleanup();
        authc::ProcessProtocol();
    }

    void Start(const std::string& user, const std::string& port) {
        Login::Param param;
        param.host = "127.0.0.1";
        param.port = port;
        param.userName = user;
        param.password = TestServer::kPassword;
        param.loginTimeoutMs = mLoginTimeoutMs;
        param.silenceTimeoutMs = mSilenceTimeoutMs;
        mLogin = authc::newLogin(param, *this);
        mLogin->start();
    }

    /// Connects to a peer that the test plays.
    void Start(LoopbackPeer& peer, const std::string& user = "ann") {
        Start(user, peer.Port());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(Eventually([&] { return mLogin->GetSessionID() != 0; }));
    }

    std::string Hear(size_t count) {
        return mJournal.Take(count, [] { authc::ProcessProtocol(); });
    }

    void dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) override {
        authc::PushProtocol(manager, sid, std::move(protocol));
    }
    void dispatch(aio::Manager*, aio::SessionId, std::unique_ptr<aio::LuaProtocol> raw) override {
        mJournal.Note(raw->type, ToHex(raw->data));
    }
    void onAuthOk(unsigned user, int a, int b, int level) override { mJournal.Note("ok", user, a, b, level); }
    void onAuthError(authc::Action action, int code, const std::string& text) override {
        mJournal.Note("error", action, code, text);
    }
    void onGetLoginHistroy(Octets&) override {}
    void onGetServerAvailable(int availability) override { mJournal.Note("available", availability); }
    void OnSendKeepAlive(int code) override { mSentCode = code; }
    void OnRecvKeepAlive(int code, int ping) override { mJournal.Note("alive", code == mSentCode, ping >= 0); }
    void onAuthMatrixCard(const int* x, const int* y) override {
        mJournal.Note("card", x[0], y[0], x[1], y[1], x[2], y[2]);
        mLogin->sendMatrixCardResponse(std::array{3, 4, 5}.data());
    }
    void onAuthHandSet(int value) override { mLogin->sendHandSetResponse(value + 1); }
    void onAuthPhoneToken() override { mLogin->sendPhoneTokenResponse(123456); }
    void OnAnnounceForbidInfo(char kind, int a, int b, const void* reason, unsigned size) override {
        mJournal.Note("forbid", kind, a, b, Octets(reason, size).view());
    }
    void OnInstantAddCashRep(int a, int b, int c) override { mJournal.Note("cash", a, b, c); }
    void OnGetUserCouponRep(int a, int, int, int, int, int, int g) override { mJournal.Note("coupon", a, g); }
    void OnCouponExchangeRep(int a, int, int, int, int, int, int g) override { mJournal.Note("exchange", a, g); }
    void OnSSOGetTicketRep(int result, const authc::SSOUser& user, const std::string& a, const std::string&,
                           const std::string& c) override {
        mJournal.Note("ticket", result, user.userId, user.texts[2], a, c);
    }

    Journal mJournal;
    authc::LoginPtr mLogin;
    std::atomic<int> mSentCode;
    int mLoginTimeoutMs = Login::Param().loginTimeoutMs;
    int mSilenceTimeoutMs = Login::Param().silenceTimeoutMs;
};

const std::string kOk = "ok 4242 11 12 2";

TEST_F(LoginThreads, EachCourseOfTheServerHasItsOutcome) {
    const TestServer server;
    const struct {
        const char* user;
        size_t count;
        std::string heard;
    } cases[] = {
        {"ann", 1, kOk},
        {"card", 2, "card 2 1 8 9 1 2; " + kOk},
        {"handset", 1, kOk},
        {"phone", 1, kOk},
        {"unknown-factor", 2, "error 5 551 ProcessMatrixChallenge; error 2 0 ProcessMatrixChallenge"},
        {"impostor", 2, "error 5 110 OnlineAnnounce; error 2 0 OnlineAnnounce"},
        {"rekeying-impostor", 2, "error 5 106 ProcessKeyExchange; error 2 0 ProcessKeyExchange"},
        {"hasty-impostor", 2, "error 5 110 OnlineAnnounce; error 2 0 OnlineAnnounce"},
        {"corrupt", 2, kOk + "; error 2 0 decompress error"},
        {"huge", 2, kOk + "; error 2 0 ProtocolException type=2000 size=1073741824 desc='data.size too large'"},
        {"", 2, "available 3; error 2 0 server attr"},
    };
    for (const auto& c : cases) {
        Start(c.user, server.Port());
        EXPECT_EQ(Hear(c.count), c.heard) << c.user;
    }

    Login::ServerInfo info;
    ASSERT_TRUE(mLogin->getServerInfo(info));
    EXPECT_EQ(info.table, (std::map<int, int>{{1, 100}}));
    EXPECT_EQ(mLogin->getServerVersion(), TestServer::kVersion);
    EXPECT_EQ(mLogin->getHostAddress(), "127.0.0.1");
}

TEST_F(LoginThreads, RecordsOfTheServersOwnCompressorArriveWholeAndInOrder) {
    const TestServer server;
    Start("ann", server.Port());
    ASSERT_EQ(Hear(1), kOk);

    constexpr int kCount = 1000;  // 150 kB: many histories.
    mLogin->send(FromHex("83ea 04 000003e8"));
    Journal expected;
    for (int k = 0; k < kCount; ++k) {
        Wire::OctetsStream body;
        body << k;
        expected.Note(1003, ToHex(body) + ToHex(Octets(std::string(k % 300, static_cast<char>(k % 251)))));
    }
    EXPECT_TRUE(Hear(kCount) == expected.Take(kCount));
}

TEST_F(LoginThreads, KeepAlivesFlowOnAnIdleLink) {
    const TestServer server;
    Start("ann", server.Port());
    ASSERT_EQ(Hear(1), kOk);
    mLogin->setupKeepAlive(1);
    EXPECT_EQ(Hear(1), "alive 1 1");
    const int first = mSentCode;
    EXPECT_EQ(Hear(1), "alive 1 1");
    EXPECT_GE(int64_t{mSentCode} - first, 1000);
}

TEST_F(LoginThreads, AShortNonceIsRefused) {
    LoopbackPeer peer;
    Start(peer);
    peer.Write(FromHex("651a 0f" + std::string(30, '1') + "00000001 00000000 00 00").view());
    EXPECT_EQ(Hear(2), "error 5 101 ProcessChallenge; error 2 0 ProcessChallenge");
}

const std::string kKeyExchange = "6a15 10" + std::string(32, '0') + "00000000";

TEST_F(LoginThreads, AServerQueryExchangesNoKeys) {
    LoopbackPeer peer;
    Start(peer, "");
    peer.Write(FromHex(kKeyExchange).view());
    EXPECT_EQ(Hear(2), "error 5 106 ProcessKeyExchange; error 2 0 ProcessKeyExchange");
}

TEST_F(LoginThreads, ARecordBegunInTheClearDoesNotPassForEncrypted) {
    LoopbackPeer peer;
    Start(peer);
    // All of an OnlineAnnounce but its last byte, which any noise would supply once the filters are in place.
    peer.Write(FromHex(kKeyExchange + "6e18" + std::string(46, '0')).view());
    ASSERT_TRUE(Eventually([&] {
        authc::ProcessProtocol();
        return peer.HasInput();
    }));
    peer.Write("noise");
    EXPECT_EQ(Hear(1), "error 2 0 filter changed inside a record");
}

TEST_F(LoginThreads, AccountRequestsAndNoticesHaveTheirBytes) {
    LoopbackPeer peer;
    Start(peer);
    mLogin->InstantAddCash("c", "p");
    mLogin->GetUserCoupon();
    mLogin->CouponExchange(1, 2, 3, 4);
    mLogin->SSOGetTicket({{1, 2, {"a", "b", "c"}}, {3, 4, 5}, {"d", "e", "f", "g"}});
    mLogin->sendHandSetResponse(9);
    const Octets requests = FromHex(
        "80d0 10 00000000 00000000 0163 0170 00000000"
        "80d8 04 00000000"
        "80da 14 00000000 00000001 00000002 00000003 00000004"
        "9f50 23 01 0000000000000002 0161 0162 0163 00000003 00000004 00000005 0164 0165 0166 0167"
        "8228 04 00000000");
    EXPECT_EQ(ToHex(Octets(peer.Read(requests.size()))), ToHex(requests));

    Login::Addiction addiction;
    EXPECT_FALSE(mLogin->getAddiction(addiction));
    const std::string four = "00000001 00000002 00000003 00000004";
    const std::string seven = four + "00000005 00000006 00000007";
    peer.Write(FromHex("822c 21" + four + "02 00000003 00000009 00000004 00000008" +
                       "77 14 00000000 00000000 6b 00000001 00000002 026e6f" + "80d1 10" + four + "80d9 1c" + seven +
                       "80db 1c" + seven + "9f51 16 00000001 00 0000000000000002 00 00 0163 0164 00 0166")
                   .view());
    EXPECT_EQ(Hear(5), "forbid k 1 2 no; cash 1 2 4; coupon 1 7; exchange 1 7; ticket 1 2 c d f");
    ASSERT_TRUE(mLogin->getAddiction(addiction));
    EXPECT_EQ(std::tuple(addiction.words[0], addiction.words[1], addiction.settings[0], addiction.settings[2]),
              std::tuple(3, 4, 0, 9));
}

TEST_F(LoginThreads, AServerThatFallsSilentInTheMiddleOfARecordEndsTheLoginWithATimeout) {
    mLoginTimeoutMs = 200;
    const TestServer server, stallingAtTheChallenge({"--stall-challenge"});
    const struct {
        const TestServer& server;
        const char* user;
    } cases[] = {
        {stallingAtTheChallenge, "ann"},
        {server, "stall-exchange"},
        {server, "stall-announce"},
    };
    for (const auto& c : cases) {
        Start(c.user, c.server.Port());
        EXPECT_EQ(Hear(1), "error 3 0 login timed out") << c.user;
    }
}

TEST_F(LoginThreads, AServerThatFallsSilentOnceOnlineIsLeftAfterThreeKeepAlivesGoUnanswered) {
    mSilenceTimeoutMs = 1;  // less than the keep-alives allow
    const TestServer server;
    Start("stall-online", server.Port());
    ASSERT_EQ(Hear(1), kOk);
    mLogin->setupKeepAlive(1);
    EXPECT_EQ(Hear(1), "error 3 0 server silent");
}

TEST_F(LoginThreads, AThousandConnectsAndClosesLeakNoDescriptor) {
    const auto countDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const TestServer server;
    Start("ann", server.Port());
    ASSERT_EQ(Hear(1), kOk);
    const auto withOneOpen = countDescriptors();

    // Closed at once, when connected, and when online.
    for (int i = 0; i < 1000; ++i) {
        Start("ann", server.Port());
        const authc::LoginId id = mLogin->getId();
        if (i % 3 == 1) {
            ASSERT_TRUE(Eventually([&] { return mLogin->GetSessionID() != 0; }));
        } else if (i % 3 == 2) {
            ASSERT_EQ(Hear(1), kOk);
        }
        mLogin.reset();
        ASSERT_EQ(authc::getLogin(id), nullptr);
    }
    EXPECT_TRUE(Eventually([&] { return countDescriptors() == withOneOpen - 1; }));
    EXPECT_EQ(Hear(0), "");
}

}  // namespace
