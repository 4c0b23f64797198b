#pragma once

#include <atomic>

namespace Fennibar {

/// A one-byte busy-wait lock for a handful of instructions. Not recursive.
class MThreadSpinLock {
public:
    /// Holds the lock for a scope. The holder may unlock it in between, if it locks it again.
    class Scoped {
    public:
        explicit Scoped(MThreadSpinLock& lock) : mLock(lock) { mLock.Lock(); }
        ~Scoped() { mLock.Unlock(); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        MThreadSpinLock& mLock;
    };

    void Lock() {
        while (mHeld.exchange(true, std::memory_order_acquire)) {
            // Waiting on a plain load leaves the cache line with the holder.
            while (mHeld.load(std::memory_order_relaxed)) {
            }
        }
    }

    void Unlock() { mHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> mHeld{false};
};

using MSpinLockScoped = MThreadSpinLock::Scoped;
using CThreadSpinLock = MThreadSpinLock;

}  // namespace Fennibar
