/*
 * Runs the event side of the sound layer: it reads banks of named sounds, decodes them into memory
 * and plays them through voices. Loading turns each bank record into a description with its own
 * sound, registered by path; a description makes instances, and an instance starts and steers a
 * voice. They work on one Shared object guarded by one mutex, which the public calls take before
 * they use its state and which its loading and deleting helpers expect to be held already.
 * Initialize has to come before loading, and banks loaded without blocking stay empty until the
 * next Update or FlushCommands.
 */
#include <algorithm>
#include <cstring>

#include "platform/sound/Shared.h"

namespace Platform::Sound {
namespace {

using Lock = std::lock_guard<std::mutex>;

constexpr char kBankMagic[4] = {'S', 'B', 'N', 'K'};
constexpr uint32_t kBankVersion = 1;
constexpr unsigned kLongestPath = 1024;
constexpr uint8_t kLoopFlag = 0x1;
/// The least bytes an event takes: path length and one byte, length, flags, sound size and one byte.
constexpr size_t kSmallestEvent = 2 + 1 + 4 + 1 + 4 + 1;

/// Reads a bank's little-endian fields, each checked against the bytes that are left.
class BankReader {
public:
    BankReader(const unsigned char* bytes, size_t size) : mBytes(bytes), mLeft(size) {}

    bool Bytes(void* out, size_t count) {
        if (count > mLeft) return false;
        std::memcpy(out, mBytes, count);
        Skip(count);
        return true;
    }
    bool U8(uint8_t& out) { return Bytes(&out, 1); }
    bool U16(uint16_t& out) {
        unsigned char b[2];
        if (!Bytes(b, 2)) return false;
        out = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& out) {
        unsigned char b[4];
        if (!Bytes(b, 4)) return false;
        out = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
              static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    /// A count of records of at least `recordSize` bytes each: fails when that many cannot fit in what is left.
    bool Count(uint32_t& out, size_t recordSize) { return U32(out) && out <= mLeft / recordSize; }
    /// `count` bytes in place, valid while the bank's bytes are.
    const unsigned char* Span(size_t count) {
        if (count > mLeft) return nullptr;
        const unsigned char* at = mBytes;
        Skip(count);
        return at;
    }
    bool AtEnd() const { return mLeft == 0; }

private:
    void Skip(size_t count) {
        mBytes += count;
        mLeft -= count;
    }

    const unsigned char* mBytes;
    size_t mLeft;
};

// One record of the bank. The path is copied, but sound points into the bank's bytes and is only
// good while they are.
struct ReadEvent {
    std::string path;
    uint32_t lengthMs = 0;
    bool loop = false;
    const unsigned char* sound = nullptr;
    uint32_t soundSize = 0;
};

bool ReadBank(BankReader& in, std::vector<ReadEvent>& events) {
    char magic[4];
    uint32_t version = 0, count = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kBankMagic, 4) != 0) return false;
    // Count stops a false count before resize allocates for it: with 100 bytes left and 13 for the
    // smallest event, 8 or more is refused.
    if (!in.U32(version) || version != kBankVersion || !in.Count(count, kSmallestEvent)) return false;
    events.resize(count);
    for (ReadEvent& event : events) {
        uint16_t pathSize = 0;
        uint8_t flags = 0;
        if (!in.U16(pathSize) || pathSize == 0 || pathSize > kLongestPath) return false;
        const unsigned char* path = in.Span(pathSize);
        // A zero byte inside a path is refused, as GetEvent looks paths up by C string and could
        // not reach it.
        if (!path || std::memchr(path, 0, pathSize)) return false;
        event.path.assign(reinterpret_cast<const char*>(path), pathSize);
        // Unknown flag bits fail the bank: 0x3 leaves 0x2 once the loop bit is masked off.
        if (!in.U32(event.lengthMs) || !in.U8(flags) || (flags & ~kLoopFlag)) return false;
        event.loop = flags & kLoopFlag;
        if (!in.U32(event.soundSize) || event.soundSize == 0) return false;
        event.sound = in.Span(event.soundSize);
        if (!event.sound) return false;
    }
    return in.AtEnd();
}

}  // namespace

