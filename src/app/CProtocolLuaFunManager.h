#pragma once

#include <cstdint>
#include <map>

namespace aio {
class Protocol;
class LuaProtocol;
}  // namespace aio

namespace RVKT {

/// The script functions that hear of received messages. It takes over the handlers that it is given; 0 is none.
/// There is at most one, the application's. Main thread only.
class CProtocolLuaFunManager {
public:
    CProtocolLuaFunManager();
    ~CProtocolLuaFunManager();
    CProtocolLuaFunManager(const CProtocolLuaFunManager&) = delete;
    CProtocolLuaFunManager& operator=(const CProtocolLuaFunManager&) = delete;

    /// Null while the scripts do not run.
    static CProtocolLuaFunManager* GetProtocolLuaFunManager();

    /// For a message of the login. Unless the handler answers true, the login never sees the message.
    void RegisterProtocolScriptHandler(uint32_t type, int handler);
    void UnRegisterProtocolScriptHandler(uint32_t type) { RegisterProtocolScriptHandler(type, 0); }

    /// For all messages of the game.
    void RegisterLuaProtocolHandler(int handler);

    /// Whether the login is to process the message as well.
    bool ProtocolScriptProcess(const aio::Protocol& protocol) const;
    void LuaProtocolProcess(const aio::LuaProtocol& protocol) const;

private:
    std::map<uint32_t, int> mHandlers;
    int mRawHandler = 0;
};

}  // namespace RVKT
