#pragma once

// What the sound entries share: one sound system whose only file, "input", is the fuzzer's bytes.

#include <cstdlib>
#include <cstring>

#include "platform/sound/Sound.h"

namespace Fuzz {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

inline Input gInput{nullptr, 0};

inline Platform::Sound::Result Open(const char*, unsigned* size, void** handle, void*) {
    auto* input = new Input(gInput);
    *size = static_cast<unsigned>(input->size);
    *handle = input;
    return Platform::Sound::kOk;
}

inline Platform::Sound::Result Close(void* handle, void*) {
    delete static_cast<Input*>(handle);
    return Platform::Sound::kOk;
}

inline Platform::Sound::Result Read(void* handle, void* buffer, unsigned size, unsigned* got, void*) {
    auto& input = *static_cast<Input*>(handle);
    *got = static_cast<unsigned>(std::min<size_t>(size, input.size - std::min(input.position, input.size)));
    if (*got) std::memcpy(buffer, input.data + input.position, *got);
    input.position += *got;
    return *got < size ? Platform::Sound::kFileEof : Platform::Sound::kOk;
}

inline Platform::Sound::Result Seek(void* handle, unsigned position, void*) {
    static_cast<Input*>(handle)->position = position;
    return Platform::Sound::kOk;
}

inline Platform::Sound::EventSystem* System() {
    static Platform::Sound::EventSystem* const system = [] {
        Platform::Sound::EventSystem* made = nullptr;
        Platform::Sound::CoreSystem* core = nullptr;
        Platform::Sound::EventSystem::Create(&made);
        made->GetCoreSystem(&core);
        made->Initialize(32);
        const Platform::Sound::FileCallbacks callbacks{&Open, &Close, &Read, &Seek};
        core->SetFileSystem(&callbacks, 0);
        return made;
    }();
    return system;
}

inline Platform::Sound::CoreSystem* Core() {
    Platform::Sound::CoreSystem* core = nullptr;
    System()->GetCoreSystem(&core);
    return core;
}

/// Mixes a little, as far as into a looped sound's second pass for short ones.
inline void MixSome() {
    int16_t out[2 * 2048];
    for (int i = 0; i < 3; ++i) Core()->ReadOutput(out, 2048);
}

/// Opens the input as a sound file both ways and plays each: it is refused as no sound file, or it plays.
inline void PlayFile(const uint8_t* data, size_t size) {
    using namespace Platform::Sound;
    gInput = {data, size};
    for (const unsigned mode : {unsigned{kModeDefault}, unsigned{kModeCreateStream | kModeLoopNormal}}) {
        Sound* sound = nullptr;
        const Result result = Core()->CreateSound("input", mode, nullptr, &sound);
        if (result != kOk) {
            if (result != kBadFormat || sound) std::abort();
            continue;
        }
        unsigned length = 0;
        if (sound->GetLength(&length, TimeUnit::kMilliseconds) != kOk) std::abort();
        Channel* channel = nullptr;
        if (Core()->PlaySound(sound, nullptr, false, &channel) != kOk) std::abort();
        MixSome();
        if (sound->Release() != kOk) std::abort();
    }
}

}  // namespace Fuzz
