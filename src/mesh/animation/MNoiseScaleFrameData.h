#pragma once

#include "base/stream/MStream.h"

namespace Fennibar {

/// One key of a noise-scale track: it stands for a random value between `lower` and `upper`.
struct MNoiseScaleFrameData {
    float upper = 1.0f;
    float lower = 0.0f;
};

/// Upper, then lower.
inline MStream& operator<<(MStream& stream, MNoiseScaleFrameData& frame) {
    return stream << frame.upper << frame.lower;
}

template <>
inline constexpr size_t kMinStreamSize<MNoiseScaleFrameData> = 2 * sizeof(float);

}  // namespace Fennibar
