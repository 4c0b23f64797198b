#pragma once

#include <chrono>

namespace Host {

/// The game's clock when each frame passes the same time, whatever the wall clock does: for runs that must give
/// the same frames on a busy machine as on an idle one.
class FrameClock {
public:
    /// Loads the library ahead of the Java VM, which then finds it loaded, and gives it this clock from the start.
    /// Throws std::runtime_error when the library cannot be loaded or takes no clock.
    explicit FrameClock(std::chrono::microseconds step);

    /// Lets one step pass; called before each frame.
    void Step();

private:
    std::chrono::microseconds mStep;
};

}  // namespace Host
