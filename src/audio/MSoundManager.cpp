/*
 * Owns the sound system and turns play, volume and bank requests into calls on it. Names become
 * file or event sounds; music sits in one slot, while effects collect in a multimap until the
 * per-frame Update drops those that have ended. Volume, mute and suspend are separate states that
 * are combined whenever a volume is applied. Banks are keyed by path, and events are looked up in
 * the sound system itself. The constructor brings the system up, and the destructor lets go of
 * sounds and banks before releasing it.
 */
#include "audio/MSoundManager.h"

#include <cmath>
#include <vector>

#include "audio/SoundResult.h"
#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "render/textures/MFileCaches.h"

namespace Fennibar {
namespace Sound = Platform::Sound;

namespace {

constexpr int kChannels = 32;
constexpr int kBlockAlign = 32768;
constexpr unsigned kStreamBufferBytes = 65536;
constexpr int kLongestEventPath = 1000;
// World positions and speeds are divided by this before they reach the sound layer.
constexpr float kUnitsPerMetre = 100.0f;
constexpr float kFarAway = 1000100.0f;
// Compared with each axis of the listener's movement, in world units before scaling.
constexpr float kLeastMove = 1e-4f;
constexpr float kLeastElapsed = 1e-8f;

}  // namespace

// The answer lets SOUND_CHECK stand inside a condition, so a caller can log and branch in one
// step.
bool CheckSoundResult(Sound::Result result, int line) {
    if (result == Sound::kOk) return true;
    MLogManager::Log(kEngineLog, ELogLevel::Error, "Sound error line: %d code: %d", line, static_cast<int>(result));
    return false;
}

MSoundManager* MSoundManager::GetInstance() {
    static MSoundManager manager;
    return &manager;
}

std::unordered_set<std::string>& MSoundManager::AudiosOneFrame() {
    // Never destroyed: the manager's own destructor still clears it.
    static auto* const names = new std::unordered_set<std::string>;
    return *names;
}

Sound::EventDescription* MSoundManager::FindEvent(Sound::EventSystem* system, const MCString& path) {
    Sound::EventDescription* description = nullptr;
    if (system->GetEvent(path.c_str(), &description) == Sound::kOk) return description;
    // Waits for queued work, so an event of a bank loaded without blocking can be found by the
    // next lookup.
    SOUND_CHECK(system->FlushCommands());
    if (system->GetEvent(path.c_str(), &description) == Sound::kOk) return description;
    const Sound::Result result = system->GetEvent(path.c_str(), &description);
    if (result == Sound::kEventNotFound) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "MEventAudio event doesn't exist : %s", path.c_str());
    } else if (result != Sound::kOk) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "MEventAudio get event \"%s\" failed with code : %d",
                         path.c_str(), static_cast<int>(result));
    }
    return result == Sound::kOk ? description : nullptr;
}

// Both listener positions start equal, so the listener has no velocity until SetListenerPos is
// called.
MSoundManager::MSoundManager()
    : mListenerPos(kFarAway, kFarAway, kFarAway), mPrevListenerPos(kFarAway, kFarAway, kFarAway) {
    SOUND_CHECK(Sound::EventSystem::Create(&mSystem));
    SOUND_CHECK(mSystem->GetCoreSystem(&mCore));
    SOUND_CHECK(mCore->SetSoftwareFormat(0, Sound::SpeakerMode::kStereo, 0));
    SOUND_CHECK(mSystem->Initialize(kChannels));
    SOUND_CHECK(mCore->SetFileSystem(nullptr, kBlockAlign));
    SOUND_CHECK(mCore->SetStreamBufferSize(kStreamBufferBytes, Sound::TimeUnit::kRawBytes));
    SOUND_CHECK(mSystem->SetNumListeners(1));
}

MSoundManager::~MSoundManager() {
    // Sounds go first, then banks, then the system, because file and event sounds keep raw
    // pointers to the systems they play through.
    AudiosOneFrame().clear();
    mEffects.clear();
    mBgm = nullptr;
    UnloadAllBanks();
    if (mSystem) SOUND_CHECK(mSystem->Release());
}

// The test is case-sensitive and looks at one character: "event:/hit" is an event, "Engine.ogg" a
// file.
bool MSoundManager::IsFileName(const std::string& name) {
    return !name.empty() && name[0] != 'e';
}

void MSoundManager::PlayBgm(const std::string& name) {
    PlayBgmAudio(name, IsFileName(name));
}

void MSoundManager::PlayBgmFile(const std::string& name) {
    PlayBgmAudio(name, true);
}

void MSoundManager::PlayBgmEvent(const std::string& name) {
    PlayBgmAudio(name, false);
}

