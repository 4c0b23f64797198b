#include <benchmark/benchmark.h>

#include "support/e2e/HostRun.h"

namespace {

/// Reports each "> name value" line of a run as a counter.
void ReportSaid(benchmark::State& state, const HostRun& run) {
    if (run.status != 0) return state.SkipWithError(run.output.c_str());
    for (const std::string& line : run.Lines()) {
        const size_t blank = line.find(' ');
        state.counters[line.substr(0, blank)] = std::stod(line.substr(blank));
    }
}

/// From nativeInit to the first tick, with the frames in between not paced.
void TimeToFirstTick(benchmark::State& state) {
    const TestGame game(R"lua(
        app:SetFPS(100000)
        on("Tick", function()
            say("ms", (select(2, ScriptBridge.callStaticMethod("com/orvo/test/Probe", "millisSinceSurface", {}, "()F"))))
        end)
    )lua");
    for (auto _ : state) ReportSaid(state, game.Run(10));
}
BENCHMARK(TimeToFirstTick)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Resident memory after 1,000 frames and after 10,000 more, while a script draws and makes garbage.
void ResidentMemoryOverFrames(benchmark::State& state) {
    TestGame game(R"lua(
        app:SetFPS(100000)
        local renderer = engine:GetRenderer()
        local picture = renderer:LoadPicture("/test/dot.png")
        local frame = 0
        on("RenderUI", function()
            frame = frame + 1
            for i = 1, 20 do renderer:DrawPicture(picture, Zandrel.FRECT(i, i, i + 16, i + 16), 0xFFFFFFFF) end
            if frame == 1000 or frame == 11000 then
                local status = io.open("/proc/self/status"):read("*a")
                say("MiB_at_" .. frame, status:match("VmRSS:%s*(%d+)") / 1024)
            end
        end)
    )lua");
    game.Add("/test/dot.png", Frame(16, 16, kRed).EncodePng());
    for (auto _ : state) ReportSaid(state, game.Run(11010, "", "320x180"));
}
BENCHMARK(ResidentMemoryOverFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
