// Sampling one bone track at scattered times: the cost must not depend on the track's frame count, since frames are
// evenly spaced and one multiplication finds the pair. The 10-frame track is the yardstick of the 10,000-frame one.

#include <benchmark/benchmark.h>

#include <cmath>

#include "mesh/skeleton/MSkeletonAnimData.h"

using namespace Fennibar;

namespace {

void SampleTrack(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    MBoneAnimData track;
    track.mLength = static_cast<float>(frames - 1) / 30;
    for (int i = 0; i < frames; ++i) {
        MBoneAnimData::TransformData frame;
        frame.mTranslation = MVector3(static_cast<float>(i), 0, 0);
        const float angle = 0.01f * static_cast<float>(i);
        frame.mRotation = MQuaternion(0, std::sin(angle), 0, std::cos(angle));
        track.mFrames.push_back(frame);
    }
    track.UpdateTiming();
    // Times spread over the whole track by a golden-ratio walk, so the frames touched spread as well.
    float t = 0;
    const float step = track.mLength * 0.6180339887f;
    for (auto _ : state) {
        t += step;
        if (t > track.mLength) t -= track.mLength;
        benchmark::DoNotOptimize(track.GetTransformByTime(t));
    }
}

}  // namespace

BENCHMARK(SampleTrack)->Arg(10)->Arg(10000);
