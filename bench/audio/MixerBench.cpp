/*
 * Measures what it costs to mix 32 looping voices, once from WAV and once from Ogg sounds. The
 * encoded files are built in memory and kept in a map, and four callbacks serve them to the sound
 * system in place of a disk. The benchmark installs those callbacks before it creates sounds by
 * name, starts the voices, and then pulls mixed output buffer by buffer inside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/support/Allocations.h"
#include "platform/sound/Sound.h"
#include "support/platform/sound/SoundFiles.h"

using namespace Platform::Sound;

namespace {

constexpr int kSampleRate = 44100;
constexpr int kVoices = 32;
/// What an audio device asks for at a time.
constexpr int kBufferFrames = 1024;

std::map<std::string, std::string> gFiles;

// One open handle. It borrows the bytes from gFiles and keeps its own position, so voices that
// stream the same file read it independently. The map entry must stay unchanged while a handle to
// it is open.
struct OpenFile {
    const std::string* bytes;
    unsigned position = 0;
};

Result Open(const char* name, unsigned* size, void** handle, void*) {
    const auto file = gFiles.find(name);
    if (file == gFiles.end()) return kFileBad;
    *size = static_cast<unsigned>(file->second.size());
    *handle = new OpenFile{&file->second};
    return kOk;
}
Result Close(void* handle, void*) {
    delete static_cast<OpenFile*>(handle);
    return kOk;
}
// Copies at most what is left after the position and returns kFileEof when that is less than was
// asked: with 100 bytes, position 90 and size 16 it gives 10 bytes and kFileEof. A read that stops
// exactly at the end still returns kOk.
Result Read(void* handle, void* buffer, unsigned size, unsigned* got, void*) {
    auto& file = *static_cast<OpenFile*>(handle);
    *got = std::min<unsigned>(size, static_cast<unsigned>(file.bytes->size()) - file.position);
    std::memcpy(buffer, file.bytes->data() + file.position, *got);
    file.position += *got;
    return *got < size ? kFileEof : kOk;
}
Result Seek(void* handle, unsigned position, void*) {
    static_cast<OpenFile*>(handle)->position = position;
    return kOk;
}

void Require(Result result) {
    if (result != kOk) throw std::runtime_error("the benchmark's sound call failed: " + std::to_string(result));
}

/// Mixes 32 looped voices, half decoded in memory and half streamed from their files, in device-sized buffers. Its
/// yardstick is the audio's own duration: "cost" is the share of one core that mixing takes, and the mixer must
/// allocate nothing per buffer.
void MixThirtyTwoVoices(benchmark::State& state, bool ogg) {
    const std::vector<float> samples = Tone(2.0, 440, 0.02, kSampleRate, 2);
    gFiles["a.wav"] = SoundFile("wav(tone(2.0, 440, peak=0.02, channels=2), channels=2)");
    if (ogg) gFiles["a.ogg"] = EncodeOgg(samples, 2, kSampleRate, 0.4f);

    EventSystem* system = nullptr;
    CoreSystem* core = nullptr;
    Require(EventSystem::Create(&system));
    Require(system->GetCoreSystem(&core));
    Require(system->Initialize(kVoices));
    const FileCallbacks callbacks{&Open, &Close, &Read, &Seek};
    Require(core->SetFileSystem(&callbacks, 0));
    Require(core->SetStreamBufferSize(65536, TimeUnit::kRawBytes));
    const char* const name = ogg ? "a.ogg" : "a.wav";
    for (int i = 0; i < kVoices; ++i) {
        // In the WAV run odd voices stream and even ones use the default mode. In the Ogg run the
        // condition holds for every i, so all 32 stream.
        const unsigned mode = kModeLoopNormal | (ogg || i % 2 ? kModeCreateStream : kModeDefault);
        Sound* sound = nullptr;
        Channel* channel = nullptr;
        Require(core->CreateSound(name, mode, nullptr, &sound));
        Require(core->PlaySound(sound, nullptr, false, &channel));
    }
    // Checked before timing, because missing voices would make mixing look cheaper than it is.
    if (core->GetPlayingVoices() != kVoices) throw std::runtime_error("not every voice plays");

    std::vector<int16_t> out(2 * kBufferFrames);
    // Integer division gives 43, so one iteration mixes 43 * 1024 = 44032 frames, about 0.998 s.
    // The audio duration below is computed from the same frames, not from a full second.
    constexpr int kBuffersPerSecond = kSampleRate / kBufferFrames;
    size_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        allocations += AllocationsOf([&] {
            for (int i = 0; i < kBuffersPerSecond; ++i) core->ReadOutput(out.data(), kBufferFrames);
        });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    const double audioSeconds =
        static_cast<double>(state.iterations()) * kBuffersPerSecond * kBufferFrames / kSampleRate;
    state.counters["cost"] = seconds / audioSeconds;
    state.counters["allocations_per_buffer"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kBuffersPerSecond);
    system->Release();
}

BENCHMARK_CAPTURE(MixThirtyTwoVoices, Wav, false)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(MixThirtyTwoVoices, Ogg, true)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
