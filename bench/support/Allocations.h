#pragma once

#include <cstddef>

/// How often the calling thread has called operator new.
size_t AllocationCount();

/// How often `work` calls operator new.
template <class Work>
size_t CountAllocations(Work&& work) {
    const size_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}
