#pragma once

#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "platform/sound/Sound.h"

namespace Fennibar {

/// One sound that the sound manager plays: a sound file or an event of a bank. Made by MSoundManager, held by counted
/// pointers (IMAudioPtr), main thread only. A sound that could not be made plays nothing: IsPlaying is false and
/// GetTotalTime and GetPeakLevel are 0.
class IMAudio {
public:
    virtual ~IMAudio() = default;

    virtual void SetPaused(bool paused) = 0;
    /// 0 is silence, 1 the sound as recorded.
    virtual void SetVolume(float volume) = 0;
    /// Does nothing when a sound of the same name has started since the manager's last Update.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    /// Milliseconds.
    virtual int GetTotalTime() const = 0;
    /// The output peak of the left speaker over the last mixed block, 0 when not playing.
    virtual float GetPeakLevel() = 0;
    /// Keeps the three vectors and marks the sound as placed in space; `third` is kept and not used.
    virtual void Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& third);

    const MVector3& GetPosition() const { return mPosition; }
    const MVector3& GetVelocity() const { return mVelocity; }
    bool Is3D() const { return m3D; }

protected:
    MVector3 mPosition;
    MVector3 mVelocity;
    MVector3 mThird;
    bool m3D = false;
};

using IMAudioPtr = MRefCountPtr<IMAudio>;

/// A sound file of the packs, streamed from the audio file manager's buffer of it.
class MFileAudio final : public IMAudio {
public:
    /// Opens the file; a file that cannot be had is logged and plays nothing.
    MFileAudio(Platform::Sound::CoreSystem* core, const MString& name, bool loop);
    ~MFileAudio() override;

    void SetPaused(bool paused) override;
    void SetVolume(float volume) override;
    void Start() override;
    void Stop() override;
    bool IsPlaying() const override;
    int GetTotalTime() const override;
    float GetPeakLevel() override;

    /// The sound layer's view of the packs: a file is the audio file manager's buffer, read from memory.
    static const Platform::Sound::FileCallbacks kFileCallbacks;

private:
    void Create();

    MString mName;
    Platform::Sound::Sound* mSound = nullptr;
    Platform::Sound::Channel* mChannel = nullptr;
    Platform::Sound::CoreSystem* mCore;
    bool mLoop;
    float mVolume = 1.0f;
};

/// An event of a loaded bank.
class MEventAudio final : public IMAudio {
public:
    /// Looks the event up; an event that no bank has is logged and plays nothing.
    MEventAudio(Platform::Sound::EventSystem* system, const MCString& path);
    ~MEventAudio() override;

    void SetPaused(bool paused) override;
    void SetVolume(float volume) override;
    void Start() override;
    void Stop() override;
    /// True while starting or playing; false without an event.
    bool IsPlaying() const override;
    int GetTotalTime() const override;
    float GetPeakLevel() override;
    void Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& third) override;

private:
    MCString mPath;
    Platform::Sound::EventInstance* mInstance = nullptr;
    Platform::Sound::EventSystem* mSystem;
};

}  // namespace Fennibar
