/*
 * Hands tasks from the threads that add them to the threads that run them, the lowest priority
 * number first. The public methods lock mMutex and leave the choice of list to FirstNonEmptyList
 * and TakeFirst. Workers sleep in GetAndWait until AddTask or Stop signals mTaskAdded.
 */
#include "scene/tasks/MTaskQueue.h"

#include <algorithm>
#include <vector>

#include "base/log/MAssert.h"
#include "scene/tasks/IMTask.h"

namespace Fennibar {

bool MTaskQueue::AddTask(IMTask* task) {
    if (!task) return false;
    {
        const std::lock_guard lock(mMutex);
        MAssert(task->GetPriority() < kPriorityCount);
        mLists[task->GetPriority()].push_back(task);
    }
    // One task needs one worker. The lock is already released, so the woken thread does not run
    // straight into it.
    mTaskAdded.notify_one();
    return true;
}

IMTask* MTaskQueue::PeekTask() {
    const std::lock_guard lock(mMutex);
    std::deque<IMTask*>* const list = FirstNonEmptyList();
    return list ? list->front() : nullptr;
}

IMTask* MTaskQueue::GetTask() {
    const std::lock_guard lock(mMutex);
    return TakeFirst();
}

void MTaskQueue::RemoveCurrentTask() {
    const std::lock_guard lock(mMutex);
    TakeFirst();
}

// Searches by address, so a caller that peeked still removes its own task after a more urgent one
// has arrived.
bool MTaskQueue::RemoveTask(IMTask* task) {
    const std::lock_guard lock(mMutex);
    for (auto& list : mLists) {
        if (const auto found = std::find(list.begin(), list.end(), task); found != list.end()) {
            list.erase(found);
            return true;
        }
    }
    return false;
}

int MTaskQueue::GetTaskNum() {
    const std::lock_guard lock(mMutex);
    size_t count = 0;
    for (const auto& list : mLists) count += list.size();
    return static_cast<int>(count);
}

void MTaskQueue::GetTasks(MVector<IMTask*>& out) {
    const std::lock_guard lock(mMutex);
    for (auto& list : mLists) {
        out.insert(out.end(), list.begin(), list.end());
        list.clear();
    }
}

void MTaskQueue::ClearCancelledTasks() {
    std::vector<IMTask*> cancelled;
    {
        const std::lock_guard lock(mMutex);
        for (auto& list : mLists) {
            std::erase_if(list, [&cancelled](IMTask* task) {
                // Asked with mMutex held, which is not recursive: IsCancelled must not call this
                // queue.
                if (!task->IsCancelled()) return false;
                cancelled.push_back(task);
                return true;
            });
        }
    }
    // Outside the lock: a task may post another as it goes.
    for (IMTask* task : cancelled) delete task;
}

void MTaskQueue::Stop() {
    {
        const std::lock_guard lock(mMutex);
        // Set under the lock, or a worker that has just found it false could miss the wake-up and
        // sleep on.
        mStopped = true;
    }
    mTaskAdded.notify_all();
}

IMTask* MTaskQueue::GetAndWait() {
    std::unique_lock lock(mMutex);
    mTaskAdded.wait(lock, [this] { return mStopped || FirstNonEmptyList(); });
    // Tasks left after Stop are still handed out; null comes only once the lists are empty.
    return TakeFirst();
}

// Both helpers expect the caller to hold mMutex.
std::deque<IMTask*>* MTaskQueue::FirstNonEmptyList() {
    for (auto& list : mLists) {
        if (!list.empty()) return &list;
    }
    return nullptr;
}

IMTask* MTaskQueue::TakeFirst() {
    std::deque<IMTask*>* const list = FirstNonEmptyList();
    if (!list) return nullptr;
    IMTask* const task = list->front();
    list->pop_front();
    return task;
}

}  // namespace Fennibar