// Works in two passes: everything that can be refused is parsed, checked and decoded first, and
// only then are events and sounds registered. A refused load therefore leaves the bank and the
// shared maps as they were. The caller holds the lock.
Result Shared::Load(Bank& bank, const char* bytes, size_t size) {
    std::vector<ReadEvent> read;
    BankReader in(reinterpret_cast<const unsigned char*>(bytes), size);
    if (!ReadBank(in, read)) return kBadFormat;
    std::set<std::string, std::less<>> paths;
    for (const ReadEvent& event : read) {
        // Catches a path already loaded from another bank as well as one repeated within this
        // bank.
        if (events.contains(event.path) || !paths.insert(event.path).second) return kAlreadyLoaded;
    }
    std::vector<std::unique_ptr<Decoder>> decoded;
    for (const ReadEvent& event : read) {
        std::unique_ptr<Decoder> decoder;
        if (OpenDecoder(MemorySource(event.sound, event.soundSize), streamBlockBytes, decoder) != kOk) {
            return kBadFormat;
        }
        // The samples are copied out here, so the decoder, its source and the caller's bytes can
        // all go away after Load.
        decoded.push_back(std::make_unique<PcmDecoder>(*decoder));
    }
    for (size_t i = 0; i < read.size(); ++i) {
        auto* description = new EventDescription;
        description->mShared = this;
        description->mPath = read[i].path;
        // Lengths above the int range are cut to it: 0xffffffff becomes 0x7fffffff.
        description->mLengthMs = static_cast<int>(std::min<uint32_t>(read[i].lengthMs, 0x7fffffff));
        auto* sound = new Sound;
        sound->mShared = this;
        sound->mDecoder = std::move(decoded[i]);
        sound->mLoop = read[i].loop;
        sounds.insert(sound);
        description->mSound = sound;
        events.emplace(description->mPath, description);
        bank.mEvents.push_back(description);
    }
    return kOk;
}

// The caller holds the lock. The path has to leave events while the description still exists to
// supply it, and the cleared mSound is what makes later calls such as CreateInstance and Start
// answer kInvalidHandle.
void Shared::DeleteBank(Bank* bank) {
    for (EventDescription* description : bank->mEvents) {
        events.erase(description->mPath);
        DeleteSound(description->mSound);
        description->mSound = nullptr;
        // Instances outlive the bank as handles that play nothing; the last one to go takes the description.
        if (description->mInstances.empty()) delete description;
    }
    bank->mEvents.clear();
    banks.erase(bank);
    delete bank;
}

void Shared::CompletePendingLoads() {
    // DeleteBank erases from banks, which would break the loop over it, so the failures are
    // deleted afterwards.
    std::vector<Bank*> failed;
    for (Bank* bank : banks) {
        if (bank->mPendingBytes.empty()) continue;
        // The bytes are moved out before loading, so an empty mPendingBytes marks a bank as
        // handled whatever the outcome, and they are freed at the end of the pass.
        const std::vector<char> bytes = std::move(bank->mPendingBytes);
        bank->mPendingBytes.clear();
        if (Load(*bank, bytes.data(), bytes.size()) != kOk) failed.push_back(bank);
    }
    for (Bank* bank : failed) DeleteBank(bank);
}

EventSystem::EventSystem() : mShared(std::make_shared<Shared>()) {
    mCore.mShared = mShared.get();
}

EventSystem::~EventSystem() = default;

Result EventSystem::Create(EventSystem** system) {
    if (!system) return kInvalidParam;
    *system = new EventSystem;
    return kOk;
}

Result EventSystem::GetCoreSystem(CoreSystem** core) {
    if (!core) return kInvalidParam;
    *core = &mCore;
    return kOk;
}

Result EventSystem::Initialize(int maxChannels) {
    constexpr int kMostChannels = 256;
    if (maxChannels < 1 || maxChannels > kMostChannels) return kInvalidParam;
    {
        const Lock lock(mShared->lock);
        if (mShared->initialised) return kInvalidParam;
        // Everything that the mix touches is made here, so mixing allocates nothing.
        mShared->voices.resize(maxChannels);
        // One stereo buffer serves all voices, cut into slices of 2 * (kSourceFrames + 1) floats:
        // voice 0 starts at 0, voice 1 one slice further. The voices keep raw pointers into it, so
        // it must not be resized while they are in use.
        mShared->sourceBuffers.assign(static_cast<size_t>(maxChannels) * 2 * (kSourceFrames + 1), 0.0f);
        mShared->mix.assign(2 * kBlockFrames, 0.0f);
        for (int i = 0; i < maxChannels; ++i) {
            mShared->voices[i].source =
                mShared->sourceBuffers.data() + static_cast<size_t>(i) * 2 * (kSourceFrames + 1);
        }
        mShared->initialised = true;
    }
    SetOutput(mShared);
    return kOk;
}

