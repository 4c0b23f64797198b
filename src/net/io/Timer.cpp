/*
 * Runs observers whose time has come. Attach, Detach and Update share one list and one mutex, and
 * Update keeps that mutex locked while it calls observers, so Detach cannot return in the middle
 * of a call.
 */
#include "net/io/Timer.h"

#include <algorithm>
#include <vector>

#include "base/thread/MTimeSnapshot.h"
#include "net/io/Mutex.h"
#include "net/io/PollIO.h"

namespace Wire {

namespace {

struct Observers {
    aio::Mutex mutex;
    std::vector<Timer::Observer*> list;
};

/// Never destroyed: the network thread may still run while the process ends.
Observers& TheObservers() {
    static auto* const observers = new Observers;
    return *observers;
}

}  // namespace

Tick Timer::GetSystemTick() {
    return static_cast<Tick>(Fennibar::GetCurrTimeMS());
}

void Timer::Attach(Observer* observer) {
    const aio::Mutex::Scoped lock(TheObservers().mutex);
    TheObservers().list.push_back(observer);
    // The new observer may be due before the time that the last Update answered.
    PollIO::WakeUp();
}

void Timer::Detach(Observer* observer) {
    const aio::Mutex::Scoped lock(TheObservers().mutex);
    std::erase(TheObservers().list, observer);
}

Tick Timer::Update() {
    const aio::Mutex::Scoped lock(TheObservers().mutex);
    const Tick now = GetSystemTick();
    Tick next = kNever;
    for (Observer* observer : TheObservers().list) {
        if (observer->GetDueTime() <= now) observer->Update(now);
        // Read again, because Update has just moved the due time on.
        next = std::min(next, observer->GetDueTime());
    }
    return next;
}

}  // namespace Wire
