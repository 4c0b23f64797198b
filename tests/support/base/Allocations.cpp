/*
 * Replaces the global operator new and delete with versions over malloc that keep tallies for each
 * thread: calls, bytes held and their peak. Blocks enter the tallies through Taken and leave
 * through Give. The array and nothrow forms need no replacement, as the library's defaults call
 * these. In a sanitized build only stubs that report nothing remain.
 */
#include "support/base/Allocations.h"

// GCC tells of a sanitizer by these macros, Clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SELKOR_SANITIZED_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SELKOR_SANITIZED_NEW 1
#endif
#endif

#ifdef SELKOR_SANITIZED_NEW

bool CanCountAllocations() {
    return false;
}

size_t AllocationCount() {
    return 0;
}

int64_t HeldBytes() {
    return 0;
}

int64_t MostHeldBytes() {
    return 0;
}

#else

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {
thread_local size_t tAllocations = 0;
// A block given back on another thread than took it is counted there.
thread_local int64_t tHeldBytes = 0;
thread_local int64_t tMostHeldBytes = 0;

void* Taken(void* block) {
    ++tAllocations;
    // The usable size can exceed the size asked for, but Give reads the same figure, so the two
    // cancel out.
    tHeldBytes += static_cast<int64_t>(malloc_usable_size(block));
    tMostHeldBytes = std::max(tMostHeldBytes, tHeldBytes);
    return block;
}

void Give(void* block) {
    // The size has to be read before free; deleting null changes no tally.
    if (block) tHeldBytes -= static_cast<int64_t>(malloc_usable_size(block));
    std::free(block);
}
}  // namespace

bool CanCountAllocations() {
    return true;
}

size_t AllocationCount() {
    return tAllocations;
}

int64_t HeldBytes() {
    return tHeldBytes;
}

int64_t MostHeldBytes() {
    // Restarts the peak at what is held now, so a call before and one after some work measure that
    // work alone.
    return std::exchange(tMostHeldBytes, tHeldBytes);
}

void* operator new(size_t size) {
    // malloc(0) may return null, which would look like exhausted memory here.
    if (void* block = std::malloc(size ? size : 1)) return Taken(block);
    throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment) {
    const auto align = static_cast<size_t>(alignment);
    // aligned_alloc asks for a multiple of the alignment.
    const size_t rounded = ((size ? size : 1) + align - 1) / align * align;
    // For 20 bytes at alignment 16, rounded is (20 + 15) / 16 * 16 = 32.
    if (void* block = std::aligned_alloc(align, rounded)) return Taken(block);
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    Give(block);
}

void operator delete(void* block, size_t) noexcept {
    Give(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
    Give(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept {
    Give(block);
}

#endif
