/*
 * Plays two kinds of sound behind one interface: files streamed by the core sound system, and
 * events of the event system. Files are read through four callbacks over whole buffers from
 * MAudioFileManager. Both kinds consult MSoundManager's set of started sounds, so a name or path
 * that is in it does not start again. When playing fails, both make their sound object anew and
 * try once more.
 */
#include "audio/IMAudio.h"

#include <cstring>

#include "audio/MSoundManager.h"
#include "audio/SoundResult.h"
#include "base/log/MLogManager.h"
#include "render/textures/MFileCaches.h"

namespace Fennibar {
namespace Sound = Platform::Sound;

namespace {

// Positions and velocities are divided by this: 250 units are 2.5 metres.
constexpr float kUnitsPerMetre = 100.0f;
constexpr float kFarAway = 1000100.0f;

/// An opened file: the manager's buffer and this reader's own position in it.
struct OpenFile {
    // Counted, so the data stays for as long as the file is open, even if the manager lets go of
    // it.
    MSafeRefCountPtr<IMResBuffer> buffer;
    unsigned position = 0;
};

Sound::Result OpenCallback(const char* name, unsigned* size, void** handle, void*) {
    // Nothing may escape into the sound layer: a file that cannot be had is a bad file.
    MSafeRefCountPtr<IMResBuffer> buffer;
    try {
        MAudioFileManager::GetInstance()->CreateOrRetrieve(name, buffer);
    } catch (...) {
        return Sound::kFileBad;
    }
    // An empty file is refused as well, since there is nothing in it to play.
    if (!buffer || buffer->GetNumBytes() == 0) return Sound::kFileBad;
    *size = buffer->GetNumBytes();
    *handle = new OpenFile{std::move(buffer)};
    // The handle owns the OpenFile from here on; CloseCallback deletes it.
    return Sound::kOk;
}

Sound::Result CloseCallback(void* handle, void*) {
    delete static_cast<OpenFile*>(handle);
    return Sound::kOk;
}

Sound::Result ReadCallback(void* handle, void* into, unsigned size, unsigned* read, void*) {
    auto& file = *static_cast<OpenFile*>(handle);
    const unsigned total = file.buffer->GetNumBytes();
    // A seek may have gone past the end, where the unsigned subtraction would wrap round to a huge
    // number.
    const unsigned left = file.position < total ? total - file.position : 0;
    *read = std::min(size, left);
    if (*read) std::memcpy(into, file.buffer->GetData() + file.position, *read);
    file.position += *read;
    // A short read tells of the end: with 1000 bytes and the position at 900, asking for 200 gives
    // 100 and kFileEof. Asking for exactly 100 gives kOk, and only the next read, which gets 0
    // bytes, reports the end.
    return *read < size ? Sound::kFileEof : Sound::kOk;
}

Sound::Result SeekCallback(void* handle, unsigned position, void*) {
    // A position past the end is accepted, as ReadCallback then finds nothing left.
    static_cast<OpenFile*>(handle)->position = position;
    return Sound::kOk;
}

// Meters only the output and answers the peak of its first channel, or 0 when there is nothing to
// measure.
float MeterPeak(Sound::Dsp* dsp) {
    if (!dsp) return 0;
    Sound::MeteringInfo output;
    SOUND_CHECK(dsp->SetMeteringEnabled(false, true));
    if (!SOUND_CHECK(dsp->GetMeteringInfo(nullptr, &output))) return 0;
    return output.peakLevel[0];
}

}  // namespace

void IMAudio::Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& third) {
    mPosition = position;
    mVelocity = velocity;
    mThird = third;
    m3D = true;
}

const Sound::FileCallbacks MFileAudio::kFileCallbacks{&OpenCallback, &CloseCallback, &ReadCallback, &SeekCallback};

MFileAudio::MFileAudio(Sound::CoreSystem* core, const MString& name, bool loop)
    : mName(name), mCore(core), mLoop(loop) {
    Create();
}

MFileAudio::~MFileAudio() {
    // The channel plays from the sound, so it is stopped before the sound is released.
    if (mChannel) SOUND_CHECK(mChannel->Stop());
    if (mSound) SOUND_CHECK(mSound->Release());
}

// Start calls this too, to replace a sound that would not play. The mode is fixed from mLoop and
// m3D as they stand at this moment.
void MFileAudio::Create() {
    unsigned mode = Sound::kModeCreateStream;
    if (mLoop) mode |= Sound::kModeLoopNormal;
    if (m3D) mode |= Sound::kMode3D;
    Sound::SoundInfo info;
    info.callbacks = kFileCallbacks;
    const Sound::Result result = mCore->CreateSound(mName.c_str(), mode, &info, &mSound);
    if (result == Sound::kFileNotFound) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "Sound error file not found: %s", mName.c_str());
    } else {
        SOUND_CHECK(result);
    }
}

void MFileAudio::Start() {
    auto& startedThisFrame = MSoundManager::AudiosOneFrame();
    // Ten requests for one file in the same frame thus give a single start. The name is recorded
    // even if there is no sound to play.
    if (startedThisFrame.contains(mName)) return;
    startedThisFrame.insert(mName);
    if (!mSound) return;  // It could not be made, and making it again would only fail again.
    if (!SOUND_CHECK(mCore->PlaySound(mSound, nullptr, false, &mChannel))) {
        // One fresh attempt: the sound is given up together with its channel and made again. If
        // that does not play either, the null channel turns the later calls into no-ops.
        if (mSound) SOUND_CHECK(mSound->Release());
        mSound = nullptr;
        mChannel = nullptr;
        Create();
        if (!SOUND_CHECK(mCore->PlaySound(mSound, nullptr, false, &mChannel))) mChannel = nullptr;
    }
    if (m3D && mChannel) {
        // Only x and y count, and the stored velocity is not passed on.
        const Sound::Vector position{mPosition.x / kUnitsPerMetre, mPosition.y / kUnitsPerMetre, 0};
        SOUND_CHECK(mChannel->Set3DAttributes(&position, nullptr));
    }
    // Each start gives a new channel, which has to be told the volume that was set before.
    if (mChannel) SOUND_CHECK(mChannel->SetVolume(mVolume));
}

