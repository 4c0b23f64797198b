/*
 * Times the base library's reference-counted pointer, vectors and maps against their standard
 * counterparts. Each benchmark hands two callables that do the same work to CompareWithYardstick,
 * ours first and the standard one second. Containers are built afresh inside the callables, so
 * growth and destruction are part of what is measured.
 */
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/containers/CMap.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"
#include "bench/support/Yardstick.h"

using namespace Fennibar;

namespace {

constexpr int kItems = 4096;

template <class Pointer>
void MakeAndDrop() {
    for (int i = 0; i < kItems; ++i) {
        Pointer pointer(new int(i));
        benchmark::DoNotOptimize(pointer);
    }
}

/// Plain pointers live on the render thread, or on any thread before there is one.
void RefCountPtrMakeAndDrop(benchmark::State& state, bool onRenderThread) {
    // The standard library counts without atomics until the program has started a thread.
    std::thread([] {}).join();
    // Selects which thread counts as the render thread for this run: the current one, or none yet.
    // The old value goes back afterwards, since the variable is global and later benchmarks share
    // it.
    const pthread_t previous = gHRSIThread.exchange(onRenderThread ? pthread_self() : pthread_t{});
    CompareWithYardstick(state, MakeAndDrop<MRefCountPtr<int>>, MakeAndDrop<std::shared_ptr<int>>);
    gHRSIThread = previous;
}
BENCHMARK_CAPTURE(RefCountPtrMakeAndDrop, OnTheRenderThread, true);
BENCHMARK_CAPTURE(RefCountPtrMakeAndDrop, BeforeThereIsOne, false);

// Nothing is reserved up front, so repeated growth is timed too. The sum is 4096 * 4095 / 2 =
// 8386560, which fits an int.
template <class Vector>
void FillAndSum() {
    Vector vector;
    for (int i = 0; i < kItems; ++i) vector.push_back(i);
    int sum = 0;
    for (size_t i = 0; i < vector.size(); ++i) sum += vector[i];
    benchmark::DoNotOptimize(sum);
}

template <class Vector>
void VectorFillAndSum(benchmark::State& state) {
    CompareWithYardstick(state, FillAndSum<Vector>, FillAndSum<std::vector<int>>);
}
BENCHMARK(VectorFillAndSum<CVector<int>>);
BENCHMARK(VectorFillAndSum<MVector<int>>);

// Spreads consecutive numbers over 0 to 10006: 1, 2 and 3 become 7919, 5831 and 3743. Both
// constants are prime, so no two i below 10007 share a key, and the fill inserts kItems distinct
// entries.
int ScatteredKey(int i) {
    return i * 7919 % 10007;
}

template <class Map>
void FillAndFind() {
    Map map;
    for (int i = 0; i < kItems; ++i) map.try_emplace(ScatteredKey(i), i);
    // Looks up plain i, not the scattered key, so that hits and misses are both timed: 0 and 3743
    // are present, while 1 is not.
    for (int i = 0; i < kItems; ++i) {
        const auto entry = map.find(i);
        benchmark::DoNotOptimize(entry == map.end() ? 0 : entry->second);
    }
}

void MapFillAndFind(benchmark::State& state) {
    CompareWithYardstick(state, FillAndFind<CMap<int, int>>, FillAndFind<std::map<int, int>>);
}
BENCHMARK(MapFillAndFind);

void HashMapFillAndFind(benchmark::State& state) {
    const auto ours = [] {
        MHashMap<int, int> map;
        for (int i = 0; i < kItems; ++i) map.Insert(ScatteredKey(i), i);
        for (int i = 0; i < kItems; ++i) {
            // MHashMap has its own Insert and Find, so the loop is written out here. The preset 0
            // matches what FillAndFind yields for an absent key.
            int value = 0;
            map.Find(i, value);
            benchmark::DoNotOptimize(value);
        }
    };
    CompareWithYardstick(state, ours, FillAndFind<std::unordered_map<int, int>>);
}
BENCHMARK(HashMapFillAndFind);

}  // namespace
