#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <mutex>

#include "base/thread/CSemaphore.h"
#include "base/thread/CThread.h"

namespace Zandrel {

/// The engine's one worker thread. It runs tasks one at a time, the highest priority first and in order of
/// arrival within a priority. Init and Destroy belong to its owner's thread; any thread may add tasks.
class Executor : public Fennibar::CThread {
public:
    static constexpr int kPriorityCount = 4;

    /// Once accepted, a task belongs to the executor, which hands it back through exactly one call of
    /// ExecuteEndAndDestroy or UnexecuteAndDestroy. What Execute throws is logged, and the task then ends as if it
    /// had run.
    class Task {
    public:
        /// From 0 to 3, where 3 runs first; any other priority counts as 0.
        explicit Task(int priority = 0) : mPriority(priority >= 0 && priority < kPriorityCount ? priority : 0) {}
        virtual ~Task() = default;

        /// The work, on the worker thread.
        virtual void Execute() = 0;
        /// On the worker thread: after Execute, or in its place for a discarded task.
        virtual void ExecuteEndAndDestroy() = 0;
        /// The executor has stopped with this task still queued; on the thread that stopped it.
        virtual void UnexecuteAndDestroy() = 0;

        /// From any thread: the result is no longer wanted.
        void Discard() { mDiscarded = true; }
        bool IsDiscarded() const { return mDiscarded; }

        int GetPriority() const { return mPriority; }
        /// Null until an executor has accepted the task.
        Executor* GetExecutor() const { return mExecutor; }

    private:
        friend class Executor;

        int mPriority;
        std::atomic<bool> mDiscarded = false;
        Executor* mExecutor = nullptr;
    };

    /// A task that ends the same way whether it ran or not.
    class SimpleTask : public Task {
    public:
        using Task::Task;
        void ExecuteEndAndDestroy() override { Destroy(); }
        void UnexecuteAndDestroy() override { Destroy(); }
        virtual void Destroy() = 0;
    };

    /// A task that ends in Callback, which takes it over; left unrun, it is deleted.
    class CallbackTask : public Task {
    public:
        using Task::Task;
        void ExecuteEndAndDestroy() override { CallbackFunc(this); }
        void UnexecuteAndDestroy() override;
        virtual void Callback() = 0;

        static void CallbackFunc(CallbackTask* task) { task->Callback(); }
    };

    Executor();
    ~Executor() override { Destroy(); }

    /// Starts the thread; false when it runs already or cannot be started.
    bool Init();
    /// Waits for the task in progress, ends the thread and hands back all that are still queued. Always true.
    bool Destroy();

    /// False, and the caller keeps the task, when it is null or the thread is not running.
    bool AddTask(Task* task);

private:
    void run() override;
    static void Run(Task& task);
    Task* TakeNext();

    std::mutex mQueueMutex;
    std::array<std::deque<Task*>, kPriorityCount> mQueues;
    Fennibar::CSemaphore mWakeUps;  ///< Fired once for each task, and once to stop.
};

}  // namespace Zandrel
