/*
 * Puts the input through the shared round-trip check as a sprite maze.
 */
#include "world/sprites/PSpriteMaze.h"

#include "support/pfs/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RequireStableRoundTrip<Zandrel::PSpriteMaze>(data, size);
    return 0;
}
