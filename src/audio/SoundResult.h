#pragma once

#include "platform/sound/Sound.h"

namespace Fennibar {

/// Logs a failed call of the sound layer to "engine.log" with the calling line and its code, and answers whether
/// it succeeded; the caller goes on with what it has.
bool CheckSoundResult(Platform::Sound::Result result, int line);

}  // namespace Fennibar

#define SOUND_CHECK(call) ::Fennibar::CheckSoundResult((call), __LINE__)
