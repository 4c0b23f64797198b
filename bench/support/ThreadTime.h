#pragma once

#include <ctime>

/// Milliseconds of this thread's CPU time, which a busy machine's preemption does not inflate.
inline double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
