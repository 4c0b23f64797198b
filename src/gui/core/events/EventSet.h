#pragma once

#include "gui/core/events/Event.h"
#include "gui/core/support/NameMap.h"

namespace Gui {

/// The named events of one object. An event comes into being with its first subscriber, so an object that nobody
/// listens to costs nothing; firing reaches the subscribers of this object only. Main thread only.
class EventSet {
public:
    using Iterator = NameIterator<std::unique_ptr<Event>>;

    EventSet();
    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;
    virtual ~EventSet();

    /// Throws AlreadyExistsException for a name that is present.
    void addEvent(const String& name);
    void removeEvent(const String& name);
    void removeAllEvents();
    bool isEventPresent(const String& name) const;
    /// Null when absent and not to be added.
    Event* getEventObject(const String& name, bool addIfMissing = false);

    virtual Event::Connection subscribeEvent(const String& name, Event::Subscriber subscriber);
    virtual Event::Connection subscribeEvent(const String& name, Event::Group group, Event::Subscriber subscriber);
    /// Subscribes a script function by name. Throws InvalidRequestException without a script module.
    virtual Event::Connection subscribeScriptedEvent(const String& name, const String& subscriberName);
    virtual Event::Connection subscribeScriptedEvent(const String& name, Event::Group group,
                                                     const String& subscriberName);

    /// Does nothing for an absent event or while muted. The namespace is not used.
    virtual void fireEvent(const String& name, EventArgs& args, const String& eventNamespace = {});

    bool isMuted() const { return mMuted; }
    void setMutedState(bool muted) { mMuted = muted; }

    Iterator getIterator() const { return Iterator(mEvents); }

protected:
    void fireEvent_impl(const String& name, EventArgs& args);

private:
    NameMap<std::unique_ptr<Event>> mEvents;
    bool mMuted = false;
};

}  // namespace Gui
