// The callbacks of the Java half's services. They may come on any Java thread.

#include "app/CGameApplication.h"
#include "jni/Export.h"
#include "services/channel/ChannelHelper.h"
#include "services/device/DeviceControls.h"
#include "services/device/DeviceInfoHelper.h"
#include "services/media/Messaging.h"
#include "services/media/VideoPlayer.h"
#include "services/voice/VoiceNotices.h"

namespace {

// Jni::Post delivers the path as a std::string, while the application is given a C string. The
// application is looked up when the frame runs this, not when Java calls.
void ReportPhoto(const std::string& path) {
    GetGameApplication()->OnPhotoResult(path.c_str());
}

}  // namespace

// ---- The device

SELKOR_EXPORT(void, lib_GameAccelerometer_onSensorChanged)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z, jlong time) {
    // This one is not posted: it runs at once on the thread Java calls from, so OnSensorChanged
    // must cope with that thread. The time keeps its low 32 bits, so 4294967297 becomes 1.
    Jni::Guarded(__func__, [&] { Accelerometer::OnSensorChanged(x, y, z, static_cast<int32_t>(time)); });
}

SELKOR_EXPORT(void, engine_DeviceInfo_nativeOnSetBatteryInfo)(JNIEnv*, jclass, jfloat level, jboolean charging) {
    // Copy is chosen by argument type: the level stays a float, while the jboolean, an unsigned
    // byte, becomes a bool.
    Jni::Post(DeviceInfoHelper::OnSetBatteryInfo, level, charging);
}

SELKOR_EXPORT(void, engine_DeviceInfo_nativeOnSetReachabilityInfo)(JNIEnv*, jclass, jint type) {
    Jni::Post(DeviceInfoHelper::OnSetReachabilityInfo, type);
}

// ---- The store channel

SELKOR_EXPORT(void, engine_JniProxy_nativeOnLogined)(JNIEnv*, jclass, jint code, jstring first, jstring second) {
    // The jstrings are local references that end when this native returns, so their text is copied
    // before the frame that uses it. OnLogined therefore receives std::string values.
    Jni::Post(ChannelHelper::OnLogined, code, first, second);
}

SELKOR_EXPORT(void, engine_JniProxy_nativeOnGuestRegistered)(JNIEnv*, jclass, jint code) {
    Jni::Post(ChannelHelper::OnGuestRegistered, code);
}

SELKOR_EXPORT(void, engine_JniProxy_nativeOnLogout)(JNIEnv*, jclass) {
    Jni::Post(ChannelHelper::OnLogout);
}

SELKOR_EXPORT(void, engine_JniProxy_nativeOnBuyFinished)(JNIEnv*, jclass, jint code, jstring first, jstring second) {
    Jni::Post(ChannelHelper::OnBuyFinished, code, first, second);
}

SELKOR_EXPORT(void, engine_JniProxy_nativeOnSelectServer)
(JNIEnv*, jclass, jint code, jstring first, jstring second, jstring third) {
    Jni::Post(ChannelHelper::OnSelectServer, code, first, second, third);
}

/// Whatever Java passes, the scripts hear 1.
SELKOR_EXPORT(void, engine_JniProxy_nativeOnCheckServer)(JNIEnv*, jclass) {
    Jni::Post(ChannelHelper::OnChecktServer, 1);
}

SELKOR_EXPORT(void, engine_JniProxy_nativeOnShareResult)(JNIEnv*, jclass, jboolean ok) {
    Jni::Post(ChannelHelper::OnShareResult, ok);
}

// Does nothing, yet a Java call to a native method without a matching symbol would throw
// UnsatisfiedLinkError.
SELKOR_EXPORT(void, engine_JniProxy_nativeSetMAC)(JNIEnv*, jclass) {}

// ---- Media and messages

SELKOR_EXPORT(void, lib_GameVideoHelper_nativeExecuteVideoEndCallback)(JNIEnv*, jclass) {
    // The player is fetched inside the lambda, so that this too happens on the main thread.
    Jni::Post([] { Zandrel::VideoPlayer::getVideoPlayer()->notifyEnd(); });
}

SELKOR_EXPORT(void, engine_sms_SMSHelper_nativeNotifySMS)(JNIEnv*, jclass, jstring first, jstring second) {
    Jni::Post(SMSHelper::NotifySMS, first, second);
}

SELKOR_EXPORT(void, engine_photo_PhotoHelper_nativeOnPhotoResult)(JNIEnv*, jclass, jstring path) {
    Jni::Post(ReportPhoto, path);
}

SELKOR_EXPORT(void, engine_photo_ImagePicker_nativeOnPhotoResult)(JNIEnv*, jclass, jstring path) {
    // Both photo classes end in the same report, which does not tell the application which of them
    // sent the path.
    Jni::Post(ReportPhoto, path);
}

// ---- Voice. Java passes the code last, and the two texts of a transfer the other way round.

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onStartRecord)(JNIEnv*, jclass, jstring text, jint code) {
    // The notifier takes the code first, so Java's (text, code) becomes (code, text).
    Jni::Post(TalkRayNotifierAdapter::onStartRecord, code, text);
}

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onStopRecord)(JNIEnv*, jclass, jint code) {
    Jni::Post(TalkRayNotifierAdapter::onStopRecord, code);
}

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onUploadAudio)
(JNIEnv*, jclass, jstring first, jstring second, jint code) {
    // Java's ("a", "b", 7) arrives as (7, "b", "a"). Both texts have the same type, so the
    // compiler would not notice a wrong order.
    Jni::Post(TalkRayNotifierAdapter::onUploadAudio, code, second, first);
}

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onDownloadAudio)
(JNIEnv*, jclass, jstring first, jstring second, jint code) {
    Jni::Post(TalkRayNotifierAdapter::onDownloadAudio, code, second, first);
}

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onPlayAudioFinished)(JNIEnv*, jclass, jstring text, jint code) {
    Jni::Post(TalkRayNotifierAdapter::onFinishPlay, code, text);
}

SELKOR_EXPORT(void, engine_voice_TalkRayManager_onPlayAudioStoped)(JNIEnv*, jclass, jint code) {
    Jni::Post(TalkRayNotifierAdapter::onStopPlay, code);
}

SELKOR_EXPORT(void, engine_voice_IFlyTekManager_onRecognize)
(JNIEnv*, jclass, jstring first, jstring second, jint code) {
    // Here the two texts keep Java's order, unlike in the transfers above; just the code moves to
    // the front.
    Jni::Post(IFlyTekNotifyAdapter::onRecognize, code, first, second);
}
