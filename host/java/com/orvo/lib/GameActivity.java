package com.orvo.lib;

import com.orvo.host.Host;
import java.util.Locale;

public final class GameActivity {
    public static void showMessageBox(String title, String message) { Host.record(title, message); }
    public static void terminateProcess() { Host.terminated = true; }
    public static String getGamePackageName() { return "com.orvo.host"; }
    public static String getCurrentLanguage() { return Locale.getDefault().getLanguage(); }
}
