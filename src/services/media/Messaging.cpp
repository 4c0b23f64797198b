/*
 * Forwards notification, text message and sharing requests to static methods of three Java
 * classes, with the arguments unchanged in meaning and order. One function runs the other way:
 * NotifySMS takes a message that has arrived and gives it to the application. Nothing is kept here
 * between calls.
 */
#include "services/media/Messaging.h"

#include "platform/java/JavaCall.h"
#include "services/Application.h"

using Platform::CallStatic;

namespace {

// The compiler cannot check these paths or the method names below against the Java classes, so a
// rename on either side needs the same rename on the other.
constexpr const char* kNotifications = "com/orvo/engine/LocalNotification";
constexpr const char* kSms = "com/orvo/engine/sms/SMSHelper";
constexpr const char* kShare = "com/orvo/engine/ShareUtil";

}  // namespace

void LocalNotification::AddLocalNotificationOnce(const std::string& first, long long time, const std::string& second) {
    CallStatic(kNotifications, "addLocalNotificationOnce", first, time, second);
}

void LocalNotification::AddLocalNotificationDaily(const std::string& first, long long time, const std::string& second) {
    CallStatic(kNotifications, "addLocalNotificationDaily", first, time, second);
}

void LocalNotification::AddLocalNotificationWeekly(const std::string& first, long long time,
                                                   const std::string& second) {
    CallStatic(kNotifications, "addLocalNotificationWeekly", first, time, second);
}

void LocalNotification::ClearNotification(const std::string& name) {
    CallStatic(kNotifications, "clearNotification", name);
}

void LocalNotification::ClearAllNotification() {
    CallStatic(kNotifications, "clearAllNotification");
}

void SMSHelper::Register() {
    CallStatic(kSms, "Register");
}

void SMSHelper::UnRegister() {
    CallStatic(kSms, "UnRegister");
}

// The handler gets pointers into the two arguments, so it must copy whatever it needs for longer
// than they live.
void SMSHelper::NotifySMS(const std::string& first, const std::string& second) {
    TellApplication(&Zandrel::IApp::OnReceivedSMS, first.c_str(), second.c_str());
}

void ShareUtil::shareFile(const std::string& first, const std::string& second) {
    CallStatic(kShare, "shareFile", first, second);
}

void ShareUtil::shareImageFile(const std::string& path) {
    CallStatic(kShare, "shareImageFile", path);
}

void ShareUtil::shareImageData(const char* data, unsigned length) {
    // The span only views the caller's bytes, so `data` must have at least `length` readable ones
    // throughout the call.
    CallStatic(kShare, "shareImageData", std::as_bytes(std::span(data, length)));
}

bool ShareUtil::hasSharePermission() {
    return CallStatic<bool>(kShare, "hasSharePermission");
}
