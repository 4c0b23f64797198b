#pragma once

#include <atomic>
#include <memory>

#include "net/io/Descriptor.h"
#include "net/io/Timer.h"

namespace Wire {

/// A non-blocking descriptor that the network thread watches: always for reading, and for writing on request.
/// The loop owns it from Register on, makes every virtual call, and deletes it in the cycle after its Close.
class PollIO {
public:
    virtual ~PollIO() = default;

    // ---- From any thread

    static void Register(std::unique_ptr<PollIO> io);

    /// Ends the loop's present wait, or else its next one.
    static void WakeUp();

    void PermitSend();
    void ForbidSend() { mWantsToSend = false; }
    void Close();

    // ---- For the network thread

    /// One cycle: retires what was closed, waits for events until `deadline` at the latest, and hands them out.
    static void Poll(Tick deadline);

    /// Closes and retires everything.
    static void CloseAll();

protected:
    explicit PollIO(Descriptor descriptor) : mDescriptor(std::move(descriptor)) {}

    /// There is something to read, or an error to learn of.
    virtual void PollIn() = 0;
    virtual void PollOut() {}
    /// The end of every cycle, with or without events.
    virtual void PollClose() {}
    /// A cycle ends by this time.
    virtual Tick GetDeadline() const { return kNever; }
    /// The last call; the descriptor is no longer watched.
    virtual void OnRetired() {}

    Descriptor mDescriptor;

private:
    /// Takes in what was registered and retires what was closed, until there is neither.
    static void UpdateEventMap(bool closeAll);

    std::atomic<bool> mWantsToSend{false};
    std::atomic<bool> mIsClosed{false};
};

}  // namespace Wire
