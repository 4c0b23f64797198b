/*
 * Names the standard double-ended queue, with its default allocator.
 */
#pragma once

#include <deque>

namespace Fennibar {

template <class T>
using CDeque = std::deque<T>;

}  // namespace Fennibar
