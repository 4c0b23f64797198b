#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/Decoders.h"

// The state of one event system and its core system, behind one lock.

namespace Platform::Sound {

inline constexpr int kDefaultSampleRate = 44100;
/// The mix runs in blocks of this many frames.
inline constexpr int kBlockFrames = 512;
/// Each voice reads ahead into a buffer of this many frames, enough for a block at the largest rate ratio.
inline constexpr int kSourceFrames = 8 * kBlockFrames;

struct Voice {
    Sound* sound = nullptr;  ///< Null while the voice is free.
    unsigned generation = 0;
    uint64_t startOrder = 0;
    float volume = 1;
    bool paused = false;
    Vector position;

    float* source = nullptr;  ///< kSourceFrames + 1 stereo frames, made once.
    int filled = 0;
    double readPosition = 0;  ///< In frames of the source buffer.
    double step = 1;          ///< Source frames per output frame.
    uint64_t nextFrame = 0;   ///< Of a decoded sound: the next frame to copy.
    bool sourceEnded = false;

    float peak[2] = {};
    float rms[2] = {};
};

struct Shared {
    mutable std::mutex lock;
    bool initialised = false;
    int sampleRate = kDefaultSampleRate;
    FileCallbacks callbacks;
    unsigned streamBlockBytes = 16384;
    std::vector<Voice> voices;
    std::vector<float> sourceBuffers;
    std::vector<float> mix;
    uint64_t starts = 0;
    std::set<Sound*> sounds;
    std::set<Bank*> banks;
    std::map<std::string, EventDescription*, std::less<>> events;
    int listeners = 1;
    Attributes3D listener;

    /// Under the lock: frees the voice and makes its handles stale.
    void StopVoice(Voice& voice);
    /// Under the lock: a started voice for the sound, paused or not.
    Voice& StartVoice(Sound& sound, bool paused, int* index);
    /// Under the lock: the sound, its voices and its channels.
    void DeleteSound(Sound* sound);
    /// Under the lock: reads a bank's bytes into its events.
    Result Load(Bank& bank, const char* bytes, size_t size);
    void DeleteBank(Bank* bank);
    void CompletePendingLoads();

    /// Under the lock: mixes the next frames of every voice that plays.
    void Mix(int16_t* out, int frames);
    /// Adds `frames` frames of the voice into the mix and meters what it added; ends the voice with its sound.
    void MixVoice(Voice& voice, float* into, int frames);
    /// Refills the voice's source buffer behind what it still needs; false when the sound has nothing more.
    bool Refill(Voice& voice);
};

/// The system that MixOutput mixes, until another one is initialised or it is released.
void SetOutput(const std::shared_ptr<Shared>& shared);
void ClearOutput(const Shared* shared);

}  // namespace Platform::Sound
