#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/ThreadTime.h"
#include "scene/app/MGameApp.h"
#include "scene/frame/MRenderFrame2D.h"
#include "scene/tasks/IMTask.h"
#include "scene/viewport/IMViewportListener.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/HeadlessGL.h"

using namespace Fennibar;

namespace {

constexpr int kTasks = 1000;
constexpr int kWorkPerTask = 20000;
constexpr float kFrameSeconds = 0.016f;

/// A small piece of main-thread work, such as creating one GPU object.
void SmallWork() {
    unsigned value = 1;
    for (int i = 0; i < kWorkPerTask; ++i) benchmark::DoNotOptimize(value = value * 1664525u + 1013904223u);
}

/// Keeps the longest time one of them took.
class SmallTask final : public IMTask {
public:
    explicit SmallTask(double& longest) : IMTask(MThreadPool::kMainThread, 2), mLongest(longest) {}
    void Do() override;

private:
    double& mLongest;
};

void SmallTask::Do() {
    const double start = ThreadMilliseconds();
    SmallWork();
    mLongest = std::max(mLongest, ThreadMilliseconds() - start);
}

// Times are the main thread's CPU time. The worst frame while a thousand small tasks wait must stay within the task
// budget plus one task: "cost" is that frame over the budget plus the longest of the tasks it ran, and must stay at or
// below 1.
void WorstFrameWithAThousandTasks(benchmark::State& state) {
    double worstFrame = 0;
    double longestTask = 0;
    double frames = 0;
    for (auto _ : state) {
        MGameApp app;
        app.Init();
        app.ZandrelUpdate(kFrameSeconds);  // the caches' first use is not the tasks' cost
        for (int i = 0; i < kTasks; ++i) app.GetTaskQueue().AddTask(new SmallTask(longestTask));
        while (app.GetTaskQueue().GetTaskNum() > 0) {
            const double start = ThreadMilliseconds();
            app.ZandrelUpdate(kFrameSeconds);
            worstFrame = std::max(worstFrame, ThreadMilliseconds() - start);
            ++frames;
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

namespace {

// What the 3D part adds to a frame of the 2D engine while no 3D node exists: the application's frame with an empty
// queue, and the two camera placements of the 2D render frame. The yardstick is the 5% of a 60 Hz frame that it may
// cost: "cost" must stay at or below 1.
void IdleThreeDFrame(benchmark::State& state) {
    RenderDevice device(64, 48);
    const MountedRoot files(MountedRoot::kWithData);
    MGameApp app;
    app.Init();
    MRenderFrame2D frame;
    frame.SetLogicSize(1024, 768);
    frame.BuildRenderFrame();
    double spent = 0;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        app.ZandrelUpdate(kFrameSeconds);
        frame.SetCameraPos(100, 200, 1124, 968);
        frame.UpdateRenderParameter(1024, 768, 10000);
        frame.SetCameraPos(0, 0, 1024, 768);
        frame.UpdateRenderParameter(1024, 768, 10000);
        spent += ThreadMilliseconds() - start;
    }
    MViewportListenerManager::ReleaseInstance();
    MaterialManager::GetInstance()->ReleaseAll();
    constexpr double kAllowedMs = 1000.0 / 60 * 0.05;
    const double perFrame = spent / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame;
    state.counters["cost"] = perFrame / kAllowedMs;
}
BENCHMARK(IdleThreeDFrame);

}  // namespace
