/*
 * Supplies count blocks from one pool per counter type and the locked operations of MSafeCounter.
 * Each operation changes and tests the counts under one lock, so two threads cannot both see the
 * same last release.
 */
#include "base/memory/MCounter.h"

#include "base/memory/MThreadCachedPool.h"

namespace Fennibar {
namespace {

template <class Counter>
using Pool = MThreadCachedPool<Counter, kCountersPerBuffer>;

}  // namespace

constinit std::atomic<pthread_t> gHRSIThread{};

MCounter* MCounter::Create() {
    return Pool<MCounter>::Alloc();
}

void MCounter::Destroy(MCounter* counter) {
    Pool<MCounter>::Dealloc(counter);
}

MSafeCounter* MSafeCounter::Create() {
    return Pool<MSafeCounter>::Alloc();
}

void MSafeCounter::Destroy(MSafeCounter* counter) {
    Pool<MSafeCounter>::Dealloc(counter);
}

void MSafeCounter::AddHRef() {
    const MSpinLockScoped lock(mLock);
    ++mStrong;
}

bool MSafeCounter::ReleaseHRef(bool& last) {
    const MSpinLockScoped lock(mLock);
    // With one strong and one weak reference left, `last` becomes true but the answer is false:
    // the object goes, and the block waits for ReleaseWRef.
    last = --mStrong == 0;
    return last && mWeak == 0;
}

void MSafeCounter::AddWRef() {
    const MSpinLockScoped lock(mLock);
    ++mWeak;
}

bool MSafeCounter::ReleaseWRef() {
    const MSpinLockScoped lock(mLock);
    return --mWeak == 0 && mStrong == 0;
}

bool MSafeCounter::Weak2Hard() {
    const MSpinLockScoped lock(mLock);
    // Once the count has reached 0 the object is being deleted, so it must not rise again.
    if (mStrong == 0) return false;
    ++mStrong;
    return true;
}

int32_t MSafeCounter::GetHRefCount() const {
    const MSpinLockScoped lock(mLock);
    return mStrong;
}

}  // namespace Fennibar
