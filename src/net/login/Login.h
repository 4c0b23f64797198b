#pragma once

#include <map>
#include <memory>
#include <string>

#include "net/protocol/Protocol.h"

namespace authc {

/// What kind of failure is reported.
enum Action : int {
    eConnect,     ///< The connection could not be made.
    eServer,      ///< The server sent an error.
    eNet,         ///< The session has closed.
    eTimeout,     ///< The server has gone silent: during the login, or once online. The session has closed.
    eVersion,     ///< The code is the server's version.
    eProtocol,    ///< The code is the type of the message that could not be answered.
    eServerAttr,  ///< A server query could not connect.
};

using LoginId = uint64_t;

/// An account at the single-sign-on service. The client only carries its texts.
struct SSOUser {
    char isAgent = 0;
    int64_t userId = 0;
    std::string texts[3];
};

struct SSOGetTicketInfo {
    SSOUser user;
    int words[3] = {};
    std::string texts[4];
};

/// Hears what happens to a login. The two `dispatch` operations and OnSendKeepAlive are called on the network
/// thread. All others are called by the Process of a dispatched protocol, wherever the receiver runs that, and may
/// close the login.
class ILoginUI {
public:
    virtual ~ILoginUI() = default;

    /// A message of the login, or the news of a failure: the receiver is to call its Process(manager, sid).
    virtual void dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) = 0;
    /// A message of the game.
    virtual void dispatch(aio::Manager* manager, aio::SessionId sid, std::unique_ptr<aio::LuaProtocol> protocol) = 0;

    virtual void onAuthOk(unsigned userId, int announcedA, int announcedB, int secureLevel) = 0;
    virtual void onAuthError(Action action, int code, const std::string& text) = 0;
    virtual void onGetLoginHistroy(Wire::Octets& history) = 0;
    virtual void onGetServerAvailable(int availability) = 0;

    virtual void OnSendKeepAlive(int code) = 0;
    virtual void OnRecvKeepAlive(int code, int pingMs) = 0;

    // Second-factor challenges; each is answered by its send...Response.

    virtual void onAuthHandSet(int /*value*/) {}
    /// Three cells of the player's card, by their two coordinates.
    virtual void onAuthMatrixCard(const int* /*first*/, const int* /*second*/) {}
    virtual void onAuthPhoneToken() {}

    // Notices and answers of the account services, with their words in the order of the wire.

    virtual void OnAnnounceForbidInfo(char /*kind*/, int, int, const void* /*reason*/, unsigned /*size*/) {}
    virtual void OnInstantAddCashRep(int, int, int) {}
    virtual void OnGetUserCouponRep(int, int, int, int, int, int, int) {}
    virtual void OnCouponExchangeRep(int, int, int, int, int, int, int) {}
    virtual void OnSSOGetTicketRep(int /*result*/, const SSOUser&, const std::string&, const std::string&,
                                   const std::string&) {}
};

/// One connection to a server: it logs in, encrypts the session and keeps it alive. It belongs to the thread that
/// processes its protocols. What is sent while no session is open is dropped.
class Login {
public:
    enum AUTH_TYPE : int { AT_NORMAL, AT_TOKEN };
    enum CONNECT_TYPE : int { CT_NORMAL, CT_GATEWAY };

    struct Param {
        std::string host;
        std::string ipv6Host;
        std::string port;
        std::string remark;
        std::string userName;  ///< Empty to ask only whether the server is available.
        std::string password;  ///< With AT_TOKEN, the token.
        bool checkVersion = false;
        int version = 0;
        bool kick = false;  ///< Whether to end the account's other session.
        AUTH_TYPE authType = AT_NORMAL;
        std::string applicationTag = "tulmar";
        int extraCode = 0;
        std::string extraText;
        CONNECT_TYPE connectType = CT_NORMAL;
        std::string gatewayHost;
        std::string gatewayPort;
        /// How long the login may wait for the server's next step, once connected; 0 or less waits for ever. An
        /// answer that the player owes (a second factor) does not count.
        int loginTimeoutMs = 30000;
        /// How long the server may send nothing, keep-alive answers included, once online: at least three keep-alive
        /// periods. Without keep-alives, or at 0 or less, it may be silent for ever.
        int silenceTimeoutMs = 60000;
    };

    struct ServerInfo {
        int attributes = 0;
        int availability = 0;
        std::map<int, int> table;
    };

    /// The server's limits on playing time.
    struct Addiction {
        int words[2] = {};
        int settings[3] = {};  ///< Those with the keys 1 to 3.
    };

    virtual void start() = 0;
    /// Closes the session and deletes the login. Its user interface hears nothing more.
    virtual void close() = 0;

    virtual bool send(const aio::Protocol& protocol) = 0;
    /// Whole records, sent as they are.
    virtual bool send(const Wire::Octets& bytes) = 0;

    /// At least a second apart; 0 or less stops them. Sets the least time the server may be silent too.
    virtual void setupKeepAlive(int periodMs) = 0;

    // An answer to another challenge than the pending one is sent as 0.

    virtual void sendMatrixCardResponse(const int* threeNumbers) = 0;
    virtual void sendHandSetResponse(int code) = 0;
    virtual void sendPhoneTokenResponse(int code) = 0;

    virtual void InstantAddCash(const std::string& card, const std::string& password) = 0;
    virtual void GetUserCoupon() = 0;
    virtual void CouponExchange(int a, int b, int c, int d) = 0;
    virtual void SSOGetTicket(const SSOGetTicketInfo& info) = 0;

    /// False until the server has told.
    virtual bool getAddiction(Addiction& addiction) const = 0;
    virtual bool getServerInfo(ServerInfo& info) const = 0;

    virtual LoginId getId() const = 0;
    /// 0 until the connection is made.
    virtual aio::SessionId GetSessionID() const = 0;
    virtual std::string getHostAddress() const = 0;
    /// The expected version, or after a server query the server's own.
    virtual int getServerVersion() const = 0;
    virtual int getSecureLevel() const = 0;
    virtual int getServerPing() const = 0;
    bool IsCanEnterWorld() const { return true; }

protected:
    virtual ~Login() = default;
};

struct CloseLogin {
    void operator()(Login* login) const { login->close(); }
};
using LoginPtr = std::unique_ptr<Login, CloseLogin>;

/// Registers the login's messages and starts the network thread.
void startup();
/// Undoes that, and closes the sessions that are still open. Their logins may be closed afterwards.
void cleanup();

/// The user interface must outlive the login.
LoginPtr newLogin(const Login::Param& param, ILoginUI& ui);
/// Null when there is none.
Login* getLogin(LoginId id);

}  // namespace authc
