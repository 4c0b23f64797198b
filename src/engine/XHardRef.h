#pragma once

#include <cstdint>
#include <utility>

namespace Zandrel {

/// The block that all strong and weak references to one object share. Its counts are not atomic: the
/// references to an object stay on one thread.
class XRefBase {
public:
    void HardRef() {
        ++mStrong;
        ++mTotal;
    }
    /// True when that was the last strong reference.
    bool HardRelease() {
        const bool last = --mStrong == 0;
        WeakRelease();
        return last;
    }
    void WeakRef() { ++mTotal; }
    /// The block frees itself with its last reference.
    [[gnu::noinline]] void WeakRelease() {
        if (--mTotal == 0) delete this;
    }

    unsigned GetHardCount() const { return mStrong; }

    /// The engine tick of the object's last use, for the caches that drop idle objects.
    uint32_t GetTick() const { return mTick; }
    void SetTick(uint32_t tick) { mTick = tick; }

private:
    uint32_t mStrong = 1;
    uint32_t mTotal = 1;
    uint32_t mTick = 0;
};

template <typename T>
class XWeakRef;

/// A strong reference: the last one deletes the object.
template <typename T>
class XHardRef {
public:
    XHardRef() = default;
    /// Takes over `object`, which may be null.
    explicit XHardRef(T* object) : mObject(object), mBlock(object ? new XRefBase : nullptr) {}
    XHardRef(const XHardRef& other) : XHardRef(other.mObject, other.mBlock) {}
    XHardRef(XHardRef&& other) noexcept { swap(other); }
    XHardRef& operator=(XHardRef other) noexcept {
        swap(other);
        return *this;
    }
    ~XHardRef() {
        if (mBlock && mBlock->HardRelease()) delete mObject;
    }

    void swap(XHardRef& other) noexcept {
        std::swap(mObject, other.mObject);
        std::swap(mBlock, other.mBlock);
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const XHardRef&) const = default;

    /// The number of strong references; 0 for an empty one.
    unsigned GetRef() const { return mBlock ? mBlock->GetHardCount() : 0; }
    uint32_t GetTick() const { return mBlock ? mBlock->GetTick() : 0; }
    void SetTick(uint32_t tick) const {
        if (mBlock) mBlock->SetTick(tick);
    }

private:
    friend class XWeakRef<T>;

    XHardRef(T* object, XRefBase* block) : mObject(object), mBlock(block) {
        if (mBlock) mBlock->HardRef();
    }

    T* mObject = nullptr;
    XRefBase* mBlock = nullptr;
};

/// A weak reference: it knows whether the object still lives, and does not keep it alive.
template <typename T>
class XWeakRef {
public:
    XWeakRef() = default;
    XWeakRef(const XHardRef<T>& strong) : XWeakRef(strong.mObject, strong.mBlock) {}
    XWeakRef(const XWeakRef& other) : XWeakRef(other.mTarget, other.mShared) {}
    XWeakRef& operator=(XWeakRef other) noexcept {
        std::swap(mTarget, other.mTarget);
        std::swap(mShared, other.mShared);
        return *this;
    }
    ~XWeakRef() {
        if (mShared) mShared->WeakRelease();
    }

    /// Null once the object is gone.
    T* get() const { return mShared && mShared->GetHardCount() != 0 ? mTarget : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// A strong reference; empty once the object is gone.
    XHardRef<T> HardRef() const { return get() ? XHardRef<T>(mTarget, mShared) : XHardRef<T>(); }

    void SetTick(uint32_t tick) const {
        if (mShared) mShared->SetTick(tick);
    }

private:
    XWeakRef(T* object, XRefBase* block) : mTarget(object), mShared(block) {
        if (mShared) mShared->WeakRef();
    }

    T* mTarget = nullptr;
    XRefBase* mShared = nullptr;
};

}  // namespace Zandrel
