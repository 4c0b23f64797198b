#pragma once

#include <type_traits>

#include "base/memory/MMemoryPool.h"

namespace Fennibar {

/// The process-wide pool of T, in front of which each thread keeps a few of the blocks that it has released. That
/// spares it the pool's lock, which costs more than all the rest of a counted pointer's life. The pool counts the
/// spare blocks as live until they go back to it, as their thread ends.
template <class T, uint32_t BlocksPerBuffer>
class MThreadCachedPool {
    static_assert(std::is_trivially_destructible_v<T>, "a spare block is used again without being destroyed");

public:
    using Shared = MMemoryObjectPoolSingleton<T, BlocksPerBuffer>;

    static T* Alloc() { return sSpares.count > 0 ? new (sSpares.blocks[--sSpares.count]) T() : AllocShared(); }

    /// From any thread, whichever allocated the object.
    static void Dealloc(T* object) {
        if (sSpares.count < sSpares.capacity) {
            sSpares.blocks[sSpares.count++] = object;
        } else {
            DeallocShared(object);
        }
    }

    /// Hands the calling thread's spare blocks back to the pool.
    static void ReturnSpares() {
        while (sSpares.count > 0) Shared::Dealloc(sSpares.blocks[--sSpares.count]);
    }

private:
    static constexpr uint32_t kMaxSpares = 64;

    /// Has no destructor, so that it stays usable for the destructors that run after the Lease's.
    struct Spares {
        uint32_t count;
        uint32_t capacity;  ///< 0 before and after the Lease.
        bool leased;
        T* blocks[kMaxSpares];
    };

    /// Lets a thread keep spare blocks from its first release until it ends.
    struct Lease {
        Lease() { sSpares.capacity = kMaxSpares; }
        ~Lease() {
            sSpares.capacity = 0;
            ReturnSpares();
        }
    };

    [[gnu::noinline]] static T* AllocShared() { return Shared::Alloc(); }

    [[gnu::noinline]] static void DeallocShared(T* object) {
        Shared::Dealloc(object);
        if (sSpares.leased) return;
        sSpares.leased = true;
        thread_local const Lease lease;
    }

    static inline constinit thread_local Spares sSpares{};
};

}  // namespace Fennibar
