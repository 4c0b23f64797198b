#pragma once

#include <mutex>

namespace Zandrel {

/// The 2D engine's mutex. Not recursive.
class XCSLock {
public:
    /// Holds the lock for a scope.
    class Scoped {
    public:
        explicit Scoped(XCSLock& lock) : mGuard(lock.mMutex) {}

    private:
        std::lock_guard<std::mutex> mGuard;
    };

    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }
    /// Has no effect; answers its argument.
    int SetSpinCount(int count) { return count; }

private:
    std::mutex mMutex;
};

}  // namespace Zandrel
