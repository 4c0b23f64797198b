#pragma once

namespace Gui {

/// The base of everything that an event hands to its subscribers.
class EventArgs {
public:
    EventArgs() = default;
    EventArgs(const EventArgs&) = default;
    EventArgs& operator=(const EventArgs&) = default;
    virtual ~EventArgs() = default;

    /// Raised by one for every subscriber that answers true, and by handlers that deal with the event.
    unsigned handled = 0;
};

}  // namespace Gui
