/*
 * Keeps one GPU vertex buffer and the byte total in gSAppStats in step. InitRSIRes adds the
 * buffer's size and ReleaseRSIRes takes the same amount away, also when the destructor calls it.
 * The lock calls give bytes only between those two.
 */
#include "render/vertex/MVertexBuffer.h"

#include "render/RSI.h"

namespace Fennibar {

MVertexBuffer::MVertexBuffer(const MVertexDataPtr& data) : mDynamic(false), mSize(0), mData(data) {
    MAssert(mData && mData->GetBuffer());
    mSize = mData->GetBuffer()->GetNumBytes();
}

MVertexBuffer::MVertexBuffer(uint32_t size) : mDynamic(true), mSize(size) {}

MVertexBuffer::~MVertexBuffer() {
    ReleaseRSIRes();
}

void MVertexBuffer::InitRSIRes() {
    // Without this, a second InitRSIRes would count the bytes twice.
    ReleaseRSIRes();
    const IMRenderSystem::BufferPtr bytes = mData ? mData->GetBuffer() : IMRenderSystem::BufferPtr();
    mBuffer = RSICreateVertexBuffer(mSize, bytes, mDynamic);
    mAccountedSize = mSize;
    gSAppStats.mVertexBufferBytes += mAccountedSize;
}

void MVertexBuffer::ReleaseRSIRes() {
    // A repeated release finds no buffer and subtracts nothing.
    if (mBuffer) gSAppStats.mVertexBufferBytes -= mAccountedSize;
    mBuffer = nullptr;
}

void* MVertexBuffer::LockWholeHardBuf(bool discard) {
    return LockHardBuf(0, mSize, discard);
}

void* MVertexBuffer::LockHardBuf(uint32_t offset, uint32_t size, bool discard) {
    if (!mBuffer) return nullptr;
    return RSILockVertexBuffer(mBuffer, offset, size, discard);
}

void MVertexBuffer::UnLockHardBuf() {
    if (mBuffer) RSIUnlockVertexBuffer(mBuffer);
}

}  // namespace Fennibar
