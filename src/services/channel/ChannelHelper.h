#pragma once

#include <string>

/// The scripts' way to the store channel's SDK in the Java half: accounts, servers, purchases and sharing.
/// A Java method that is missing or throws gives false, 0 or "". Main thread only.
class ChannelInterfaceHelper {
public:
    ChannelInterfaceHelper() = delete;

    static std::string GetChannelUserName();
    static std::string GetUserID();
    static std::string GetPlatformID();
    static std::string GetSessionID();
    static std::string GetPlatformType() { return "android"; }
    static bool IsInitialize();
    static bool IsLogined();
    static bool IsGuest();

    static void ChannelLogin(const std::string& request);
    static void ChannelLogout();
    static void ChangeAccount();
    static void guestRegister();
    static void ChannelSelectServer();
    static void ChannelCheckServer(const std::string& server);

    static bool IsRealName();
    static int GetRealNameAge();
    static void OpenSdkRealName();

    /// The keys of these JSON texts are the SDK's.
    static void Purchase(const std::string& json);
    static void ShareData(const std::string& json);

    static bool ShowExitScreen(const std::string& first, const std::string& second);
    static void SubmitExtendData(const std::string& /*first*/, const std::string& /*second*/) {}
};

/// Brings the channel's answers to the functions of the same names in `orvo.LuaGameApp`; nothing happens without a
/// script engine. What the codes and texts mean is the SDK's affair. Main thread only.
class ChannelHelper {
public:
    ChannelHelper() = delete;

    static void OnLogined(int code, const std::string& first, const std::string& second);
    static void OnLogout();
    static void OnBuyFinished(int code, const std::string& first, const std::string& second);
    static void OnSelectServer(int code, const std::string& first, const std::string& second, const std::string& third);
    static void OnChecktServer(int code);
    static void OnShareResult(bool ok);
    static void OnGuestRegistered(int /*code*/) {}
};
