#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The sound layer: decodes WAV (PCM, 8 or 16 bits, mono or stereo) and Ogg Vorbis files, mixes up to a fixed number
// of voices into 16-bit stereo, and plays events from banks (docs/formats/sound-bank.md). It renders nothing by
// itself: whoever owns the output (the host's audio device, a test) pulls the mix with MixOutput.
//
// Every call answers a Result. The objects are owned by the systems that made them; all calls of one event system and
// its core system may come from any thread, since one lock guards them and the mix.

namespace Platform::Sound {

enum Result : int {
    kOk = 0,
    kFileBad = 13,        ///< The file could not be opened or read.
    kFileEof = 16,        ///< A read reached the end of the file before it had all it asked for.
    kFileNotFound = 18,   ///< The layer could not find the file by itself.
    kEventNotFound = 74,  ///< No loaded bank has an event of that path.
    kBadFormat = 101,     ///< The bytes are not a sound file or bank that the layer can read.
    kInvalidParam = 102,  ///< A null or malformed argument.
    kInvalidHandle = 103,
    kNotInitialised = 104,
    kAlreadyLoaded = 105,  ///< A bank with one of these event paths is loaded already.
};

/// Bits of a sound's mode.
enum Mode : unsigned {
    kModeDefault = 0,
    kModeLoopNormal = 0x2,
    kMode3D = 0x10,
    kModeCreateStream = 0x80,  ///< Decoded while it plays, through the file callbacks; otherwise decoded whole at once.
};

enum class SpeakerMode { kStereo };
enum class TimeUnit { kMilliseconds, kRawBytes };
enum class StopMode { kImmediate, kAllowFadeOut };
enum class PlaybackState { kPlaying = 0, kSustaining = 1, kStopped = 2, kStarting = 3, kStopping = 4 };
enum class BankLoading { kNormal, kNonBlocking };

struct Vector {
    float x = 0, y = 0, z = 0;
};

struct Attributes3D {
    Vector position, velocity, forward, up;
};

/// How the layer reads sound files. Open reports the size and a handle; Read delivers up to `size` bytes and answers
/// kFileEof when it delivered fewer. `fileUserData` is what SoundInfo carries, or null.
struct FileCallbacks {
    Result (*open)(const char* name, unsigned* fileSize, void** handle, void* fileUserData) = nullptr;
    Result (*close)(void* handle, void* fileUserData) = nullptr;
    Result (*read)(void* handle, void* buffer, unsigned size, unsigned* bytesRead, void* fileUserData) = nullptr;
    Result (*seek)(void* handle, unsigned position, void* fileUserData) = nullptr;
};

/// Extra arguments of CreateSound; `size` must be sizeof(SoundInfo). Callbacks given here win over the system's.
struct SoundInfo {
    int size = sizeof(SoundInfo);
    FileCallbacks callbacks;
    void* fileUserData = nullptr;
};

/// The output level of a voice over the last mixed block, per speaker (left, right).
struct MeteringInfo {
    int sampleCount = 0;
    float peakLevel[2] = {};
    float rmsLevel[2] = {};
};

class CoreSystem;
class Sound;
class Decoder;
struct Voice;
struct Shared;

class Channel;

/// The output meter of one voice.
class Dsp {
public:
    Result SetMeteringEnabled(bool input, bool output);
    /// The levels of the last mixed block; `input` may be null and gets nothing. kNotInitialised unless output
    /// metering is on.
    Result GetMeteringInfo(MeteringInfo* input, MeteringInfo* output);

private:
    friend class Channel;
    explicit Dsp(Channel* channel) : mChannel(channel) {}
    Channel* mChannel;
    bool mOutputMetering = false;
};

/// One playing sound. A handle stays valid after its voice has ended (or was stolen): it then plays nothing,
/// IsPlaying answers false and the setters change nothing. The sound that made it owns it and may hand it out again
/// for a later play of the same sound.
class Channel {
public:
    Result Stop();
    Result SetPaused(bool paused);
    Result GetPaused(bool* paused);
    Result SetVolume(float volume);
    Result IsPlaying(bool* playing);
    /// Only the position is kept (velocity may be null); the mix is not spatialised.
    Result Set3DAttributes(const Vector* position, const Vector* velocity);
    Result Get3DAttributes(Vector* position);
    /// The voice's meter, which only index 0 has.
    Result GetDSP(int index, Dsp** dsp);

private:
    friend class CoreSystem;
    friend class Dsp;
    friend class EventInstance;
    explicit Channel(Shared* shared) : mShared(shared) {}
    Voice* Live() const;

    Shared* mShared;
    int mVoice = -1;
    unsigned mGeneration = 0;
    Dsp mDsp{this};
};

/// The channels of an event instance.
class ChannelGroup {
public:
    Result GetDSP(int index, Dsp** dsp);

private:
    friend class EventInstance;
    explicit ChannelGroup(Channel* channel) : mChannel(channel) {}
    Channel* mChannel;
};

/// The low-level system: sound files, voices and the mix.
class CoreSystem {
public:
    /// Sample rate 0 means 44100 Hz. Only before the event system is initialised.
    Result SetSoftwareFormat(int sampleRate, SpeakerMode mode, int rawSpeakers);
    /// Callbacks for every sound made without its own; null ones mean the layer's own file reading (then a missing
    /// file is kFileNotFound). The block alignment is kept and not used: the layer reads in stream-buffer blocks.
    Result SetFileSystem(const FileCallbacks* callbacks, int blockAlign);
    /// The size of the blocks in which streams read their files.
    Result SetStreamBufferSize(unsigned size, TimeUnit unit);

