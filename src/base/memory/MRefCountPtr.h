#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/memory/Deleter.h"
#include "base/memory/MCounter.h"

namespace Fennibar {

/// Shared ownership through a pooled count block; use it as MRefCountPtr or MSafeRefCountPtr.
/// The last pointer to let go deletes the object, with its own deleter. One pointer object must
/// not be changed by two threads at once, whatever its count block.
template <class T, class D, class Counter>
class MCountedPtr {
public:
    constexpr MCountedPtr() = default;
    constexpr MCountedPtr(std::nullptr_t) {}

    /// Takes over `object`. Holds a count block even when that is null.
    explicit MCountedPtr(const T* object) : mObject(const_cast<T*>(object)), mCounter(Counter::Create()) {}

    /// Shares the count block of a pointer of another type, or with `addRef` false adopts one of
    /// its references.
    MCountedPtr(const T* object, const Counter* counter, bool addRef)
        : mObject(const_cast<T*>(object)), mCounter(const_cast<Counter*>(counter)) {
        if (addRef && mCounter) mCounter->AddHRef();
    }

    MCountedPtr(const MCountedPtr& other) : MCountedPtr(other.mObject, other.mCounter, true) {}
    MCountedPtr(MCountedPtr&& other) noexcept { Swap(other); }

    /// A derived object seen as its base.
    template <class U, class E>
    requires std::is_convertible_v<U*, T*> MCountedPtr(const MCountedPtr<U, E, Counter>& other)
        : MCountedPtr(other.Get(), other.GetCounter(), true) {}

    /// A destructor cannot throw, so on the wrong thread it reports the assertion and keeps the count.
    ~MCountedPtr() {
        if (!mCounter) return;
        if (Counter::IsUsableHere()) [[likely]] {
            ReleaseRef();
        } else {
            ReportAssertion(__FILE__, __LINE__);
        }
    }

    MCountedPtr& operator=(const MCountedPtr& other) {
        if (mCounter != other.mCounter) *this = MCountedPtr(other);
        return *this;
    }

    MCountedPtr& operator=(MCountedPtr&& other) {
        MAssert(!mCounter || Counter::IsUsableHere());
        // The old object dies last: it may be what holds `other`.
        MCountedPtr(std::move(other)).Swap(*this);
        return *this;
    }

    /// Lets go of the object and leaves this pointer empty.
    void ReleaseRef() {
        if (!mCounter) return;
        bool last = false;
        const bool unused = mCounter->ReleaseHRef(last);
        T* const object = std::exchange(mObject, nullptr);
        Counter* const counter = std::exchange(mCounter, nullptr);
        if (last) mDeleter.Release(object);
        if (unused) Counter::Destroy(counter);
    }

    void Swap(MCountedPtr& other) noexcept {
        std::swap(mObject, other.mObject);
        std::swap(mCounter, other.mCounter);
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

    Counter* GetCounter() const { return mCounter; }
    /// The number of strong references; 0 for an empty pointer.
    int GetRefCount() const { return mCounter ? mCounter->GetHRefCount() : 0; }

    /// Pointers are equal when they point to the same object.
    template <class U, class E>
    bool operator==(const MCountedPtr<U, E, Counter>& other) const {
        return mObject == other.Get();
    }
    bool operator==(std::nullptr_t) const { return mObject == nullptr; }

private:
    T* mObject = nullptr;
    [[no_unique_address]] D mDeleter;
    Counter* mCounter = nullptr;
};

/// Watches an object without keeping it alive; use it as MRefCountWPtr or MSafeRefCountWPtr.
template <class T, class D, class Counter>
class MCountedWPtr {
public:
    using Strong = MCountedPtr<T, D, Counter>;

    constexpr MCountedWPtr() = default;
    MCountedWPtr(const Strong& strong) : MCountedWPtr(strong.Get(), strong.GetCounter()) {}
    MCountedWPtr(const MCountedWPtr& other) : MCountedWPtr(other.mObject, other.mCounter) {}

    ~MCountedWPtr() {
        if (mCounter && mCounter->ReleaseWRef()) Counter::Destroy(mCounter);
    }

    MCountedWPtr& operator=(MCountedWPtr other) {
        std::swap(mObject, other.mObject);
        std::swap(mCounter, other.mCounter);
        return *this;
    }

    /// A strong pointer to the object, or one that is false when the object has died.
    Strong HardRef() const {
        if (mCounter && mCounter->Weak2Hard()) return Strong(mObject, mCounter, false);
        return Strong();
    }

    bool IsAlive() const { return mObject && mCounter->IsHRefValid(); }

    bool operator==(const MCountedWPtr&) const = default;

private:
    MCountedWPtr(T* object, Counter* counter) : mObject(object), mCounter(counter) {
        if (mCounter) mCounter->AddWRef();
    }

    T* mObject = nullptr;
    Counter* mCounter = nullptr;
};

/// For objects of the render thread: copying or releasing one elsewhere raises the assertion.
template <class T, class D = Deleter<T>>
using MRefCountPtr = MCountedPtr<T, D, MCounter>;
template <class T, class D = Deleter<T>>
using MRefCountWPtr = MCountedWPtr<T, D, MCounter>;

/// For objects that cross threads.
template <class T, class D = Deleter<T>>
using MSafeRefCountPtr = MCountedPtr<T, D, MSafeCounter>;
template <class T, class D = Deleter<T>>
using MSafeRefCountWPtr = MCountedWPtr<T, D, MSafeCounter>;

template <class T, class... Arguments>
MRefCountPtr<T> MakeRefCounted(Arguments&&... arguments) {
    return MRefCountPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

template <class T, class... Arguments>
MSafeRefCountPtr<T> MakeSafeRefCounted(Arguments&&... arguments) {
    return MSafeRefCountPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

/// The same object, with shared ownership, as the derived type `U` that it is known to have.
template <class U, class T, class D, class Counter>
MCountedPtr<U, Deleter<U>, Counter> StaticPointerCast(const MCountedPtr<T, D, Counter>& pointer) {
    return {static_cast<U*>(pointer.Get()), pointer.GetCounter(), true};
}

}  // namespace Fennibar
