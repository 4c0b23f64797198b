#include "net/io/PollIO.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

namespace Wire {

namespace {

constexpr Tick kLongestWait = 6000;

/// The pipe through which other threads end the loop's wait, with at most one byte for each cycle.
class PollControl {
public:
    PollControl() {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        mReader = Descriptor(ends[0]);
        mWriter = Descriptor(ends[1]);
    }

    int Reader() const { return mReader.Get(); }

    void Signal() {
        if (!mIsSignalled.exchange(true) && ::write(mWriter.Get(), "", 1) != 1) mIsSignalled = false;
    }

    /// Whoever signalled before this has made its change already, so the loop sees it before it waits again.
    void Reset() {
        char bytes[256];
        while (::read(Reader(), bytes, sizeof bytes) == sizeof bytes) {
        }
        mIsSignalled = false;
    }

private:
    Descriptor mReader;
    Descriptor mWriter;
    std::atomic<bool> mIsSignalled{false};
};

using IOList = std::vector<std::unique_ptr<PollIO>>;

struct Loop {
    PollControl control;
    std::mutex mutex;  ///< Guards `registered`; the rest is the network thread's.
    IOList registered;
    IOList watched;
    std::vector<pollfd> events;  ///< One for each watched object, then the pipe's.

    IOList TakeRegistered() {
        const std::lock_guard lock(mutex);
        return std::exchange(registered, {});
    }
};

/// Never destroyed: the network thread may still run while the process ends.
Loop& TheLoop() {
    static auto* const loop = new Loop;
    return *loop;
}

}  // namespace

void PollIO::Register(std::unique_ptr<PollIO> io) {
    const std::lock_guard lock(TheLoop().mutex);
    TheLoop().registered.push_back(std::move(io));
    WakeUp();
}

void PollIO::WakeUp() {
    TheLoop().control.Signal();
}

void PollIO::PermitSend() {
    if (!mWantsToSend.exchange(true)) WakeUp();
}

void PollIO::Close() {
    mIsClosed = true;
    WakeUp();
}

void PollIO::UpdateEventMap(bool closeAll) {
    Loop& loop = TheLoop();
    for (bool hasRetired = true; hasRetired;) {
        for (auto& io : loop.TakeRegistered()) loop.watched.push_back(std::move(io));
        for (auto& io : loop.watched) {
            if (!closeAll && !io->mIsClosed) continue;
            io->OnRetired();
            io.reset();
        }
        hasRetired = std::erase(loop.watched, nullptr) > 0;
    }
}

void PollIO::CloseAll() {
    UpdateEventMap(true);
}

void PollIO::Poll(Tick deadline) {
    UpdateEventMap(false);

    Loop& loop = TheLoop();
    loop.events.clear();
    for (const auto& io : loop.watched) {
        loop.events.push_back(
            {io->mDescriptor.Get(), static_cast<short>(io->mWantsToSend ? POLLIN | POLLOUT : POLLIN), 0});
        deadline = std::min(deadline, io->GetDeadline());
    }
    loop.events.push_back({loop.control.Reader(), POLLIN, 0});

    const Tick wait = std::clamp<Tick>(deadline - Timer::GetSystemTick(), 0, kLongestWait);
    ::poll(loop.events.data(), loop.events.size(), static_cast<int>(wait));  // A failure is a cycle without events.
    if (loop.events.back().revents != 0) loop.control.Reset();

    for (size_t i = 0; i < loop.watched.size(); ++i) {
        PollIO& io = *loop.watched[i];
        if (loop.events[i].revents & ~POLLOUT) io.PollIn();
        if (loop.events[i].revents & POLLOUT) io.PollOut();
        io.PollClose();
    }
}

}  // namespace Wire
