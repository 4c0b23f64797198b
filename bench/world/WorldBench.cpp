#include <GLES2/gl2.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "bench/support/Allocations.h"
#include "bench/support/Love.h"
#include "bench/support/Yardstick.h"
#include "render/AppSettings.h"
#include "support/platform/Paths.h"
#include "support/world/WorldStage.h"

using namespace Zandrel;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// Two woods of one pattern, "wide" sixteen times as large as "small". Every column of regions has its own pictures.
constexpr char kWoods[] = R"(
for n in range(64):
    m.Image(128, 128, ((32, 120), (96, 120))).write(root, f"/map/ele/tree{n}", lambda x, y: (0, 100 + n, 0, 255))
for name, side in ("small", 1), ("wide", 4):
    g = glade(4096 * side, 2048 * side)
    for x in range(0, g.width, 256):
        for y in range(0, g.height, 256):
            g.place(m.ELEMENT, f"/map/ele/tree{x // 256}", m.SORTED_LAYER, (x, y, x + 128, y + 128))
    put(f"/map/{name}/map.rmp", g.encode())
)";

struct Woods : WorldStage {
    explicit Woods(int width = kWidth, int height = kHeight) : WorldStage(kWoods, width, height) {}

    void Enter(const char* map) { world->LoadMap(map, "", {2048, 1024}, 0, false, false); }
    void Draw() {
        Render();
        glFinish();
    }

    /// A place within kWidth x kHeight of the view's left top, the same sequence of places in every run.
    CPOINT Somewhere() { return world->GetViewport().LeftTop() + CPOINT(random() % kWidth, random() % kHeight); }

    /// Sends each of `walkers` that stands on to somewhere else.
    void WalkOn(const std::vector<ISprite*>& walkers) {
        for (ISprite* sprite : walkers) {
            if (sprite->IsMoving()) continue;
            const CPOINT target = Somewhere();
            sprite->MoveTo(target.x, target.y, 0, nullptr);
        }
    }

    std::mt19937 random{1};
};

/// The cost is that of updating and sorting, against drawing, with every sprite in the view.
void World_UpdateAndSort500WalkingSprites(benchmark::State& state) {
    Woods woods;
    woods.Enter("small");
    std::vector<ISprite*> crowd;
    for (int i = 0; i < 500; ++i) crowd.push_back(woods.AddHero(woods.Somewhere()));

    const auto update = [&] {
        woods.WalkOn(crowd);
        woods.Update();
    };
    CompareWithYardstick(state, update, [&] { woods.Draw(); });
}
BENCHMARK(World_UpdateAndSort500WalkingSprites)->UseRealTime();

/// A whole frame with 5,000 heroes in one view, all walking, against the same frame with all standing.
void World_FrameOf5000HeroesWalking(benchmark::State& state) {
    constexpr int kHeroes = 5000;
    Woods woods;
    woods.Enter("small");
    auto standing = std::make_unique<World>(&woods.engine, kWidth, kHeight);
    standing->Init();
    std::vector<ISprite*> walkers;
    for (int i = 0; i < kHeroes; ++i) walkers.push_back(woods.AddHero(woods.Somewhere()));
    woods.world.swap(standing);
    woods.Enter("small");
    for (int i = 0; i < kHeroes; ++i) woods.AddHero(woods.Somewhere());
    woods.world.swap(standing);

    const auto walking = [&] {
        woods.WalkOn(walkers);
        woods.Update();
        woods.Draw();
    };
    const auto still = [&] {
        woods.world.swap(standing);
        woods.Update();
        woods.Draw();
        woods.world.swap(standing);
    };
    CompareWithYardstick(state, walking, still);
    const uint32_t drawsBefore = Fennibar::gSAppStats.mDrawCallCount;
    walking();
    state.counters["draws"] = Fennibar::gSAppStats.mDrawCallCount - drawsBefore;
}
BENCHMARK(World_FrameOf5000HeroesWalking)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// 5,000 heroes in one view, standing (range(0) 0) or each walking to a place in the view and on to another, against
/// LÖVE sorting the same sprites by their feet and drawing them (bench/draw/love). "update" is the world's update with
/// its draw-order sort, against LÖVE's walking and sorting; "frame" is that and handing the drawing over.
void World_5000HeroesAgainstLove(benchmark::State& state) {
    constexpr int kHeroes = 5000;
    const bool walking = state.range(0) != 0;
    Woods woods;
    woods.Enter("small");
    std::vector<ISprite*> crowd;
    for (int i = 0; i < kHeroes; ++i) crowd.push_back(woods.AddHero(woods.Somewhere()));
    const auto update = [&] {
        if (walking) woods.WalkOn(crowd);
        woods.Update();
    };
    update();
    woods.Draw();
    state.counters["allocations"] = static_cast<double>(AllocationsOf([&] {
        update();
        woods.Render();
    }));
    glFinish();

    std::vector<double> updates, frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        update();
        updates.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        woods.Render();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        glFinish();
    }
    const auto love = RunLove(SourcePath("bench/draw/love"), walking ? "crowd walking" : "crowd standing");
    if (!love) return state.SkipWithError("LÖVE did not run: love and xvfb-run are among the benchmark packages");
    state.counters["update_s"] = BenchDetail::Median(updates);
    state.counters["frame_s"] = BenchDetail::Median(frames);
    state.counters["love_update_s"] = love->at("update");
    state.counters["love_frame_s"] = love->at("frame");
    state.counters["update_cost"] = state.counters["update_s"] / love->at("update");
    state.counters["frame_cost"] = state.counters["frame_s"] / love->at("frame");
}
BENCHMARK(World_5000HeroesAgainstLove)->Arg(0)->Arg(1)->Iterations(61)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A scrolling frame on the wide map, against the same frame on the small one.
void World_FrameOnAMapSixteenTimesAsLarge(benchmark::State& state) {
    Woods woods;
    woods.Enter("wide");
    auto other = std::make_unique<World>(&woods.engine, kWidth, kHeight);
    other->Init();
    woods.world.swap(other);
    woods.Enter("small");

    int step = 0;
    const auto frameOfTheOtherWorld = [&] {
        woods.world.swap(other);
        woods.world->SetViewportLT(1000 + step++ / 2 * 8 % 1024, 600);
        woods.Update();
        woods.Draw();
    };
    CompareWithYardstick(state, frameOfTheOtherWorld, frameOfTheOtherWorld);
}
BENCHMARK(World_FrameOnAMapSixteenTimesAsLarge)->UseRealTime();

double ResidentMegabytes() {
    double pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// The hero crosses the wide map, to and fro, for 10,000 frames. The first crossing fills the caches.
void World_MemoryWhileCrossingTheMap(benchmark::State& state) {
    constexpr int kFrames = 10'000;
    Woods woods(kWidth / 4, kHeight / 4);  // A software renderer would take minutes over a full screen.
    woods.engine.asyncRead = true;
    ISprite* const hero = woods.AddHero({});
    woods.world->AttachCameraTo(hero);
    woods.Enter("wide");
    hero->SetMoveSpeed(0.4f);

    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (!hero->IsMoving()) hero->MoveTo(hero->GetLocation().x < 8000 ? 16000 : 300, 1024, 0, nullptr);
            woods.Update();
            woods.Draw();
            if (frame == kFrames / 5) state.counters["early_MB"] = ResidentMegabytes();
        }
    }
    state.counters["late_MB"] = ResidentMegabytes();
    state.counters["map_pictures"] = woods.CountMapPictures();
}
BENCHMARK(World_MemoryWhileCrossingTheMap)->Iterations(1)->UseRealTime();

}  // namespace
