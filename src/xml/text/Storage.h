#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// How a text document keeps its tree: without an allocation for each node, and without recursion to free it.
namespace textxml {

/// Memory that is handed out piece by piece and freed all at once.
class Arena {
public:
    char* Allocate(size_t size) {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > size_t(mEnd - mNext)) return AllocateFromNewBlock(size);
        return std::exchange(mNext, mNext + size);
    }

    template <class T, class... Arguments>
    T* Make(Arguments&&... arguments) {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlignment);
        return new (Allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
    }

    /// A copy of the text; null counts as empty.
    const char* Copy(const char* text);

private:
    static constexpr size_t kAlignment = alignof(void*);

    char* AllocateFromNewBlock(size_t size);

    std::vector<std::unique_ptr<char[]>> mBlocks;
    char* mNext = nullptr;
    char* mEnd = nullptr;
};

/// A list of items that carry their own link, `mNext`, and are owned by an Arena.
template <class T>
class Chain {
public:
    struct Iterator {
        T* item = nullptr;

        T& operator*() const { return *item; }
        Iterator& operator++() {
            item = item->mNext;
            return *this;
        }
        bool operator==(const Iterator&) const = default;
    };

    Iterator begin() const { return {mFirst}; }
    Iterator end() const { return {}; }
    bool empty() const { return !mFirst; }

    T* Append(T* item) {
        (mLast ? mLast->mNext : mFirst) = item;
        return mLast = item;
    }

    /// False when the item is not in the list.
    bool Remove(const T* item) {
        T* previous = nullptr;
        for (T** link = &mFirst; *link; previous = *link, link = &previous->mNext) {
            if (*link != item) continue;
            *link = item->mNext;
            if (mLast == item) mLast = previous;
            return true;
        }
        return false;
    }

private:
    T* mFirst = nullptr;
    T* mLast = nullptr;
};

}  // namespace textxml
