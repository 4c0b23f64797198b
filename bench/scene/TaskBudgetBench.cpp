#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "scene/app/MGameApp.h"
#include "scene/tasks/IMTask.h"
#include "scene/viewport/IMViewportListener.h"

using namespace Fennibar;

namespace {

constexpr int kTasks = 1000;
constexpr int kWorkPerTask = 20000;
constexpr float kFrameSeconds = 0.016f;

/// Milliseconds of this thread's CPU time, which a busy machine's preemption does not inflate.
double Now() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// A small piece of main-thread work, such as creating one GPU object.
void SmallWork() {
    unsigned value = 1;
    for (int i = 0; i < kWorkPerTask; ++i) benchmark::DoNotOptimize(value = value * 1664525u + 1013904223u);
}

class SmallTask final : public IMTask {
public:
    SmallTask() : IMTask(MThreadPool::kMainThread, 2) {}
    void Do() override { SmallWork(); }
};

// Times are the main thread's CPU time. The worst frame while a thousand small tasks wait must stay within the task
// budget plus one task: "cost" is that frame over the budget plus the longest single task measured in the same run, and
// must stay at or below 1.
void WorstFrameWithAThousandTasks(benchmark::State& state) {
    double worstFrame = 0;
    double longestTask = 0;
    double frames = 0;
    for (auto _ : state) {
        MGameApp app;
        app.Init();
        app.ZandrelUpdate(kFrameSeconds);  // the caches' first use is not the tasks' cost
        for (int i = 0; i < kTasks; ++i) app.GetTaskQueue().AddTask(new SmallTask);
        while (app.GetTaskQueue().GetTaskNum() > 0) {
            const double start = Now();
            app.ZandrelUpdate(kFrameSeconds);
            worstFrame = std::max(worstFrame, Now() - start);
            ++frames;
        }
        for (int i = 0; i < 64; ++i) {
            const double start = Now();
            SmallWork();
            longestTask = std::max(longestTask, Now() - start);
        }
        MViewportListenerManager::ReleaseInstance();
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["one_task_ms"] = longestTask;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["cost"] = worstFrame / (MGameApp::kDefaultTaskBudgetMs + longestTask);
}
BENCHMARK(WorstFrameWithAThousandTasks)->Iterations(5);

}  // namespace
