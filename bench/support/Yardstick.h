#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchDetail {

template <class Work>
double Seconds(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double>& values) {
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace BenchDetail

/// Runs `ours` and `yardstick` in turn, so that both meet the same machine, and reports their median times and
/// "cost": ours over the yardstick's (below 1 is faster). One call of either should take some microseconds at least.
template <class Ours, class Yardstick>
void CompareWithYardstick(benchmark::State& state, Ours ours, Yardstick yardstick) {
    ours();
    yardstick();

    std::vector<double> ourTimes;
    std::vector<double> yardstickTimes;
    for (auto _ : state) {
        ourTimes.push_back(BenchDetail::Seconds(ours));
        yardstickTimes.push_back(BenchDetail::Seconds(yardstick));
    }
    const double ourTime = BenchDetail::Median(ourTimes);
    const double yardstickTime = BenchDetail::Median(yardstickTimes);
    state.counters["ours_s"] = ourTime;
    state.counters["yardstick_s"] = yardstickTime;
    state.counters["cost"] = ourTime / yardstickTime;
}
