/*
 * Runs one login per connection and carries what it receives to script and native handlers. Every
 * constructor ends in Start, which adds the application's time limits and starts the login with
 * this object as its listener. Received protocols become engine tasks that watch the connection's
 * lifetime token, so a task that runs after deletion does nothing. Login results go to script
 * functions directly, while the keep-alive statistics sit behind a mutex because two threads use
 * them.
 */
#include "app/CNetConnection.h"

#include "app/CGameApplication.h"
#include "app/CProtocolLuaFunManager.h"
#include "app/MainThread.h"
#include "engine/EngineBase.h"
#include "engine/tasks/IRunnable.h"
#include "script/CLuaEngine.h"

namespace RVKT {

using authc::Login;
using Zandrel::CallScript;

namespace {

constexpr int kUnitsPerStatistic = 120;

/// The parameters of a server query.
Login::Param Reach(const std::string& host, const std::string& ipv6Host, const std::string& port,
                   Login::CONNECT_TYPE connectType, const std::string& gatewayHost, const std::string& gatewayPort) {
    Login::Param param;
    param.host = host;
    param.ipv6Host = ipv6Host;
    param.port = port;
    param.kick = true;
    param.connectType = connectType;
    param.gatewayHost = gatewayHost;
    param.gatewayPort = gatewayPort;
    return param;
}

}  // namespace

// The first two arguments are ignored, and answers carry server id 0.
CNetConnection::CNetConnection(void*, bool, const std::string& host, const std::string& port)
    : CNetConnection(host, "", port, 0, Login::CT_NORMAL, "", "") {}

CNetConnection::CNetConnection(const std::string& host, const std::string& ipv6Host, const std::string& port,
                               int serverId, CONNECT_TYPE connectType, const std::string& gatewayHost,
                               const std::string& gatewayPort)
    : mServerId(serverId) {
    Start(Reach(host, ipv6Host, port, connectType, gatewayHost, gatewayPort));
}

CNetConnection::CNetConnection(const std::string& userName, const std::string& password, const std::string& host,
                               const std::string& ipv6Host, const std::string& port, bool kick, int version,
                               const std::string& extra1, const std::string& extra2, AUTH_TYPE authType,
                               CONNECT_TYPE connectType, const std::string& gatewayHost, const std::string& gatewayPort)
    : mIsServerQuery(userName.empty()), mExtra{extra1, extra2} {
    Login::Param param = Reach(host, ipv6Host, port, connectType, gatewayHost, gatewayPort);
    param.userName = userName;
    param.password = password;
    param.kick = kick;
    param.checkVersion = version != 0;
    param.version = version;
    param.authType = authType;
    Start(param);
}

CNetConnection::~CNetConnection() {
    // The login ends before the application forgets the connection and before the members used by
    // its callbacks are destroyed.
    close();
    GetGameApplication()->ForgetConnection(this);
}

void CNetConnection::Start(Login::Param param) {
    // Read once here, so later changes of the limits do not reach a running login.
    param.loginTimeoutMs = GetGameApplication()->GetLoginTimeout();
    param.silenceTimeoutMs = GetGameApplication()->GetSilenceTimeout();
    // Stored before it starts, so that send and close already find the login when its first
    // callback arrives.
    mLogin = authc::newLogin(param, *this);
    mLogin->start();
}

bool CNetConnection::SetupKeepAlive(int periodMs) {
    if (mLogin) mLogin->setupKeepAlive(periodMs);
    return mLogin != nullptr;
}

// ---- From the network thread to the main thread

template <class Work>
void CNetConnection::Post(Work work) {
    // The work must not capture the connection itself, since a script called from it may delete
    // the connection midway. Both dispatch overloads therefore capture only what they were given.
    Zandrel::GetEngine()->PutTask(Zandrel::NewRunnable([lifetime = std::weak_ptr(mLifetime), work = std::move(work)] {
        try {
            // Tasks run on the main thread, where connections are also deleted, so the token
            // cannot expire between this test and the start of the work.
            if (!lifetime.expired()) work(CProtocolLuaFunManager::GetProtocolLuaFunManager());
        } catch (...) {
            LogCurrentException("a received message");
        }
    }));
}

void CNetConnection::dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) {
    Post([manager, sid, protocol = std::move(protocol)](CProtocolLuaFunManager* handlers) {
        // A true result from the script side lets the protocol's own Process run as well; without
        // a handler table it runs regardless.
        if (!handlers || handlers->ProtocolScriptProcess(*protocol)) protocol->Process(manager, sid);
    });
}

