#include "base/memory/MCounter.h"

#include "base/memory/MMemoryPool.h"

namespace Fennibar {
namespace {

template <class Counter>
using Pool = MMemoryObjectPoolSingleton<Counter, kCountersPerBuffer>;

// The render thread makes and drops most plain pointers. It keeps a few released blocks to itself,
// which spares it the pool's lock: that costs more than all the rest of a pointer's life.
constexpr size_t kMaxSpareCounters = 64;
constinit MCounter* sSpareCounters[kMaxSpareCounters] = {};
constinit size_t sSpareCounterCount = 0;

}  // namespace

constinit std::atomic<pthread_t> gHRSIThread{};

MCounter* MCounter::Create() {
    if (IsRenderThread() && sSpareCounterCount > 0) return new (sSpareCounters[--sSpareCounterCount]) MCounter;
    return Pool<MCounter>::Alloc();
}

void MCounter::Destroy(MCounter* counter) {
    if (IsRenderThread() && sSpareCounterCount < kMaxSpareCounters) {
        sSpareCounters[sSpareCounterCount++] = counter;
    } else {
        Pool<MCounter>::Dealloc(counter);
    }
}

MSafeCounter* MSafeCounter::Create() { return Pool<MSafeCounter>::Alloc(); }

void MSafeCounter::Destroy(MSafeCounter* counter) { Pool<MSafeCounter>::Dealloc(counter); }

void MSafeCounter::AddHRef() {
    const MSpinLockScoped lock(mLock);
    ++mStrong;
}

bool MSafeCounter::ReleaseHRef(bool& last) {
    const MSpinLockScoped lock(mLock);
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
    if (mStrong == 0) return false;
    ++mStrong;
    return true;
}

int32_t MSafeCounter::GetHRefCount() const {
    const MSpinLockScoped lock(mLock);
    return mStrong;
}

}  // namespace Fennibar
