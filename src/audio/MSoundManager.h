#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "audio/IMAudio.h"
#include "base/containers/MVector.h"

namespace Fennibar {

/// All sound of the system: one piece of music at a time, any number of effect sounds, banks of events, the volumes
/// and mutes of music and effects, silence while the application is in the background, and the listener. A sound
/// whose name is not empty and does not start with 'e' is a sound file of the packs; any other name is an event path.
///
/// The one manager is made on first use and lives until the library is unloaded; main thread only. Whoever runs the
/// frame calls Update (elapsed seconds) once per frame. Failures of the sound layer are logged to "engine.log" and the
/// call goes on with what it has.
class MSoundManager {
public:
    static MSoundManager* GetInstance();

    /// The names started since the last Update: each name starts at most once per frame.
    static std::unordered_set<std::string>& AudiosOneFrame();
    /// The description of an event of a loaded bank, looked up again once after pending loads are completed; a
    /// second failure is logged. Null when no bank has it.
    static Platform::Sound::EventDescription* FindEvent(Platform::Sound::EventSystem* system, const MCString& path);
    /// The name rule: not empty and not starting with 'e'.
    static bool IsFileName(const std::string& name);

    MSoundManager(const MSoundManager&) = delete;
    MSoundManager& operator=(const MSoundManager&) = delete;

    /// A file or an event, by the name rule. The same name as the music's changes nothing; an empty file name
    /// stops the music.
    void PlayBgm(const std::string& name);
    void PlayBgmFile(const std::string& name);
    void PlayBgmEvent(const std::string& name);
    void StopBgm();
    void PauseBgm();
    void ResumeBgm();
    bool IsBgmPlaying();
    void SetBgmVolume(float volume);
    void SetBgmMute(bool mute);

    /// By the name rule, at scale 1 whatever `volume` says: callers set another volume on the answer.
    IMAudioPtr PlayEffect(const std::string& name, float volume);
    /// Starts a sound file at effect volume times `scale` (0 while muted or suspended) and keeps it until it ends.
    IMAudioPtr PlayEffectFile(const std::string& name, float scale, bool loop);
    IMAudioPtr PlayEffectEvent(const std::string& name, float scale);
    /// Stops every effect; they are dropped at the next Update.
    void StopAllEffect();
    void SetEffectVolume(float volume);
    void SetEffectMute(bool mute);

    /// Loads a bank file of the packs, unless the path is loaded. False when the sound layer refuses it, which then
    /// is not recorded. A missing file raises the audio file manager's assertion.
    bool LoadBank(const std::string& path, bool nonBlocking);
    /// Asserts that the path is loaded.
    void UnloadBank(const std::string& path);
    void UnloadAllBanks();
    /// Unloads every bank and loads it again from its file, without blocking.
    void ReloadAllBanks();
    /// Appends the path of every event of every bank, in bank path order.
    void GetAllEventName(MVector<MString>& out);
    /// Milliseconds; 0 for an event that no bank has.
    int GetEventTotalTime(const std::string& path);

    /// The listener at (x, -y, 0) in the 2D world's pixels.
    void SetListenerPos(int x, int y);
    /// Moves the listener, with the velocity that it moved at since the last call, then runs Update().
    void Update(float elapsedSeconds);
    /// Forgets which names started this frame, drops ended effects that only the manager holds, and updates the
    /// sound layer.
    void Update();

    /// Silences music and effects until ResumeSystem.
    void SuspendSystem();
    void ResumeSystem();

    float GetBgmVolume() const { return mBgmVolume; }
    float GetEffectVolume() const { return mEffectVolume; }
    bool GetBgmMute() const { return mBgmMute; }
    bool GetEffectMute() const { return mEffectMute; }

private:
    MSoundManager();
    ~MSoundManager();

    void PlayBgmAudio(const std::string& name, bool isFile);
    float BgmVolumeNow() const;
    float EffectVolumeNow() const;
    void SetEveryEffectVolume(float volume);

    Platform::Sound::EventSystem* mSystem = nullptr;
    Platform::Sound::CoreSystem* mCore = nullptr;
    IMAudioPtr mBgm;
    std::string mBgmName;
    float mBgmVolume = 1.0f;
    float mEffectVolume = 1.0f;
    std::map<std::string, Platform::Sound::Bank*> mBanks;
    std::multimap<std::string, IMAudioPtr> mEffects;
    bool mEffectMute = false;
    bool mBgmMute = false;
    bool mSuspended = false;
    MVector3 mListenerPos;
    MVector3 mPrevListenerPos;
};

}  // namespace Fennibar
