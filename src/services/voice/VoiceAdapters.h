#pragma once

#include <string>

// The two voice SDKs in the Java half. Each call is logged, and so is a Java method that is missing; the outcome comes
// back through VoiceNotices.h. Main thread only.

/// Voice messages.
class TalkRayAdapter {
public:
    TalkRayAdapter() = delete;

    static void initSDK() {}
    static void registerUser(long long id);

    static void startRecordAudio(const std::string& file);
    static void stopRecord();
    static void convertRecordAudioToPCMFile(const std::string& /*file*/) {}
    static bool hasMicPermission() { return false; }

    static void uploadRecordAudio(const std::string& file);
    static void downloadAudio(const std::string& url, const std::string& file);

    static void playAudioFile(const std::string& file);
    static void stopPlay();
    static int getVolume(int which);
    static void setPlayBackVolume(float volume);

    static void cleanAllAudioFiles();
    static void cleanPCMFile(const std::string& file);
    static void cleanTMFFile(const std::string& file);
};

/// Speech recognition.
class IFlyTekAdapter {
public:
    IFlyTekAdapter() = delete;

    static void sdkinit();
    static void startVoiceRecognize(const std::string& file);
};
