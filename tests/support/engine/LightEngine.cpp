/*
 * Lets a test decide when time passes and when finished reads are handed back, while a real worker
 * does the reading.
 */
#include "support/engine/LightEngine.h"

#include <future>

using namespace Zandrel;

void WaitUntilIdle(Executor& executor) {
    struct Marker final : Executor::SimpleTask {
        void Execute() override {}
        void Destroy() override {
            reached.set_value();
            delete this;
        }
        std::promise<void> reached;
    };

    // With the lowest priority, the marker is the last to be taken.
    auto* marker = new Marker;
    // The future is taken before queuing, because the worker may delete the marker at any moment
    // afterwards.
    const auto reached = marker->reached.get_future();
    // Destroying a refused marker fulfils its promise, so the wait below still ends.
    if (!executor.AddTask(marker)) marker->Destroy();
    reached.wait();
}

LightEngine::LightEngine() {
    config.Init();
    fileIO.GetExecutor().Init();
}

void LightEngine::Step(unsigned milliseconds) {
    clock.Advance(milliseconds);
    mTick = GetMilliSeconds();
    tasks.RunUserTask();
    fileIO.OnUpdate();
}

void LightEngine::WaitForWorker() {
    WaitUntilIdle(fileIO.GetExecutor());
}

void LightEngine::FinishReads() {
    while (fileIO.GetPendingCount() > 0) {
        WaitForWorker();
        fileIO.OnUpdate();
    }
}
