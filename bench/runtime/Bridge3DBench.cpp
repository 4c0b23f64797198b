#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/ThreadTime.h"
#include "bench/support/Yardstick.h"
#include "runtime/QV3DEngine.h"
#include "support/engine/QuietApp.h"
#include "support/runtime/GladeEngine.h"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kMeasuredFrames = 600;

template <class Frame>
double MillisecondsPerFrame(Frame frame) {
    for (int i = 0; i < kWarmFrames; ++i) frame();
    const double start = ThreadMilliseconds();
    for (int i = 0; i < kMeasuredFrames; ++i) frame();
    return (ThreadMilliseconds() - start) / kMeasuredFrames;
}

/// The main thread's CPU time per frame of the engine in the glade, a hero walking to and fro and nothing of 3D.
double InTheGlade(bool bridge) {
    GladeEngine world(bridge);
    world.EnterGlade();
    world.AddWalker();
    return MillisecondsPerFrame([&world] {
        world.KeepWalking();
        world.host.Frames(1);
    });
}

/// The same in the sample game's village, with its own animations and nothing of 3D.
double InTheVillage(bool bridge) {
    QuietApp<> app;
    EngineHost host(1280 / 4, 720 / 4);
    EnterSampleVillage(host, &app, bridge);
    return MillisecondsPerFrame([&host] { host.Frames(1); });
}

/// The main thread's CPU time of the bridge's own step of a frame, the 3D game's update, in the village.
double BridgeUpdateInTheVillage() {
    QuietApp<> app;
    EngineHost host(1280 / 4, 720 / 4);
    EnterSampleVillage(host, &app, true);
    host.Frames(kWarmFrames);
    return MillisecondsPerFrame([] { Zandrel::QV3DEngine::GetInstance()->Update(16); });
}

// The 3D bridge's cost to a frame without 3D nodes: "cost" is the main thread's CPU time per frame with the bridge
// over the same without it, the engine as it was before it had one. It must stay at or below 1.05.
// "update_share" is the bridge's update alone over the frame without the bridge, measured beside it: a figure that
// the machine's load sways less.
void CompareTheBridge(benchmark::State& state, double (*measure)(bool), double (*update)() = nullptr) {
    std::vector<double> with, without, updates;
    for (auto _ : state) {
        with.push_back(measure(true));
        without.push_back(measure(false));
        if (update) updates.push_back(update());
    }
    const double ours = BenchDetail::Median(with), yardstick = BenchDetail::Median(without);
    state.counters["with_bridge_ms"] = ours;
    state.counters["without_bridge_ms"] = yardstick;
    state.counters["cost"] = ours / yardstick;
    if (update) state.counters["update_share"] = BenchDetail::Median(updates) / yardstick;
}

void GladeFrameWithTheBridgeAndNoThreeDNode(benchmark::State& state) {
    CompareTheBridge(state, &InTheGlade);
}
BENCHMARK(GladeFrameWithTheBridgeAndNoThreeDNode)->Iterations(5)->Unit(benchmark::kMillisecond);

void SampleVillageFrameWithTheBridgeAndNoThreeDNode(benchmark::State& state) {
    CompareTheBridge(state, &InTheVillage, &BridgeUpdateInTheVillage);
}
BENCHMARK(SampleVillageFrameWithTheBridgeAndNoThreeDNode)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
