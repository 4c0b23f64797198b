#pragma once

#include <string>

// What the voice SDKs report. The scripts' handler gets a VoiceEvent, the SDK's code and two texts; a single text is
// the second. Main thread only.

enum VoiceEvent {
    kOnStartRecord,
    kOnStopRecord,
    kOnStopPlay,
    kOnFinishPlay,
    kOnUploadAudio,
    kOnDownloadAudio,
    kOnRecognize
};

/// Raises AE_TakeRayCallBack.
class TalkRayNotifierAdapter {
public:
    TalkRayNotifierAdapter() = delete;

    static void onStartRecord(int code, const std::string& text);
    static void onStopRecord(int code);
    static void onStopPlay(int code);
    static void onFinishPlay(int code, const std::string& text);
    static void onUploadAudio(int code, const std::string& first, const std::string& second);
    static void onDownloadAudio(int code, const std::string& first, const std::string& second);
};

/// Raises AE_IFlyTekCallBack.
class IFlyTekNotifyAdapter {
public:
    IFlyTekNotifyAdapter() = delete;

    /// The scripts get the two texts the other way round.
    static void onRecognize(int code, const std::string& first, const std::string& second);
};
