#pragma once

#include <cstddef>

// The count is kept by the tests' replacement of operator new (support/base/Allocations.cpp), which every bench links
// through its module's support library. Benches are not built with a sanitizer, so it always counts here.

/// How often the calling thread has called operator new, of any size or alignment.
size_t AllocationCount();

/// How often `work` calls operator new.
template <class Work>
size_t CountAllocations(Work&& work) {
    const size_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}
