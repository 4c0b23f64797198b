// Reads the input as an Ogg Vorbis file, decoded whole and streamed, and mixes what it gives.

#include "SoundInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::PlayFile(data, size);
    return 0;
}