void MSoundManager::PlayBgmAudio(const std::string& name, bool isFile) {
    if (name == mBgmName) return;
    if (mBgm) mBgm->Stop();
    mBgm = nullptr;
    // Stored before the empty check, so an empty name clears the slot and the former music can be
    // started again by its name.
    mBgmName = name;
    if (name.empty()) return;
    if (isFile) {
        mBgm = IMAudioPtr(new MFileAudio(mCore, name, true));
    } else {
        mBgm = IMAudioPtr(new MEventAudio(mSystem, name));
    }
    // Set before Start, so music that begins while muted or suspended is silent from the outset.
    mBgm->SetVolume(BgmVolumeNow());
    mBgm->Start();
}

void MSoundManager::StopBgm() {
    if (mBgm) mBgm->Stop();
}

void MSoundManager::PauseBgm() {
    if (mBgm) mBgm->SetPaused(true);
}

void MSoundManager::ResumeBgm() {
    if (mBgm) mBgm->SetPaused(false);
}

bool MSoundManager::IsBgmPlaying() {
    return mBgm && mBgm->IsPlaying();
}

// Suspension and mute both win over the stored volume, which stays intact for when they end.
float MSoundManager::BgmVolumeNow() const {
    return mSuspended || mBgmMute ? 0.0f : mBgmVolume;
}

float MSoundManager::EffectVolumeNow() const {
    return mSuspended || mEffectMute ? 0.0f : mEffectVolume;
}

void MSoundManager::SetBgmVolume(float volume) {
    if (volume == mBgmVolume) return;
    mBgmVolume = volume;
    // While muted or suspended the value is only stored; SetBgmMute or ResumeSystem applies it
    // later through BgmVolumeNow.
    if (!mBgmMute && !mSuspended && mBgm) mBgm->SetVolume(volume);
}

void MSoundManager::SetBgmMute(bool mute) {
    if (mute == mBgmMute) return;
    mBgmMute = mute;
    if (mBgm) mBgm->SetVolume(BgmVolumeNow());
}

IMAudioPtr MSoundManager::PlayEffect(const std::string& name, float) {
    return IsFileName(name) ? PlayEffectFile(name, 1.0f, false) : PlayEffectEvent(name, 1.0f);
}

IMAudioPtr MSoundManager::PlayEffectFile(const std::string& name, float scale, bool loop) {
    IMAudioPtr audio(new MFileAudio(mCore, name, loop));
    // The factors multiply: effect volume 0.5 at scale 0.8 plays at 0.4, and at 0 when muted or
    // suspended.
    audio->SetVolume(mSuspended ? 0.0f : mEffectVolume * scale * (mEffectMute ? 0.0f : 1.0f));
    audio->Start();
    // A multimap, so several sounds of one name can be held at once. An entry whose Start did
    // nothing is not playing and goes at the next Update, unless the caller keeps the pointer.
    mEffects.emplace(name, audio);
    return audio;
}

IMAudioPtr MSoundManager::PlayEffectEvent(const std::string& name, float scale) {
    IMAudioPtr audio(new MEventAudio(mSystem, name));
    audio->SetVolume(mSuspended ? 0.0f : mEffectVolume * scale * (mEffectMute ? 0.0f : 1.0f));
    audio->Start();
    mEffects.emplace(name, audio);
    return audio;
}

void MSoundManager::StopAllEffect() {
    for (auto& [name, audio] : mEffects) audio->Stop();
}

void MSoundManager::SetEveryEffectVolume(float volume) {
    for (auto& [name, audio] : mEffects) audio->SetVolume(volume);
}

void MSoundManager::SetEffectVolume(float volume) {
    if (volume == mEffectVolume) return;
    mEffectVolume = volume;
    if (!mEffectMute) SetEveryEffectVolume(mSuspended ? 0.0f : volume);
}

void MSoundManager::SetEffectMute(bool mute) {
    if (mute == mEffectMute) return;
    mEffectMute = mute;
    SetEveryEffectVolume(EffectVolumeNow());
}

void MSoundManager::SuspendSystem() {
    mSuspended = true;
    if (mBgm) mBgm->SetVolume(0);
    SetEveryEffectVolume(0);
    // Runs the sound layer at once instead of waiting for the next frame; this overload leaves the
    // listener as it is.
    Update();
}

void MSoundManager::ResumeSystem() {
    // Must be cleared before the volumes are computed, since both helpers return 0 while it is
    // set.
    mSuspended = false;
    if (mBgm) mBgm->SetVolume(BgmVolumeNow());
    SetEveryEffectVolume(EffectVolumeNow());
}

bool MSoundManager::LoadBank(const std::string& path, bool nonBlocking) {
    // A path already entered counts as loaded, whichever blocking mode is asked for now.
    if (mBanks.contains(path)) return true;
    MSafeRefCountPtr<IMResBuffer> file;
    MAudioFileManager::GetInstance()->CreateOrRetrieve(path, file);
    if (!file || !file->GetData()) return false;
    const std::vector<char> bytes(file->GetData(), file->GetData() + file->GetNumBytes());
    Sound::Bank* bank = nullptr;
    const auto loading = nonBlocking ? Sound::BankLoading::kNonBlocking : Sound::BankLoading::kNormal;
    if (!SOUND_CHECK(mSystem->LoadBankMemory(bytes.data(), static_cast<int>(bytes.size()), loading, &bank))) {
        return false;
    }
    // Entered only after the sound layer accepted it, so a refused bank can be tried again.
    mBanks.emplace(path, bank);
    return true;
}

