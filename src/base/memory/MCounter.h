#pragma once

#include <cstdint>

#include "base/log/MAssert.h"
#include "base/thread/MThreadSpinLock.h"
#include "base/thread/RenderThread.h"

namespace Fennibar {

/// The count block of an MRefCountPtr. It is not synchronised: once a render thread is known,
/// strong references are asserted to be added and released there.
class MCounter {
public:
    /// A pooled block with one strong reference.
    static MCounter* Create();
    static void Destroy(MCounter* counter);

    /// Whether this thread may add and release strong references.
    static bool IsUsableHere() { return !IsOffRenderThread(); }

    void AddHRef() {
        MAssert(IsUsableHere());
        ++mStrong;
    }

    /// `last`: the object is to be deleted. Answers whether the block is to be destroyed too.
    bool ReleaseHRef(bool& last) {
        MAssert(IsUsableHere());
        last = --mStrong == 0;
        return last && mWeak == 0;
    }

    void AddWRef() { ++mWeak; }
    /// Answers whether the block is to be destroyed.
    bool ReleaseWRef() { return --mWeak == 0 && mStrong == 0; }

    /// Adds a strong reference if the object still lives.
    bool Weak2Hard() {
        if (mStrong == 0) return false;
        ++mStrong;
        return true;
    }

    int32_t GetHRefCount() const { return mStrong; }
    bool IsHRefValid() const { return mStrong != 0; }

private:
    int32_t mStrong = 1;
    int32_t mWeak = 0;
};

/// The count block of an MSafeRefCountPtr: the operations of MCounter, from any thread.
class MSafeCounter {
public:
    static MSafeCounter* Create();
    static void Destroy(MSafeCounter* counter);

    static constexpr bool IsUsableHere() { return true; }

    void AddHRef();
    bool ReleaseHRef(bool& last);
    void AddWRef();
    bool ReleaseWRef();
    bool Weak2Hard();
    int32_t GetHRefCount() const;
    bool IsHRefValid() const { return GetHRefCount() != 0; }

private:
    int32_t mStrong = 1;
    int32_t mWeak = 0;
    mutable MThreadSpinLock mLock;
};

/// Count blocks in each buffer of their pools.
inline constexpr uint32_t kCountersPerBuffer = 65536;

}  // namespace Fennibar
