/*
 * Implements a byte buffer whose copies share one counted heap block until one of them is changed.
 * Changes first pass through unique() or reserve(), which move the buffer to a block of its own if
 * others hold the present one. Pointers into the buffer may therefore go stale with any change,
 * and the methods turn them into offsets beforehand. Buffers without capacity share one static
 * block that is neither counted nor freed.
 */
#include "net/wire/Octets.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace Wire {

namespace {

constexpr size_t kLeastGrownCapacity = 16;

/// Huge when `last` lies before `first`.
size_t Distance(const void* first, const void* last) {
    return reinterpret_cast<uintptr_t>(last) - reinterpret_cast<uintptr_t>(first);
}

void CheckSize(size_t count) {
    if (count > Octets::kMaxSize) throw std::length_error("Octets: too many bytes");
}

void Copy(uint8_t* destination, const void* source, size_t count) {
    if (count > 0) std::memcpy(destination, source, count);
}

void CheckSource(const void* source, size_t count) {
    CheckSize(count);
    if (!source && count > 0) throw std::invalid_argument("Octets: no source");
}

}  // namespace

// Initialised at compile time, so that global buffers can point to it before any dynamic
// initialisation has run.
constinit Octets::Rep Octets::Rep::null{0, 0, 1};

Octets::Rep* Octets::Rep::New(size_t capacity) {
    return new (::operator new(sizeof(Rep) + capacity)) Rep{static_cast<uint32_t>(capacity), 0, 1};
}

Octets::Octets(size_t capacity) {
    CheckSize(capacity);
    if (capacity > 0) mRep = Rep::New(capacity);
}

Octets::Octets(const void* bytes, size_t count) : Octets(count) {
    // If this throws, the block is freed: the delegated constructor has finished, so the
    // destructor runs.
    CheckSource(bytes, count);
    Copy(mRep->Data(), bytes, count);
    SetLength(count);
}

Octets::Octets(const void* first, const void* last) : Octets(first, Distance(first, last)) {}

Octets::Octets(const Octets& other) noexcept : mRep(other.mRep) {
    if (mRep != &Rep::null) mRep->references.fetch_add(1, std::memory_order_relaxed);
}

Octets::~Octets() {
    // The last owner must see the other threads' use of the block completed before it frees it,
    // hence acquire and release.
    if (mRep != &Rep::null && mRep->references.fetch_sub(1, std::memory_order_acq_rel) == 1) ::operator delete(mRep);
}

void Octets::reserve(size_t count) {
    CheckSize(count);
    // 17 asks for 32, and 0 for 16, so afterwards the buffer never stands on the null block and
    // resize can set a length.
    const size_t target = std::bit_ceil(std::max(count, kLeastGrownCapacity));
    if (capacity() >= target) {
        unique();
    } else {
        MoveToNewRep(target);
    }
}

void Octets::resize(size_t count) {
    reserve(count);
    SetLength(count);
}

void Octets::clear() {
    unique();
    SetLength(0);
}

void Octets::unique() {
    // Acquire pairs with the release in the destructor: whoever sees a count of 1 may write, as
    // former sharers are done reading.
    if (mRep->references.load(std::memory_order_acquire) > 1) MoveToNewRep(capacity());
}

void Octets::replace(const void* source, size_t count) {
    CheckSource(source, count);
    // The second reference forces resize onto a new block and keeps the old one, where the source
    // lies, alive until the copy is done.
    const Octets keepsSource = Holds(source) ? *this : Octets();
    resize(count);
    Copy(mRep->Data(), source, count);
}

void Octets::insert(const void* position, const void* source, size_t count) {
    CheckSource(source, count);
    const size_t offset = OffsetOf(position);
    const size_t tail = size() - offset;
    // Sharing makes the write go to a new block, so a source inside the old one stays as it is.
    const Octets keepsSource = Holds(source) ? *this : Octets();
    resize(size() + count);
    uint8_t* gap = mRep->Data() + offset;
    // The ranges may overlap. Two bytes inserted at offset 1 of "abcd" move the tail of 3 from
    // offset 1 to 3.
    std::memmove(gap + count, gap, tail);
    Copy(gap, source, count);
}

void Octets::insert(const void* position, const void* first, const void* last) {
    insert(position, first, Distance(first, last));
}

void Octets::erase(size_t offset, size_t count) {
    if (count == 0) return;
    // Compared by subtraction, since offset + count could wrap. A reversed pointer range arrives
    // as a huge count and fails here too.
    if (offset > size() || count > size() - offset) throw std::out_of_range("Octets: range outside the buffer");
    uint8_t* gap = begin() + offset;
    std::memmove(gap, gap + count, size() - offset - count);
    SetLength(size() - count);
}

void Octets::erase(const void* first, const void* last) {
    erase(OffsetOf(first), Distance(first, last));
}

void Octets::dump() const {
    for (const uint8_t byte : *this) std::fprintf(stderr, "%02x ", byte);
    std::fputc('\n', stderr);
}

size_t Octets::OffsetOf(const void* position) const {
    const size_t offset = Distance(begin(), position);
    // The end itself is a valid position, which append relies on.
    if (offset > size()) throw std::out_of_range("Octets: position outside the buffer");
    return offset;
}

bool Octets::Holds(const void* position) const {
    return Distance(begin(), position) < size();
}

void Octets::SetLength(size_t length) {
    if (mRep != &Rep::null) mRep->length = static_cast<uint32_t>(length);
}

// `capacity` must be at least size(). The new block is complete before the swap, so a failed
// allocation changes nothing; the old reference goes with `moved`.
void Octets::MoveToNewRep(size_t capacity) {
    Octets moved;
    moved.mRep = Rep::New(capacity);
    Copy(moved.mRep->Data(), mRep->Data(), size());
    moved.SetLength(size());
    swap(moved);
}

}  // namespace Wire
