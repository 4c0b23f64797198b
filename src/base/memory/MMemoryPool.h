#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "base/log/MAssert.h"
#include "base/thread/MThreadSpinLock.h"

namespace Fennibar {

/// A fixed number of equal blocks in one zeroed allocation. Not synchronised.
class MMemPoolBuffer {
public:
    /// The free blocks, first in, first out.
    class MAllocTable {
    public:
        explicit MAllocTable(uint32_t capacity);

        /// Null when the table is empty.
        void* Alloc() {
            if (mFreeCount == 0) return nullptr;
            --mFreeCount;
            return mRing[Advance(mReadIndex)];
        }

        /// Asserts that the table is not full.
        void Dealloc(void* block) {
            MAssert(mFreeCount < mCapacity);
            ++mFreeCount;
            mRing[Advance(mWriteIndex)] = block;
        }

    private:
        /// Steps the index round the ring and answers where it was.
        uint32_t Advance(uint32_t& index) const {
            const uint32_t before = index;
            index = before + 1 == mCapacity ? 0 : before + 1;
            return before;
        }

        uint32_t mCapacity;
        uint32_t mFreeCount = 0;
        std::unique_ptr<void*[]> mRing;
        uint32_t mReadIndex = 0;
        uint32_t mWriteIndex = 0;
    };

    MMemPoolBuffer(size_t blockSize, uint32_t blockCount);

    /// Null when every block is taken.
    void* Alloc() { return mTable.Alloc(); }
    void Dealloc(void* block) { mTable.Dealloc(block); }

    bool Owns(const void* block) const {
        return reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(mStorage.get()) < mSize;
    }

private:
    size_t mSize;
    std::unique_ptr<std::byte[]> mStorage;
    MAllocTable mTable;
};

/// Blocks of N bytes from a list of buffers that only grows. Not synchronised.
template <size_t N>
class MMemoryPool {
public:
    explicit MMemoryPool(uint32_t blocksPerBuffer) : mBlocksPerBuffer(blocksPerBuffer) {
        mBuffers.reserve(kExpectedBuffers);
        AddNewBuffer();
    }

    /// A block of the oldest buffer that has one.
    void* Alloc() {
        for (MMemPoolBuffer& buffer : mBuffers) {
            if (void* block = buffer.Alloc()) return block;
        }
        return AddNewBuffer().Alloc();
    }

    /// Ignores a block that lies in no buffer.
    void Dealloc(void* block) {
        for (MMemPoolBuffer& buffer : mBuffers) {
            if (buffer.Owns(block)) return buffer.Dealloc(block);
        }
    }

    size_t GetBufferCount() const { return mBuffers.size(); }

private:
    static constexpr size_t kExpectedBuffers = 8;

    [[gnu::noinline]] MMemPoolBuffer& AddNewBuffer() { return mBuffers.emplace_back(N, mBlocksPerBuffer); }

    uint32_t mBlocksPerBuffer;
    std::vector<MMemPoolBuffer> mBuffers;
};

/// Pooled objects of one type, for any thread.
template <class T>
class MMemoryObjectPool {
public:
    explicit MMemoryObjectPool(uint32_t blocksPerBuffer) : mBlocks(blocksPerBuffer) {}

    T* Alloc() { return new (TakeBlock()) T(); }

    void Dealloc(T* object) {
        object->~T();
        const MSpinLockScoped lock(mLock);
        mBlocks.Dealloc(object);
        --mLiveCount;
    }

    /// Objects handed out and not yet returned.
    int GetLiveCount() const {
        const MSpinLockScoped lock(mLock);
        return mLiveCount;
    }

private:
    void* TakeBlock() {
        const MSpinLockScoped lock(mLock);
        void* const block = mBlocks.Alloc();
        ++mLiveCount;
        return block;
    }

    int mLiveCount = 0;
    MMemoryPool<sizeof(T)> mBlocks;
    mutable MThreadSpinLock mLock;
};

/// The process-wide pool of T. It is made on first use and never destroyed, so static constructors
/// and destructors may use it.
template <class T, uint32_t BlocksPerBuffer>
class MMemoryObjectPoolSingleton {
public:
    static MMemoryObjectPool<T>* GetInstance() {
        static auto* const pool = new MMemoryObjectPool<T>(BlocksPerBuffer);
        return pool;
    }

    static T* Alloc() { return GetInstance()->Alloc(); }
    static void Dealloc(T* object) { GetInstance()->Dealloc(object); }
};

}  // namespace Fennibar
