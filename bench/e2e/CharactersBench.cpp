// The sample game's village frame with ten more 3D characters walking to and fro around the standing hero, against
// the same frame without them, in the same run: the main thread's CPU time per frame of each, over 600 frames once the
// characters have loaded, with the software rasterizer on threads of its own as a device's GPU would be.
// "ratio" is the frame with them over the frame without; "ms_per_character" what each of the ten adds.
//
// ResidentMemoryWhileThe3DHeroCrossesTheMap: the resident size, highest of each stretch of 2,000 frames, while the
// sample's hero in his 3D figure crosses the village from end to end, again and again, casting his 3D spell and
// sending his missile at the nearest 3D villager at each turn.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/e2e/SampleRuns.h"

namespace {

constexpr int kCharacters = 10;

/// The main thread's milliseconds per frame of the village, with `characters` walkers placed round the hero.
double MainThreadMsPerFrame(benchmark::State& state, int characters) {
    const auto game = TestGame::SampleWith("local CHARACTERS = " + std::to_string(characters) + kVillageFrames +
                                           kMainThreadTimer + R"lua(
        local CENTRE, RADIUS, STRIDE = {x = 1428, y = 792}, {x = 240, y = 140}, 60
        local walkers = {}
        eachVillageFrame(function(frame)
            if frame == 1 then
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
            timeMainThread(frame, 200)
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
    ResidentMemoryWhileTheHeroCrosses(state, R"lua(require("game.settings").set("figure", "walker"))lua");
}
BENCHMARK(ResidentMemoryWhileThe3DHeroCrossesTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
