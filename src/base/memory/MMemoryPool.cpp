/*
 * Sets up a pool buffer: zeroed storage and a ring listing its blocks as free.
 */
#include "base/memory/MMemoryPool.h"

namespace Fennibar {

MMemPoolBuffer::MAllocTable::MAllocTable(uint32_t capacity)
    : mCapacity(capacity), mRing(new (std::nothrow) void*[capacity]()) {
    MAssert(mRing);
}

MMemPoolBuffer::MMemPoolBuffer(size_t blockSize, uint32_t blockCount)
    : mSize(blockSize * blockCount), mStorage(new (std::nothrow) std::byte[mSize]()), mTable(blockCount) {
    MAssert(mStorage);
    // Fills the ring to capacity in address order, so the first Alloc gets the lowest block.
    for (size_t offset = 0; offset < mSize; offset += blockSize) mTable.Dealloc(&mStorage[offset]);
}

}  // namespace Fennibar
