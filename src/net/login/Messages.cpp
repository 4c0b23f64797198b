#include "net/login/Messages.h"

#include "net/login/LoginImpl.h"
#include "net/login/LoginManager.h"

namespace proto {

namespace {

/// Hands a message to the session's login, if that still exists.
template <class Received>
void Deliver(aio::SessionId sid, const Received& message) {
    if (const auto login = authc::getLoginManager().findLoginBySession(sid)) login->Handle(message);
}

template <class Call>
void TellUI(aio::SessionId sid, Call call) {
    if (const auto login = authc::getLoginManager().findLoginBySession(sid)) call(login->GetUI());
}

std::string Text(const Octets& bytes) {
    return std::string(bytes.view());
}

template <class... Messages>
struct MessageList {
    static void Register() { (aio::Protocol::AddStub(std::make_unique<aio::Protocol::TStub<Messages>>()), ...); }
    static void Unregister() { (aio::Protocol::DelStub(Messages::kType), ...); }
};

using AllMessages =
    MessageList<KeepAlive, Challenge, ErrorInfo, Response, KeyExchange, PortForward, OnlineAnnounce, AnnounceForbidInfo,
                InstantAddCashReq, InstantAddCashRep, GetUserCouponReq, GetUserCouponRep, CouponExchangeReq,
                CouponExchangeRep, MatrixChallenge, MatrixResponse, AddictionControl, SSOGetTicketReq, SSOGetTicketRep>;

}  // namespace

using aio::Manager;
using aio::SessionId;
using authc::ILoginUI;

void KeepAlive::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}
void Challenge::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}
void KeyExchange::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}
void OnlineAnnounce::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}
void MatrixChallenge::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}
void AddictionControl::Process(Manager*, SessionId sid) {
    Deliver(sid, *this);
}

void ErrorInfo::Process(Manager*, SessionId sid) {
    TellUI(sid, [&](ILoginUI& ui) {
        if (code == kLoginHistory) {
            ui.onGetLoginHistroy(text);
        } else {
            ui.onAuthError(authc::eServer, code, Text(text));
        }
    });
}

void AnnounceForbidInfo::Process(Manager*, SessionId sid) {
    const std::string_view reason = forbid.reason.view();
    TellUI(sid, [&](ILoginUI& ui) {
        ui.OnAnnounceForbidInfo(forbid.kind, forbid.word1, forbid.word2, reason.data(),
                                static_cast<unsigned>(reason.size()));
    });
}

void InstantAddCashRep::Process(Manager*, SessionId sid) {
    TellUI(sid, [&](ILoginUI& ui) { ui.OnInstantAddCashRep(words[0], words[1], words[3]); });
}

void GetUserCouponRep::Process(Manager*, SessionId sid) {
    TellUI(sid, [&](ILoginUI& ui) { std::apply([&](auto... word) { ui.OnGetUserCouponRep(word...); }, words); });
}

void CouponExchangeRep::Process(Manager*, SessionId sid) {
    TellUI(sid, [&](ILoginUI& ui) { std::apply([&](auto... word) { ui.OnCouponExchangeRep(word...); }, words); });
}

void SSOGetTicketRep::Process(Manager*, SessionId sid) {
    const authc::SSOUser account{user.isAgent, user.userId, {Text(user.text1), Text(user.text2), Text(user.text3)}};
    TellUI(sid, [&](ILoginUI& ui) { ui.OnSSOGetTicketRep(result, account, Text(text1), Text(text2), Text(text3)); });
}

}  // namespace proto

namespace authc {

void AuthError::Process(aio::Manager*, aio::SessionId) {
    if (const auto login = getLoginManager().findLogin(mLogin)) login->GetUI().onAuthError(mAction, mCode, mText);
}

void RegisterProtocols() {
    proto::AllMessages::Register();
}

void UnregisterProtocols() {
    proto::AllMessages::Unregister();
}

}  // namespace authc
