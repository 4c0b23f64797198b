#pragma once

#include <cmath>
#include <limits>

namespace Gui {

/// The nearest whole number, halves away from zero, worked out in single precision. NaN gives 0; a value beyond the
/// range of int gives its nearest end.
inline int RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::round(value);
    constexpr float kLimit = 2147483648.0f;  // 2^31, exact in a float
    if (rounded >= kLimit) return std::numeric_limits<int>::max();
    if (rounded < -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

/// The same for a count or a size, which is never negative: negative values and NaN give 0.
inline unsigned RoundToUnsigned(float value) {
    if (!(value > 0.0f)) return 0;
    const float rounded = std::round(value);
    constexpr float kLimit = 4294967296.0f;  // 2^32
    if (rounded >= kLimit) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(rounded);
}

}  // namespace Gui
