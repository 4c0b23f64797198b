#pragma once

#include <iterator>

#include "base/containers/CMap.h"
#include "base/log/MAssert.h"
#include "base/math/MColor.h"
#include "base/math/MVector3.h"
#include "base/stream/MStream.h"

namespace Fennibar {

/// A track: values at key times in seconds, one value a time, in time order. It travels as an ordered map (a count,
/// then each time and value), and reading keeps the later of two values at one time.
template <class T>
class MKeyFrames : public MTreeMap<float, T> {
public:
    using MTreeMap<float, T>::MTreeMap;

    /// The time of the last key; 0 without keys.
    float GetMaxTime() const { return this->empty() ? 0.0f : std::prev(this->end())->first; }
};

namespace keyframes {

inline float Blend(float a, float wa, float b, float wb) {
    return a * wa + b * wb;
}
inline MVector3 Blend(const MVector3& a, float wa, const MVector3& b, float wb) {
    return {Blend(a.x, wa, b.x, wb), Blend(a.y, wa, b.y, wb), Blend(a.z, wa, b.z, wb)};
}
inline MLinearColor Blend(const MLinearColor& a, float wa, const MLinearColor& b, float wb) {
    return {Blend(a.r, wa, b.r, wb), Blend(a.g, wa, b.g, wb), Blend(a.b, wa, b.b, wb), Blend(a.a, wa, b.a, wb)};
}

}  // namespace keyframes

/// The two keys around `time` and the weight of the second, for values that their owners blend themselves. Before the
/// first key or after the last, both are that key and the weight is 0. Asserts that there are keys.
template <class T>
void GetLerpData(float time, const MKeyFrames<T>& keys, T& previous, T& next, float& weight) {
    MAssert(!keys.empty());
    const auto first = keys.begin();
    const auto last = std::prev(keys.end());
    if (keys.size() == 1 || !(time > first->first)) {
        previous = next = first->second;
        weight = 0;
    } else if (!(time < last->first)) {
        previous = next = last->second;
        weight = 0;
    } else {
        const auto after = keys.upper_bound(time);
        const auto before = std::prev(after);
        previous = before->second;
        next = after->second;
        weight = (time - before->first) / (after->first - before->first);
    }
}

/// The value of a track of floats, vectors or colours at `time`: the first value up to the first key, the last from
/// the last key on, and a straight line between the two keys around it. Asserts that there are keys.
template <class T>
T LinearLerp(float time, const MKeyFrames<T>& keys) {
    MAssert(!keys.empty());
    const auto first = keys.begin();
    const auto last = std::prev(keys.end());
    if (keys.size() == 1 || !(time > first->first)) return first->second;
    if (!(time < last->first)) return last->second;
    const auto after = keys.upper_bound(time);
    const auto before = std::prev(after);
    const float span = after->first - before->first;
    return keyframes::Blend(before->second, (after->first - time) / span, after->second, (time - before->first) / span);
}

/// A track in either direction: a count, then each time and value in time order. Reading keeps the keys already there
/// and, for a time read twice, the later value.
template <class T>
MStream& SerializeMap(MStream& stream, MTreeMap<float, T>& keys) {
    return stream << keys;
}

}  // namespace Fennibar
