// The C function through which the audio device of the host takes the mixed sound.

#include <cstdint>

#include "platform/sound/Sound.h"

/// Fills `out` with `frames` stereo frames of 16-bit samples at 44.1 kHz, interleaved left first: the next part of
/// the mix, or silence before the sound system has started. Answers 1 when a system was mixed. Any thread may call,
/// such as the audio device's own.
extern "C" __attribute__((visibility("default"))) int selkor_audio_mix(int16_t* out, int frames) {
    if (!out || frames <= 0) return 0;
    return Platform::Sound::MixOutput(out, frames) ? 1 : 0;
}
