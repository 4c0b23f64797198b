/*
 * Routes received messages to script functions. Login messages are looked up by type in a map,
 * while game messages all go to one raw handler. Both registrations share ReplaceHandler, which
 * releases the handler that held the slot before.
 */
#include "app/CProtocolLuaFunManager.h"

#include "net/protocol/Protocol.h"
#include "script/CLuaEngine.h"

namespace RVKT {

using Zandrel::GetScriptEngine;

namespace {

CProtocolLuaFunManager* sInstance = nullptr;

// Setting the same handler again must not release it, since the slot goes on using it.
void ReplaceHandler(int& slot, int handler) {
    if (slot != 0 && slot != handler) GetScriptEngine()->removeLuaHandler(slot);
    slot = handler;
}

}  // namespace

CProtocolLuaFunManager::CProtocolLuaFunManager() {
    sInstance = this;
}

CProtocolLuaFunManager::~CProtocolLuaFunManager() {
    sInstance = nullptr;
}

CProtocolLuaFunManager* CProtocolLuaFunManager::GetProtocolLuaFunManager() {
    return sInstance;
}

void CProtocolLuaFunManager::RegisterProtocolScriptHandler(uint32_t type, int handler) {
    // For a new type operator[] makes an entry at 0, so unregistering an unknown type adds one for
    // a moment; the next line erases it.
    ReplaceHandler(mHandlers[type], handler);
    if (handler == 0) mHandlers.erase(type);
}

void CProtocolLuaFunManager::RegisterLuaProtocolHandler(int handler) {
    ReplaceHandler(mRawHandler, handler);
}

bool CProtocolLuaFunManager::ProtocolScriptProcess(const aio::Protocol& protocol) const {
    const auto found = mHandlers.find(protocol.getType());
    return found == mHandlers.end() || GetScriptEngine()->executeProtocolHandler(found->second, protocol);
}

void CProtocolLuaFunManager::LuaProtocolProcess(const aio::LuaProtocol& protocol) const {
    if (mRawHandler != 0) GetScriptEngine()->executeLuaProtocolHandler(mRawHandler, protocol);
}

}  // namespace RVKT
