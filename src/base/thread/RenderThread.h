#pragma once

#include <pthread.h>

#include <atomic>

namespace Fennibar {

/// The thread that owns the GPU objects and the plain counted pointers; 0 until one is known.
/// The render system records it: `gHRSIThread = pthread_self();`.
extern constinit std::atomic<pthread_t> gHRSIThread;

/// False for every thread while none is recorded.
inline bool IsRenderThread() {
    return gHRSIThread.load(std::memory_order_relaxed) == pthread_self();
}

/// True when a render thread is recorded and the caller is another.
inline bool IsOffRenderThread() {
    const pthread_t recorded = gHRSIThread.load(std::memory_order_relaxed);
    return recorded != pthread_t{} && recorded != pthread_self();
}

}  // namespace Fennibar
