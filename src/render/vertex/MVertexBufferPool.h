#pragma once

#include <cstdint>

#include "base/containers/MVector.h"
#include "render/vertex/MVertexBuffer.h"

namespace Fennibar {

/// One upload that a caller hands to the pool. The pool fills in where the bytes went and in which frame.
struct SVertexAllocateQuest {
    const void* mData = nullptr;
    uint32_t mLength = 0;
    MVertexBufferPtr mBuffer;
    uint32_t mOffset = 0;
    uint32_t mFrameStamp = 0;
};

/// Hands out ranges of a few large dynamic vertex buffers for per-frame vertex data. Each frame fills the buffers from
/// the first one on; a buffer that stays unused for its LRU time is released, the first low-pool-size ones never.
/// Only the bytes a frame writes are uploaded, so earlier uploads of the same frame stay intact. Render thread only.
class MVertexBufferPool {
public:
    struct SVertexBufferObj {
        MVertexBufferPtr mBuffer;
        float mRemainingTime = 0;
    };

    /// Where the application's frame number is read; the pool's frame is 0 while there is none.
    static void SetFrameCounter(const uint32_t* counter);
    static uint32_t GetCurrentFrame();

    /// Does nothing when the pool is initialised already; otherwise makes its first buffer.
    void InitializePool(bool dynamic, uint32_t bufferSize, uint32_t lowPoolSize, float lruTime);
    /// A dynamic buffer of the pool's size, made on the GPU at once.
    void AddNewBuffer();
    /// Adds buffers until there are at least `count`. Asserts on an uninitialised pool.
    void SetLowPoolSize(uint32_t count);
    /// Gives every buffer `time` left. Asserts on an uninitialised pool.
    void SetLRUTime(float time);
    /// Moves to the next buffer when `length` bytes do not fit in the current one.
    void CalcNextAllocBufAndOffset(uint32_t length);

    /// True at once for a quest served in this frame; false, untouched, for one without bytes. Asserts on an
    /// uninitialised pool, a quest longer than a buffer, and a buffer that cannot be locked.
    bool AllocateBuffer(SVertexAllocateQuest& quest);
    /// Serves the quests in order, with one lock for each run of them that lands in one buffer.
    void AllocateBuffer(const MVector<SVertexAllocateQuest*>& quests);

    /// Ages the buffers by `elapsed` (half the LRU time at most), drops the idle tail and starts the next frame.
    void FrameReset(float elapsed);
    /// Drops every GPU buffer; the entries stay.
    void ReleaseAllRes();

    bool IsInitialized() const { return mInitialized; }
    uint32_t GetCurrentIndex() const { return mCurrentIndex; }
    uint32_t GetCurrentOffset() const { return mCurrentOffset; }
    uint32_t GetWaste() const { return mWaste; }
    const MVector<SVertexBufferObj>& GetBuffers() const { return mBuffers; }

private:
    /// Locks a range of the current buffer; asserts when it cannot.
    void* LockCurrent(uint32_t offset, uint32_t length);

    bool mDynamic = true;
    uint32_t mLowPoolSize = 0;
    uint32_t mBufferSize = 0;
    float mLRUTime = 30.0f;
    uint32_t mCurrentIndex = 0;
    uint32_t mCurrentOffset = 0;
    uint32_t mWaste = 0;
    MVector<SVertexBufferObj> mBuffers;
    bool mInitialized = false;
};

/// The process-wide pool of dynamic vertex buffers.
class MDynmicVertexBufferPool {
public:
    static MVertexBufferPool* GetInstance();

    static void Initialize(uint32_t bufferSize, uint32_t lowPoolSize, float lruTime) {
        GetInstance()->InitializePool(true, bufferSize, lowPoolSize, lruTime);
    }
    static void FrameReset(float elapsed) { GetInstance()->FrameReset(elapsed); }
};

}  // namespace Fennibar