void CNetConnection::dispatch(aio::Manager*, aio::SessionId, std::unique_ptr<aio::LuaProtocol> protocol) {
    Post([protocol = std::move(protocol)](CProtocolLuaFunManager* handlers) {
        // There is no native fallback here: without a handler table the message is dropped.
        if (handlers) handlers->LuaProtocolProcess(*protocol);
    });
}

// ---- The login's results

void CNetConnection::onAuthOk(unsigned userId, int, int, int) {
    CallScript("orvo.LuaNetConnection.OnAuthOK", userId);
}

void CNetConnection::onAuthError(authc::Action action, int code, const std::string& text) {
    if (mIsServerQuery && action == authc::eNet) return;  // Every query ends with a close.
    // A failed connect becomes a server answer that carries the id in place of the error code: for
    // server 7, eConnect with code 111 is reported as eServerAttr with 7.
    if (mIsServerQuery && action == authc::eConnect) {
        action = authc::eServerAttr;
        code = mServerId;
    }
    if (mIsServerQuery && action == authc::eTimeout) code = mServerId;  // which server did not answer
    // The script may delete this connection, so no member may be used after the call.
    CallScript("orvo.LuaNetConnection.OnAuthError", action, code, text);
}

void CNetConnection::onGetLoginHistroy(Wire::Octets& history) {
    CallScript("orvo.LuaNetConnection.OnGetLoginHistroy", &history);
}

void CNetConnection::onGetServerAvailable(int availability) {
    CallScript("orvo.LuaNetConnection.OnGetServerAvailable", mServerId, availability);
}

// ---- Keep-alive statistics

void CNetConnection::SetStatOpenFlag(bool on) {
    const std::lock_guard lock(mStatistics.mutex);
    mStatistics.isEnabled = on;
}

void CNetConnection::OnSendKeepAlive(int code) {
    const std::lock_guard lock(mStatistics.mutex);
    if (!mStatistics.isEnabled) return;
    mStatistics.units.push_back({code});
    mStatistics.isComplete = false;
    // Called with the mutex held, so the application must not call back into these statistics: the
    // mutex is not recursive.
    GetGameApplication()->OnKeepAlivesOutstanding(++mStatistics.outstanding);
}

void CNetConnection::OnRecvKeepAlive(int code, int pingMs) {
    const std::lock_guard lock(mStatistics.mutex);
    if (!mStatistics.isEnabled) return;
    int answered = 0;
    for (InetStatUnit& unit : mStatistics.units) {
        if (unit.code == code) unit = {.code = code, .ping = pingMs, .isPending = false};
        if (!unit.isPending) ++answered;
    }
    // Clearing also drops entries still pending. With 121 sent and one unanswered, the 120th
    // answer empties the whole list, and a late reply to the missing one then matches nothing.
    if (answered >= kUnitsPerStatistic) {
        mStatistics.units.clear();
        mStatistics.isComplete = true;
    }
    // One answer clears the whole count, whichever code it carries: after three sends and a reply
    // to the last, it is 0, not 2. The loss limit thus measures sends since the latest answer.
    mStatistics.outstanding = 0;
}

void CNetConnection::GetInetStatValidUnit(std::list<int>& pings) const {
    const std::lock_guard lock(mStatistics.mutex);
    // Pings come out in the order of sending, because answers fill their entries in place.
    for (const InetStatUnit& unit : mStatistics.units) {
        if (!unit.isPending) pings.push_back(unit.ping);
    }
}

bool CNetConnection::IsStatComplete() const {
    const std::lock_guard lock(mStatistics.mutex);
    return mStatistics.isComplete;
}

}  // namespace RVKT
