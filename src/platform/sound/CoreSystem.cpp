/*
 * Mixes playing sounds into interleaved 16-bit stereo. PlaySound claims a voice and returns a
 * Channel that remembers the voice's index and generation; Mix sums the unpaused voices block by
 * block, with Refill fetching decoded frames as they run out. Stopping a voice raises its
 * generation, which turns older channels into harmless no-ops. Voices, sounds and settings are
 * guarded by the mutex in Shared: the public calls take it, while the methods of Shared take no
 * lock and rely on their caller.
 */
#include <algorithm>
#include <cmath>

#include "platform/sound/Shared.h"

namespace Platform::Sound {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Guards only the pointer below, not the state it leads to, which has its own mutex.
std::mutex gOutputLock;
// Weak, so being the output does not keep a closed system alive.
std::weak_ptr<Shared> gOutput;

}  // namespace

// Moves the unread frames to the front of the voice's buffer and appends new ones behind them.
// Returns false and marks the source as ended when nothing more comes. The voice must have a
// sound.
bool Shared::Refill(Voice& voice) {
    // With 100 frames filled and the position at 99.5, one frame is kept and the position becomes
    // 0.5. At 102.25 none is kept and 2.25 remains, so the frames a large step jumped over are
    // still skipped.
    const int keep = std::max(0, voice.filled - static_cast<int>(voice.readPosition));
    const int from = voice.filled - keep;
    if (keep) std::copy(voice.source + 2 * from, voice.source + 2 * voice.filled, voice.source);
    voice.readPosition -= from;
    voice.filled = keep;
    Sound& sound = *voice.sound;
    Decoder& decoder = *sound.mDecoder;
    // The second attempt is for reading on after a loop wraps. Stopping at two lets a looping
    // sound with no frames end instead of spinning forever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int room = kSourceFrames - voice.filled;
        float* into = voice.source + 2 * voice.filled;
        int got;
        if (sound.mStream) {
            got = decoder.Read(into, room);
        } else {
            // Decoded sounds can play on several voices at once, so each voice brings its own
            // position; a stream reads on from the decoder's single one.
            got = static_cast<const PcmDecoder&>(decoder).ReadAt(voice.nextFrame, into, room);
            voice.nextFrame += got;
        }
        if (got > 0) {
            voice.filled += got;
            return true;
        }
        if (!sound.mLoop) break;
        // Only a stream has a decoder position to reset, and one that cannot rewind ends here.
        if (sound.mStream ? !decoder.Rewind() : false) break;
        voice.nextFrame = 0;
    }
    // Frames kept above may still be unplayed; the voice itself is stopped by MixVoice once they
    // run out.
    voice.sourceEnded = true;
    return false;
}

namespace {

/// What a voice added to a block, for its meter.
struct Levels {
    // Peaks hold the largest absolute sample; the sums hold squares, which MixVoice turns into RMS
    // values.
    float peakLeft = 0, peakRight = 0, sumLeft = 0, sumRight = 0;

    void Add(float left, float right) {
        peakLeft = std::max(peakLeft, std::fabs(left));
        peakRight = std::max(peakRight, std::fabs(right));
        sumLeft += left * left;
        sumRight += right * right;
    }
};

}  // namespace

