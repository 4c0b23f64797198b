#pragma once

#include <list>
#include <mutex>

#include "net/login/Login.h"

namespace RVKT {

/// The game's connection to a server. It owns one login, moves what that receives to the main thread, and reports
/// the login's results to the functions of "orvo.LuaNetConnection". It connects as soon as it is made, and may be
/// deleted from any of those functions. Main thread only.
class CNetConnection final : public authc::ILoginUI {
public:
    using AUTH_TYPE = authc::Login::AUTH_TYPE;
    using CONNECT_TYPE = authc::Login::CONNECT_TYPE;

    /// Ask whether a server is available. The id comes back with the answer.
    CNetConnection(void* owner, bool ownerFlag, const std::string& host, const std::string& port);
    CNetConnection(const std::string& host, const std::string& ipv6Host, const std::string& port, int serverId,
                   CONNECT_TYPE connectType, const std::string& gatewayHost, const std::string& gatewayPort);

    /// Logs in. A version other than 0 must be the server's. The two extra texts are only kept.
    CNetConnection(const std::string& userName, const std::string& password, const std::string& host,
                   const std::string& ipv6Host, const std::string& port, bool kick, int version,
                   const std::string& extra1, const std::string& extra2, AUTH_TYPE authType, CONNECT_TYPE connectType,
                   const std::string& gatewayHost, const std::string& gatewayPort);

    /// Ends the login, and drops the messages that still wait for the main thread.
    ~CNetConnection() override;

    /// Ends the login. The four operations below then do nothing and answer false.
    void close() { mLogin.reset(); }

    bool send(const aio::Protocol& protocol) { return mLogin && mLogin->send(protocol); }
    /// Whole records, sent as they are.
    bool luasend(const Wire::Octets& bytes) { return mLogin && mLogin->send(bytes); }
    bool IsCanEnterWorld() const { return mLogin && mLogin->IsCanEnterWorld(); }
    bool SetupKeepAlive(int periodMs);

    /// Turns the keep-alive statistics on, and with them the application's check for a lost connection.
    void SetStatOpenFlag(bool on);
    /// Appends the ping of each answered keep-alive. The list starts anew after 120 of them.
    void GetInetStatValidUnit(std::list<int>& pings) const;
    /// The list has just been filled, and no keep-alive has gone out since.
    bool IsStatComplete() const;

    // The game uses none of these services.

    void ReqForSSOTicket() {}
    void sendMatrixCardResponse(const int*) {}
    void sendPhoneTokenResponse(int) {}

    // ---- For the login

    void dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) override;
    void dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::LuaProtocol> protocol) override;
    void onAuthOk(unsigned userId, int, int, int) override;
    void onAuthError(authc::Action action, int code, const std::string& text) override;
    void onGetLoginHistroy(Wire::Octets& history) override;
    void onGetServerAvailable(int availability) override;
    void OnSendKeepAlive(int code) override;
    void OnRecvKeepAlive(int code, int pingMs) override;

private:
    struct InetStatUnit {
        int code;
        int ping = 0;
        bool isPending = true;
    };

    /// The network thread adds to these.
    struct Statistics {
        mutable std::mutex mutex;
        std::vector<InetStatUnit> units;
        int outstanding = 0;
        bool isEnabled = false;
        bool isComplete = false;
    };

    void Start(authc::Login::Param param);

    /// Has the main thread run `work`, unless the connection is deleted first.
    template <class Work>
    void Post(Work work);

    bool mIsServerQuery = true;
    int mServerId = 0;
    std::string mExtra[2];
    Statistics mStatistics;
    const std::shared_ptr<void> mLifetime = std::make_shared<char>();  ///< Queued tasks watch it.
    authc::LoginPtr mLogin;
};

}  // namespace RVKT
