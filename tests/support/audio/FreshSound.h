#pragma once

#include "support/platform/sound/SoundFiles.h"

/// Puts the sound manager back as a new game finds it: no effect or music playing, no banks, every volume full and
/// nothing muted, the sound system running and the audio file cache empty. A second of the mix takes whatever still
/// sounded.
void ResetSound();

/// The next frames of the mix, as the host's audio device would take them; a test failure where there is no mix.
Frames Sink(int frames);
