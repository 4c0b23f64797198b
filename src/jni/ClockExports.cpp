// The C function through which the host steps the game's time itself.

#include <cstdint>

#include "engine/util/Clock.h"

/// Makes `microseconds` the engine's clock, so that every frame can pass the same time: it answers microseconds since
/// some fixed moment, never fewer than before, and may be called on any thread. Null returns to the system's clock.
extern "C" __attribute__((visibility("default"))) void selkor_set_clock(uint64_t (*microseconds)()) {
    Zandrel::SetClockSource(microseconds);
}