void MSoundManager::UnloadBank(const std::string& path) {
    const auto bank = mBanks.find(path);
    MAssert(bank != mBanks.end(), "no bank %s is loaded", path.c_str());
    SOUND_CHECK(bank->second->Unload());
    mBanks.erase(bank);
}

void MSoundManager::UnloadAllBanks() {
    for (auto& [path, bank] : mBanks) SOUND_CHECK(bank->Unload());
    mBanks.clear();
}

void MSoundManager::ReloadAllBanks() {
    // Loading enters the map that is being walked: walk a copy.
    const auto banks = mBanks;
    for (const auto& [path, bank] : banks) {
        SOUND_CHECK(bank->Unload());
        // The entry has to go before LoadBank, which would otherwise find the path and return
        // without loading. The path belongs to the copy and outlives the erasure. A bank that
        // fails to load again stays out of the map.
        mBanks.erase(path);
        LoadBank(path, true);
    }
}

void MSoundManager::GetAllEventName(MVector<MString>& out) {
    // Completes pending loads first, so that banks loaded without blocking can list their events.
    SOUND_CHECK(mSystem->FlushCommands());
    for (const auto& [path, bank] : mBanks) {
        int count = 0;
        if (!SOUND_CHECK(bank->GetEventCount(&count)) || count <= 0) continue;
        std::vector<Sound::EventDescription*> events(count);
        int filled = 0;
        if (!SOUND_CHECK(bank->GetEventList(events.data(), count, &filled))) continue;
        // Walks the number actually filled in, not the count asked for; events whose path cannot
        // be read or is empty are left out.
        for (int i = 0; i < filled; ++i) {
            char eventPath[kLongestEventPath] = {};
            if (SOUND_CHECK(events[i]->GetPath(eventPath, kLongestEventPath, nullptr)) && eventPath[0]) {
                out.push_back(eventPath);
            }
        }
    }
}

// The first failed lookup is silent, as the bank may still be loading; only a failure after the
// flush is logged.
int MSoundManager::GetEventTotalTime(const std::string& path) {
    Sound::EventDescription* description = nullptr;
    if (mSystem->GetEvent(path.c_str(), &description) != Sound::kOk) {
        SOUND_CHECK(mSystem->FlushCommands());
        if (!SOUND_CHECK(mSystem->GetEvent(path.c_str(), &description))) return 0;
    }
    int length = 0;
    return SOUND_CHECK(description->GetLength(&length)) ? length : 0;
}

void MSoundManager::SetListenerPos(int x, int y) {
    // Flips y: (100, 250) is kept as (100, -250, 0), which Update hands on as (1, -2.5, 0).
    mListenerPos = MVector3(static_cast<float>(x), static_cast<float>(-y), 0);
}

void MSoundManager::Update(float elapsedSeconds) {
    const MVector3 moved = mListenerPos - mPrevListenerPos;
    // Moved on at every call, so that the next difference covers one frame only.
    mPrevListenerPos = mListenerPos;
    MVector3 velocity = moved;
    const bool hasMoved =
        std::fabs(moved.x) >= kLeastMove || std::fabs(moved.y) >= kLeastMove || std::fabs(moved.z) >= kLeastMove;
    // Guards both divisions, by the length and by the time. When it fails, the raw movement stands
    // in as the velocity, which is zero for a listener at rest.
    if (hasMoved && elapsedSeconds > kLeastElapsed) {
        const float length = moved.Size();
        // Direction times speed: 10 units in 0.02 seconds give 500 units per second, sent as 5
        // after scaling.
        velocity = moved / length * (length / elapsedSeconds);
    }
    Sound::Attributes3D listener;
    const MVector3 position = mListenerPos / kUnitsPerMetre;
    const MVector3 speed = velocity / kUnitsPerMetre;
    listener.position = {position.x, position.y, position.z};
    listener.velocity = {speed.x, speed.y, speed.z};
    listener.forward = {0, 0, 1};
    listener.up = {0, 1, 0};
    SOUND_CHECK(mSystem->SetListenerAttributes(0, &listener));
    Update();
}

void MSoundManager::Update() {
    MAssert(mSystem, "the sound system was not created");
    // Lets every name start again in the coming frame.
    AudiosOneFrame().clear();
    // A count of 1 means that the map holds the last pointer. An ended effect that a caller still
    // holds stays, so volume and mute changes keep reaching it.
    std::erase_if(mEffects,
                  [](const auto& entry) { return !entry.second->IsPlaying() && entry.second.GetRefCount() == 1; });
    SOUND_CHECK(mSystem->Update());
}

}  // namespace Fennibar
