/*
 * Checks the order, time limits and ownership of deferred work: tasks on the executor's worker,
 * tasks run within a frame, reads that finish on the worker and are handed back in a frame, and
 * timers. Where order matters, a Blocker parks the worker while the test queues its work, so the
 * result does not hang on scheduling. Tasks write their fate into a log that belongs to the test.
 * Time limits are measured on a clock that the tests advance themselves, also over its wrap.
 */
#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "engine/tasks/TimerManager.h"
#include "support/engine/LightEngine.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

/// Writes down what the executor does with it.
class LoggedTask final : public Executor::Task {
public:
    // A task that ran leaves its name and a dot, "a."; one handed back without running leaves
    // "!a".
    LoggedTask(std::string& log, char name, int priority) : Task(priority), mLog(log), mName(name) {}

    void Execute() override { mLog += mName; }
    // Must not delete: these tasks live on the test's stack.
    void ExecuteEndAndDestroy() override { mLog += '.'; }
    void UnexecuteAndDestroy() override { mLog += {'!', mName}; }

private:
    std::string& mLog;
    char mName;
};

/// Keeps the worker busy until it is released or the executor is told to stop.
class Blocker final : public Executor::SimpleTask {
public:
    explicit Blocker(Executor& executor) {
        const auto started = mStarted.get_future();
        // Returns only once the worker is inside Execute, so later tasks surely queue up behind
        // this one. A refused task never runs, and waiting for it would hang.
        if (executor.AddTask(this)) started.wait();
    }
    void Release() { mReleased = true; }

private:
    void Execute() override {
        mStarted.set_value();
        while (!mReleased && GetExecutor()->IsRunningNow()) std::this_thread::yield();
    }
    void Destroy() override {}

    std::promise<void> mStarted;
    std::atomic<bool> mReleased = false;
};

TEST(ExecutorThreads, RunsByPriorityThenArrivalAndSkipsDiscardedTasks) {
    std::string log;
    LoggedTask a(log, 'a', 0), b(log, 'b', 3), c(log, 'c', 1), d(log, 'd', 3), e(log, 'e', 7), f(log, 'f', -1);
    Executor executor;
    EXPECT_FALSE(executor.AddTask(&a)) << "not started";
    ASSERT_TRUE(executor.Init());
    EXPECT_FALSE(executor.Init());
    EXPECT_FALSE(executor.AddTask(nullptr));

    Blocker blocker(executor);
    for (LoggedTask* task : {&a, &b, &c, &d, &e, &f}) EXPECT_TRUE(executor.AddTask(task));
    e.Discard();
    blocker.Release();
    WaitUntilIdle(executor);
    // b and d share priority 3 and run in order of arrival, then c with 1 and a with 0. The lone
    // dot is e: once discarded it is ended without Execute, and after a, not first as its 7 would
    // suggest.
    EXPECT_EQ(log, "b.d.c.a..f.");
}

/// Throws from its work, as a task that reads a damaged file does.
class ThrowingTask final : public Executor::Task {
public:
    explicit ThrowingTask(std::string& log) : mLog(log) {}
    void Execute() override { throw std::runtime_error("damaged"); }
    void ExecuteEndAndDestroy() override { mLog += 'x'; }
    void UnexecuteAndDestroy() override { mLog += '!'; }

private:
    std::string& mLog;
};

TEST(ExecutorThreads, ATaskThatThrowsStillEndsAndTheThreadGoesOn) {
    std::string log;
    ThrowingTask bad(log);
    LoggedTask next(log, 'n', 0);
    Executor executor;
    ASSERT_TRUE(executor.Init());
    executor.AddTask(&bad);
    executor.AddTask(&next);
    WaitUntilIdle(executor);
    EXPECT_EQ(log, "xn.");
}

TEST(ExecutorThreads, StoppingHandsEveryQueuedTaskBackOnceAndAllowsARestart) {
    std::string log;
    LoggedTask a(log, 'a', 2), b(log, 'b', 0), c(log, 'c', 2);
    Executor executor;
    executor.Init();
    const Blocker blocker(executor);
    for (LoggedTask* task : {&a, &b, &c}) executor.AddTask(task);
    // Nobody releases the blocker. It leaves its loop because IsRunningNow turns false, with a, b
    // and c still queued.
    executor.Destroy();
    EXPECT_FALSE(executor.AddTask(&a));

    ASSERT_TRUE(executor.Init());
    executor.AddTask(&a);
    WaitUntilIdle(executor);
    // Tasks come back lowest priority first: b, then a and c in order of arrival. The closing "a."
    // is the run after the restart; the refused AddTask left no mark.
    EXPECT_EQ(log, "!b!a!ca.");
}