// Adds to the mix rather than overwriting it, and stops the voice if its source runs out before
// the block is full.
void Shared::MixVoice(Voice& voice, float* mix, int frames) {
    Levels levels;
    const float volume = voice.volume;
    int i = 0;
    // An exact comparison works because the step is a quotient of two rates, which is exactly 1.0
    // when they are equal.
    if (voice.step == 1.0) {
        // At the output's own rate every output frame is one source frame: no interpolation, whole runs at a time.
        while (i < frames) {
            const auto whole = static_cast<int>(voice.readPosition);
            if (whole >= voice.filled) {
                if (voice.sourceEnded || !Refill(voice)) break;
                // Refill moved both the position and the fill level, so they have to be read
                // again.
                continue;
            }
            // Bounded by the room in the block and by the buffer: 512 frames wanted with 200
            // buffered gives a run of 200, then a refill.
            const int run = std::min(frames - i, voice.filled - whole);
            const float* from = voice.source + 2 * whole;
            float* into = mix + 2 * i;
            for (int k = 0; k < run; ++k) {
                const float left = from[2 * k] * volume;
                const float right = from[2 * k + 1] * volume;
                into[2 * k] += left;
                into[2 * k + 1] += right;
                levels.Add(left, right);
            }
            i += run;
            voice.readPosition += run;
        }
    } else {
        for (; i < frames; ++i) {
            auto whole = static_cast<int>(voice.readPosition);
            // Interpolation needs the following frame as well, so the refill comes one frame early
            // and Refill carries the current frame over.
            if (whole + 1 >= voice.filled && !voice.sourceEnded) {
                Refill(voice);
                whole = static_cast<int>(voice.readPosition);
            }
            if (whole >= voice.filled) break;
            const float fraction = static_cast<float>(voice.readPosition - whole);
            const float* a = voice.source + 2 * whole;
            // After the very last frame the neighbour counts as silence, so the sound fades out:
            // 0.8 at fraction 0.25 gives 0.6.
            const bool hasNext = whole + 1 < voice.filled;
            const float nextLeft = hasNext ? a[2] : 0.0f;
            const float nextRight = hasNext ? a[3] : 0.0f;
            const float left = (a[0] + (nextLeft - a[0]) * fraction) * volume;
            const float right = (a[1] + (nextRight - a[1]) * fraction) * volume;
            mix[2 * i] += left;
            mix[2 * i + 1] += right;
            levels.Add(left, right);
            voice.readPosition += voice.step;
        }
    }
    // Averages over the frames really produced; the floor of 1 avoids dividing by zero when there
    // were none.
    const float count = static_cast<float>(std::max(i, 1));
    voice.peak[0] = levels.peakLeft;
    voice.peak[1] = levels.peakRight;
    voice.rms[0] = std::sqrt(levels.sumLeft / count);
    voice.rms[1] = std::sqrt(levels.sumRight / count);
    // Has to follow the meter writes, because StopVoice clears the levels and an ended voice
    // should not keep its last ones.
    if (i < frames) StopVoice(voice);
}

namespace {

// Rounds to the nearest step and clamps: 0.5 gives 16384, while 1.0 would be 32768 and becomes
// 32767. Without the clamp, loud voices that add up beyond full scale would wrap to the opposite
// sign.
int16_t ToSample(float value) {
    const long scaled = std::lrint(value * 32768.0f);
    return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

}  // namespace

void Shared::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        // The mix buffer is used for at most kBlockFrames at a time, so longer requests are cut
        // into blocks.
        const int block = std::min(frames, kBlockFrames);
        float* const into = mix.data();
        std::fill(into, into + 2 * block, 0.0f);
        for (Voice& voice : voices) {
            // A paused voice is not read at all and so resumes at the same frame.
            if (voice.sound && !voice.paused) MixVoice(voice, into, block);
        }
        // Converted only after all voices are summed, so clipping applies to the total and not to
        // single voices.
        for (int i = 0; i < 2 * block; ++i) out[i] = ToSample(into[i]);
        out += 2 * block;
        frames -= block;
    }
}

void SetOutput(const std::shared_ptr<Shared>& shared) {
    const Lock lock(gOutputLock);
    gOutput = shared;
}

void ClearOutput(const Shared* shared) {
    const Lock lock(gOutputLock);
    // Clears only if this system is still the output, so closing an older one cannot silence its
    // successor.
    if (gOutput.lock().get() == shared) gOutput.reset();
}

