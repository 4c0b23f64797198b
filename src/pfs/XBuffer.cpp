/*
 * Keeps bytes in a reference-counted block that clones share until one of them is written. Calls
 * that change bytes go through reserve() or Unique(), which first move a sharing object to a block
 * of its own, so the other holders keep the old content. That move can free the old block, so
 * positions become offsets and a source inside the data is kept alive beforehand. The tick sits in
 * the block too but is set without such a move, so all sharers see it.
 */
#include "pfs/XBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <new>

namespace Zandrel {
namespace {

constexpr unsigned kMinCapacity = 16;
constexpr unsigned kMaxCapacity = 1u << 31;

// Rounds up to a power of two from 16 on: 0 gives 16, 20 gives 32. The 64-bit parameter lets a sum
// of two sizes arrive here without wrapping.
unsigned CapacityFor(uint64_t size) {
    if (size > kMaxCapacity) throw std::bad_alloc();
    return std::bit_ceil(std::max(static_cast<unsigned>(size), kMinCapacity));
}

unsigned Distance(const void* first, const void* last) {
    return static_cast<unsigned>(static_cast<const uint8_t*>(last) - static_cast<const uint8_t*>(first));
}

}  // namespace

void fast_memmove(void* destination, const void* source, unsigned size) {
    if (size > 0) std::memmove(destination, source, size);
}

bool XOctets::operator==(const XOctets& other) const {
    return std::equal(constbegin(), constend(), other.constbegin(), other.constend());
}

struct XBufferOctets::Rep {
    explicit Rep(unsigned room) : data(new uint8_t[room]), capacity(room) {}

    std::unique_ptr<uint8_t[]> data;
    unsigned capacity;
    unsigned length = 0;
    int tick = 0;
};

XBufferOctets::XBufferOctets(const void* source, unsigned size) {
    if (size == 0) return;
    mRep = std::make_shared<Rep>(size);
    std::memcpy(mRep->data.get(), source, size);
    mRep->length = size;
}

XBufferOctets::XBufferOctets(const void* first, const void* last) : XBufferOctets(first, Distance(first, last)) {}

std::unique_ptr<XOctets> XBufferOctets::clone() const {
    return std::make_unique<XBufferOctets>(*this);
}

const uint8_t* XBufferOctets::constbegin() const {
    return mRep ? mRep->data.get() : nullptr;
}

unsigned XBufferOctets::size() const {
    return mRep ? mRep->length : 0;
}

unsigned XBufferOctets::capacity() const {
    return mRep ? mRep->capacity : 0;
}

uint8_t* XBufferOctets::begin() {
    Unique();
    return mRep ? mRep->data.get() : nullptr;
}

uint8_t* XBufferOctets::end() {
    return begin() + size();
}

// Leaves a block behind even for a size of 0, since the smallest capacity is 16; resize() relies
// on that when it dereferences `mRep`.
void XBufferOctets::reserve(unsigned size) {
    if (const unsigned wanted = CapacityFor(size); capacity() < wanted)
        Reallocate(wanted);
    else
        Unique();
}

void XBufferOctets::resize(unsigned size) {
    reserve(size);
    mRep->length = size;
}

void XBufferOctets::replace(const void* source, unsigned size) {
    // Growing would free a source that lies in the old data.
    const std::shared_ptr<Rep> outgrown = capacity() < CapacityFor(size) ? mRep : nullptr;
    resize(size);
    fast_memmove(mRep->data.get(), source, size);
}

void XBufferOctets::clear() {
    Unique();
    if (mRep) mRep->length = 0;
}

void XBufferOctets::erase(const void* first, const void* last) {
    if (first == last) return;
    // Offsets are taken before begin(), which may move the data. Erasing 1 to 3 of "abcdef" moves
    // three bytes down and leaves "adef".
    const unsigned from = Distance(constbegin(), first);
    const unsigned to = Distance(constbegin(), last);
    uint8_t* data = begin();
    fast_memmove(data + from, data + to, size() - to);
    mRep->length -= to - from;
}

void XBufferOctets::insert(const void* position, const void* source, unsigned size) {
    const unsigned at = Distance(constbegin(), position);
    const unsigned length = this->size();

    // Holding on to the old data makes the write go to a copy, so a source inside it stays where it is.
    const std::less<const void*> before;
    // std::less orders pointers into unrelated blocks, which a plain < need not do.
    const std::shared_ptr<Rep> original = !before(source, constbegin()) && before(source, constend()) ? mRep : nullptr;
    reserve(CapacityFor(uint64_t{length} + size));

    uint8_t* gap = mRep->data.get() + at;
    // The tail moves first, or the new bytes would overwrite it: "XY" at 1 in "abcd" shifts "bcd"
    // up by two, then fills the gap to give "aXYbcd".
    fast_memmove(gap + size, gap, length - at);
    fast_memmove(gap, source, size);
    mRep->length += size;
}

void XBufferOctets::insert(const void* position, const void* first, const void* last) {
    insert(position, first, Distance(first, last));
}

int XBufferOctets::GetRef() const {
    return mRep ? static_cast<int>(mRep.use_count()) : 1;
}

void XBufferOctets::SetTick(int tick) {
    // A block without room still gives the tick a place to live.
    if (!mRep) Reallocate(0);
    mRep->tick = tick;
}

int XBufferOctets::GetTick() const {
    return mRep ? mRep->tick : 0;
}

// The tick is not carried over, so it reads 0 after growth or after a copy made for writing.
void XBufferOctets::Reallocate(unsigned capacity) {
    auto fresh = std::make_shared<Rep>(capacity);
    fresh->length = size();
    fast_memmove(fresh->data.get(), constbegin(), size());
    mRep = std::move(fresh);
}

void XBufferOctets::Unique() {
    if (mRep.use_count() > 1) Reallocate(mRep->capacity);
}

XBuffer::XBuffer() : mOctets(std::make_unique<XBufferOctets>()) {}

XBuffer::XBuffer(unsigned capacity) : XBuffer() {
    if (capacity > 0) reserve(capacity);
}

XBuffer::XBuffer(const void* source, unsigned size) : mOctets(std::make_unique<XBufferOctets>(source, size)) {}

}  // namespace Zandrel
