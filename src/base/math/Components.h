#pragma once

#include <cmath>

#include "base/math/MathTypes.h"

// What the sources of the MMath library share, so that a formula is written once for vectors of every size.
namespace Fennibar::Components {

/// The vector whose x is formula(v.x, others.x...), and so on for each component.
template <class V, class Formula, class... Others>
V Each(Formula formula, const V& v, const Others&... others) {
    V result;
    result.x = formula(v.x, others.x...);
    result.y = formula(v.y, others.y...);
    if constexpr (requires { v.z; }) result.z = formula(v.z, others.z...);
    if constexpr (requires { v.w; }) result.w = formula(v.w, others.w...);
    return result;
}

template <class V>
float Dot(const V& u, const V& v) {
    float sum = u.x * v.x + u.y * v.y;
    if constexpr (requires { v.z; }) sum += u.z * v.z;
    if constexpr (requires { v.w; }) sum += u.w * v.w;
    return sum;
}

template <class V>
V Scaled(const V& v, float factor) {
    return Each([factor](float c) { return c * factor; }, v);
}

template <class V>
V Divided(const V& v, float divisor) {
    return Each([divisor](float c) { return c / divisor; }, v);
}

template <class V>
V Normalized(const V& v) {
    return Scaled(v, 1 / std::sqrt(Dot(v, v)));
}

/// Stores a finished result, so that the output may be one of the inputs.
template <class T>
T* Store(T* out, const T& result) {
    *out = result;
    return out;
}

inline SVector4 Row(const SMatrix& matrix, int row) {
    const float* e = matrix.m[row];
    return {e[0], e[1], e[2], e[3]};
}

}  // namespace Fennibar::Components
