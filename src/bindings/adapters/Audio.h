#pragma once

#include "audio/IMAudio.h"

/// What a counted pointer to a sound points to; null when empty.
inline Fennibar::IMAudio* AudioOfPointer(Fennibar::IMAudioPtr* pointer) {
    return pointer->Get();
}
