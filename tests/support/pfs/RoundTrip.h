#pragma once

#include <cstdlib>

#include "pfs/XMarshal.h"

/// For fuzz entries: aborts unless a persistent object that loads from these bytes saves to bytes that load, and save
/// the same again.
template <class Object>
void RequireStableRoundTrip(const uint8_t* data, size_t size) {
    Object loaded;
    if (!loaded.LoadFromMem(data, static_cast<int>(size))) return;
    Object reloaded;
    Zandrel::XBuffer first;
    Zandrel::XBuffer second;
    if (!loaded.SaveToMem(first) || !reloaded.LoadFromMem(first) || !reloaded.SaveToMem(second) || !(first == second)) {
        std::abort();
    }
}
