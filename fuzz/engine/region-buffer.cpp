/*
 * Feeds each input to region buffers of short and of char, aborting when data that loaded fails
 * the round trip.
 */
#include <cstdlib>

#include "engine/RegionBuffer.h"

namespace {

/// What loads must save to bytes that load again.
template <typename T>
void LoadAndSave(const uint8_t* data, size_t size) {
    CRegionBuffer<T> regions;
    if (!regions.LoadFromMem(data, static_cast<int>(size))) return;
    Zandrel::XBuffer saved;
    // The saved form may be shorter than the input but not longer.
    if (!regions.SaveToMem(saved) || saved.size() > size || !regions.LoadFromMem(saved)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadAndSave<short>(data, size);
    LoadAndSave<char>(data, size);
    return 0;
}
