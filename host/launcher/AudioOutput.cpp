/*
 * Plays or records what the library's mixer function gives. AfterFrame looks for the library until
 * it is loaded, then either opens the SDL device, whose callback asks the mixer for sound from
 * then on, or appends one video frame of samples per call, which Finish writes out as a WAV file.
 * The mixer has to be found before the device is opened, since Fill calls it without a check.
 */
#include "launcher/AudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "launcher/Options.h"

namespace Host {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// 735 sample frames, with no remainder.
constexpr int kFramesPerVideoFrame = kSampleRate / 60;
constexpr Uint16 kDeviceBufferFrames = 1024;

// Lowest byte first, whatever the host's order: 44100 in 4 bytes gives 44 AC 00 00.
void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

AudioOutput::AudioOutput(std::string file, bool headless) : mFile(std::move(file)), mHeadless(headless) {}

AudioOutput::~AudioOutput() {
    if (mDevice) SDL_CloseAudioDevice(mDevice);
}

void AudioOutput::AfterFrame() {
    if (!mMix) {
        // The Java half loads the library on its first call; until then there is nothing to play.
        const std::string library = (InstallDirectory() / "lib/libselkor.so").string();
        // RTLD_NOLOAD finds a library that is already in the process and does not load it. The
        // handle is kept open, so mMix stays valid.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return;
        mMix = reinterpret_cast<Mix>(dlsym(handle, "selkor_audio_mix"));
        if (!mMix) throw std::runtime_error("the library has no selkor_audio_mix");
        if (mFile.empty()) OpenDevice();
    }
    if (mFile.empty()) return;
    const size_t at = mSamples.size();
    mSamples.resize(at + kChannels * kFramesPerVideoFrame);
    mMix(mSamples.data() + at, kFramesPerVideoFrame);
}

void AudioOutput::OpenDevice() {
    if (mHeadless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // No changes are allowed when the device is opened below, so SDL converts where the hardware
    // differs and Fill can count on this format.
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &Fill;
    wanted.userdata = this;
    // A machine without sound still runs the game, silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !(mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0))) {
        std::fprintf(stderr, "selkor-host: no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(mDevice, 0);
}

void AudioOutput::Fill(void* self, uint8_t* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    // A frame takes 4 bytes, so a buffer of 4096 bytes asks for 1024 frames.
    output.mMix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(kChannels * sizeof(int16_t)));
}

void AudioOutput::Finish() const {
    if (mFile.empty()) return;
    const auto dataBytes = static_cast<uint32_t>(mSamples.size() * sizeof(int16_t));
    std::string header = "RIFF";
    // 36 is the rest of the header after this field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the start of the data chunk.
    PutLittle(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);
    PutLittle(header, kChannels, 2);
    PutLittle(header, kSampleRate, 4);
    PutLittle(header, kSampleRate * kChannels * 2, 4);
    PutLittle(header, kChannels * 2, 2);
    PutLittle(header, 16, 2);
    header += "data";
    PutLittle(header, dataBytes, 4);
    std::ofstream out(mFile, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(mSamples.data()), dataBytes);
    if (!out) throw std::runtime_error("cannot write " + mFile);
}

}  // namespace Host
