/*
 * Reads the time through a replaceable function, by default the steady clock in microseconds, from
 * which the milliseconds are derived.
 */
#include "engine/util/Clock.h"

#include <atomic>
#include <chrono>

namespace Zandrel {
namespace {

uint64_t SystemMicroSeconds() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(sinceBoot).count());
}

// Set at compile time, so static initialisers elsewhere can already read the clock; atomic, since
// it may be replaced while other threads read.
constinit std::atomic<uint64_t (*)()> gSource = SystemMicroSeconds;

}  // namespace

uint64_t GetMicroSeconds() {
    return gSource.load()();
}

unsigned GetMilliSeconds() {
    return static_cast<unsigned>(GetMicroSeconds() / 1000);
}

void SetClockSource(uint64_t (*microseconds)()) {
    gSource = microseconds ? microseconds : SystemMicroSeconds;
}

}  // namespace Zandrel
