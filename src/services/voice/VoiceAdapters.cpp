/*
 * Calls the two Java voice classes, but asks before each call whether the Java method exists. Most
 * functions describe their target in an Operation and leave the check, the log line and the call
 * to Call. Two of them use Exists directly: getVolume because it needs a result, sdkinit because
 * it logs after the call and not before it. No state is kept between calls.
 */
#include "services/voice/VoiceAdapters.h"

#include "base/log/MLogManager.h"
#include "platform/java/JavaCall.h"

namespace {

constexpr const char* kTalkRay = "com/orvo/engine/voice/TalkRayManager";
constexpr const char* kIFlyTek = "com/orvo/engine/voice/IFlyTekManager";

// The class and the method select what is called, while the name only serves the log, so the two
// may differ: stopPlay calls stopPlayingAudioRecording.
struct Operation {
    const char* javaClass;
    const char* method;
    std::string name;  ///< In the log.
};

// The text is an argument of "%s" and never the format itself, so a percent sign in a URL or file
// name is printed as it is.
void Log(const std::string& text) {
    Fennibar::MLogManager::Log(nullptr, Fennibar::ELogLevel::Warn, "%s", text.c_str());
}

// For example, "cleanPCMFile" and "a.pcm" give "cleanPCMFile filename: a.pcm ", with a space at
// the end.
std::string WithFile(const std::string& name, const std::string& file) {
    return name + " filename: " + file + " ";
}

// Result and the arguments must be those of the call that follows, since they are part of the
// question; getVolume therefore asks with int.
template <class Result = void, class... Args>
bool Exists(const Operation& operation, const Args&... args) {
    const bool exists = Platform::CanCallStatic<Result>(operation.javaClass, operation.method, args...);
    if (!exists) Log(operation.name + " couldn't be found.");
    return exists;
}

/// Logs `announcement` and calls. False when the method is missing.
template <class... Args>
bool Call(const Operation& operation, const std::string& announcement, const Args&... args) {
    // The check comes first, so an announcement in the log means that the call was really
    // attempted.
    if (!Exists(operation, args...)) return false;
    Log(announcement);
    Platform::CallStatic(operation.javaClass, operation.method, args...);
    return true;
}

}  // namespace

void TalkRayAdapter::registerUser(long long id) {
    constexpr const char* kName = "TalkRayAdapter::registerUser";
    // The id travels as decimal text: 42 is sent as "42".
    Call({kTalkRay, "initTalkRay", kName}, kName, std::to_string(id));
}

void TalkRayAdapter::startRecordAudio(const std::string& file) {
    Call({kTalkRay, "startRecordingAudio", "startRecordAudio"}, WithFile("startRecordAudio", file), file);
}

void TalkRayAdapter::stopRecord() {
    Call({kTalkRay, "stopRecordingAudio", "stopRecord"}, "stopRecord");
}

void TalkRayAdapter::uploadRecordAudio(const std::string& file) {
    Call({kTalkRay, "uploadRecordAudio", "uploadRecordAudio"}, WithFile("VoiceInterface_uploadRecordAudio", file),
         file);
}

void TalkRayAdapter::downloadAudio(const std::string& url, const std::string& file) {
    Call({kTalkRay, "downloadAudio", "downloadAudio"}, "downloadAudio url:" + url + ",filename: " + file + " ", url,
         file);
}

void TalkRayAdapter::playAudioFile(const std::string& file) {
    Call({kTalkRay, "playAudioFile", "playAudioFile"}, WithFile("playAudioFile", file), file);
}

void TalkRayAdapter::stopPlay() {
    Call({kTalkRay, "stopPlayingAudioRecording", "stopPlay"}, "stopPlay");
}

int TalkRayAdapter::getVolume(int which) {
    const Operation operation{kTalkRay, "getVolume", "getVolume"};
    // A missing method also gives 0, which the caller cannot tell from a volume of 0.
    if (!Exists<int>(operation, which)) return 0;
    const int volume = Platform::CallStatic<int>(operation.javaClass, operation.method, which);
    Log("getVolume: Result " + std::to_string(volume));
    return volume;
}

void TalkRayAdapter::setPlayBackVolume(float volume) {
    Call({kTalkRay, "setPlayBackVolume", "setPlayBackVolume"}, "setPlayBackVolume " + std::to_string(volume), volume);
}

void TalkRayAdapter::cleanAllAudioFiles() {
    Call({kTalkRay, "cleanAllAudioFiles", "cleanAllAudioFiles"}, "cleanAllAudioFiles");
}

void TalkRayAdapter::cleanPCMFile(const std::string& file) {
    Call({kTalkRay, "cleanPCMFile", "cleanPCMFile"}, WithFile("cleanPCMFile", file), file);
}

void TalkRayAdapter::cleanTMFFile(const std::string& file) {
    Call({kTalkRay, "cleanTMFFile", "cleanTMFFile"}, WithFile("cleanTMFFile", file), file);
}

void IFlyTekAdapter::sdkinit() {
    const Operation operation{kIFlyTek, "initIFlyTek", "IFlyTekAdapter::sdkinit"};
    if (!Exists(operation)) return;
    Platform::CallStatic(operation.javaClass, operation.method);
    Log(operation.name);
}

void IFlyTekAdapter::startVoiceRecognize(const std::string& file) {
    const Operation operation{kIFlyTek, "startVoiceRecognize", "startVoiceRecognize"};
    // A successful call leaves two lines, one with the file before it and the bare name after it.
    if (Call(operation, WithFile(operation.name, file), file)) Log(operation.name);
}
