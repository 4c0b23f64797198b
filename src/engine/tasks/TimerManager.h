#pragma once

#include <list>
#include <map>

namespace Zandrel {

/// An object that can be given to EngineBase::ScheduleTimer.
class ITimer {
public:
    virtual void OnTimer() = 0;
    virtual ~ITimer() = default;

    unsigned m_iTimerID = 0;  ///< 0 until it is scheduled.
};

}  // namespace Zandrel

/// Keeps the engine's timers by id and by due time. Tick() does not run them, so in a frame no timer ever
/// fires. Times are on the engine's millisecond clock. Main thread only.
class CTimerManager {
public:
    using Callback = void (*)(void* data);

    struct CTimer {
        unsigned id;
        Callback callback;
        unsigned interval;
        unsigned dueTime;
        void* data;
        bool repeat;
    };

    /// The timers of one due time, oldest first; one that was killed or reset leaves a null.
    using TimerList = std::list<CTimer*>;

    /// Answers the new timer's id, counting from 1.
    unsigned SetTimer(unsigned interval, Callback callback, void* data, bool repeat);
    /// False for an unknown id.
    bool KillTimer(unsigned id);
    /// Makes a timer due one interval from now.
    void ResetTimer(unsigned id);

    /// The timers due at exactly that time; null when none was ever set for it.
    TimerList* FindTimerList(unsigned dueTime);
    /// Calls each timer of the list, then resets it if it repeats and kills it if not.
    void CallTimerList(TimerList& due);

    void Tick() {}

private:
    void Enlist(CTimer& timer);
    void Delist(CTimer& timer);

    std::map<unsigned, CTimer> mById;
    std::map<unsigned, TimerList> mByDueTime;
    unsigned mNextId = 1;
};
