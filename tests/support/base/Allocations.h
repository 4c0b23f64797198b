#pragma once

#include <cstddef>
#include <cstdint>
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

/// The bytes that the calling thread holds from operator new: what it got, less what it gave back.
int64_t HeldBytes();
/// The most that HeldBytes has been since the last call of this or of MostHeldBytes.
int64_t MostHeldBytes();

/// The most bytes that `work` holds at once from operator new on this thread, above what was held before;
/// nothing where allocations are not counted. The work is done either way.
template <class Work>
std::optional<int64_t> MostBytesHeldBy(Work&& work) {
    if (!CanCountAllocations()) {
        work();
        return std::nullopt;
    }
    const int64_t before = HeldBytes();
    MostHeldBytes();
    work();
    return MostHeldBytes() - before;
}
