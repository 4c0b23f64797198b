/*
 * Holds a fixed number of elements inside the object; indexing is asserted, while data and the
 * iterators are plain pointers.
 */
#pragma once

#include <cstddef>

#include "base/log/MAssert.h"

namespace Fennibar {

/// N value-initialised elements in place, with asserted indices. An aggregate.
template <class T, std::size_t N>
struct MArray {
    // Public, so that braces can fill it: MArray<int, 3>{1, 2} holds 1, 2, 0.
    T mElements[N]{};

    T& operator[](std::size_t index) {
        MAssert(index < N);
        return mElements[index];
    }

    const T& operator[](std::size_t index) const {
        MAssert(index < N);
        return mElements[index];
    }

    static constexpr std::size_t size() { return N; }
    T* data() { return mElements; }
    const T* data() const { return mElements; }
    T* begin() { return mElements; }
    T* end() { return mElements + N; }
    const T* begin() const { return mElements; }
    const T* end() const { return mElements + N; }
};

}  // namespace Fennibar
