/*
 * Sums two mallinfo2 figures: bytes in use within the arenas and bytes in separately mapped
 * blocks.
 */
#include "support/base/HeapUse.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

std::optional<size_t> LiveHeapBytes() {
    return std::nullopt;
}

#else

#include <malloc.h>

std::optional<size_t> LiveHeapBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

#endif