// Without a live output the buffer is filled with silence and false is returned, so the caller
// does not play stale samples.
bool MixOutput(int16_t* out, int frames) {
    std::shared_ptr<Shared> shared;
    {
        const Lock lock(gOutputLock);
        // The shared pointer keeps the system alive during the mix, so the global lock can be
        // dropped before the long part.
        shared = gOutput.lock();
    }
    if (!shared) {
        std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
        return false;
    }
    // Declared after the shared pointer and so released first; the pointer may be the last owner
    // of this mutex.
    const Lock lock(shared->lock);
    shared->Mix(out, frames);
    return true;
}

void Shared::StopVoice(Voice& voice) {
    voice.sound = nullptr;
    // Channels that hold the old number no longer match, even when the voice plays something else
    // later.
    ++voice.generation;
    voice.peak[0] = voice.peak[1] = voice.rms[0] = voice.rms[1] = 0;
}

// Takes a free voice or, if there is none, the one that was started longest ago. The index is
// handed back for the channel to remember.
Voice& Shared::StartVoice(Sound& sound, bool paused, int* index) {
    auto chosen = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.sound; });
    if (chosen == voices.end()) {
        chosen = std::min_element(voices.begin(), voices.end(),
                                  [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
    }
    if (sound.mStream) {
        // A stream has one reading position, so it has one voice.
        for (Voice& other : voices) {
            if (other.sound == &sound) StopVoice(other);
        }
        sound.mDecoder->Rewind();
    }
    Voice& voice = *chosen;
    // Reached when a busy voice is taken over; its former channel must go dead before the new
    // sound moves in.
    if (voice.sound) StopVoice(voice);
    voice.sound = &sound;
    voice.startOrder = ++starts;
    voice.volume = 1;
    voice.paused = paused;
    voice.position = {};
    voice.filled = 0;
    voice.readPosition = 0;
    // Source frames per output frame: 24000 Hz into 48000 Hz gives 0.5, so the position moves one
    // source frame every two output frames.
    voice.step = static_cast<double>(sound.mDecoder->SampleRate()) / sampleRate;
    voice.nextFrame = 0;
    voice.sourceEnded = false;
    *index = static_cast<int>(chosen - voices.begin());
    return voice;
}

// Voices hold plain pointers to the sound, so they are stopped before it is deleted; the next mix
// would otherwise read freed memory.
void Shared::DeleteSound(Sound* sound) {
    for (Voice& voice : voices) {
        if (voice.sound == sound) StopVoice(voice);
    }
    sounds.erase(sound);
    delete sound;
}

// Call with the lock held. A channel made at generation 7 is dead once its voice reaches 8, so
// null covers stopped, finished and taken-over voices alike.
Voice* Channel::Live() const {
    if (mVoice < 0 || mVoice >= static_cast<int>(mShared->voices.size())) return nullptr;
    Voice& voice = mShared->voices[mVoice];
    return voice.sound && voice.generation == mGeneration ? &voice : nullptr;
}

// Succeeds on a dead channel too, as do the other setters, because a voice can end at any moment
// between two calls.
Result Channel::Stop() {
    const Lock lock(mShared->lock);
    if (Voice* voice = Live()) mShared->StopVoice(*voice);
    return kOk;
}

Result Channel::SetPaused(bool paused) {
    const Lock lock(mShared->lock);
    if (Voice* voice = Live()) voice->paused = paused;
    return kOk;
}

Result Channel::GetPaused(bool* paused) {
    if (!paused) return kInvalidParam;
    const Lock lock(mShared->lock);
    const Voice* voice = Live();
    *paused = voice && voice->paused;
    return kOk;
}

Result Channel::SetVolume(float volume) {
    // NaN or infinity would spoil the whole mix, so they are refused; negative volumes are merely
    // raised to 0.
    if (!std::isfinite(volume)) return kInvalidParam;
    const Lock lock(mShared->lock);
    if (Voice* voice = Live()) voice->volume = std::max(volume, 0.0f);
    return kOk;
}

// A paused voice still counts as playing, since pausing does not free it.
Result Channel::IsPlaying(bool* playing) {
    if (!playing) return kInvalidParam;
    const Lock lock(mShared->lock);
    *playing = Live() != nullptr;
    return kOk;
}

Result Channel::Set3DAttributes(const Vector* position, const Vector*) {
    const Lock lock(mShared->lock);
    // The position is stored for Get3DAttributes and does not affect the mix; the second vector is
    // ignored.
    if (Voice* voice = Live(); voice && position) voice->position = *position;
    return kOk;
}

Result Channel::Get3DAttributes(Vector* position) {
    if (!position) return kInvalidParam;
    const Lock lock(mShared->lock);
    const Voice* voice = Live();
    *position = voice ? voice->position : Vector{};
    return kOk;
}

Result Channel::GetDSP(int index, Dsp** dsp) {
    if (!dsp || index != 0) return kInvalidParam;
    *dsp = &mDsp;
    return kOk;
}

Result ChannelGroup::GetDSP(int index, Dsp** dsp) {
    return mChannel->GetDSP(index, dsp);
}

Result Dsp::SetMeteringEnabled(bool, bool output) {
    mOutputMetering = output;
    return kOk;
}

// The input side is not measured and just reads as zeros. The output levels are those of the
// voice's last mixed block, after its volume; a dead channel gives zeros.
Result Dsp::GetMeteringInfo(MeteringInfo* input, MeteringInfo* output) {
    if (input) *input = {};
    if (!output) return kInvalidParam;
    // MixVoice measures in any case; the flag only decides whether the levels may be read.
    if (!mOutputMetering) return kNotInitialised;
    const Lock lock(mChannel->mShared->lock);
    *output = {};
    if (const Voice* voice = mChannel->Live()) {
        output->sampleCount = kBlockFrames;
        std::copy(voice->peak, voice->peak + 2, output->peakLevel);
        std::copy(voice->rms, voice->rms + 2, output->rmsLevel);
    }
    return kOk;
}

Result CoreSystem::SetSoftwareFormat(int sampleRate, SpeakerMode, int rawSpeakers) {
    const Lock lock(mShared->lock);
    // The rate is fixed once initialised, because each voice derives its step from it when it
    // starts.
    if (mShared->initialised) return kNotInitialised;
    if (sampleRate < 0 || sampleRate > 384000 || rawSpeakers != 0) return kInvalidParam;
    mShared->sampleRate = sampleRate ? sampleRate : kDefaultSampleRate;
    return kOk;
}

Result CoreSystem::SetFileSystem(const FileCallbacks* callbacks, int blockAlign) {
    if (blockAlign < 0) return kInvalidParam;
    const Lock lock(mShared->lock);
    // Null goes back to an empty set. Sounds created earlier are unaffected, as CreateSound works
    // on its own copy.
    mShared->callbacks = callbacks ? *callbacks : FileCallbacks{};
    return kOk;
}

Result CoreSystem::SetStreamBufferSize(unsigned size, TimeUnit unit) {
    constexpr unsigned kSmallestBlock = 1024;
    constexpr unsigned kLargestBlock = 1u << 22;
    if (unit != TimeUnit::kRawBytes || size < kSmallestBlock || size > kLargestBlock) return kInvalidParam;
    const Lock lock(mShared->lock);
    mShared->streamBlockBytes = size;
    return kOk;
}

Result CoreSystem::CreateSound(const char* name, unsigned mode, const SoundInfo* info, Sound** sound) {
    // The size field must match this build's SoundInfo, which catches a caller with another layout
    // before its fields are read.
    if (!name || !sound || (info && info->size != static_cast<int>(sizeof(SoundInfo)))) return kInvalidParam;
    *sound = nullptr;
    FileCallbacks callbacks;
    unsigned blockBytes;
    {
        const Lock lock(mShared->lock);
        if (!mShared->initialised) return kNotInitialised;
        callbacks = mShared->callbacks;
        blockBytes = mShared->streamBlockBytes;
    }
    void* fileUserData = nullptr;
    // A sound that brings its own open callback replaces the whole set, not single functions.
    if (info && info->callbacks.open) {
        callbacks = info->callbacks;
        fileUserData = info->fileUserData;
    }
    // The file is read outside the lock: the mix goes on meanwhile.
    std::unique_ptr<Source> source;
    if (const Result result = OpenFileSource(name, callbacks, fileUserData, source); result != kOk) return result;
    std::unique_ptr<Decoder> decoder;
    if (const Result result = OpenDecoder(std::move(source), blockBytes, decoder); result != kOk) return result;
    const bool stream = mode & kModeCreateStream;
    // Anything but a stream is decoded completely now, so that its voices can share the samples
    // and read at any position.
    if (!stream) decoder = std::make_unique<PcmDecoder>(*decoder);

    auto* made = new Sound;
    made->mShared = mShared;
    made->mDecoder = std::move(decoder);
    made->mStream = stream;
    made->mLoop = mode & kModeLoopNormal;
    // The sound is complete before it enters the set, so other threads never see it half built.
    const Lock lock(mShared->lock);
    mShared->sounds.insert(made);
    *sound = made;
    return kOk;
}

Result CoreSystem::PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel) {
    if (!sound || group || !channel) return kInvalidParam;
    const Lock lock(mShared->lock);
    // Looks up the pointer without following it, so a released sound is refused and not touched.
    if (!mShared->sounds.contains(sound)) return kInvalidHandle;
    int index = 0;
    // Must come before the search for a handle: replaying a stream stops its old voice, and the
    // channel freed by that can be reused at once.
    Voice& voice = mShared->StartVoice(*sound, paused, &index);
    Channel* handle = nullptr;
    for (const auto& owned : sound->mChannels) {
        // Reusing dead handles keeps the list from growing with every play. A pointer from an
        // earlier play may therefore control the new one.
        if (!owned->Live()) handle = owned.get();
    }
    if (!handle) handle = sound->mChannels.emplace_back(new Channel(mShared)).get();
    handle->mVoice = index;
    handle->mGeneration = voice.generation;
    *channel = handle;
    return kOk;
}

