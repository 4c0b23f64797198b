#include "launcher/FrameClock.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "launcher/Options.h"

namespace Host {
namespace {

/// Where the stepped clock starts, in microseconds: as if the device had been up for a while.
constexpr uint64_t kStart = 1'000'000'000;

std::atomic<uint64_t> gMicroseconds{kStart};

uint64_t SteppedMicroseconds() {
    return gMicroseconds.load();
}

}  // namespace

FrameClock::FrameClock(std::chrono::microseconds step) : mStep(step) {
    const std::string library = (InstallDirectory() / "lib/libselkor.so").string();
    // It stays loaded for the life of the process, as the Java VM keeps it.
    void* const handle = dlopen(library.c_str(), RTLD_NOW);
    if (!handle) throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
    using SetClock = void (*)(uint64_t(*)());
    const auto setClock = reinterpret_cast<SetClock>(dlsym(handle, "selkor_set_clock"));
    if (!setClock) throw std::runtime_error("the library has no selkor_set_clock");
    setClock(&SteppedMicroseconds);
}

void FrameClock::Step() {
    gMicroseconds += static_cast<uint64_t>(mStep.count());
}

}  // namespace Host
