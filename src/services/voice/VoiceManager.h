/*
 * Offers the scripts one flat set of static functions and passes each request on to the adapter of
 * the SDK concerned. It holds no state and checks nothing itself, so a missing Java method shows
 * only in the adapters' log.
 */
#pragma once

#include "services/voice/VoiceAdapters.h"

/// Voice messages and speech recognition, as the scripts know them. Main thread only.
class VoiceManager {
public:
    VoiceManager() = delete;

    // A fixed number; no SDK is asked for it.
    static int GetTalkRayVersion() { return 12800; }
    // Registers the user and then has all audio files cleaned, so a second call in the same
    // session asks for that cleaning again. Ids up to 9223372036854775807 keep their value in the
    // cast; a larger one turns negative and is registered as such.
    static void InitTalkRay(unsigned long long userId) {
        TalkRayAdapter::initSDK();
        TalkRayAdapter::registerUser(static_cast<long long>(userId));
        TalkRayAdapter::cleanAllAudioFiles();
    }

    static bool HasMicPermission() { return TalkRayAdapter::hasMicPermission(); }
    static void StartRecordAudio(const std::string& file) { TalkRayAdapter::startRecordAudio(file); }
    static void StopRecordAudio() { TalkRayAdapter::stopRecord(); }
    static void UploadRecordAudio(const std::string& file) { TalkRayAdapter::uploadRecordAudio(file); }
    static void DownloadAudio(const std::string& url, const std::string& file) {
        TalkRayAdapter::downloadAudio(url, file);
    }

    static void PlayAudioFile(const std::string& file) { TalkRayAdapter::playAudioFile(file); }
    static void StopPlayAudioFile() { TalkRayAdapter::stopPlay(); }
    static int GetVolume(int which) { return TalkRayAdapter::getVolume(which); }
    static void SetVolume(float volume) { TalkRayAdapter::setPlayBackVolume(volume); }

    static void CleanPCMFile(const std::string& file) { TalkRayAdapter::cleanPCMFile(file); }
    static void CleanTMFFile(const std::string& file) { TalkRayAdapter::cleanTMFFile(file); }
    static void CleanAllAudioFiles() { TalkRayAdapter::cleanAllAudioFiles(); }

    static int GetIFlyTekVersion() { return 20150103; }
    static void InitIFlyTek() { IFlyTekAdapter::sdkinit(); }
    static void StartRecognize(const std::string& file) { IFlyTekAdapter::startVoiceRecognize(file); }
};
