#pragma once

namespace Fennibar {

/// Deletes the object, if any, and nulls the pointer.
template <class T>
void SAFE_DELETE(T*& object) {
    static_assert(sizeof(T) > 0, "the type must be complete here");
    delete object;
    object = nullptr;
}

template <class T>
void SAFE_DELETE_ARRAY(T*& array) {
    static_assert(sizeof(T) > 0, "the type must be complete here");
    delete[] array;
    array = nullptr;
}

/// How a counted pointer destroys its object unless it is told otherwise.
template <class T>
struct Deleter {
    void Release(T* object) const { SAFE_DELETE(object); }
};

}  // namespace Fennibar
