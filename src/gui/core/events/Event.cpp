#include "gui/core/events/Event.h"

#include <algorithm>

#include "gui/core/events/HandlerScope.h"

namespace Gui {

SubscriberSlot::SubscriberSlot(SlotFunctorBase* owned) : mFunctor(owned) {}

bool SubscriberSlot::operator()(const EventArgs& args) const {
    const auto functor = mFunctor;
    return functor && (*functor)(args);
}

BoundSlot::BoundSlot(unsigned group, SubscriberSlot subscriber, Event& event)
    : mGroup(group), mSubscriber(std::move(subscriber)), mEvent(&event) {}

void BoundSlot::disconnect() {
    // Either step may release the last reference to this slot, so the functor goes last, from the stack.
    const SubscriberSlot released = std::exchange(mSubscriber, {});
    if (mEvent) mEvent->unsubscribe(*this);
}

Event::~Event() {
    const auto slots = std::move(mSlots);
    if (!slots) return;
    // All are detached first: a functor's destructor may disconnect another slot.
    for (const Connection& slot : *slots) slot->mEvent = nullptr;
    for (const Connection& slot : *slots) slot->mSubscriber.cleanup();
}

Event::Slots& Event::slotsToChange() {
    if (mSlots.use_count() != 1) mSlots = std::make_shared<Slots>(mSlots ? *mSlots : Slots());
    return *mSlots;
}

Event::Connection Event::subscribe(Group group, Subscriber subscriber) {
    Slots& slots = slotsToChange();
    const auto place =
        std::partition_point(slots.begin(), slots.end(), [&](const Connection& slot) { return slot->mGroup <= group; });
    return *slots.insert(place, std::make_shared<BoundSlot>(group, std::move(subscriber), *this));
}

void Event::unsubscribe(const BoundSlot& slot) {
    if (slot.mEvent != this) return;
    Slots& slots = slotsToChange();
    const auto place = std::find_if(slots.begin(), slots.end(), [&](const Connection& held) { return *held == slot; });
    if (place == slots.end()) return;
    const Connection removed = std::move(*place);
    removed->mEvent = nullptr;
    slots.erase(place);
}

void Event::operator()(EventArgs& args) {
    const auto slots = mSlots;  // from here on the event itself may be gone
    if (!slots) return;
    const HandlerScope scope;
    for (const Connection& slot : *slots) {
        if (slot->mEvent && slot->mSubscriber(args)) ++args.handled;
    }
}

}  // namespace Gui