class UserTasksThreads : public testing::Test {
protected:
    /// How many of `count` tasks of 2 ms each run in the next frame.
    int RunSlowTasks(int count) {
        for (int i = 0; i < count; ++i) {
            engine.PutTask(NewRunnable([this] {
                engine.clock.Advance(2);
                ++ran;
            }));
        }
        ran = 0;
        engine.Step(0);
        return ran;
    }

    LightEngine engine;
    int ran = 0;
};

TEST_F(UserTasksThreads, BacklogOfFiftyOneRunsWholeAndFiftyKeepToTheBudget) {
    EXPECT_EQ(RunSlowTasks(51), 51);
    // Above 50 waiting tasks the frame ignores its time budget. With 50 it stops after four, at 8
    // ms, and leaves 46; five more make 51, and all of them run.
    EXPECT_EQ(RunSlowTasks(50), 4);
    EXPECT_EQ(engine.tasks.GetRunListCount(), 46);
    EXPECT_EQ(RunSlowTasks(5), 51) << "those left over count";

    // The second task takes the clock from UINT_MAX to 1, so the elapsed time is right only as an
    // unsigned difference.
    engine.clock.Set(UINT_MAX - 2);
    EXPECT_EQ(RunSlowTasks(10), 4) << "across the clock's wrap";
}

