/*
 * Tasks wait in a locked hand-off list until the main thread moves them to its own run list, which
 * it works through without the lock.
 */
#include "engine/tasks/UserTaskQueue.h"

#include "engine/util/Clock.h"

namespace Zandrel {

void UserTaskQueue::Put(std::unique_ptr<IRunnable> task) {
    if (!task) return;
    const XCSLock::Scoped lock(mHandOffLock);
    mHandOff.push_back(std::move(task));
}

void UserTaskQueue::RunUserTask() {
    const unsigned start = GetMilliSeconds();
    TakeHandOff();
    // At the default of 50, a run list of 51 is run whole, while one of 50 may stop on time.
    const bool backlog = GetRunListCount() > mTaskExecuteNums;
    while (!mRunList.empty()) {
        const auto task = std::move(mRunList.front());
        mRunList.pop_front();
        task->Run();
        if (!backlog && MilliSecondsSince(start) >= mTaskExecuteTime) break;
    }
}

void UserTaskQueue::Clear() {
    TakeHandOff();
    // The member is emptied first, so destructors that reach this queue find no half-cleared list.
    std::exchange(mRunList, {}).clear();
}

void UserTaskQueue::TakeHandOff() {
    const XCSLock::Scoped lock(mHandOffLock);
    for (auto& task : mHandOff) mRunList.push_back(std::move(task));
    mHandOff.clear();
}

}  // namespace Zandrel
