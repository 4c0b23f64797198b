#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "bench/support/Yardstick.h"
#include "support/runtime/GladeEngine.h"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kMeasuredFrames = 600;

/// Milliseconds of this thread's CPU time, which a busy machine's preemption does not inflate.
double Now() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The main thread's CPU time per frame of the engine in the glade, a hero walking to and fro and nothing of 3D.
double MillisecondsPerFrame(bool bridge) {
    GladeEngine world(bridge);
    world.EnterGlade();
    world.AddWalker();
    const auto frame = [&world] {
        world.KeepWalking();
        world.host.Frames(1);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    const double start = Now();
    for (int i = 0; i < kMeasuredFrames; ++i) frame();
    return (Now() - start) / kMeasuredFrames;
}

// The 3D bridge's cost to a frame without 3D nodes: "cost" is the main thread's CPU time per frame with the bridge
// over the same without it, the engine as it was before it had one. It must stay at or below 1.05.
void FrameWithTheBridgeAndNoThreeDNode(benchmark::State& state) {
    std::vector<double> with, without;
    for (auto _ : state) {
        with.push_back(MillisecondsPerFrame(true));
        without.push_back(MillisecondsPerFrame(false));
    }
    const double ours = BenchDetail::Median(with), yardstick = BenchDetail::Median(without);
    state.counters["with_bridge_ms"] = ours;
    state.counters["without_bridge_ms"] = yardstick;
    state.counters["cost"] = ours / yardstick;
}
BENCHMARK(FrameWithTheBridgeAndNoThreeDNode)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
