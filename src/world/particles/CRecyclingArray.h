#pragma once

#include <vector>

namespace Zandrel {

/// A pool of a fixed size whose elements stay in place. Iteration meets them all: `T::alive` tells those in use.
template <class T>
class CRecyclingArray {
public:
    /// Also frees every element.
    void Resize(int capacity) {
        mElements = std::vector<T>(static_cast<size_t>(capacity));
        mUsed = 0;
        mNextSearch = 0;
    }

    /// A free element in its initial state; null when there is none.
    T* New() {
        if (IsFull()) return nullptr;
        while (mElements[mNextSearch].alive) mNextSearch = (mNextSearch + 1) % mElements.size();
        T& element = mElements[mNextSearch] = T{};
        element.alive = true;
        ++mUsed;
        return &element;
    }

    void Delete(T& element) {
        element.alive = false;
        --mUsed;
    }

    void DeleteAll() {
        for (T& element : mElements) element.alive = false;
        mUsed = 0;
        mNextSearch = 0;
    }

    int GetTotalElements() const { return static_cast<int>(mElements.size()); }
    int GetNumUsedElements() const { return mUsed; }
    bool IsFull() const { return mUsed == GetTotalElements(); }

    auto begin() { return mElements.begin(); }
    auto end() { return mElements.end(); }
    auto begin() const { return mElements.begin(); }
    auto end() const { return mElements.end(); }

private:
    std::vector<T> mElements;
    int mUsed = 0;
    size_t mNextSearch = 0;
};

}  // namespace Zandrel
