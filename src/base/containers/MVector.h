/*
 * Extends the standard vector by hiding its operator[]; iterators, data and access through a base
 * reference skip the assertion.
 */
#pragma once

#include <utility>

#include "base/containers/CVector.h"
#include "base/log/MAssert.h"

namespace Fennibar {

/// A vector that asserts its indices.
template <class T>
class MVector : public CVector<T> {
    using Base = CVector<T>;

public:
    using Base::Base;
    MVector() = default;
    // Not explicit, so a plain vector converts implicitly; a temporary's buffer is moved in.
    MVector(Base elements) : Base(std::move(elements)) {}

    typename Base::reference operator[](std::size_t index) {
        MAssert(index < this->size());
        return Base::operator[](index);
    }

    typename Base::const_reference operator[](std::size_t index) const {
        MAssert(index < this->size());
        return Base::operator[](index);
    }
};

}  // namespace Fennibar
