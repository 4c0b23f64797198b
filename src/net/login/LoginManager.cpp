#include "net/login/LoginManager.h"

#include <algorithm>

#include "net/io/Engine.h"
#include "net/login/LoginImpl.h"

namespace authc {

using aio::SessionId;

void startup() {
    RegisterProtocols();
    aio::Engine::getInstance().startup();
}

void cleanup() {
    aio::Engine::getInstance().cleanup();
    UnregisterProtocols();
}

LoginManager& getLoginManager() {
    static auto* const manager = new LoginManager;
    return *manager;
}

LoginPtr newLogin(const Login::Param& param, ILoginUI& ui) {
    return LoginPtr(new LoginImpl(param, ui));
}

Login* getLogin(LoginId id) {
    return getLoginManager().findLogin(id).get();
}

// ---- The table

LoginId LoginManager::addLogin(LoginImpl& login) {
    const aio::Mutex::Scoped lock(mLoginMutex);
    mLogins.emplace(++mLastId, &login);
    return mLastId;
}

void LoginManager::removeLogin(LoginId id) {
    const aio::Mutex::Scoped lock(mLoginMutex);
    mLogins.erase(id);
}

LoginScopedPtr LoginManager::findLogin(LoginId id) {
    std::unique_lock lock(mLoginMutex);
    const auto found = mLogins.find(id);
    return {std::move(lock), found != mLogins.end() ? found->second : nullptr};
}

LoginScopedPtr LoginManager::findLoginBySession(SessionId sid) {
    std::unique_lock lock(mLoginMutex);
    const auto found = std::find_if(mLogins.begin(), mLogins.end(),
                                    [&](const auto& entry) { return entry.second->GetSessionID() == sid; });
    return {std::move(lock), found != mLogins.end() ? found->second : nullptr};
}

// ---- News of the sessions

void LoginManager::OnAddSession(SessionId sid, const Wire::Connector& connector, const std::string& peer) {
    if (const auto login = findLogin(connector.loginId)) {
        login->OnConnected(sid, peer);
    } else {
        Close(sid, "OnAddSession: Login has closed");
    }
}

void LoginManager::OnDelSession(Session& session) {
    if (const auto login = findLoginBySession(session.GetId())) {
        login->PostError(login->HasTimedOut() ? eTimeout : eNet, 0, session.getCloseInfo());
    }
}

void LoginManager::AbortSession(const Wire::Connector& connector) {
    if (const auto login = findLogin(connector.loginId)) {
        login->PostError(eConnect, connector.errorCode, connector.errorText);
    }
}

void LoginManager::Process(SessionId sid, Wire::Octets& input) {
    if (const auto login = findLoginBySession(sid)) login->OnBytesHeard();
    aio::Manager::Process(sid, input);
}

LoginScopedPtr LoginManager::FindReceiver(SessionId sid) {
    LoginScopedPtr login = findLoginBySession(sid);
    if (!login) Close(sid, "Dispatch: Login has closed");
    return login;
}

void LoginManager::Dispatch(SessionId sid, std::unique_ptr<aio::Protocol> protocol) {
    const auto login = FindReceiver(sid);
    if (login && (WasInputFiltered(sid) || login->AdmitInTheClear(protocol->getType()))) {
        login->OnHeard(protocol->getType());
        login->GetUI().dispatch(this, sid, std::move(protocol));
    }
}

void LoginManager::DispatchLuaProtocols(SessionId sid, std::unique_ptr<aio::LuaProtocol> protocol) {
    if (const auto login = FindReceiver(sid)) {
        login->OnHeard(protocol->type);
        login->GetUI().dispatch(this, sid, std::move(protocol));
    }
}

}  // namespace authc
