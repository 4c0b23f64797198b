#pragma once

#include <memory>

namespace Gui {

/// The base of objects that a WeakRef can point at. One that is never watched allocates nothing. Main thread only.
class Watchable {
public:
    Watchable(const Watchable&) = delete;
    Watchable& operator=(const Watchable&) = delete;

protected:
    Watchable() = default;
    ~Watchable() = default;

private:
    template <class T>
    friend class WeakRef;

    std::weak_ptr<const void> watch() const {
        if (!mLife) mLife = std::make_shared<char>();
        return mLife;
    }

    mutable std::shared_ptr<const void> mLife;
};

/// A pointer to a Watchable that turns null when the object is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : mObject(object) {
        if (object) mLife = object->watch();
    }

    T* get() const { return mLife.expired() ? nullptr : mObject; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* mObject = nullptr;
    std::weak_ptr<const void> mLife;
};

}  // namespace Gui