void MFileAudio::Stop() {
    if (mChannel) SOUND_CHECK(mChannel->Stop());
}

void MFileAudio::SetPaused(bool paused) {
    if (mChannel) SOUND_CHECK(mChannel->SetPaused(paused));
}

void MFileAudio::SetVolume(float volume) {
    mVolume = volume;
    if (mChannel) SOUND_CHECK(mChannel->SetVolume(volume));
}

bool MFileAudio::IsPlaying() const {
    bool playing = false;
    // A failed query counts as not playing.
    return mChannel && SOUND_CHECK(mChannel->IsPlaying(&playing)) && playing;
}

// In milliseconds; 0 without a sound or when the query fails.
int MFileAudio::GetTotalTime() const {
    unsigned length = 0;
    if (!mSound || !SOUND_CHECK(mSound->GetLength(&length, Sound::TimeUnit::kMilliseconds))) return 0;
    return static_cast<int>(length);
}

float MFileAudio::GetPeakLevel() {
    if (!IsPlaying()) return 0;
    Sound::Dsp* dsp = nullptr;
    SOUND_CHECK(mChannel->GetDSP(0, &dsp));
    return MeterPeak(dsp);
}

MEventAudio::MEventAudio(Sound::EventSystem* system, const MCString& path) : mPath(path), mSystem(system) {
    // The stored position lies far out until Set3DMovement gives a real one.
    mPosition = MVector3(kFarAway, kFarAway, kFarAway);
    // An event that is not found leaves mInstance null, which the other methods check for.
    if (Sound::EventDescription* description = MSoundManager::FindEvent(system, path)) {
        SOUND_CHECK(description->CreateInstance(&mInstance));
    }
}

MEventAudio::~MEventAudio() {
    if (!mInstance) return;
    // Stopped immediately, since the instance is released right after.
    SOUND_CHECK(mInstance->Stop(Sound::StopMode::kImmediate));
    SOUND_CHECK(mInstance->Release());
}

void MEventAudio::Start() {
    auto& startedThisFrame = MSoundManager::AudiosOneFrame();
    if (startedThisFrame.contains(mPath)) return;
    if (mInstance && !SOUND_CHECK(mInstance->Start())) {
        // The event is looked up again: its bank may have been unloaded, which took the old description along.
        SOUND_CHECK(mInstance->Release());
        // Cleared, so that a failed lookup does not leave the released instance behind.
        mInstance = nullptr;
        Sound::EventDescription* description = MSoundManager::FindEvent(mSystem, mPath);
        if (description && SOUND_CHECK(description->CreateInstance(&mInstance))) {
            SOUND_CHECK(mInstance->Start());
        } else {
            mInstance = nullptr;
        }
    }
    // Recorded even when the start failed, so a broken event is not tried again while its path is
    // in the set.
    startedThisFrame.insert(mPath);
}

void MEventAudio::Stop() {
    if (mInstance) SOUND_CHECK(mInstance->Stop(Sound::StopMode::kImmediate));
}

void MEventAudio::SetPaused(bool paused) {
    if (mInstance) SOUND_CHECK(mInstance->SetPaused(paused));
}

void MEventAudio::SetVolume(float volume) {
    if (mInstance) SOUND_CHECK(mInstance->SetVolume(volume));
}

bool MEventAudio::IsPlaying() const {
    // Without an instance nothing plays: a state assumed to be starting would keep a missing event alive for ever.
    if (!mInstance) return false;
    Sound::PlaybackState state = Sound::PlaybackState::kStopped;
    SOUND_CHECK(mInstance->GetPlaybackState(&state));
    // An event that is still starting counts as well, or it would seem finished right after Start.
    return state == Sound::PlaybackState::kPlaying || state == Sound::PlaybackState::kStarting;
}

int MEventAudio::GetTotalTime() const {
    Sound::EventDescription* description = nullptr;
    int length = 0;
    if (!mInstance || !SOUND_CHECK(mInstance->GetDescription(&description))) return 0;
    return SOUND_CHECK(description->GetLength(&length)) ? length : 0;
}

float MEventAudio::GetPeakLevel() {
    if (!IsPlaying()) return 0;
    Sound::ChannelGroup* group = nullptr;
    Sound::Dsp* dsp = nullptr;
    // Without a group `dsp` stays null, for which MeterPeak answers 0.
    if (SOUND_CHECK(mInstance->GetChannelGroup(&group))) SOUND_CHECK(group->GetDSP(0, &dsp));
    return MeterPeak(dsp);
}

void MEventAudio::Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& third) {
    // The values are kept even without an instance; `third` goes nowhere else.
    IMAudio::Set3DMovement(position, velocity, third);
    if (!mInstance) return;
    Sound::Attributes3D attributes;
    attributes.position = {position.x / kUnitsPerMetre, position.y / kUnitsPerMetre, 0};
    attributes.velocity = {velocity.x / kUnitsPerMetre, velocity.y / kUnitsPerMetre, 0};
    // The orientation is fixed, forward along z and up along y, whatever the movement.
    attributes.forward = {0, 0, 1};
    attributes.up = {0, 1, 0};
    SOUND_CHECK(mInstance->Set3DAttributes(&attributes));
}

}  // namespace Fennibar
