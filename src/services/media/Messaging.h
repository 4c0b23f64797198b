#pragma once

#include <string>

// Notifications, text messages and sharing. What the arguments mean is the Java half's affair. Main thread only.

/// Notifications that the device shows later, also when the game is not running.
class LocalNotification {
public:
    LocalNotification() = delete;

    static void AddLocalNotificationOnce(const std::string& first, long long time, const std::string& second);
    static void AddLocalNotificationDaily(const std::string& first, long long time, const std::string& second);
    static void AddLocalNotificationWeekly(const std::string& first, long long time, const std::string& second);
    static void ClearNotification(const std::string& name);
    static void ClearAllNotification();
};

/// Tells the scripts of arriving text messages, between Register and UnRegister.
class SMSHelper {
public:
    SMSHelper() = delete;

    static void Register();
    static void UnRegister();

    /// Raises AE_ReceivedSMS.
    static void NotifySMS(const std::string& first, const std::string& second);
};

/// Hands files and pictures to other applications. The outcome reaches ChannelHelper::OnShareResult.
class ShareUtil {
public:
    ShareUtil() = delete;

    static void shareFile(const std::string& first, const std::string& second);
    static void shareImageFile(const std::string& path);
    static void shareImageData(const char* data, unsigned length);
    static bool hasSharePermission();
};
