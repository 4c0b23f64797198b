#pragma once

#include <memory>
#include <vector>

#include "gui/core/events/SubscriberSlot.h"
#include "gui/core/text/String.h"

namespace Gui {

class Event;

/// Shared ownership of one object; the last holder deletes it.
template <class T>
using RefCounted = std::shared_ptr<T>;

/// One subscription. It may outlive its event, and is then simply no longer connected.
class BoundSlot {
public:
    BoundSlot(unsigned group, SubscriberSlot subscriber, Event& event);
    BoundSlot(const BoundSlot&) = delete;
    BoundSlot& operator=(const BoundSlot&) = delete;

    bool connected() const { return mSubscriber.connected(); }
    /// Ends the subscription and lets go of the functor. Harmless when repeated.
    void disconnect();

    bool operator==(const BoundSlot& other) const { return this == &other; }

private:
    friend class Event;

    unsigned mGroup;
    SubscriberSlot mSubscriber;
    Event* mEvent;
};

/// A named list of subscribers, called by ascending group and, within a group, in the order they subscribed.
///
/// While it fires, subscribers may subscribe, disconnect and even destroy the event: whoever has been removed is
/// not called, nobody else is skipped, and newcomers wait for the next firing. Firing does not allocate.
class Event {
public:
    /// Dropping a connection does not end the subscription; `connection->disconnect()` does.
    using Connection = RefCounted<BoundSlot>;
    using Subscriber = SubscriberSlot;
    using Group = unsigned;
    static constexpr Group kLastGroup = 0xFFFFFFFF;

    explicit Event(const String& name) : mName(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event();

    const String& getName() const { return mName; }

    Connection subscribe(Subscriber subscriber) { return subscribe(kLastGroup, std::move(subscriber)); }
    Connection subscribe(Group group, Subscriber subscriber);
    /// Does nothing for a slot of another event.
    void unsubscribe(const BoundSlot& slot);

    /// Calls every subscriber; each that answers true adds one to `args.handled`.
    void operator()(EventArgs& args);

private:
    using Slots = std::vector<Connection>;

    /// The list, copied first when a firing is walking it.
    Slots& slotsToChange();

    std::shared_ptr<Slots> mSlots;
    String mName;
};

}  // namespace Gui
