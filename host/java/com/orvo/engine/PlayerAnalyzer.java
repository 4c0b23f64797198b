package com.orvo.engine;

import com.orvo.host.Host;

public final class PlayerAnalyzer {
    public static void RecordEventOneTimeAtFirstPlayOneInstall(String event) { Host.record(event); }
    public static void RecordEventOneTimeOnePlay(String event) { Host.record(event); }
    public static void RecordEventMultiTimeOnePlay(String event) { Host.record(event); }
    public static void RecordEventOneTimeOneInstall(String event) { Host.record(event); }
    public static void RecordEventOneTimeOnePlayTilEnterScene(String event) { Host.record(event); }
    public static void RecordEventWithProperty(String event) { Host.record(event); }
    public static void RecordEventWithPropertyAndData(String event) { Host.record(event); }
    public static void setHasEnterGameSceneCurInstall(boolean entered) { Host.record(entered); }
    public static void SendUserDefinedMessage(String first, String second) { Host.record(first, second); }

    public static void SendLuaCrashMessage(String text) {
        Host.record(text);
        Host.scriptCrashed = true;
    }
}
