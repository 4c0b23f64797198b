#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Wire {

/// A byte buffer that is cheap to copy: copies share their bytes until one of them is written. Copies may live on
/// different threads; one object belongs to one thread at a time.
///
/// A position outside the buffer throws std::out_of_range, a size above kMaxSize std::length_error.
class Octets {
public:
    static constexpr size_t kMaxSize = size_t{1} << 30;

    Octets() = default;
    /// Empty, with exactly that capacity.
    explicit Octets(size_t capacity);
    Octets(const void* bytes, size_t count);
    Octets(const void* first, const void* last);
    explicit Octets(std::string_view bytes) : Octets(bytes.data(), bytes.size()) {}

    Octets(const Octets& other) noexcept;
    Octets(Octets&& other) noexcept { swap(other); }
    Octets& operator=(Octets other) noexcept {
        swap(other);
        return *this;
    }
    ~Octets();

    size_t size() const { return mRep->length; }
    size_t capacity() const { return mRep->capacity; }
    bool empty() const { return size() == 0; }

    const uint8_t* begin() const { return mRep->Data(); }
    const uint8_t* end() const { return begin() + size(); }
    /// For writing: these end the sharing first.
    uint8_t* begin() {
        unique();
        return mRep->Data();
    }
    uint8_t* end() { return begin() + size(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(begin()), size()}; }

    /// Grows to a power of two, 16 at least.
    void reserve(size_t count);
    /// New bytes are not initialised.
    void resize(size_t count);
    /// Keeps the capacity.
    void clear();
    /// Stops sharing the bytes.
    void unique();
    void swap(Octets& other) noexcept { std::swap(mRep, other.mRep); }

    // The source may lie inside this buffer.

    void replace(const void* source, size_t count);
    void insert(const void* position, const void* source, size_t count);
    void insert(const void* position, const void* first, const void* last);
    void append(const void* source, size_t count) { insert(std::as_const(*this).end(), source, count); }
    void append(const Octets& other) { append(other.begin(), other.size()); }

    void erase(size_t offset, size_t count);
    void erase(const void* first, const void* last);

    bool operator==(const Octets& other) const { return view() == other.view(); }

    /// Writes the bytes in hexadecimal to standard error.
    void dump() const;

private:
    /// The head of a heap block; the bytes follow it.
    struct Rep {
        uint32_t capacity;
        uint32_t length;
        std::atomic<int32_t> references;

        static Rep* New(size_t capacity);
        uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }

        /// Stands for every buffer without capacity. Never counted, never written.
        static Rep null;
    };

    size_t OffsetOf(const void* position) const;
    bool Holds(const void* position) const;
    void SetLength(size_t length);
    void MoveToNewRep(size_t capacity);

    Rep* mRep = &Rep::null;
};

}  // namespace Wire