Result EventSystem::SetNumListeners(int count) {
    // Exactly one listener is supported, so index 0 is the only valid one in the calls below.
    if (count != 1) return kInvalidParam;
    const Lock lock(mShared->lock);
    mShared->listeners = count;
    return kOk;
}

Result EventSystem::SetListenerAttributes(int listener, const Attributes3D* attributes) {
    if (listener != 0 || !attributes) return kInvalidParam;
    const Lock lock(mShared->lock);
    mShared->listener = *attributes;
    return kOk;
}

Result EventSystem::GetListenerAttributes(int listener, Attributes3D* attributes) {
    if (listener != 0 || !attributes) return kInvalidParam;
    const Lock lock(mShared->lock);
    *attributes = mShared->listener;
    return kOk;
}

Result EventSystem::LoadBankMemory(const char* bytes, int size, BankLoading loading, Bank** bank) {
    if (!bytes || size <= 0 || !bank) return kInvalidParam;
    *bank = nullptr;
    const Lock lock(mShared->lock);
    if (!mShared->initialised) return kNotInitialised;
    auto* made = new Bank;
    made->mShared = mShared.get();
    if (loading == BankLoading::kNonBlocking) {
        // The bytes are copied, so the caller may free them on return. They are not checked until
        // CompletePendingLoads runs. Since size is above 0, a queued bank never looks like a
        // handled one.
        made->mPendingBytes.assign(bytes, bytes + size);
    } else if (const Result result = mShared->Load(*made, bytes, static_cast<size_t>(size)); result != kOk) {
        delete made;
        return result;
    }
    mShared->banks.insert(made);
    *bank = made;
    return kOk;
}

Result EventSystem::GetEvent(const char* path, EventDescription** description) {
    if (!path || !description) return kInvalidParam;
    *description = nullptr;
    const Lock lock(mShared->lock);
    const auto found = mShared->events.find(std::string_view(path));
    if (found == mShared->events.end()) return kEventNotFound;
    *description = found->second;
    return kOk;
}

Result EventSystem::FlushCommands() {
    const Lock lock(mShared->lock);
    mShared->CompletePendingLoads();
    return kOk;
}

Result EventSystem::Update() {
    return FlushCommands();
}

Result EventSystem::Release() {
    ClearOutput(mShared.get());
    {
        // The lock has to be released before the object deletes itself, which drops a reference to
        // the Shared that holds the mutex.
        const Lock lock(mShared->lock);
        while (!mShared->banks.empty()) mShared->DeleteBank(*mShared->banks.begin());
        while (!mShared->sounds.empty()) mShared->DeleteSound(*mShared->sounds.begin());
        mShared->voices.clear();
        mShared->initialised = false;
    }
    delete this;
    return kOk;
}

Bank::~Bank() = default;

Result Bank::Unload() {
    Shared* shared = mShared;
    const Lock lock(shared->lock);
    if (!shared->banks.contains(this)) return kInvalidHandle;
    // After this no member may be touched; the mutex sits in Shared and outlives the bank.
    shared->DeleteBank(this);
    return kOk;
}

Result Bank::GetEventCount(int* count) {
    if (!count) return kInvalidParam;
    const Lock lock(mShared->lock);
    *count = static_cast<int>(mEvents.size());
    return kOk;
}

Result Bank::GetEventList(EventDescription** list, int capacity, int* count) {
    if (!list || capacity < 0) return kInvalidParam;
    const Lock lock(mShared->lock);
    // A list that is too small takes the first events, and count tells how many it got, not how
    // many there are: capacity 3 of 5 gives 3.
    const int n = std::min(capacity, static_cast<int>(mEvents.size()));
    std::copy(mEvents.begin(), mEvents.begin() + n, list);
    if (count) *count = n;
    return kOk;
}

EventDescription::~EventDescription() = default;

Result EventDescription::CreateInstance(EventInstance** instance) {
    if (!instance) return kInvalidParam;
    const Lock lock(mShared->lock);
    if (!mSound) return kInvalidHandle;
    *instance = new EventInstance(this);
    mInstances.push_back(*instance);
    return kOk;
}

