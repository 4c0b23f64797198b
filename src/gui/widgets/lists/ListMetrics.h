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

}  // namespace Gui
