#pragma once

#include <cstdint>
#include <limits>

namespace Wire {

/// Milliseconds of the monotonic clock.
using Tick = int64_t;
inline constexpr Tick kNever = std::numeric_limits<Tick>::max();

/// Calls observers on the network thread when their time has come. Any thread may attach and detach.
class Timer {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual Tick GetDueTime() const = 0;
        /// The due time has come. Moves it on; attaches and detaches nothing.
        virtual void Update(Tick now) = 0;
    };

    static Tick GetSystemTick();

    static void Attach(Observer* observer);
    /// When this returns the observer is not being called, and never is again.
    static void Detach(Observer* observer);

    /// Calls the observers that are due, and answers when the next one is.
    static Tick Update();
};

}  // namespace Wire
