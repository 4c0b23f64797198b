#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "support/engine/Crowd.h"

using namespace Zandrel;

namespace {

/// The ground that each object has to itself, in square pixels: a busy market.
constexpr double kAreaPerObject = 6000;

/// The yardstick: what finding the relations costs when nothing is kept between frames, without any sorting.
void CompareAllPairs(const std::vector<TopologySortBase>& objects) {
    int relations = 0;
    for (const auto& a : objects) {
        for (const auto& b : objects) relations += a.rect.IsBehind(b.rect);
    }
    benchmark::DoNotOptimize(relations);
}

/// A frame of range(0) footprints, of which range(1) per cent move.
void DrawOrderSort(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Crowd crowd(count, static_cast<int>(std::sqrt(count * kAreaPerObject)));
    RectTopologyList list;
    std::vector<TopologySortBase> entries;
    const auto frame = [&] {
        for (int64_t i = 0; i < count * state.range(1) / 100; ++i) crowd.MoveOne();
        entries = crowd.objects;
        benchmark::DoNotOptimize(list.Dump(entries, true));
    };
    CompareWithYardstick(state, frame, [&] { CompareAllPairs(crowd.objects); });
    state.counters["allocations"] = static_cast<double>(AllocationsOf(frame));
}
BENCHMARK(DrawOrderSort)->ArgsProduct({{100, 500, 2000}, {0, 10}})->Unit(benchmark::kMicrosecond);

/// A frame in which range(1) per cent of the crowd moves, for a crowd ten times as large on ten times the ground,
/// against the same for the smaller crowd: a cost near 10 is linear growth.
void DrawOrderGrowthAtConstantDensity(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto frameOf = [&state](int objects) {
        auto crowd = std::make_shared<Crowd>(objects, static_cast<int>(std::sqrt(objects * kAreaPerObject)));
        auto list = std::make_shared<RectTopologyList>();
        return [&state, crowd, list, objects] {
            for (int64_t i = 0; i < objects * state.range(1) / 100; ++i) crowd->MoveOne();
            std::vector<TopologySortBase> entries = crowd->objects;
            benchmark::DoNotOptimize(list->Dump(entries, true));
        };
    };
    CompareWithYardstick(state, frameOf(count * 10), frameOf(count));
}
BENCHMARK(DrawOrderGrowthAtConstantDensity)->ArgsProduct({{500}, {10, 100}})->Unit(benchmark::kMicrosecond);

/// A tenth of range(0) objects on one 1280 x 720 view stepping to and fro, against the same frame with all standing.
/// "per_neighbour_ns", what one move costs over the images that its image crosses, should stay flat as the crowd
/// thickens; it would grow with the crowd if a move cost the square of its neighbours.
void DrawOrderMovesInACrowdedView(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const int moving = count / 10;
    Crowd crowd(count, 800);
    RectTopologyList list;
    std::vector<TopologySortBase> entries = crowd.objects;
    list.Dump(entries, true);
    int64_t neighbours = 0;
    for (int i = 0; i < moving; ++i) {
        for (const auto& other : crowd.objects)
            neighbours += other.rect.bounding.IsCross(crowd.objects[i].rect.bounding);
    }
    int step = 0;
    const auto move = [&] {
        const CPOINT by(++step % 2 ? 1 : -1, 0);
        for (int i = 0; i < moving; ++i) crowd.objects[i].rect.base = crowd.objects[i].rect.base + by;
        entries = crowd.objects;
        benchmark::DoNotOptimize(list.Dump(entries, false));
    };
    const auto standing = [&] {
        entries = crowd.objects;
        benchmark::DoNotOptimize(list.Dump(entries, false));
    };
    CompareWithYardstick(state, move, standing);
    const double movesCost = state.counters["ours_s"] - state.counters["yardstick_s"];
    state.counters["neighbours"] = static_cast<double>(neighbours) / moving;
    state.counters["per_neighbour_ns"] = movesCost * 1e9 / static_cast<double>(std::max<int64_t>(neighbours, 1));
}
BENCHMARK(DrawOrderMovesInACrowdedView)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
