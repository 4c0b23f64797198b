#pragma once

#include <cstddef>
#include <utility>

#include "support/base/Allocations.h"

// The tests' replacement of operator new keeps the count, and every bench links it through its module's support
// library. Benches are never built under a sanitizer, so there is always a count.

/// How often `work` calls operator new on this thread.
template <class Work>
size_t AllocationsOf(Work&& work) {
    return CountAllocations(std::forward<Work>(work)).value();
}
