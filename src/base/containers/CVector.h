/*
 * Names the standard vector, with its default allocator.
 */
#pragma once

#include <vector>

namespace Fennibar {

template <class T>
using CVector = std::vector<T>;

}  // namespace Fennibar
