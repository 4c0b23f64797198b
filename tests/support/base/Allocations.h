#pragma once

#include <cstddef>
#include <optional>

/// Whether this program counts its calls of operator new: not under a sanitizer, whose runtime owns operator new.
bool CanCountAllocations();

/// How often the calling thread has called operator new, of any size or alignment.
size_t AllocationCount();

/// How often `work` calls operator new on this thread; nothing where allocations are not counted.
template <class Work>
std::optional<size_t> CountAllocations(Work&& work) {
    if (!CanCountAllocations()) return std::nullopt;
    const size_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}
