package com.orvo.engine;

import com.orvo.host.Host;

/** On the desktop everything is unpacked: there is no APK and no expansion file. */
public final class GameApp {
    public static String getAssetsOutDir() { return Host.GAME_DIRECTORY; }
    public static String getApkDir() { return ""; }
    public static String getExpansionFilePath() { return ""; }
    public static void setScreenBrightness(float brightness) { Host.record(brightness); }

    public static void onEngineInitFinish() {
        Host.record();
        Host.engineStarted = true;
    }
}
