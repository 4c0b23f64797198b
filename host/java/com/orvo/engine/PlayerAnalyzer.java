package com.orvo.engine;

import com.orvo.host.Host;

public final class PlayerAnalyzer {
    public static void SendLuaCrashMessage(String text) {
        Host.record(text);
        Host.scriptCrashed = true;
    }
}
