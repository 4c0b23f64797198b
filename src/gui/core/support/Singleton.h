#pragma once

namespace Gui {

/// Makes an object of T findable while it lives. It does not create or own it: the System does that for most.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    /// The object must exist.
    static T& getSingleton() { return *getSingletonPtr(); }
    /// Null while there is none.
    static T* getSingletonPtr() { return static_cast<T*>(sInstance); }

protected:
    Singleton() { sInstance = this; }
    ~Singleton() {
        if (sInstance == this) sInstance = nullptr;
    }

private:
    static inline Singleton* sInstance = nullptr;
};

}  // namespace Gui
