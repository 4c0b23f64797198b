#pragma once

#include "base/containers/MVector.h"
#include "base/text/MString.h"

namespace Fennibar {

/// Receives the timed id lists of a character's actions as the action reaches them, one list per call, in time
/// order. Main thread. A handler may stop, change or release the character from inside Process.
class IMActionEventHandler {
public:
    virtual ~IMActionEventHandler() = default;
    virtual void Process(const MVector<unsigned>& ids) = 0;
};

/// Told with the action's name when a character's combine-action controller stops.
class IMActionStopHandler {
public:
    virtual ~IMActionStopHandler() = default;
    virtual void OnActionStop(const MCString& name) = 0;
};

/// Watches a character's list of actions as it plays; no operation is asked of it yet.
class IMActionChangeHandler {
public:
    virtual ~IMActionChangeHandler() = default;
};

}  // namespace Fennibar
