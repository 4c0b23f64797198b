package com.orvo.engine;

import com.orvo.host.Host;

public final class LocalNotification {
    public static void addLocalNotificationOnce(String first, long time, String second) {
        Host.record(first, time, second);
    }

    public static void addLocalNotificationDaily(String first, long time, String second) {
        Host.record(first, time, second);
    }

    public static void addLocalNotificationWeekly(String first, long time, String second) {
        Host.record(first, time, second);
    }

    public static void clearNotification(String name) { Host.record(name); }
    public static void clearAllNotification() { Host.record(); }
}
