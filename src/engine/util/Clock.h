#pragma once

#include <cstdint>

// The clock behind frame deltas, time budgets and tick stamps. It is monotonic, and may be read on any thread.
namespace Zandrel {

/// Microseconds since some fixed moment.
uint64_t GetMicroSeconds();

/// The same clock in milliseconds. It wraps after 2^32, so only differences have a meaning.
unsigned GetMilliSeconds();

/// The time that has passed since an earlier GetMilliSeconds(), also across the wrap.
inline int MilliSecondsSince(unsigned start) {
    return static_cast<int>(GetMilliSeconds() - start);
}

/// Replaces the clock, so that frames can be reproduced; null returns to the system's.
void SetClockSource(uint64_t (*microseconds)());

}  // namespace Zandrel