Result EventDescription::GetLength(int* milliseconds) {
    if (!milliseconds) return kInvalidParam;
    const Lock lock(mShared->lock);
    if (!mSound) return kInvalidHandle;
    *milliseconds = mLengthMs;
    return kOk;
}

Result EventDescription::GetPath(char* path, int size, int* retrieved) {
    const Lock lock(mShared->lock);
    if (!mSound) return kInvalidHandle;
    // Counts the closing zero and is reported even when nothing is copied, so a caller can ask for
    // the size first. An 11-character path needs 12; a buffer of 8 gets 7 characters and the zero.
    const int needed = static_cast<int>(mPath.size()) + 1;
    if (retrieved) *retrieved = needed;
    if (path && size > 0) {
        const int copied = std::min(size - 1, needed - 1);
        std::memcpy(path, mPath.data(), copied);
        path[copied] = '\0';
    }
    return kOk;
}

EventInstance::EventInstance(EventDescription* description)
    : mDescription(description), mChannel(description->mShared) {}

EventInstance::~EventInstance() = default;

// Starting again replaces the voice that is still playing. Volume, pause and position live in the
// instance, so settings made before Start or between plays reach the new voice.
Result EventInstance::Start() {
    Shared& shared = *mChannel.mShared;
    const Lock lock(shared.lock);
    if (!mDescription->mSound || !shared.initialised) return kInvalidHandle;
    if (Voice* playing = mChannel.Live()) shared.StopVoice(*playing);
    int index = 0;
    Voice& voice = shared.StartVoice(*mDescription->mSound, mPaused, &index);
    voice.volume = mVolume;
    voice.position = mAttributes.position;
    mChannel.mVoice = index;
    mChannel.mGeneration = voice.generation;
    return kOk;
}

Result EventInstance::Stop(StopMode) {
    Shared& shared = *mChannel.mShared;
    const Lock lock(shared.lock);
    if (Voice* playing = mChannel.Live()) shared.StopVoice(*playing);
    return kOk;
}

Result EventInstance::Release() {
    Shared& shared = *mChannel.mShared;
    const Lock lock(shared.lock);
    if (Voice* playing = mChannel.Live()) shared.StopVoice(*playing);
    EventDescription* description = mDescription;
    // The instance leaves the list before the emptiness test. If the bank is already gone, the
    // last instance also deletes the description, which is why its pointer is copied before the
    // instance deletes itself.
    std::erase(description->mInstances, this);
    delete this;
    if (!description->mSound && description->mInstances.empty()) delete description;
    return kOk;
}

Result EventInstance::SetPaused(bool paused) {
    Shared& shared = *mChannel.mShared;
    const Lock lock(shared.lock);
    mPaused = paused;
    if (Voice* playing = mChannel.Live()) playing->paused = paused;
    return kOk;
}

Result EventInstance::SetVolume(float volume) {
    // Written as a negated comparison so that NaN is refused too; infinity fails the upper limit.
    if (!(volume >= 0.0f) || volume > 1e6f) return kInvalidParam;
    Shared& shared = *mChannel.mShared;
    const Lock lock(shared.lock);
    mVolume = volume;
    if (Voice* playing = mChannel.Live()) playing->volume = volume;
    return kOk;
}

// The pause flag is not looked at, so pausing does not by itself turn the state to kStopped.
Result EventInstance::GetPlaybackState(PlaybackState* state) {
    if (!state) return kInvalidParam;
    const Lock lock(mChannel.mShared->lock);
    *state = mChannel.Live() ? PlaybackState::kPlaying : PlaybackState::kStopped;
    return kOk;
}

Result EventInstance::GetDescription(EventDescription** description) {
    if (!description) return kInvalidParam;
    const Lock lock(mChannel.mShared->lock);
    if (!mDescription->mSound) return kInvalidHandle;
    *description = mDescription;
    return kOk;
}

// The group is part of the instance and goes away with it.
Result EventInstance::GetChannelGroup(ChannelGroup** group) {
    if (!group) return kInvalidParam;
    *group = &mGroup;
    return kOk;
}

Result EventInstance::Set3DAttributes(const Attributes3D* attributes) {
    if (!attributes) return kInvalidParam;
    const Lock lock(mChannel.mShared->lock);
    // Kept for the next Start; a voice that is playing takes over the position alone.
    mAttributes = *attributes;
    if (Voice* playing = mChannel.Live()) playing->position = attributes->position;
    return kOk;
}

}  // namespace Platform::Sound
