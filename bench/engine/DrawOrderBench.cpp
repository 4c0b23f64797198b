#include <cmath>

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
    state.counters["allocations"] = static_cast<double>(CountAllocations(frame));
}
BENCHMARK(DrawOrderSort)->ArgsProduct({{100, 500, 2000}, {0, 10}})->Unit(benchmark::kMicrosecond);

}  // namespace