Result CoreSystem::ReadOutput(int16_t* out, int frames) {
    if (!out || frames < 0) return kInvalidParam;
    const Lock lock(mShared->lock);
    if (!mShared->initialised) return kNotInitialised;
    mShared->Mix(out, frames);
    return kOk;
}

int CoreSystem::GetSampleRate() const {
    const Lock lock(mShared->lock);
    return mShared->sampleRate;
}

// Paused voices are included, since they still hold their sound.
int CoreSystem::GetPlayingVoices() const {
    const Lock lock(mShared->lock);
    return static_cast<int>(
        std::count_if(mShared->voices.begin(), mShared->voices.end(), [](const Voice& v) { return v.sound; }));
}

Sound::~Sound() = default;

Result Sound::GetLength(unsigned* length, TimeUnit unit) {
    if (!length) return kInvalidParam;
    const Lock lock(mShared->lock);
    // Kept in 64 bits so the multiplications below do not overflow, then capped to what unsigned
    // holds. 44100 frames at 22050 Hz are 2000 ms; in the other units a frame counts 4 bytes,
    // giving 176400.
    const uint64_t frames = mDecoder->LengthFrames();
    if (unit == TimeUnit::kMilliseconds) {
        *length = static_cast<unsigned>(std::min<uint64_t>(frames * 1000 / mDecoder->SampleRate(), 0xffffffffu));
    } else {
        *length = static_cast<unsigned>(std::min<uint64_t>(frames * 4, 0xffffffffu));
    }
    return kOk;
}

Result Sound::Release() {
    // Copied to a local because the sound is gone after DeleteSound while the lock is still held;
    // no member may be used from then on.
    Shared* shared = mShared;
    const Lock lock(shared->lock);
    if (!shared->sounds.contains(this)) return kInvalidHandle;
    shared->DeleteSound(this);
    return kOk;
}

}  // namespace Platform::Sound
