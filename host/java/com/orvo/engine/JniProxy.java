package com.orvo.engine;

import com.orvo.host.Host;

/** A store channel with one account and one server. It takes no money, so every purchase fails. */
public final class JniProxy {
    private static final int SUCCESS = 0;
    private static final int FAILURE = 1;

    private static boolean loggedIn;

    public static String getChannelUserName() { return "desktop player"; }
    public static String getUserID() { return "1001"; }
    public static String getPlatformID() { return "desktop"; }
    public static String getSessionId() { return "session"; }
    public static boolean isInitialize() { return true; }
    public static boolean isLogined() { return loggedIn; }
    public static boolean isGuest() { return false; }
    public static boolean IsRealName() { return true; }
    public static int GetRealNameAge() { return 30; }

    public static void login(String request) {
        Host.record(request);
        loggedIn = true;
        Host.answer(() -> nativeOnLogined(SUCCESS, getUserID(), getSessionId()));
    }

    public static void logoutPlatform() {
        Host.record();
        loggedIn = false;
        Host.answer(() -> nativeOnLogout());
    }

    public static void guestRegister() {
        Host.record();
        Host.answer(() -> nativeOnGuestRegistered(SUCCESS));
    }

    public static void selectServer() {
        Host.record();
        Host.answer(() -> nativeOnSelectServer(SUCCESS, "local", "127.0.0.1", "29000"));
    }

    public static void checkServer(String server) {
        Host.record(server);
        Host.answer(() -> nativeOnCheckServer(SUCCESS));
    }

    public static int purchaseWithJsonStrParam(String json) {
        Host.record(json);
        Host.answer(() -> nativeOnBuyFinished(FAILURE, json, "there is no store"));
        return SUCCESS;
    }

    public static int socialShareWithJsonParam(String json) {
        Host.record(json);
        Host.answer(() -> nativeOnShareResult(true));
        return SUCCESS;
    }

    public static boolean showExitScreen(String first, String second) {
        Host.record(first, second);
        return true;
    }

    public static void changeAccount() { Host.record(); }
    public static void OpenSdkRealName() { Host.record(); }

    public static native void nativeOnLogined(int code, String first, String second);
    public static native void nativeOnGuestRegistered(int code);
    public static native void nativeOnLogout();
    public static native void nativeOnBuyFinished(int code, String first, String second);
    public static native void nativeOnSelectServer(int code, String first, String second, String third);
    public static native void nativeOnCheckServer(int code);
    public static native void nativeOnShareResult(boolean ok);
    public static native void nativeSetMAC(String address);
}
