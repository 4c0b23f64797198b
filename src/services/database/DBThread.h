#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "services/database/Task.h"

namespace SqliteDataBase {

/// A thread with one connection, which runs tasks in the order given. Its owner's thread calls all of this.
class DBThread {
public:
    ~DBThread() { Stop(); }

    void Start();

    /// Returns when every task given so far has run, so that no write is lost.
    void Stop();

    bool IsRunning() const { return mWorker.joinable(); }

    /// Dropped when the thread is not running.
    void AddTask(std::shared_ptr<Task> task);

private:
    using Tasks = std::deque<std::shared_ptr<Task>>;

    void Run();

    /// Waits for tasks and takes them all. None means that the thread is to end.
    Tasks TakeTasks();

    std::mutex mMutex;
    std::condition_variable mChanged;
    Tasks mQueue;
    bool mIsStopping = false;

    Connection mConnection;
    std::thread mWorker;
};

}  // namespace SqliteDataBase
