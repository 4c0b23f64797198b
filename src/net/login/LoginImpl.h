#pragma once

#include <atomic>
#include <optional>

#include "net/io/Timer.h"
#include "net/login/LoginCalc.h"
#include "net/login/Messages.h"

namespace authc {

/// The state of one login. Any call of its user interface may delete it, so such a call always comes last.
class LoginImpl final : public Login, private LoginCalc::CNotify {
public:
    LoginImpl(const Param& param, ILoginUI& ui);

    void start() override;
    void close() override { delete this; }
    bool send(const aio::Protocol& protocol) override { return send(protocol.encode()); }
    bool send(const Wire::Octets& bytes) override;
    void setupKeepAlive(int periodMs) override;

    void sendMatrixCardResponse(const int* threeNumbers) override { SendAnswer(mCalc.AnswerMatrixCard(threeNumbers)); }
    void sendHandSetResponse(int code) override { SendAnswer(mCalc.AnswerWithCode(code)); }
    void sendPhoneTokenResponse(int code) override { SendAnswer(mCalc.AnswerWithCode(code)); }

    void InstantAddCash(const std::string& card, const std::string& password) override;
    void GetUserCoupon() override { send(proto::GetUserCouponReq()); }
    void CouponExchange(int a, int b, int c, int d) override;
    void SSOGetTicket(const SSOGetTicketInfo& info) override;

    bool getAddiction(Addiction& addiction) const override;
    bool getServerInfo(ServerInfo& info) const override;
    LoginId getId() const override { return mId; }
    aio::SessionId GetSessionID() const override { return mSessionId; }
    std::string getHostAddress() const override { return mSessionId != 0 ? mPeer : ""; }
    int getServerVersion() const override { return mParam.version; }
    int getSecureLevel() const override { return mSecureLevel; }
    int getServerPing() const override { return mPing; }

    ILoginUI& GetUI() const { return mUI; }

    // ---- On the network thread, under the login mutex

    void OnConnected(aio::SessionId sid, const std::string& peer);
    /// A record has come, of a message of that type: the login has made progress.
    void OnHeard(uint32_t type);
    /// Bytes have come: once online, the server is not silent, even while a long record is on its way.
    void OnBytesHeard();
    /// Whether the session was closed because the server had gone silent.
    bool HasTimedOut() const { return mHasTimedOut; }
    /// Dispatches an AuthError.
    void PostError(Action action, int code, const std::string& text);
    /// Whether a message of this type may arrive unencrypted; if not, the login fails.
    bool AdmitInTheClear(uint32_t type);

    // ---- For the messages' Process

    void Handle(const proto::Challenge& challenge);
    void Handle(const proto::KeyExchange& exchange);
    void Handle(const proto::MatrixChallenge& challenge);
    void Handle(const proto::OnlineAnnounce& announce);
    void Handle(const proto::KeepAlive& echo);
    void Handle(const proto::AddictionControl& control);

private:
    struct KeepAliveTimer final : Wire::Timer::Observer {
        explicit KeepAliveTimer(LoginImpl& owner) : login(owner) {}
        Wire::Tick GetDueTime() const override { return lastSent + period; }
        void Update(Wire::Tick now) override;

        LoginImpl& login;
        Wire::Tick lastSent = 0;
        Wire::Tick period = 0;
    };

    /// Closes the session when the server has been silent too long.
    struct DeadlineTimer final : Wire::Timer::Observer {
        explicit DeadlineTimer(LoginImpl& owner) : login(owner) {}
        Wire::Tick GetDueTime() const override { return due; }
        void Update(Wire::Tick now) override;

        LoginImpl& login;
        std::atomic<Wire::Tick> due{Wire::kNever};
    };

    ~LoginImpl() override;

    /// Sets the deadline from the time the server was last heard, for the state of the login.
    void ArmDeadline();

    void OnQueryUsernameAndPassword(std::string& user, std::string& password) override;
    void OnChallenge(const Wire::Octets& response) override;
    void OnSetOutSecurity(const Wire::Octets& key) override;
    void OnSetInSecurity(const Wire::Octets& key) override;
    void OnSendKeyExchange(const Wire::Octets& nonce) override;
    void OnMatrixCard(const int* first, const int* second) override { mUI.onAuthMatrixCard(first, second); }
    void OnHandSet(int value) override { mUI.onAuthHandSet(value); }
    void OnPhoneToken() override { mUI.onAuthPhoneToken(); }

    void AnswerServerQuery(const proto::Challenge& challenge);
    void SendAnswer(int answer);
    /// Closes the session with that text and tells the user interface.
    void Fail(Action action, int code, const char* text);

    ILoginUI& mUI;
    Param mParam;
    LoginCalc::CLogin mCalc{*this};
    KeepAliveTimer mKeepAlive{*this};
    DeadlineTimer mDeadline{*this};
    std::atomic<Wire::Tick> mLastHeard{0};
    std::atomic<int> mKeepAlivePeriodMs{0};  ///< 0 without keep-alives.
    std::atomic<bool> mIsOnline{false};
    std::atomic<bool> mIsAwaitingPlayer{false};  ///< for an answer to a second factor
    std::atomic<bool> mHasTimedOut{false};
    std::string mPeer;  ///< Written once, before the session id.
    std::atomic<aio::SessionId> mSessionId{0};
    std::optional<ServerInfo> mServerInfo;
    std::optional<Addiction> mAddiction;
    int mPing = 0;
    int mSecureLevel = 0;
    bool mAwaitsKeyExchange;  ///< The network thread's.
    const LoginId mId;        ///< Last: from here on the network thread can find the login.
};

}  // namespace authc
