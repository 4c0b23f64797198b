/*
 * Replaces global operator new and delete with malloc and free, counting allocations per thread.
 */
#include "bench/support/Allocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t tAllocations = 0;
}

size_t AllocationCount() {
    return tAllocations;
}

void* operator new(size_t size) {
    ++tAllocations;
    // malloc(0) may return null, which would wrongly throw here.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
