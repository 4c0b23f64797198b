/*
 * Keeps a table of events by name and routes subscriptions and firings to them. Subscribing
 * creates a missing event, whereas firing only looks one up, so an event without an entry is
 * passed over. Script subscriptions are handed to the scripting module, which receives this set
 * and the names.
 */
#include "gui/core/events/EventSet.h"

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"

namespace Gui {
namespace {

ScriptModule& scriptModule() {
    // Both the system and its scripting module are optional, so each is checked before use.
    const System* system = System::getSingletonPtr();
    if (system && system->getScriptingModule()) return *system->getScriptingModule();
    throw InvalidRequestException("[EventSet::subscribeScriptedEvent] No scripting module is available");
}

}  // namespace

EventSet::EventSet() = default;

EventSet::~EventSet() {
    // Clears the table while it is still a live member, so a subscriber's destructor that calls
    // back finds it empty.
    removeAllEvents();
}

void EventSet::addEvent(const String& name) {
    if (isEventPresent(name)) {
        throw AlreadyExistsException("An event named '" + name + "' already exists in the EventSet.");
    }
    mEvents.emplace(name, std::make_unique<Event>(name));
}

// Events leave the table before they are destroyed: the destructor of a subscriber may come back to this set.
void EventSet::removeEvent(const String& name) {
    // The extracted entry lives until the function returns; an absent name leaves it empty.
    const auto removed = mEvents.extract(name);
}

void EventSet::removeAllEvents() {
    const auto removed = std::exchange(mEvents, {});
}

bool EventSet::isEventPresent(const String& name) const {
    return mEvents.contains(name);
}

Event* EventSet::getEventObject(const String& name, bool addIfMissing) {
    if (addIfMissing && !isEventPresent(name)) addEvent(name);
    const auto found = mEvents.find(name);
    return found == mEvents.end() ? nullptr : found->second.get();
}

Event::Connection EventSet::subscribeEvent(const String& name, Event::Subscriber subscriber) {
    // Adding is requested, so the pointer cannot be null.
    return getEventObject(name, true)->subscribe(std::move(subscriber));
}

Event::Connection EventSet::subscribeEvent(const String& name, Event::Group group, Event::Subscriber subscriber) {
    return getEventObject(name, true)->subscribe(group, std::move(subscriber));
}

Event::Connection EventSet::subscribeScriptedEvent(const String& name, const String& subscriberName) {
    return scriptModule().subscribeEvent(this, name, subscriberName);
}

Event::Connection EventSet::subscribeScriptedEvent(const String& name, Event::Group group,
                                                   const String& subscriberName) {
    return scriptModule().subscribeEvent(this, name, group, subscriberName);
}

void EventSet::fireEvent(const String& name, EventArgs& args, const String&) {
    fireEvent_impl(name, args);
}

void EventSet::fireEvent_impl(const String& name, EventArgs& args) {
    // Tested here so that derived classes that call this directly are muted too.
    if (mMuted) return;
    if (Event* event = getEventObject(name)) (*event)(args);
}

}  // namespace Gui