TEST_F(UserTasksThreads, TaskMayPutTasksForTheNextFrameOrClearAll) {
    std::string log;
    engine.PutTask(nullptr);
    engine.PutTask(NewRunnable([&] {
        GetEngine()->PutTask(NewRunnable([&] {
            log += 'c';
            engine.tasks.Clear();
        }));
    }));
    engine.PutTask(NewRunnable([&] { log += 'b'; }));
    engine.Step(1);
    EXPECT_EQ(log, "b");

    const auto witness = std::make_shared<int>();
    // Waits behind the task that clears the list, so it never runs. The witness shows that its
    // closure is destroyed all the same.
    engine.PutTask(NewRunnable([&, witness] { log += 'd'; }));
    engine.Step(1);
    EXPECT_EQ(log, "bc");
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(UserTasksThreads, TasksOfEachThreadArriveInOrder) {
    constexpr int kEach = 500;
    // Plain ints will do: the threads only pass on references, and the tasks that change the
    // counters run within Step.
    int next[3] = {};
    std::vector<std::jthread> threads;
    for (int& expected : next) {
        threads.emplace_back([this, &expected] {
            for (int i = 0; i < kEach; ++i) engine.PutTask(NewRunnable([&expected, i] { EXPECT_EQ(expected++, i); }));
        });
    }
    while (next[0] + next[1] + next[2] < 3 * kEach) engine.Step(1);
}

/// What became of the reads of a test.
struct ReadLog {
    std::vector<std::string> ready;
    std::vector<std::thread::id> discardedOn;
    std::atomic<int> alive = 0;
    std::function<void()> onReady = [] {};
};

class LoggedRead final : public FileIOManager::AsyncReadTask {
public:
    LoggedRead(FileIOManager& owner, const std::string& path, ReadLog& log)
        : AsyncReadTask(&owner, path, 1), mLog(log) {
        ++log.alive;
    }
    ~LoggedRead() override { --mLog.alive; }

    void OnReady() override {
        mLog.ready.emplace_back(GetData().view());
        mLog.onReady();
        delete this;
    }
    void OnDiscard() override {
        mLog.discardedOn.push_back(std::this_thread::get_id());
        delete this;
    }

private:
    ReadLog& mLog;
};

class FileReadsThreads : public testing::Test {
protected:
    // A missing file is handed back through OnReady too, so tests that merely count reads need no
    // file.
    LoggedRead* Submit(const std::string& path = "/missing") {
        auto* read = new LoggedRead(engine.fileIO, path, log);
        EXPECT_TRUE(read->Submit());
        return read;
    }

    /// Submits reads, lets them finish, and answers how many each frame then hands back.
    std::vector<size_t> HandBacksPerFrame(int count) {
        for (int i = 0; i < count; ++i) Submit();
        // With every read finished beforehand, the counts show the frame's limit and not the
        // worker's speed.
        engine.WaitForWorker();
        std::vector<size_t> perFrame;
        while (engine.fileIO.GetPendingCount() > 0) {
            log.ready.clear();
            engine.Step(0);
            perFrame.push_back(log.ready.size());
        }
        return perFrame;
    }

    // Declared before the engine and so destroyed after it, since reads hold a reference to it.
    ReadLog log;
    LightEngine engine;
};

TEST_F(FileReadsThreads, FrameHandsBackFourReadsWithinItsBudget) {
    EXPECT_THAT(HandBacksPerFrame(10), ElementsAre(4, 4, 2));

    // Each hand-back now costs 15 ms. After two, at 30 ms, a third is still allowed; at 45 ms the
    // frame stops, one short of its usual four. The clock wraps during the second.
    log.onReady = [&] { engine.clock.Advance(15); };
    engine.clock.Set(UINT_MAX - 20);
    EXPECT_THAT(HandBacksPerFrame(7), ElementsAre(3, 3, 1)) << "30 ms are within the budget, also across the wrap";
}

TEST_F(FileReadsThreads, DiscardedReadEndsOnTheThreadThatNoticesIt) {
    Blocker blocker(engine.fileIO.GetExecutor());
    Submit()->Discard();
    LoggedRead* finished = Submit();
    blocker.Release();
    engine.WaitForWorker();
    // Finished but not yet handed back, so the pointer is still valid and it is the main thread
    // that notices.
    finished->Discard();
    engine.FinishReads();

    const auto mainThread = std::this_thread::get_id();
    EXPECT_THAT(log.discardedOn, ElementsAre(testing::Ne(mainThread), mainThread));
    EXPECT_TRUE(log.ready.empty());
}

TEST_F(FileReadsThreads, StoppingDisposesOfFinishedAndQueuedReadsOnce) {
    Submit();
    engine.WaitForWorker();
    const Blocker blocker(engine.fileIO.GetExecutor());
    Submit();
    engine.fileIO.Destroy();
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(log.discardedOn.size(), 1u);

    // A refused read stays with its caller. This one is a temporary, so either callback would
    // delete an object that is not on the heap.
    EXPECT_FALSE(LoggedRead(engine.fileIO, "/late", log).Submit());
    EXPECT_EQ(engine.fileIO.GetPendingCount(), 0);
}

TEST(FileIO, NamesOfThe3DEngineBecomeVirtualPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"effect\\a.xml", "/3d/effect/a.xml"},
        {"shader.txt", "/config/shader.txt"},
        {"SOund.ogg", "/SOund.ogg"},
        {"3d\\x", "/3d/x"},
        {"Model", "/Model"},
        {"abc", ""},
        {"s", ""},
        {"", ""},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(FileIOManager::Translate3DPathToQVPath(name), path);
}

TEST(Timers, AreKeptByDueTimeAndRunOnlyOnRequest) {
    SteppedClock clock(1000);
    CTimerManager timers;
    int calls = 0;
    const auto count = [](void* counter) { ++*static_cast<int*>(counter); };
    EXPECT_EQ(timers.SetTimer(100, count, &calls, false), 1u);
    EXPECT_EQ(timers.SetTimer(100, count, &calls, true), 2u);
    EXPECT_TRUE(timers.KillTimer(timers.SetTimer(100, count, &calls, true)));
    // 1000 plus this delay exceeds the unsigned range, so the timer is found under a small key,
    // 705, and not behind 1100.
    timers.SetTimer(4294967000, count, &calls, false);
    EXPECT_NE(timers.FindTimerList(705), nullptr);

    clock.Advance(150);
    timers.Tick();
    EXPECT_EQ(calls, 0);
    timers.CallTimerList(*timers.FindTimerList(1100));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(timers.KillTimer(1)) << "a one-shot timer is gone";

    // The repeating timer is set anew from the time of the call, 1150 + 100, and not from its old
    // due time, which would give 1200.
    ASSERT_NE(timers.FindTimerList(1250), nullptr);
    EXPECT_TRUE(timers.KillTimer(2));
    // Both lists can still be found once their timers are gone, but they call nothing.
    for (const unsigned due : {1100, 1250}) timers.CallTimerList(*timers.FindTimerList(due));
    EXPECT_EQ(calls, 2);
}

}  // namespace
