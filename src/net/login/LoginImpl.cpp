/*
 * Carries one login from connecting to staying online. start hands a connector to the login
 * manager, OnConnected stores the session, and the Handle overloads then react to the server's
 * messages, partly through mCalc, whose results come back through the CNotify callbacks as replies
 * to send and keys to set. The network thread and the thread that processes messages share the
 * session id and the deadline state through atomics. Two timers, for keep-alives and for the
 * deadline, run on the network thread and must be detached before the login is gone.
 */
#include "net/login/LoginImpl.h"

#include <algorithm>

#include "net/io/PollIO.h"
#include "net/login/LoginManager.h"
#include "net/wire/Security.h"

namespace authc {

using Wire::Octets;
using Wire::Timer;

namespace {

constexpr int kShortestKeepAliveMs = 1000;
constexpr int kOnlineKeepAliveMs = 15000;
constexpr const char* kKeyExchangeFailed = "ProcessKeyExchange";
constexpr const char* kLoginTimedOut = "login timed out";
constexpr const char* kServerSilent = "server silent";
/// A server may miss two keep-alives before it counts as silent.
constexpr int kKeepAlivesBeforeSilence = 3;

// Overwrites the characters before clearing, since clear alone resets the length and leaves them
// in the buffer.
void Wipe(std::string& secret) {
    // Through volatile, or the compiler may drop stores that nothing reads.
    std::fill_n(static_cast<volatile char*>(secret.data()), secret.size(), '*');
    secret.clear();
}

// Leaves `out` untouched when nothing is known yet.
template <class T>
bool CopyIfKnown(const std::optional<T>& known, T& out) {
    if (known) out = *known;
    return known.has_value();
}

}  // namespace

// A server query has no user name and so awaits no key exchange; AdmitInTheClear then refuses one.
LoginImpl::LoginImpl(const Param& param, ILoginUI& ui)
    : mUI(ui), mParam(param), mAwaitsKeyExchange(!param.userName.empty()), mId(getLoginManager().addLogin(*this)) {}

LoginImpl::~LoginImpl() {
    getLoginManager().removeLogin(mId);
    // Only now: until the login left the table, the network thread could attach it.
    Timer::Detach(&mDeadline);
    // Detach waits for a running Update, so after this no timer call can reach the members about
    // to be destroyed.
    Timer::Detach(&mKeepAlive);
    getLoginManager().Close(mSessionId, "close");
    Wipe(mParam.password);
}

// ---- The session

void LoginImpl::start() {
    const bool isDirect = mParam.connectType != CT_GATEWAY;
    Wire::Connector connector;
    connector.host = isDirect ? mParam.host : mParam.gatewayHost;
    connector.service = isDirect ? mParam.port : mParam.gatewayPort;
    connector.ipv6Host = mParam.ipv6Host;
    connector.remark = mParam.remark;
    connector.loginId = mId;
    getLoginManager().connectTo(connector);
}

void LoginImpl::OnConnected(aio::SessionId sid, const std::string& peer) {
    // The socket leads to the gateway here, so the header names the real host and port.
    if (mParam.connectType == CT_GATEWAY) {
        getLoginManager().Send(sid, Octets("gateway_forward\r\nHost:" + mParam.host + ":" + mParam.port + "\r\n\r\n"));
    }
    mPeer = peer;
    mSessionId = sid;  // Only now, so that nothing is sent ahead of the gateway's header.
    mLastHeard = Timer::GetSystemTick();
    ArmDeadline();
    Timer::Attach(&mDeadline);
}

// ---- Deadlines

void LoginImpl::OnHeard(uint32_t type) {
    if (type == proto::OnlineAnnounce::kType) mIsOnline = true;
    // The server waits for the player, and so does the login.
    mIsAwaitingPlayer = type == proto::MatrixChallenge::kType && !mIsOnline;
    mLastHeard = Timer::GetSystemTick();
    ArmDeadline();
}

void LoginImpl::OnBytesHeard() {
    // During the login only whole records, through OnHeard, move the deadline; a slow trickle of
    // bytes does not prolong it.
    if (!mIsOnline) return;
    mLastHeard = Timer::GetSystemTick();
    ArmDeadline();
}

void LoginImpl::ArmDeadline() {
    int limit = mParam.loginTimeoutMs;
    if (mIsOnline) {
        // Read once, as another thread may change it between the test and the product. With the
        // default silence limit of 60000, a period of 15000 keeps 60000, while 30000 raises the
        // limit to 90000.
        const int period = mKeepAlivePeriodMs;
        limit = period > 0 && mParam.silenceTimeoutMs > 0
                    ? std::max(mParam.silenceTimeoutMs, kKeepAlivesBeforeSilence * period)
                    : 0;
    }
    mDeadline.due = limit > 0 && !mIsAwaitingPlayer ? mLastHeard + limit : Wire::kNever;
}

void LoginImpl::DeadlineTimer::Update(Wire::Tick) {
    // Disarmed first, so that the timeout fires once. The flag is set before Close, so that
    // whoever handles the closing can already tell a timeout from another end.
    due = Wire::kNever;
    login.mHasTimedOut = true;
    getLoginManager().Close(login.mSessionId, login.mIsOnline ? kServerSilent : kLoginTimedOut);
}

bool LoginImpl::send(const Octets& bytes) {
    return getLoginManager().Send(mSessionId, bytes);
}

// The error carries the login's id and not a pointer, because the login may be deleted before the
// receiver processes it.
void LoginImpl::PostError(Action action, int code, const std::string& text) {
    mUI.dispatch(&getLoginManager(), mSessionId, std::make_unique<AuthError>(mId, action, code, text));
}

void LoginImpl::Fail(Action action, int code, const char* text) {
    // Closed first: onAuthError may delete this login.
    getLoginManager().Close(mSessionId, text);
    mUI.onAuthError(action, code, text);
}

bool LoginImpl::AdmitInTheClear(uint32_t type) {
    // Only encryption shows that the peer knows the password. Without that it may not announce the login, nor start
    // an exchange over empty credentials, whose keys anyone can derive: a server query's, or the wiped ones.
    const bool isAnnounce = type == proto::OnlineAnnounce::kType;
    // The exchange uses up the one permission, so a second key exchange in the clear is refused.
    // Other types do not reach it and leave the flag alone.
    const bool isUnawaitedExchange = type == proto::KeyExchange::kType && !std::exchange(mAwaitsKeyExchange, false);
    if (!isAnnounce && !isUnawaitedExchange) return true;

    const char* const text = isAnnounce ? "OnlineAnnounce" : kKeyExchangeFailed;
    getLoginManager().Close(mSessionId, text);
    PostError(eProtocol, static_cast<int>(type), text);
    return false;
}

// ---- Logging in

void LoginImpl::Handle(const proto::Challenge& challenge) {
    // Tested before the version, so that a server query gets its answer whatever version the
    // server has.
    if (mParam.userName.empty()) {
        AnswerServerQuery(challenge);
    } else if (mParam.checkVersion && challenge.version != mParam.version) {
        Fail(eVersion, challenge.version, "version not match");
    } else if (mParam.authType == AT_TOKEN) {
        // The token itself is the response; the nonce plays no part.
        OnChallenge(Octets(mParam.password));
    } else if (!mCalc.ProcessChallenge(challenge.nonce)) {
        Fail(eProtocol, proto::Challenge::kType, "ProcessChallenge");
    }
}

void LoginImpl::AnswerServerQuery(const proto::Challenge& challenge) {
    const proto::ServerAttr& server = challenge.server;
    // Everything is stored before the user interface is called, as it may read the answers from
    // within the call or close the login.
    mServerInfo = ServerInfo{server.attributes, server.availability, server.table};
    mParam.version = challenge.version;
    getLoginManager().Close(mSessionId, "server attr");
    mUI.onGetServerAvailable(server.availability);
}

void LoginImpl::OnQueryUsernameAndPassword(std::string& user, std::string& password) {
    user = mParam.userName;
    password = mParam.password;
}

void LoginImpl::OnChallenge(const Octets& response) {
    proto::Response message;
    message.identity = Octets(mParam.userName);
    message.response = response;
    message.authType = mParam.authType;
    message.applicationTag = Octets(mParam.applicationTag);
    message.extraCode = mParam.extraCode;
    message.extraText = Octets(mParam.extraText);
    send(message);
}

void LoginImpl::Handle(const proto::KeyExchange& exchange) {
    if (!mCalc.ProcessKeyExchange(exchange.nonce)) Fail(eProtocol, proto::KeyExchange::kType, kKeyExchangeFailed);
}

void LoginImpl::OnSetOutSecurity(const Octets& key) {
    getLoginManager().SetOSecurity(mSessionId, Wire::Security::kARCFour, key);
}

void LoginImpl::OnSetInSecurity(const Octets& key) {
    getLoginManager().SetISecurity(mSessionId, Wire::Security::kDecompressARCFour, key);
}

void LoginImpl::OnSendKeyExchange(const Octets& nonce) {
    proto::KeyExchange message;
    message.nonce = nonce;
    message.kick = mParam.kick;
    send(message);
    // Both keys have been derived by now, and nothing after this may count on the credentials.
    Wipe(mParam.userName);
    Wipe(mParam.password);
}

void LoginImpl::Handle(const proto::MatrixChallenge& challenge) {
    if (!mCalc.ProcessMatrixChallenge(challenge.kind, challenge.value)) {
        Fail(eProtocol, proto::MatrixChallenge::kType, "ProcessMatrixChallenge");
    }
}

void LoginImpl::SendAnswer(int answer) {
    proto::MatrixResponse message;
    message.answer = answer;
    send(message);
    // The player has answered; the server is to answer in its turn.
    mLastHeard = Timer::GetSystemTick();
    // Cleared only after the time is renewed. The other way round, the network thread could arm a
    // deadline from the time of the challenge, which may be long past.
    mIsAwaitingPlayer = false;
    ArmDeadline();
    // The network thread may be waiting for a later time than the new deadline.
    Wire::PollIO::WakeUp();
}

void LoginImpl::Handle(const proto::OnlineAnnounce& announce) {
    mSecureLevel = announce.secureLevel;
    // Comes before onAuthOk, so that a period which the user interface sets in that call prevails.
    setupKeepAlive(kOnlineKeepAliveMs);
    mUI.onAuthOk(announce.userId, announce.announcedA, announce.announcedB, announce.secureLevel);
}

// ---- Keeping alive

void LoginImpl::setupKeepAlive(int periodMs) {
    // The timer's period and last sending are plain fields that the network thread reads, so they
    // change only while it is detached. Detaching one that was not attached does nothing.
    Timer::Detach(&mKeepAlive);
    // For example, 200 becomes 1000, and -5 becomes 0.
    mKeepAlivePeriodMs = periodMs <= 0 ? 0 : std::max(periodMs, kShortestKeepAliveMs);
    ArmDeadline();
    Wire::PollIO::WakeUp();
    if (periodMs <= 0) return;
    mKeepAlive.period = mKeepAlivePeriodMs;
    mKeepAlive.lastSent = Timer::GetSystemTick();
    Timer::Attach(&mKeepAlive);
}

// Runs with the timer mutex held, so OnSendKeepAlive must not call setupKeepAlive, which detaches
// and attaches. The next sending counts from now, so a late call is not made up for: with a period
// of 15000, one due at 15000 but run at 40000 is followed by one at 55000.
void LoginImpl::KeepAliveTimer::Update(Wire::Tick now) {
    lastSent = now;
    proto::KeepAlive message;
    message.code = static_cast<int>(now);
    login.send(message);
    login.mUI.OnSendKeepAlive(message.code);
}

// The ping survives a wrap of the low word: sent at 2^32 - 10, the code is -10; at 2^32 + 5 the
// difference is 2^32 + 15, which the cast cuts to 15.
void LoginImpl::Handle(const proto::KeepAlive& echo) {
    // The code is the low word of the clock, and so is the difference.
    mPing = static_cast<int>(Timer::GetSystemTick() - echo.code);
    mUI.OnRecvKeepAlive(echo.code, mPing);
}

// ---- The account services

void LoginImpl::InstantAddCash(const std::string& card, const std::string& password) {
    proto::InstantAddCashReq message;
    message.card = Octets(card);
    message.password = Octets(password);
    send(message);
}

void LoginImpl::CouponExchange(int a, int b, int c, int d) {
    proto::CouponExchangeReq message;
    message.words = {0, a, b, c, d};
    send(message);
}

void LoginImpl::SSOGetTicket(const SSOGetTicketInfo& info) {
    proto::SSOGetTicketReq message;
    const SSOUser& user = info.user;
    // The values must stand in the order of Fields; swapping two of the texts would still compile.
    proto::SSOUser::Fields(message.user) =
        std::tuple(user.isAgent, user.userId, Octets(user.texts[0]), Octets(user.texts[1]), Octets(user.texts[2]));
    std::tie(message.word1, message.word2, message.word3) = std::tie(info.words[0], info.words[1], info.words[2]);
    std::tie(message.text1, message.text2, message.text3, message.text4) =
        std::tuple(Octets(info.texts[0]), Octets(info.texts[1]), Octets(info.texts[2]), Octets(info.texts[3]));
    send(message);
}

void LoginImpl::Handle(const proto::AddictionControl& control) {
    Addiction addiction{.words = {control.word3, control.word4}};
    // Key 3 fills settings[2]. Other keys are skipped, missing ones stay 0, and of duplicates the
    // last wins. Since the result replaces the previous one whole, no setting carries over from an
    // earlier message.
    for (const proto::GPair& setting : control.settings) {
        if (setting.key >= 1 && setting.key <= std::ssize(addiction.settings)) {
            addiction.settings[setting.key - 1] = setting.value;
        }
    }
    mAddiction = addiction;
}

bool LoginImpl::getAddiction(Addiction& addiction) const {
    return CopyIfKnown(mAddiction, addiction);
}

bool LoginImpl::getServerInfo(ServerInfo& info) const {
    return CopyIfKnown(mServerInfo, info);
}

}  // namespace authc
