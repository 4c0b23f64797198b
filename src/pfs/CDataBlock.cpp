/*
 * Keeps a block as one pointer to a counted allocation, a header with the bytes behind it. Copying
 * a block only raises the count; before a change, HasPrivateRoomFor tells whether the storage is
 * unshared and large enough, and UniqueReserveAndResize replaces it if not. An empty block may
 * have null storage or a header of size 0, so code that follows the pointer has to allow for both.
 */
#include "pfs/CDataBlock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "pfs/Types.h"

namespace PFS {
namespace helper {

/// The header of one allocation; the bytes follow it.
struct alignas(std::max_align_t) CMemoryData {
    unsigned size = 0;
    unsigned capacity = 0;
    std::atomic<int> references{1};

    // The header's size is a multiple of its alignment, so the bytes behind it are aligned for
    // max_align_t too.
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }

    static CMemoryData* Create(unsigned capacity) {
        if (uint64_t{capacity} + sizeof(CMemoryData) > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
        return new (::operator new(sizeof(CMemoryData) + capacity)) CMemoryData{.capacity = capacity};
    }
};

}  // namespace helper

namespace {

constexpr uint64_t kMaxSize = kIoFailed - 1;

void RefuseFailedReadAsSize(unsigned size, const char* operation) {
    if (size == kIoFailed)
        throw std::invalid_argument(std::string("invalid argument: pass -1 as the data size! ") + operation);
}

}  // namespace

CDataBlock::CDataBlock(unsigned capacity) {
    Reserve(capacity);
}

CDataBlock::CDataBlock(const void* data, unsigned size) {
    Resize(size);
    std::copy_n(static_cast<const uint8_t*>(data), size, GetData());
}

CDataBlock::CDataBlock(const CDataBlock& other) noexcept : mStorage(other.mStorage) {
    // Relaxed is enough: `other` holds a reference during the call, so the storage cannot be freed
    // meanwhile.
    if (mStorage) mStorage->references.fetch_add(1, std::memory_order_relaxed);
}

CDataBlock::~CDataBlock() {
    // Release publishes what this owner did with the storage; acquire lets the last owner see it
    // before freeing.
    if (mStorage && mStorage->references.fetch_sub(1, std::memory_order_acq_rel) == 1) ::operator delete(mStorage);
}

uint8_t* CDataBlock::GetData() {
    Unique();
    return mStorage ? mStorage->Data() : nullptr;
}

const uint8_t* CDataBlock::GetData() const {
    return mStorage ? mStorage->Data() : nullptr;
}

unsigned CDataBlock::GetSize() const {
    return mStorage ? mStorage->size : 0;
}

void CDataBlock::Resize(unsigned size) {
    RefuseFailedReadAsSize(size, "Resize");
    UniqueReserveAndResize(size, size);
}

void CDataBlock::Reserve(unsigned capacity) {
    RefuseFailedReadAsSize(capacity, "Reserve");
    UniqueReserveAndResize(std::max(capacity, GetSize()), GetSize());
}

void CDataBlock::Assign(const void* data, unsigned size) {
    *this = CDataBlock(data, size);
}

void CDataBlock::Append(const void* data, unsigned size) {
    if (size == 0) return;
    const unsigned oldSize = GetSize();
    const uint64_t newSize = uint64_t{oldSize} + size;
    if (newSize > kMaxSize) throw std::bad_alloc();

    CDataBlock outgrown;  // keeps a source inside the old storage alive
    if (!HasPrivateRoomFor(newSize)) {
        outgrown = *this;
        // Growing by half keeps a long run of small appends linear.
        const uint64_t capacity = std::clamp(uint64_t{oldSize} + oldSize / 2, newSize, kMaxSize);
        // From 100 bytes, appending 10 reserves 150, while appending 80 reserves the 180 that are
        // needed.
        UniqueReserveAndResize(static_cast<unsigned>(capacity), oldSize);
    }
    std::copy_n(static_cast<const uint8_t*>(data), size, mStorage->Data() + oldSize);
    mStorage->size = static_cast<unsigned>(newSize);
}

void CDataBlock::Clear(bool releaseMemory) {
    // Unshared storage keeps its capacity for reuse; shared storage is let go, since setting its
    // size would empty the other copies too.
    if (!releaseMemory && HasPrivateRoomFor(0))
        mStorage->size = 0;
    else
        *this = CDataBlock();
}

bool CDataBlock::Compare(const CDataBlock& other) const {
    return mStorage == other.mStorage || std::ranges::equal(Bytes(), other.Bytes());
}

void CDataBlock::Unique() {
    // Asking for the present capacity leaves sharing as the only reason to copy.
    if (mStorage) UniqueReserveAndResize(mStorage->capacity, mStorage->size);
}

void CDataBlock::Dump() const {
    for (const uint8_t byte : Bytes()) std::printf("%02x ", byte);
}

bool CDataBlock::HasPrivateRoomFor(uint64_t size) const {
    return mStorage && mStorage->capacity >= size && mStorage->references.load(std::memory_order_acquire) == 1;
}

void CDataBlock::UniqueReserveAndResize(unsigned capacity, unsigned size) {
    if (!HasPrivateRoomFor(capacity)) {
        CDataBlock fresh;
        if (capacity > 0) {
            fresh.mStorage = helper::CMemoryData::Create(capacity);
            std::copy_n(Bytes().data(), std::min(size, GetSize()), fresh.mStorage->Data());
        }
        // `fresh` takes the old storage away and drops its reference, so other owners keep their
        // bytes. With capacity 0 this block is left null, hence the test below.
        Swap(fresh);
    }
    if (mStorage) mStorage->size = size;
}

}  // namespace PFS
