/*
 * Joins the scripts and the channel's Java class in both directions, without state of its own.
 * ChannelInterfaceHelper turns each request into a static Java call and answers what that returns.
 * ChannelHelper passes results on to script functions, found by their full names. Both sides are
 * bound by text alone, so a renamed method or function must change here too.
 */
#include "services/channel/ChannelHelper.h"

#include "base/log/MLogManager.h"
#include "platform/java/JavaCall.h"
#include "script/CLuaEngine.h"

using Fennibar::ELogLevel;
using Fennibar::MLogManager;
using Platform::CallStatic;
using Zandrel::CallScript;

namespace {

constexpr const char* kProxy = "com/orvo/engine/JniProxy";

void LogLookUp(bool found) {
    MLogManager::Log(nullptr, ELogLevel::Warn, "JniHelper::getStaticMethodInfo is %s", found ? "true" : "false");
}

// Sends only when Java has the method; otherwise the first log line is the only trace. `operation`
// serves the log, as in "ChannelInterfaceHelper::Purchase", while `method` is the Java name.
void SendJson(const char* operation, const char* method, const std::string& json) {
    MLogManager::Log(nullptr, ELogLevel::Warn, "ChannelInterfaceHelper::%s", operation);
    if (!Platform::CanCallStatic<int>(kProxy, method, json)) return;
    LogLookUp(true);
    // The result is dropped, but the int must stay, here and in the check above: JNI looks a
    // method up by its signature, which includes the return type.
    CallStatic<int>(kProxy, method, json);
}

}  // namespace

std::string ChannelInterfaceHelper::GetChannelUserName() {
    return CallStatic<std::string>(kProxy, "getChannelUserName");
}

std::string ChannelInterfaceHelper::GetUserID() {
    return CallStatic<std::string>(kProxy, "getUserID");
}

std::string ChannelInterfaceHelper::GetPlatformID() {
    return CallStatic<std::string>(kProxy, "getPlatformID");
}

std::string ChannelInterfaceHelper::GetSessionID() {
    // Java spells this one "Id", unlike the two getters above; JNI names are case-sensitive.
    return CallStatic<std::string>(kProxy, "getSessionId");
}

bool ChannelInterfaceHelper::IsInitialize() {
    return CallStatic<bool>(kProxy, "isInitialize");
}

bool ChannelInterfaceHelper::IsLogined() {
    return CallStatic<bool>(kProxy, "isLogined");
}

bool ChannelInterfaceHelper::IsGuest() {
    return CallStatic<bool>(kProxy, "isGuest");
}

void ChannelInterfaceHelper::ChannelLogin(const std::string& request) {
    CallStatic(kProxy, "login", request);
}

void ChannelInterfaceHelper::ChannelLogout() {
    CallStatic(kProxy, "logoutPlatform");
}

void ChannelInterfaceHelper::ChangeAccount() {
    CallStatic(kProxy, "changeAccount");
}

void ChannelInterfaceHelper::guestRegister() {
    CallStatic(kProxy, "guestRegister");
}

void ChannelInterfaceHelper::ChannelSelectServer() {
    CallStatic(kProxy, "selectServer");
}

void ChannelInterfaceHelper::ChannelCheckServer(const std::string& server) {
    CallStatic(kProxy, "checkServer", server);
}

bool ChannelInterfaceHelper::IsRealName() {
    return CallStatic<bool>(kProxy, "IsRealName");
}

int ChannelInterfaceHelper::GetRealNameAge() {
    // An answer of 0 may also mean that the call failed, so it does not prove an age.
    return CallStatic<int>(kProxy, "GetRealNameAge");
}

void ChannelInterfaceHelper::OpenSdkRealName() {
    CallStatic(kProxy, "OpenSdkRealName");
}

void ChannelInterfaceHelper::Purchase(const std::string& json) {
    SendJson("Purchase", "purchaseWithJsonStrParam", json);
}

void ChannelInterfaceHelper::ShareData(const std::string& json) {
    SendJson("ShareData", "socialShareWithJsonParam", json);
}

// False means either that Java lacks the method or that it answered false; only the log tells them
// apart. Unlike SendJson, this logs a failed look-up too.
bool ChannelInterfaceHelper::ShowExitScreen(const std::string& first, const std::string& second) {
    constexpr const char* kMethod = "showExitScreen";
    const bool exists = Platform::CanCallStatic<bool>(kProxy, kMethod, first, second);
    LogLookUp(exists);
    return exists && CallStatic<bool>(kProxy, kMethod, first, second);
}

// The code and texts pass through unchanged and in this order, which the script function's
// parameters must match.
void ChannelHelper::OnLogined(int code, const std::string& first, const std::string& second) {
    CallScript("orvo.LuaGameApp.OnLogined", code, first, second);
}

void ChannelHelper::OnLogout() {
    CallScript("orvo.LuaGameApp.OnLogout");
}

void ChannelHelper::OnBuyFinished(int code, const std::string& first, const std::string& second) {
    CallScript("orvo.LuaGameApp.OnBuyFinished", code, first, second);
}

void ChannelHelper::OnSelectServer(int code, const std::string& first, const std::string& second,
                                   const std::string& third) {
    CallScript("orvo.LuaGameApp.OnSelectServer", code, first, second, third);
}

void ChannelHelper::OnChecktServer(int code) {
    // The odd spelling belongs to the script function's name, so both must change together.
    CallScript("orvo.LuaGameApp.OnChecktServer", code);
}

void ChannelHelper::OnShareResult(bool ok) {
    CallScript("orvo.LuaGameApp.OnShareResult", ok);
}