    /// Opens a sound file by name (through the callbacks) and reads its header; a stream keeps the file open and
    /// decodes as it plays, any other sound is decoded whole here. `info` may be null. What an open callback
    /// answers is answered as it stands.
    Result CreateSound(const char* name, unsigned mode, const SoundInfo* info, Sound** sound);
    /// Starts a sound on a free voice (or steals the oldest when none is free). A stream plays on one voice at a
    /// time: playing it again stops its earlier voice. `group` must be null.
    Result PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel);

    /// Mixes the next `frames` stereo frames into `out` (interleaved, left first) and advances every voice.
    Result ReadOutput(int16_t* out, int frames);
    int GetSampleRate() const;
    /// How many voices are playing (paused ones included).
    int GetPlayingVoices() const;

private:
    friend class EventSystem;
    CoreSystem() = default;
    Shared* mShared = nullptr;
};

/// A sound file, read once and played any number of times.
class Sound {
public:
    /// Its length as decoded, whatever the header claims.
    Result GetLength(unsigned* length, TimeUnit unit);
    /// Stops its voices, closes its file and deletes it.
    Result Release();

private:
    friend class CoreSystem;
    friend class EventSystem;
    friend struct Shared;
    Sound() = default;
    ~Sound();

    Shared* mShared = nullptr;
    std::unique_ptr<Decoder> mDecoder;
    bool mStream = false;
    bool mLoop = false;
    std::vector<std::unique_ptr<Channel>> mChannels;
};

class EventDescription;
class EventInstance;

/// A loaded bank.
class Bank {
public:
    Result Unload();
    Result GetEventCount(int* count);
    /// Fills up to `capacity` descriptions and says how many.
    Result GetEventList(EventDescription** list, int capacity, int* count);

private:
    friend class EventSystem;
    friend struct Shared;
    Bank() = default;
    ~Bank();

    Shared* mShared = nullptr;
    std::vector<char> mPendingBytes;  ///< Of a load without blocking, until the next update.
    std::vector<EventDescription*> mEvents;
};

/// An event of a bank: a path, a sound and a length.
class EventDescription {
public:
    Result CreateInstance(EventInstance** instance);
    Result GetLength(int* milliseconds);
    /// Copies the path with its terminating zero, cut to `size`; `retrieved` (may be null) gets the bytes it needs.
    Result GetPath(char* path, int size, int* retrieved);

private:
    friend class EventSystem;
    friend class Bank;
    friend class EventInstance;
    friend struct Shared;
    EventDescription() = default;
    ~EventDescription();

    Shared* mShared = nullptr;
    std::string mPath;
    int mLengthMs = 0;
    std::vector<unsigned char> mFile;
    Sound* mSound = nullptr;
    std::vector<EventInstance*> mInstances;
};

/// One play of an event.
class EventInstance {
public:
    Result Start();
    Result Stop(StopMode mode);
    /// Deletes the instance; a playing one stops.
    Result Release();
    Result SetPaused(bool paused);
    Result SetVolume(float volume);
    /// Stopped before the first start and after the sound has ended.
    Result GetPlaybackState(PlaybackState* state);
    Result GetDescription(EventDescription** description);
    Result GetChannelGroup(ChannelGroup** group);
    Result Set3DAttributes(const Attributes3D* attributes);

private:
    friend class EventDescription;
    friend struct Shared;
    explicit EventInstance(EventDescription* description);
    ~EventInstance();

    EventDescription* mDescription;
    Channel mChannel;
    ChannelGroup mGroup{&mChannel};
    float mVolume = 1;
    bool mPaused = false;
    Attributes3D mAttributes;
};

/// The event system over its core system. Create it, set the core system's format, then Initialize.
class EventSystem {
public:
    static Result Create(EventSystem** system);

    Result GetCoreSystem(CoreSystem** core);
    /// Makes the voices and becomes the process's output (see MixOutput).
    Result Initialize(int maxChannels);
    Result SetNumListeners(int count);
    /// Kept for whoever asks; the mix is not spatialised.
    Result SetListenerAttributes(int listener, const Attributes3D* attributes);
    Result GetListenerAttributes(int listener, Attributes3D* attributes);

    /// Reads a bank from bytes, which the layer copies. Without blocking, the bank's events appear (or its damage is
    /// found) at the next Update or FlushCommands.
    Result LoadBankMemory(const char* bytes, int size, BankLoading loading, Bank** bank);
    Result GetEvent(const char* path, EventDescription** description);
    /// Completes what is pending (banks loaded without blocking).
    Result FlushCommands();
    Result Update();
    /// Stops everything, frees every object and, if it was the output, leaves silence.
    Result Release();

private:
    EventSystem();
    ~EventSystem();

    std::shared_ptr<Shared> mShared;
    CoreSystem mCore;
};

/// Pulls `frames` stereo frames of 16-bit samples from the initialised system that is the output, or silence when
/// there is none. Answers whether a system was mixed. Any thread may call.
bool MixOutput(int16_t* out, int frames);

}  // namespace Platform::Sound
