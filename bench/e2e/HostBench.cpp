#include <benchmark/benchmark.h>

#include <cstdlib>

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

/// While it lives, the software rasterizer of the runs draws on their render thread. Left to itself it draws on threads
/// of its own, whose memory keeps growing for thousands of frames when nothing waits for a frame to be shown, as
/// headless nothing does. That memory is the driver's and would hide ours.
class RasterizerOnTheRenderThread {
public:
    RasterizerOnTheRenderThread() { setenv("LP_NUM_THREADS", "0", 1); }
    ~RasterizerOnTheRenderThread() { unsetenv("LP_NUM_THREADS"); }
    RasterizerOnTheRenderThread(const RasterizerOnTheRenderThread&) = delete;
    RasterizerOnTheRenderThread& operator=(const RasterizerOnTheRenderThread&) = delete;
};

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
    const auto game = TestGame::SampleWith(R"lua(
        local ENDS = {{150, 1000}, {2450, 660}, {1390, 1480}, {1100, 100}}
        local frame, crossings, highest = 0, 0, 0
        require("core.events").on("Tick", function()
            local hero = require "game.hero"
            if not hero.person then return end
            frame = frame + 1
            if frame == 1 then
                require("game.settings").set("fps", 100000)
                hero.person.sprite:SetMoveSpeed(1)
            end
            if not hero.person.sprite:IsMoving() then
                crossings = crossings + 1
                hero.drinkPotion()
                hero.cast()
                hero.walkTo(unpack(ENDS[crossings % #ENDS + 1]))
            end

            -- Tiles come and go with the view, so what counts is the highest of each stretch.
            if frame % 50 ~= 0 then return end
            local status = io.open("/proc/self/status")
            highest = math.max(highest, status:read("*a"):match("VmRSS:%s*(%d+)") / 1024)
            status:close()
            if frame % 2000 ~= 0 then return end
            say(("MiB_to_%05d"):format(frame), highest)
            highest = 0
            if frame == 12000 then say("crossings", crossings) finish() end
        end)
    )lua");
    const char* const tapEnter = "10 down 0 180 140\n10 up 0 180 140\n";
    const RasterizerOnTheRenderThread rasterizer;
    for (auto _ : state) ReportSaid(state, game->Run(100000, tapEnter, "320x180"));
}
BENCHMARK(ResidentMemoryWhileCrossingTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The main thread's CPU time per frame in the sample game's village, over 600 frames while the hero walks to and fro,
/// with the software rasterizer on threads of its own as a device's GPU would be.
void SampleMainThreadPerFrame(benchmark::State& state) {
    const auto game = TestGame::SampleWith(R"lua(
        local ffi = require "ffi"
        ffi.cdef "typedef struct { long sec, nsec; } ThreadTime; int clock_gettime(int, ThreadTime*);"
        local THREAD_CPUTIME, now = 3, ffi.new("ThreadTime")
        local function cpu()
            ffi.C.clock_gettime(THREAD_CPUTIME, now)
            return tonumber(now.sec) + tonumber(now.nsec) * 1e-9
        end
        local ENDS = {{150, 1000}, {2450, 660}}
        local frame, turns, start = 0, 0, 0
        require("core.events").on("Tick", function()
            local hero = require "game.hero"
            if not hero.person then return end
            frame = frame + 1
            if frame == 1 then require("game.settings").set("fps", 100000) end
            if not hero.person.sprite:IsMoving() then
                turns = turns + 1
                hero.walkTo(unpack(ENDS[turns % #ENDS + 1]))
            end
            if frame == 100 then start = cpu() end
            if frame == 700 then
                say("main_thread_ms_per_frame", (cpu() - start) / 600 * 1000)
                finish()
            end
        end)
    )lua");
    const char* const tapEnter = "10 down 0 720 562\n10 up 0 720 562\n";
    for (auto _ : state) ReportSaid(state, game->Run(100000, tapEnter));
}
BENCHMARK(SampleMainThreadPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
