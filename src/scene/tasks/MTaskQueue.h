#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "base/containers/MVector.h"

namespace Fennibar {

class IMTask;

/// Tasks waiting for a thread, in five priority lists that are each first in, first out. Any thread may add and
/// take; every operation holds the one mutex throughout. The queue holds its tasks without owning them:
/// destroying it deletes none.
class MTaskQueue {
public:
    static constexpr unsigned kPriorityCount = 5;

    /// Appends the task to the list of its priority. False for a null task; a priority past the last list asserts.
    bool AddTask(IMTask* task);

    /// The task that goes next, left in the queue; null when there is none.
    IMTask* PeekTask();
    /// The task that goes next, taken out; null when there is none.
    IMTask* GetTask();
    /// Takes out the task that PeekTask answers, if any.
    void RemoveCurrentTask();
    /// Takes out that task wherever it waits; false when it is not queued.
    bool RemoveTask(IMTask* task);

    int GetTaskNum();

    /// Appends every task, the first to go first, and empties the queue.
    void GetTasks(MVector<IMTask*>& out);

    /// Deletes every queued task that reports itself cancelled.
    void ClearCancelledTasks();

    /// Wakes every waiter; from now on GetAndWait answers null once the queue is empty.
    void Stop();

    /// For workers: takes the next task, waiting for one while the queue is empty and not stopped. Null once
    /// stopped and empty.
    IMTask* GetAndWait();

private:
    std::deque<IMTask*>* FirstNonEmptyList();
    IMTask* TakeFirst();

    std::array<std::deque<IMTask*>, kPriorityCount> mLists;
    std::mutex mMutex;
    std::condition_variable mTaskAdded;
    bool mStopped = false;
};

}  // namespace Fennibar
