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

#else

#include <cstdlib>
#include <new>

namespace {
thread_local size_t tAllocations = 0;
}

bool CanCountAllocations() {
    return true;
}

size_t AllocationCount() {
    return tAllocations;
}

void* operator new(size_t size) {
    ++tAllocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment) {
    ++tAllocations;
    const auto align = static_cast<size_t>(alignment);
    // aligned_alloc asks for a multiple of the alignment.
    const size_t rounded = ((size ? size : 1) + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept {
    std::free(block);
}

#endif
