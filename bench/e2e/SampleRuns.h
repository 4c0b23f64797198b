#pragma once

// What the benchmarks that run a game through the host share.

#include <benchmark/benchmark.h>

#include <string>

#include "support/e2e/HostRun.h"

/// Reports each "> name value" line of a run as a counter.
void ReportSaid(benchmark::State& state, const HostRun& run);

/// While it lives, the software rasterizer of the runs draws on their render thread. Left to itself it draws on threads
/// of its own, whose memory keeps growing for thousands of frames when nothing waits for a frame to be shown, as
/// headless nothing does. That memory is the driver's and would hide ours.
class RasterizerOnTheRenderThread {
public:
    RasterizerOnTheRenderThread();
    ~RasterizerOnTheRenderThread();
    RasterizerOnTheRenderThread(const RasterizerOnTheRenderThread&) = delete;
    RasterizerOnTheRenderThread& operator=(const RasterizerOnTheRenderThread&) = delete;
};

/// A script's `eachVillageFrame(each)`: calls `each(frame, hero)` on each tick once the sample game's hero stands in
/// the village, with those frames counted from 1 and, from the first, no longer paced.
extern const char kVillageFrames[];

/// A script's `timeMainThread(frame, from)`, called from a tick: from frame `from` on, it times 600 frames of the
/// main thread's CPU time, says "main_thread_ms_per_frame" and finishes the run.
extern const char kMainThreadTimer[];

/// Reports the resident size, highest of each stretch of 2,000 frames up to 12,000, while the sample game's hero
/// crosses its map from end to end, again and again, casting his spell at each turn; `setUp` is the script's start.
void ResidentMemoryWhileTheHeroCrosses(benchmark::State& state, const std::string& setUp);
