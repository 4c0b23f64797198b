#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "base/thread/MThreadSpinLock.h"
#include "scene/tasks/MTaskQueue.h"

namespace Fennibar {

class IMTask;

/// Worker threads in groups, one group per kind of task; each group takes from its own queue. Tasks added after
/// End run at once on the adding thread. Any thread may add; the owner ends the pool.
class MThreadPool {
public:
    /// The kind of thread a task needs.
    enum EThreadType : unsigned {
        kMainThread = 1,
        kFileThread = 2,
        kWorkerThread = 4,
    };

    /// One group of workers and their queue.
    class MThreadCluster {
    public:
        /// Starts `threadCount` workers, which asserts when it is negative.
        MThreadCluster(EThreadType type, int threadCount, MThreadPool* pool);
        ~MThreadCluster() { Join(); }
        MThreadCluster(const MThreadCluster&) = delete;
        MThreadCluster& operator=(const MThreadCluster&) = delete;

        void AddTask(IMTask* task) { mQueue.AddTask(task); }
        /// One task from the queue, run to its end; returns at once when the queue has stopped and is empty.
        void RunTask();
        /// Stops the queue, waits for the workers and runs what they left on the calling thread.
        void Join();
        bool IsRunning() const { return mPool->IsRunning(); }

        EThreadType GetThreadType() const { return mThreadType; }

    private:
        EThreadType mThreadType;
        int mThreadCount;
        MTaskQueue mQueue;
        std::vector<std::thread> mThreads;
        MThreadPool* mPool;
    };

    MThreadPool();
    ~MThreadPool() { End(); }
    MThreadPool(const MThreadPool&) = delete;
    MThreadPool& operator=(const MThreadPool&) = delete;

    /// Takes the task over. A thread type that no group serves asserts and leaves the task with the caller.
    void AddTask(IMTask* task);
    /// Stops every group and waits for its workers. Later tasks run on the thread that adds them.
    void End();
    bool IsRunning();

    /// How many tasks the workers are running now.
    int GetTaskNum() const { return mRunningTasks; }
    void IncrementRunningTask() { ++mRunningTasks; }
    void DecrementRunningTask() { --mRunningTasks; }

    /// The body of each worker thread.
    static void DefaultThreadProc(void* cluster);

    /// Steps a task to its end and deletes it. What the task throws is logged; the task is then deleted all the
    /// same.
    static void RunToEnd(IMTask* task);

private:
    enum EState { kRunning, kEnded };

    std::map<EThreadType, std::unique_ptr<MThreadCluster>> mClusters;
    std::atomic<int> mRunningTasks = 0;
    MThreadSpinLock mStateLock;
    EState mState = kRunning;
};

}  // namespace Fennibar
