#include "engine/util/TimerOB.h"

#include <vector>

namespace Zandrel {
namespace {

/// Never destroyed: observers that are themselves static detach during unload.
std::vector<TimerOB*>& Observers() {
    static auto* const observers = new std::vector<TimerOB*>;
    return *observers;
}

}  // namespace

void TimerOB::AttachTimer() {
    Observers().push_back(this);
}

void TimerOB::DetachTimer() {
    std::erase(Observers(), this);
}

void TimerOB::OnSourceTimer() {
    // By index, since an observer may attach or detach from its handler.
    for (std::size_t i = 0; i < Observers().size(); ++i) Observers()[i]->OnTimer();
}

void FreqCountable::OnTimer() {
    ++mTicks;
    mFramesDuringLastTick = mFrames - mFramesAtLastTick;
    mFramesAtLastTick = mFrames;
}

}  // namespace Zandrel
