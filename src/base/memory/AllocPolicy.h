#pragma once

#include <cstddef>
#include <cstdlib>

namespace Fennibar {

/// The C heap as an allocation policy. A requested alignment is not applied.
struct DefaultImplNoMemTrace {
    static void* allocBytes(size_t size) { return std::malloc(size); }
    static void* reallocBytes(void* memory, size_t size) { return std::realloc(memory, size); }
    static void deallocBytes(void* memory) { std::free(memory); }
    static void* allocBytesAligned(size_t /*alignment*/, size_t size) { return allocBytes(size); }
    static void deallocBytesAligned(size_t /*alignment*/, void* memory) { deallocBytes(memory); }
};

/// The same for callers that pass their file, line and function, which are ignored.
struct DefaultImpl : private DefaultImplNoMemTrace {
    using DefaultImplNoMemTrace::deallocBytes;
    using DefaultImplNoMemTrace::deallocBytesAligned;

    static void* allocBytes(size_t size, const char*, int, const char*) {
        return DefaultImplNoMemTrace::allocBytes(size);
    }
    static void* reallocBytes(void* memory, size_t size, const char*, int, const char*) {
        return DefaultImplNoMemTrace::reallocBytes(memory, size);
    }
    static void* allocBytesAligned(size_t alignment, size_t size, const char*, int, const char*) {
        return DefaultImplNoMemTrace::allocBytesAligned(alignment, size);
    }
};

}  // namespace Fennibar
