package com.orvo.engine;

import com.orvo.host.Host;

/** The application's directory, and the package and expansion file that the launcher was given. */
public final class GameApp {
    public static String getAssetsOutDir() { return Host.GAME_DIRECTORY; }
    public static String getApkDir() { return Host.APK; }
    public static String getExpansionFilePath() { return Host.EXPANSION_FILE; }
    public static void setScreenBrightness(float brightness) { Host.record(brightness); }

    public static void onEngineInitFinish() {
        Host.record();
        Host.engineStarted = true;
    }
}
