#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "render/IMResManager.h"

using namespace Fennibar;

namespace {

constexpr int kNames = 10;
constexpr int kLookUps = 4096;

struct Resource {
    int mValue = 0;
};
using ResourcePtr = MSafeRefCountPtr<Resource>;

/// Names as asset files are named.
std::vector<MString> AssetNames() {
    std::vector<MString> names;
    for (int i = 0; i < kNames; ++i) names.emplace_back("/effect/skill/fire_" + std::to_string(i) + "/hit.amd");
    return names;
}

/// Hits in the cache of a manager against finding the same names in a standard map. "allocations" counts what the
/// hits allocate.
void CacheHitAgainstUnorderedMap(benchmark::State& state) {
    // Counted pointers count with atomics once the program has started a thread, as the engine's always has.
    std::thread([] {}).join();
    const std::vector<MString> names = AssetNames();
    MSafeResManager<Resource, 10> manager;
    std::unordered_map<std::string, ResourcePtr> map;
    for (const MString& name : names) {
        const ResourcePtr resource = MakeSafeRefCounted<Resource>();
        manager.InsertData(name, resource, false);
        map.emplace(name, resource);
    }

    ResourcePtr found;
    const auto hits = [&] {
        for (int i = 0; i < kLookUps; ++i) {
            manager.CreateOrRetrieve(names[i % kNames], found);
            benchmark::DoNotOptimize(found);
        }
    };
    const auto yardstick = [&] {
        for (int i = 0; i < kLookUps; ++i) {
            const auto entry = map.find(names[i % kNames]);
            benchmark::DoNotOptimize(entry);
        }
    };
    state.counters["allocations"] = static_cast<double>(AllocationsOf(hits));
    CompareWithYardstick(state, hits, yardstick);
}
BENCHMARK(CacheHitAgainstUnorderedMap);

}  // namespace
