#include <benchmark/benchmark.h>

#include <string>

#include "bench/e2e/SampleRuns.h"

namespace {

/// From nativeInit to the first tick, with the frames in between not paced. The main loop starts in frame 10, but
/// ticks only once a millisecond has passed, so the run has frames to spare.
void TimeToFirstTick(benchmark::State& state) {
    const TestGame game(R"lua(
        app:SetFPS(100000)
        on("Tick", function()
            say("ms", (select(2, ScriptBridge.callStaticMethod("com/orvo/test/Probe", "millisSinceSurface", {}, "()F"))))
            on("Tick", nil)
        end)
    )lua");
    for (auto _ : state) ReportSaid(state, game.Run(1000));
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
                local status = io.open("/proc/self/status")
                say("MiB_at_" .. frame, status:read("*a"):match("VmRSS:%s*(%d+)") / 1024)
                status:close()
            end
        end)
    )lua");
    game.Add("/test/dot.png", Frame(16, 16, kRed).EncodePng());
    const RasterizerOnTheRenderThread rasterizer;
    for (auto _ : state) ReportSaid(state, game.Run(11010, "", "320x180"));
}
BENCHMARK(ResidentMemoryOverFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The same while the sample game's hero crosses its map from end to end, again and again, casting his spell at each
/// turn. The first 2,000 frames see all of the way.
void ResidentMemoryWhileCrossingTheMap(benchmark::State& state) {
    ResidentMemoryWhileTheHeroCrosses(state, "");
}
BENCHMARK(ResidentMemoryWhileCrossingTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The main thread's CPU time per frame in the sample game's village, over 600 frames while the hero walks to and fro,
/// with the software rasterizer on threads of its own as a device's GPU would be.
void SampleMainThreadPerFrame(benchmark::State& state) {
    const auto game = TestGame::SampleWith(std::string(kVillageFrames) + kMainThreadTimer + R"lua(
        local ENDS = {{150, 1000}, {2450, 660}}
        local turns = 0
        eachVillageFrame(function(frame, hero)
            if not hero.person.sprite:IsMoving() then
                turns = turns + 1
                hero.walkTo(unpack(ENDS[turns % #ENDS + 1]))
            end
            timeMainThread(frame, 100)
        end)
    )lua");
    const char* const tapEnter = "10 down 0 720 562\n10 up 0 720 562\n";
    for (auto _ : state) ReportSaid(state, game->Run(100000, tapEnter));
}
BENCHMARK(SampleMainThreadPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
