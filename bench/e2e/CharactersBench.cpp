// The sample game's village frame with ten more 3D characters walking to and fro around the standing hero, against
// the same frame without them, in the same run: the main thread's CPU time per frame of each, over 600 frames once the
// characters have loaded, with the software rasterizer on threads of its own as a device's GPU would be.
// "ratio" is the frame with them over the frame without; "ms_per_character" what each of the ten adds.
//
// ResidentMemoryWhileThe3DHeroCrossesTheMap: the resident size, highest of each stretch of 2,000 frames, while the
// sample's hero in his 3D figure crosses the village from end to end, again and again, casting his 3D spell and
// sending his missile at the nearest 3D villager at each turn.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "support/e2e/HostRun.h"

namespace {

constexpr int kCharacters = 10;

/// The main thread's milliseconds per frame of the village, with `characters` walkers placed round the hero.
double MainThreadMsPerFrame(benchmark::State& state, int characters) {
    const auto game = TestGame::SampleWith("local CHARACTERS = " + std::to_string(characters) + R"lua(
        local ffi = require "ffi"
        ffi.cdef "typedef struct { long sec, nsec; } ThreadTime; int clock_gettime(int, ThreadTime*);"
        local THREAD_CPUTIME, now = 3, ffi.new("ThreadTime")
        local function cpu()
            ffi.C.clock_gettime(THREAD_CPUTIME, now)
            return tonumber(now.sec) + tonumber(now.nsec) * 1e-9
        end
        local CENTRE, RADIUS, STRIDE = {x = 1428, y = 792}, {x = 240, y = 140}, 60
        local walkers, frame, start = {}, 0, 0
        require("core.events").on("Tick", function()
            local hero = require "game.hero"
            if not hero.person then return end
            frame = frame + 1
            if frame == 1 then
                require("game.settings").set("fps", 100000)
                local Person = require "game.person"
                for i = 1, CHARACTERS do
                    local angle = i / CHARACTERS * 2 * math.pi
                    local x = CENTRE.x + math.cos(angle) * RADIUS.x
                    local y = CENTRE.y + math.sin(angle) * RADIUS.y
                    local person = Person.new("Walker " .. i, "FFFFFFFF", "walker", x, y)
                    person.sprite:SetMoveSpeed(0.06)
                    walkers[i] = {person = person, ends = {{x - STRIDE, y}, {x + STRIDE, y}}, leg = 0}
                end
            end
            for _, walker in ipairs(walkers) do
                walker.person:update()
                if not walker.person.sprite:IsMoving() then
                    walker.leg = walker.leg + 1
                    walker.person:walkTo(unpack(walker.ends[walker.leg % 2 + 1]))
                end
            end
            if frame == 200 then start = cpu() end
            if frame == 800 then
                say("main_thread_ms_per_frame", (cpu() - start) / 600 * 1000)
                finish()
            end
        end)
    )lua");
    const char* const tapEnter = "10 down 0 720 562\n10 up 0 720 562\n";
    const HostRun run = game->Run(100000, tapEnter);
    const std::vector<std::string> said = run.Lines("> main_thread_ms_per_frame ");
    if (run.status != 0 || said.size() != 1) {
        state.SkipWithError(run.output.c_str());
        return 0;
    }
    return std::stod(said.front());
}

void SampleFrameWithTenCharacters(benchmark::State& state) {
    for (auto _ : state) {
        const double without = MainThreadMsPerFrame(state, 0);
        const double with = MainThreadMsPerFrame(state, kCharacters);
        if (without <= 0 || with <= 0) return;
        state.counters["ms_without"] = without;
        state.counters["ms_with"] = with;
        state.counters["ratio"] = with / without;
        state.counters["ms_per_character"] = (with - without) / kCharacters;
    }
}
BENCHMARK(SampleFrameWithTenCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);

void ResidentMemoryWhileThe3DHeroCrossesTheMap(benchmark::State& state) {
    const auto game = TestGame::SampleWith(R"lua(
        require("game.settings").set("figure", "walker")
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
    setenv("LP_NUM_THREADS", "0", 1);  // the rasterizer on the render thread: see the host benchmarks
    for (auto _ : state) {
        const HostRun run = game->Run(100000, tapEnter, "320x180");
        if (run.status != 0) return state.SkipWithError(run.output.c_str());
        for (const std::string& line : run.Lines()) {
            const size_t blank = line.find(' ');
            state.counters[line.substr(0, blank)] = std::stod(line.substr(blank));
        }
    }
    unsetenv("LP_NUM_THREADS");
}
BENCHMARK(ResidentMemoryWhileThe3DHeroCrossesTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
