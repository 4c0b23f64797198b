/*
 * Builds the sample game's benchmark scripts from Lua fragments and turns what a run says into
 * counters. A script is one string, so a fragment with a local function has to come before the
 * code that calls it. The script measures and says its figures, and ReportSaid reads them once the
 * run has ended.
 */
#include "bench/e2e/SampleRuns.h"

#include <cstdlib>

const char kVillageFrames[] = R"lua(
        local function eachVillageFrame(each)
            local frame = 0
            require("core.events").on("Tick", function()
                local hero = require "game.hero"
                if not hero.person then return end
                frame = frame + 1
                if frame == 1 then require("game.settings").set("fps", 100000) end
                each(frame, hero)
            end)
        end
)lua";

// Both frames are matched exactly, so a script must call this on every frame: with `from` 100 the
// clock is read at frames 100 and 700. The tonumber calls keep LuaJIT from doing the sum in 64-bit
// integers, where 1e-9 would become 0.
const char kMainThreadTimer[] = R"lua(
        local ffi = require "ffi"
        ffi.cdef "typedef struct { long sec, nsec; } ThreadTime; int clock_gettime(int, ThreadTime*);"
        local THREAD_CPUTIME, now, start = 3, ffi.new("ThreadTime"), 0
        local function cpu()
            ffi.C.clock_gettime(THREAD_CPUTIME, now)
            return tonumber(now.sec) + tonumber(now.nsec) * 1e-9
        end
        local function timeMainThread(frame, from)
            if frame == from then start = cpu() end
            if frame == from + 600 then
                say("main_thread_ms_per_frame", (cpu() - start) / 600 * 1000)
                finish()
            end
        end
)lua";

// A failed run reports its output as the error and sets no counters. Each line needs a blank and
// then a number, since substr and stod throw otherwise; a repeated name keeps its last value.
void ReportSaid(benchmark::State& state, const HostRun& run) {
    if (run.status != 0) return state.SkipWithError(run.output.c_str());
    for (const std::string& line : run.Lines()) {
        const size_t blank = line.find(' ');
        state.counters[line.substr(0, blank)] = std::stod(line.substr(blank));
    }
}

RasterizerOnTheRenderThread::RasterizerOnTheRenderThread() {
    setenv("LP_NUM_THREADS", "0", 1);
}

// Removes the variable rather than restoring an earlier value, so lifetimes must not overlap.
RasterizerOnTheRenderThread::~RasterizerOnTheRenderThread() {
    unsetenv("LP_NUM_THREADS");
}

void ResidentMemoryWhileTheHeroCrosses(benchmark::State& state, const std::string& setUp) {
    // `crossings` is raised before it picks the end, so the first walk goes to the second entry,
    // and the fourth wraps round to the first.
    const auto game = TestGame::SampleWith(setUp + kVillageFrames + R"lua(
        local ENDS = {{150, 1000}, {2450, 660}, {1390, 1480}, {1100, 100}}
        local crossings, highest = 0, 0
        eachVillageFrame(function(frame, hero)
            if frame == 1 then hero.person.sprite:SetMoveSpeed(1) end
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
    // The tap's position goes with the 320x180 size passed below; change them together.
    const char* const tapEnter = "10 down 0 180 140\n10 up 0 180 140\n";
    const RasterizerOnTheRenderThread rasterizer;
    for (auto _ : state) ReportSaid(state, game->Run(100000, tapEnter, "320x180"));
}
