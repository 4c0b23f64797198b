#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/tasks/IRunnable.h"
#include "engine/util/XCSLock.h"

namespace Zandrel {

/// The way by which other threads hand work to the main thread. Tasks run in the order they were put, and are
/// neither run nor deleted under the lock, so they may put further tasks.
class UserTaskQueue {
public:
    /// From any thread; null is ignored. All other operations belong to the main thread.
    void Put(std::unique_ptr<IRunnable> task);

    /// One frame's share: at least one task, and more until the time budget is used up. A backlog above the
    /// count budget is run whole. Tasks put meanwhile wait for the next frame.
    void RunUserTask();

    /// Deletes all tasks unrun. A running task may call it.
    void Clear();

    /// How many tasks the last frame left over.
    int GetRunListCount() const { return static_cast<int>(mRunList.size()); }

    int GetTaskExecuteTime() const { return mTaskExecuteTime; }
    void SetTaskExecuteTime(int milliseconds) { mTaskExecuteTime = milliseconds; }
    int GetTaskExecuteNums() const { return mTaskExecuteNums; }
    void SetTaskExecuteNums(int count) { mTaskExecuteNums = count; }

private:
    void TakeHandOff();

    XCSLock mHandOffLock;
    std::vector<std::unique_ptr<IRunnable>> mHandOff;
    std::deque<std::unique_ptr<IRunnable>> mRunList;
    int mTaskExecuteTime = 7;
    int mTaskExecuteNums = 50;
};

}  // namespace Zandrel
