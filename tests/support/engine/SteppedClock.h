#pragma once

#include <atomic>

#include "engine/util/Clock.h"

/// For as long as it lives, the engine's clock stands still until it is stepped. One at a time.
class SteppedClock {
public:
    explicit SteppedClock(unsigned startMilliseconds = 1000) {
        Set(startMilliseconds);
        Zandrel::SetClockSource([] { return sMicroseconds.load(); });
    }
    ~SteppedClock() { Zandrel::SetClockSource(nullptr); }
    SteppedClock(const SteppedClock&) = delete;

    void Set(unsigned milliseconds) { sMicroseconds = uint64_t{milliseconds} * 1000; }
    void Advance(unsigned milliseconds) { sMicroseconds += uint64_t{milliseconds} * 1000; }

private:
    static inline std::atomic<uint64_t> sMicroseconds;
};
