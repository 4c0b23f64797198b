#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>

/// A value that consists of floats alone (a vector, matrix or colour), as those floats.
template <class T>
auto FloatsOf(const T& value) {
    return std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value);
}

/// Compares two such values float by float: EXPECT_TRUE(FloatsNear(v, {1, 0, 0})).
template <class T>
testing::AssertionResult FloatsNear(const T& actual, const std::type_identity_t<T>& expected, float tolerance = 1e-5f) {
    const auto have = FloatsOf(actual), want = FloatsOf(expected);
    for (size_t i = 0; i < have.size(); ++i) {
        if (!(std::abs(have[i] - want[i]) <= tolerance)) {
            return testing::AssertionFailure()
                   << testing::PrintToString(have) << " is not near " << testing::PrintToString(want);
        }
    }
    return testing::AssertionSuccess();
}
