#pragma once

#include "net/login/Login.h"
#include "net/protocol/Manager.h"

namespace authc {

class LoginImpl;

/// A login that was looked for, or none, with the login mutex held: no other thread can close it meanwhile.
class LoginScopedPtr {
public:
    LoginScopedPtr(std::unique_lock<aio::Mutex> lock, LoginImpl* login) : mLock(std::move(lock)), mLogin(login) {}

    explicit operator bool() const { return mLogin != nullptr; }
    LoginImpl* get() const { return mLogin; }
    LoginImpl* operator->() const { return mLogin; }

private:
    std::unique_lock<aio::Mutex> mLock;
    LoginImpl* mLogin;
};

/// The session manager of all logins: it passes what happens on a session to its login's user interface.
class LoginManager final : public aio::Manager {
public:
    /// Enters a login in the table and answers its id; the first is 1.
    LoginId addLogin(LoginImpl& login);
    void removeLogin(LoginId id);

    LoginScopedPtr findLogin(LoginId id);
    LoginScopedPtr findLoginBySession(aio::SessionId sid);

private:
    void OnAddSession(aio::SessionId sid, const Wire::Connector& connector, const std::string& peer) override;
    void OnDelSession(Session& session) override;
    void AbortSession(const Wire::Connector& connector) override;
    void Process(aio::SessionId sid, Wire::Octets& input) override;
    void Dispatch(aio::SessionId sid, std::unique_ptr<aio::Protocol> protocol) override;
    void DispatchLuaProtocols(aio::SessionId sid, std::unique_ptr<aio::LuaProtocol> protocol) override;

    /// Closes the session when its login is gone.
    LoginScopedPtr FindReceiver(aio::SessionId sid);

    aio::Mutex mLoginMutex;
    std::map<LoginId, LoginImpl*> mLogins;
    LoginId mLastId = 0;
};

/// Never destroyed, so scripts may make logins before startup and close them after cleanup.
LoginManager& getLoginManager();

}  // namespace authc
