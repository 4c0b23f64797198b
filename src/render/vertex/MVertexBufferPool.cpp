/*
 * Packs vertex data into large buffers at a write position, mCurrentIndex and mCurrentOffset, that
 * both AllocateBuffer forms share. They ask CalcNextAllocBufAndOffset for room, write through
 * LockCurrent and note buffer, offset and frame in the quest. InitializePool has to come first.
 * FrameReset puts the position back to the start of the first buffer, so a range handed out before
 * it may be overwritten after it.
 */
#include "render/vertex/MVertexBufferPool.h"

#include <cstring>

namespace Fennibar {
namespace {

const uint32_t* gFrameCounter = nullptr;

}  // namespace

void MVertexBufferPool::SetFrameCounter(const uint32_t* counter) {
    gFrameCounter = counter;
}

uint32_t MVertexBufferPool::GetCurrentFrame() {
    return gFrameCounter ? *gFrameCounter : 0;
}

void MVertexBufferPool::InitializePool(bool dynamic, uint32_t bufferSize, uint32_t lowPoolSize, float lruTime) {
    if (mInitialized) return;
    mDynamic = dynamic;
    mBufferSize = bufferSize;
    mLowPoolSize = lowPoolSize;
    mLRUTime = lruTime;
    mCurrentIndex = mCurrentOffset = mWaste = 0;
    AddNewBuffer();
    mInitialized = true;
}

void MVertexBufferPool::AddNewBuffer() {
    auto buffer = MakeRefCounted<MVertexBuffer>(mBufferSize);
    buffer->InitRSIRes();
    mBuffers.push_back({std::move(buffer), mLRUTime});
}

void MVertexBufferPool::SetLowPoolSize(uint32_t count) {
    MAssert(mInitialized);
    while (mBuffers.size() < count) AddNewBuffer();
}

void MVertexBufferPool::SetLRUTime(float time) {
    MAssert(mInitialized);
    for (SVertexBufferObj& entry : mBuffers) entry.mRemainingTime = time;
}

void MVertexBufferPool::CalcNextAllocBufAndOffset(uint32_t length) {
    if (mBuffers.empty()) AddNewBuffer();  // every entry had expired
    // The offset stays within the buffer size, so the subtraction cannot wrap. With 1000 bytes, an
    // offset of 900 and a length of 200, the 100 left over become waste and the place is offset 0
    // of the next buffer; a length of 100 would still fit.
    if (mBufferSize - mCurrentOffset < length) {
        mWaste = mBufferSize - mCurrentOffset;
        mCurrentOffset = 0;
        if (++mCurrentIndex == mBuffers.size()) AddNewBuffer();
    }
    mBuffers[mCurrentIndex].mRemainingTime = mLRUTime;
}

void* MVertexBufferPool::LockCurrent(uint32_t offset, uint32_t length) {
    const MVertexBufferPtr& buffer = mBuffers[mCurrentIndex].mBuffer;
    MAssert(buffer && buffer->GetRSIBuffer());
    // Discarding would give up what earlier quests have put into this buffer.
    void* const bytes = buffer->LockHardBuf(offset, length, false);
    MAssert(bytes);
    return bytes;
}

bool MVertexBufferPool::AllocateBuffer(SVertexAllocateQuest& quest) {
    MAssert(mInitialized);
    const uint32_t frame = GetCurrentFrame();
    if (quest.mFrameStamp == frame) return true;
    if (!quest.mData || quest.mLength == 0) return false;
    MAssert(quest.mLength <= mBufferSize);

    CalcNextAllocBufAndOffset(quest.mLength);
    std::memcpy(LockCurrent(mCurrentOffset, quest.mLength), quest.mData, quest.mLength);
    quest.mBuffer = mBuffers[mCurrentIndex].mBuffer;
    quest.mOffset = mCurrentOffset;
    quest.mFrameStamp = frame;
    mCurrentOffset += quest.mLength;
    quest.mBuffer->UnLockHardBuf();
    return true;
}

void MVertexBufferPool::AllocateBuffer(const MVector<SVertexAllocateQuest*>& quests) {
    MAssert(mInitialized);
    const uint32_t frame = GetCurrentFrame();

    // Quests that land in one buffer lie back to back, so each run is copied into one lock of just its range: a lock
    // of the whole buffer would upload over what the frame wrote there before.
    struct SRun {
        uint32_t index;
        uint32_t begin;
        uint32_t end;
        size_t first;
        size_t last;
    };
    // With buffers of 100 bytes and three quests of 40 from offset 0, the runs are bytes 0 to 80
    // of buffer 0 for the first two, and bytes 0 to 40 of buffer 1 for the third. Both `end` and
    // `last` are exclusive.
    MVector<SRun> runs;
    MVector<SVertexAllocateQuest*> served;
    for (SVertexAllocateQuest* quest : quests) {
        // The stamp is set in this pass, so a quest that is listed twice gets one place.
        if (quest->mFrameStamp == frame || !quest->mData || quest->mLength == 0) continue;
        MAssert(quest->mLength <= mBufferSize);
        CalcNextAllocBufAndOffset(quest->mLength);
        if (runs.empty() || runs.back().index != mCurrentIndex) {
            runs.push_back({mCurrentIndex, mCurrentOffset, mCurrentOffset, served.size(), served.size()});
        }
        quest->mOffset = mCurrentOffset;
        quest->mBuffer = mBuffers[mCurrentIndex].mBuffer;
        quest->mFrameStamp = frame;
        mCurrentOffset += quest->mLength;
        runs.back().end = mCurrentOffset;
        served.push_back(quest);
        runs.back().last = served.size();
    }

    const uint32_t current = mCurrentIndex;
    for (const SRun& run : runs) {
        // LockCurrent works on mCurrentIndex, so each run borrows it; it is restored afterwards to
        // let later quests go on behind the last one.
        mCurrentIndex = run.index;
        auto* const bytes = static_cast<unsigned char*>(LockCurrent(run.begin, run.end - run.begin));
        for (size_t i = run.first; i < run.last; ++i) {
            std::memcpy(bytes + (served[i]->mOffset - run.begin), served[i]->mData, served[i]->mLength);
        }
        mBuffers[run.index].mBuffer->UnLockHardBuf();
    }
    mCurrentIndex = current;
}

void MVertexBufferPool::FrameReset(float elapsed) {
    if (!mInitialized) return;
    // A pause of the LRU time or longer counts as half of it: with 30, an elapsed 40 takes off 15,
    // so a buffer used in the frame before survives.
    const float step = elapsed < mLRUTime ? elapsed : mLRUTime / 2;
    for (size_t i = mLowPoolSize; i < mBuffers.size(); ++i) {
        mBuffers[i].mRemainingTime -= step;
        if (mBuffers[i].mRemainingTime < 0) {
            // Buffers fill from the front, so an expired one takes all behind it along.
            mBuffers.erase(mBuffers.begin() + static_cast<std::ptrdiff_t>(i), mBuffers.end());
            break;
        }
    }
    mCurrentIndex = mCurrentOffset = mWaste = 0;
}

void MVertexBufferPool::ReleaseAllRes() {
    for (SVertexBufferObj& entry : mBuffers) entry.mBuffer = nullptr;
}

MVertexBufferPool* MDynmicVertexBufferPool::GetInstance() {
    static MVertexBufferPool pool;
    return &pool;
}

}  // namespace Fennibar
