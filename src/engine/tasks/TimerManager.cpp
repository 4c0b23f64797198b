/*
 * Timers live in a map by id, and a second map lists pointers to them by due time. Setting enlists
 * a timer, killing delists it, and resetting does both. CallTimerList settles each timer by id
 * after its callback, so one killed there is simply not found.
 */
#include "engine/tasks/TimerManager.h"

#include <algorithm>

#include "engine/util/Clock.h"

unsigned CTimerManager::SetTimer(unsigned interval, Callback callback, void* data, bool repeat) {
    const unsigned id = mNextId++;
    Enlist(mById[id] = {id, callback, interval, 0, data, repeat});
    return id;
}

bool CTimerManager::KillTimer(unsigned id) {
    const auto found = mById.find(id);
    if (found == mById.end()) return false;
    // Delisted first, since the list would otherwise keep a pointer to an erased timer.
    Delist(found->second);
    mById.erase(found);
    return true;
}

void CTimerManager::ResetTimer(unsigned id) {
    const auto found = mById.find(id);
    if (found == mById.end()) return;
    Delist(found->second);
    Enlist(found->second);
}

CTimerManager::TimerList* CTimerManager::FindTimerList(unsigned dueTime) {
    const auto found = mByDueTime.find(dueTime);
    return found == mByDueTime.end() ? nullptr : &found->second;
}

void CTimerManager::CallTimerList(TimerList& due) {
    // Counted beforehand, since a repeating timer may come due at this same time again.
    auto place = due.begin();
    for (size_t left = due.size(); left != 0; --left, ++place) {
        if (!*place) continue;
        const CTimer timer = **place;  // The callback may kill it.
        timer.callback(timer.data);
        if (timer.repeat) {
            ResetTimer(timer.id);
        } else {
            KillTimer(timer.id);
        }
    }
}

void CTimerManager::Enlist(CTimer& timer) {
    const unsigned now = Zandrel::GetMilliSeconds();
    timer.dueTime = now + timer.interval;
    // A sum that wraps is moved on by one: at 4294967290 with interval 10 it becomes 4, then 5.
    if (timer.dueTime < now) ++timer.dueTime;
    mByDueTime[timer.dueTime].push_back(&timer);
}

void CTimerManager::Delist(CTimer& timer) {
    TimerList& list = mByDueTime[timer.dueTime];
    // Entries are nulled, not removed, so that the place held by a running CallTimerList stays
    // valid.
    std::replace(list.begin(), list.end(), &timer, static_cast<CTimer*>(nullptr));
}
