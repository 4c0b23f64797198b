/*
 * Checks the task queue, the main-thread executor that drains it within a time budget, and the
 * thread pool. The tasks write their steps and deletions to a log or report the thread they ran
 * on, so one comparison shows order, ownership and thread. The queue itself only hands tasks over,
 * while the executor deletes what it takes. Budget tests read a stepped clock instead of real
 * time, which makes their results exact.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <thread>

#include "base/log/MAssert.h"
#include "scene/tasks/IMTask.h"
#include "scene/tasks/MPendingTasks.h"
#include "support/base/LogCapture.h"

using namespace Fennibar;
using testing::ElementsAre;

namespace {

/// A clock that moves only when a task works: each step of a StepTask costs one millisecond.
std::atomic<double> sNow = 0;
double SteppedNow() {
    return sNow;
}

/// Records its steps and its deletion in a shared log. It needs `steps` steps, may throw on one of them, and may
/// count as cancelled.
class StepTask final : public IMTask {
public:
    // The log is held by reference and the destructor still writes to it, so it must outlive the
    // task. The tests therefore declare it first.
    StepTask(std::string& log, char name, unsigned priority = 2, int steps = 1)
        : IMTask(MThreadPool::kMainThread, priority), mLog(log), mName(name), mStepsLeft(steps) {}
    ~StepTask() override { mLog += {'~', mName}; }

    void Do() override {
        sNow = sNow + 1;
        mLog += mName;
        // The step is logged and counted before the throw, so a failing step still shows in the
        // log.
        --mStepsLeft;
        if (mThrows) MAssertFail("step of %c", mName);
    }
    bool IsDone() override { return mStepsLeft <= 0; }
    bool IsCancelled() override { return mCancelled; }

    bool mThrows = false;
    bool mCancelled = false;

private:
    std::string& mLog;
    char mName;
    int mStepsLeft;
};

std::string Names(const MVector<IMTask*>& tasks) {
    std::string names;
    // Gives one digit per task, its priority, which works for priorities 0 to 9.
    for (IMTask* task : tasks) names += static_cast<char>('0' + task->GetPriority());
    return names;
}

}  // namespace

// The arrival order is a3, b0, c3, d1, so the tasks leave as b, d, a, c. When e4 and b0 arrive
// after a has left, b overtakes c, and e comes last.
TEST(TaskQueue, TakesTheLowestPriorityFirstAndKeepsArrivalOrderWithinOne) {
    std::string log;
    MTaskQueue queue;
    StepTask a(log, 'a', 3), b(log, 'b', 0), c(log, 'c', 3), d(log, 'd', 1), e(log, 'e', 4);
    EXPECT_FALSE(queue.AddTask(nullptr));
    for (IMTask* task : {&a, &b, &c, &d}) EXPECT_TRUE(queue.AddTask(task));
    EXPECT_EQ(queue.GetTaskNum(), 4);

    EXPECT_EQ(queue.PeekTask(), &b);
    queue.RemoveCurrentTask();
    EXPECT_EQ(queue.GetTask(), &d);
    EXPECT_EQ(queue.GetTask(), &a);
    EXPECT_TRUE(queue.AddTask(&e));
    EXPECT_TRUE(queue.AddTask(&b));
    EXPECT_EQ(queue.GetTask(), &b);
    EXPECT_EQ(queue.GetTask(), &c);
    EXPECT_EQ(queue.GetTask(), &e);
    EXPECT_EQ(queue.GetTask(), nullptr);
    EXPECT_EQ(queue.PeekTask(), nullptr);
    // On an empty queue this does nothing.
    queue.RemoveCurrentTask();
    EXPECT_EQ(log, "") << "the queue neither runs nor deletes";
}

TEST(TaskQueue, RefusesAPriorityPastTheLastList) {
    std::string log;
    MTaskQueue queue;
    // The lists go from 0 to 4, so 5 is the first priority to be refused.
    StepTask late(log, 'x', 5);
    EXPECT_THROW(queue.AddTask(&late), MAssertException);
    EXPECT_EQ(queue.GetTaskNum(), 0);
}

TEST(TaskQueue, HandsOverEveryTaskInOrderAndDeletesOnlyCancelledOnes) {
    std::string log;
    MTaskQueue queue;
    auto* kept = new StepTask(log, 'k', 2);
    auto* cancelled = new StepTask(log, 'c', 0);
    cancelled->mCancelled = true;
    StepTask first(log, 'f', 1), last(log, 'l', 4);
    for (IMTask* task : {static_cast<IMTask*>(&last), static_cast<IMTask*>(kept), static_cast<IMTask*>(cancelled),
                         static_cast<IMTask*>(&first)}) {
        queue.AddTask(task);
    }
    queue.ClearCancelledTasks();
    EXPECT_EQ(log, "~c");

    // The vector starts with one task to show that GetTasks appends: priority 1 is already there,
    // then 1, 2 and 4 follow, which gives "1124".
    MVector<IMTask*> tasks{&first};
    queue.GetTasks(tasks);
    EXPECT_EQ(Names(tasks), "1124");
    EXPECT_EQ(queue.GetTaskNum(), 0);
    // GetTasks handed the task over without deleting it, so the heap one is freed here. The other
    // two live on the stack.
    delete kept;
}

TEST(TaskQueue, StepsRunOnceEachAndExecuteRunsToTheEnd) {
    std::string log;
    // A null task is accepted and ignored.
    IMTask::Exec(nullptr, false);
    auto* once = new StepTask(log, 'o', 2, 3);
    // With true the task survives its single step. With false it is deleted after the step, even
    // though one of its three steps is still left.
    IMTask::Exec(once, true);
    EXPECT_EQ(log, "o");
    IMTask::Exec(once, false);
    EXPECT_EQ(log, "oo~o");
    StepTask whole(log, 'w', 2, 3);
    // Execute loops until IsDone and does not delete, which a task on the stack depends on.
    whole.Execute();
    EXPECT_EQ(log, "oo~owww");
}

// Work stops once the elapsed time is above the budget, not when it equals it. With 2 ms, a's
// third step starts at exactly 2 and ends at 3, so b has to wait. With 4 ms, a and b use up 4 and
// c may still start. A budget of 0 means no limit.
TEST(PendingTasks, StepTheFirstTaskUntilDoneAndStopPastTheBudget) {
    const struct {
        const char* what;
        float budget;
        const char* firstFrame;
    } cases[] = {
        {"no budget empties the queue", 0, "aaa~ab~bc~c"},
        {"a budget of 2 ms allows three steps", 2, "aaa~a"},
        {"a budget of 4 ms allows five", 4, "aaa~ab~bc~c"},
    };
    for (const auto& c : cases) {
        std::string log;
        MTaskQueue queue;
        // These tasks must come from the heap, because the executor deletes each one when it is
        // done.
        queue.AddTask(new StepTask(log, 'a', 2, 3));
        queue.AddTask(new StepTask(log, 'b'));
        queue.AddTask(new StepTask(log, 'c'));
        ExecutePendingTasks(queue, c.budget, &SteppedNow);
        EXPECT_EQ(log, c.firstFrame) << c.what;
        ExecutePendingTasks(queue, 0, &SteppedNow);
        EXPECT_EQ(log, "aaa~ab~bc~c") << c.what << ": the next frame goes on where this one stopped";
    }
}

TEST(PendingTasks, ATaskThatThrowsIsDroppedOnceAndTheNextOnesRun) {
    const LogCapture capture;
    std::string log;
    MTaskQueue queue;
    auto* failing = new StepTask(log, 'f', 2, 3);
    failing->mThrows = true;
    auto* cancelled = new StepTask(log, 'c');
    cancelled->mCancelled = true;
    queue.AddTask(failing);
    queue.AddTask(cancelled);
    queue.AddTask(new StepTask(log, 'n'));

    ExecutePendingTasks(queue, 0, &SteppedNow);
    // The second call would log the failure again if the failed task were still queued.
    ExecutePendingTasks(queue, 0, &SteppedNow);
    EXPECT_EQ(log, "f~f~cn~n") << "the cancelled task is deleted without a step";
    EXPECT_EQ(queue.GetTaskNum(), 0);
    EXPECT_EQ(capture.Count("A main-thread task failed and is dropped: step of f"), 1);
}

TEST(PendingTasks, AbandoningDeletesEveryTaskUnrun) {
    std::string log;
    MTaskQueue queue;
    queue.AddTask(new StepTask(log, 'a'));
    queue.AddTask(new StepTask(log, 'b', 0));
    AbandonPendingTasks(queue);
    // Deletion follows the queue's order, so b with priority 0 goes before a, which came first.
    EXPECT_EQ(log, "~b~a");
    EXPECT_EQ(queue.GetTaskNum(), 0);
}

TEST(TaskQueueThreads, AWaitingWorkerWakesForATaskAndForStop) {
    std::string log;
    MTaskQueue queue;
    StepTask task(log, 't');
    // The worker may reach GetAndWait before or after the task is added, and both orders must give
    // the same result. A lost wake-up would leave get() waiting for good.
    auto taken = std::async(std::launch::async, [&queue] { return queue.GetAndWait(); });
    queue.AddTask(&task);
    EXPECT_EQ(taken.get(), &task);

    auto stopped = std::async(std::launch::async, [&queue] { return queue.GetAndWait(); });
    queue.Stop();
    // Stop releases a waiter on an empty queue with null, which tells a worker to finish.
    EXPECT_EQ(stopped.get(), nullptr);
    StepTask late(log, 'l');
    queue.AddTask(&late);
    EXPECT_EQ(queue.GetAndWait(), &late) << "a stopped queue still hands out what it holds";
}

TEST(PendingTasksThreads, ATaskPostedFromAnotherThreadRunsOnTheMainThreadWithinTheFrameBudget) {
    /// Notes the thread of each of its steps.
    class PostedTask final : public IMTask {
    public:
        PostedTask(std::vector<std::thread::id>& threads) : IMTask(MThreadPool::kMainThread, 2), mThreads(threads) {}
        void Do() override {
            sNow = sNow + 1;
            mThreads.push_back(std::this_thread::get_id());
        }
        // Each task is done after two steps. Parity of the shared vector can stand for that only
        // because a task is stepped to its end before the next one starts.
        bool IsDone() override { return mThreads.size() % 2 == 0; }

    private:
        std::vector<std::thread::id>& mThreads;
    };

    constexpr int kTasks = 40;
    MTaskQueue queue;
    std::vector<std::thread::id> steps;
    // The thread is declared after the queue, so its destructor joins before the queue is
    // destroyed, even if the test leaves early.
    std::jthread poster([&] {
        for (int i = 0; i < kTasks; ++i) queue.AddTask(new PostedTask(steps));
    });
    // The vector needs no lock: the poster only passes on a reference to it, and the steps that
    // write to it run on this thread.
    while (steps.size() < 2 * kTasks) {
        const double frameStart = sNow;
        ExecutePendingTasks(queue, kUpdateTaskBudgetMs, &SteppedNow);
        EXPECT_LE(sNow - frameStart, kUpdateTaskBudgetMs + 1) << "one step may start before the budget is spent";
        std::this_thread::yield();
    }
    poster.join();
    ExecutePendingTasks(queue, 0, &SteppedNow);
    EXPECT_EQ(steps.size(), 2u * kTasks);
    for (const std::thread::id thread : steps) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(ThreadPoolThreads, RunsEachKindOnItsWorkersAndWhatComesAfterTheEndAtOnce) {
    /// Steps three times and tells the thread it ran on.
    class CountedTask final : public IMTask {
    public:
        CountedTask(MThreadPool::EThreadType type, std::promise<std::thread::id> ran, bool throws = false)
            : IMTask(type, 2), mRan(std::move(ran)), mThrows(throws) {}
        void Do() override {
            // The promise is set before the throw, so the future has its value even when the step
            // fails.
            if (++mSteps == 3) mRan.set_value(std::this_thread::get_id());
            if (mThrows && mSteps == 3) throw std::runtime_error("worker step");
        }
        bool IsDone() override { return mSteps == 3; }

    private:
        std::promise<std::thread::id> mRan;
        bool mThrows;
        int mSteps = 0;
    };

    const LogCapture capture;
    MThreadPool pool;
    EXPECT_TRUE(pool.IsRunning());
    std::vector<std::future<std::thread::id>> ran;
    // Each kind, kMainThread included, has a worker of its own here, which gives three different
    // thread ids and none equal to the caller's.
    for (const auto type : {MThreadPool::kMainThread, MThreadPool::kFileThread, MThreadPool::kWorkerThread}) {
        std::promise<std::thread::id> promise;
        ran.push_back(promise.get_future());
        pool.AddTask(new CountedTask(type, std::move(promise)));
    }
    std::set<std::thread::id> workers;
    for (auto& thread : ran) workers.insert(thread.get());
    EXPECT_EQ(workers.size(), 3u);
    EXPECT_FALSE(workers.contains(std::this_thread::get_id()));

    std::promise<std::thread::id> nowhere;
    auto* stray = new CountedTask(static_cast<MThreadPool::EThreadType>(3), std::move(nowhere));
    EXPECT_THROW(pool.AddTask(stray), MAssertException);
    EXPECT_TRUE(capture.Contains("任务没有线程可以执行"));
    // AddTask threw without taking the task, so it still belongs to the test.
    delete stray;

    pool.End();
    EXPECT_FALSE(pool.IsRunning());
    std::promise<std::thread::id> late;
    auto lateThread = late.get_future();
    // After End the task runs inside AddTask on the calling thread. Its exception is caught and
    // logged there and does not reach the caller.
    pool.AddTask(new CountedTask(MThreadPool::kFileThread, std::move(late), true));
    EXPECT_EQ(lateThread.get(), std::this_thread::get_id());
    EXPECT_TRUE(capture.Contains("Dropped a task that failed: worker step"));
    EXPECT_EQ(pool.GetTaskNum(), 0);
}

TEST(ThreadPool, AGroupOfNegativeSizeIsRefused) {
    MThreadPool pool;
    EXPECT_THROW(MThreadPool::MThreadCluster(MThreadPool::kWorkerThread, -1, &pool), MAssertException);
}
