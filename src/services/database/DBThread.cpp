/*
 * Hands tasks from the owner's thread to one worker through a locked queue. The worker takes the
 * whole queue at once and runs it unlocked, so adding a task does not wait for a running one.
 */
#include "services/database/DBThread.h"

namespace SqliteDataBase {

void DBThread::Start() {
    if (IsRunning()) return;
    mIsStopping = false;
    mWorker = std::thread(&DBThread::Run, this);
}

void DBThread::Stop() {
    if (!IsRunning()) return;
    {
        const std::lock_guard lock(mMutex);
        mIsStopping = true;
    }
    mChanged.notify_one();
    mWorker.join();
}

void DBThread::AddTask(std::shared_ptr<Task> task) {
    if (!task || !IsRunning()) return;
    {
        const std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(task));
    }
    mChanged.notify_one();
}

DBThread::Tasks DBThread::TakeTasks() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mIsStopping || !mQueue.empty(); });
    // When stopping, this still returns what is queued; only the next, empty answer ends Run.
    return std::exchange(mQueue, {});
}

void DBThread::Run() {
    for (Tasks tasks = TakeTasks(); !tasks.empty(); tasks = TakeTasks()) {
        for (; !tasks.empty(); tasks.pop_front()) {
            Task& task = *tasks.front();
            if (!task.IsCanceled()) task.Run(mConnection);
            // A canceled task reports back too, so its owner can still clean up after it.
            task.DoCallback();
        }
    }
}

}  // namespace SqliteDataBase
