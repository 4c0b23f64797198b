/*
 * Uploads an index list to the GPU and keeps the global byte count in step, with mBuffer deciding
 * whether there is anything to create or release.
 */
#include "mesh/data/MIndexBuffer.h"

#include "base/log/MAssert.h"
#include "render/RSI.h"

namespace Fennibar {

MIndexBuffer::MIndexBuffer(int indexSize, int indexCount, MIndexDataPtr data)
    : mIndexSize(indexSize), mIndexCount(indexCount), mData(std::move(data)) {
    MAssert(indexSize == 2, "GPU indices of %d bytes", indexSize);
}

MIndexBuffer::~MIndexBuffer() {
    ReleaseRSIRes();
}

void MIndexBuffer::InitRSIRes() {
    if (mBuffer) return;
    const auto bytes = static_cast<uint32_t>(mIndexSize * mIndexCount);
    mBuffer = RSICreateIndexBuffer(mIndexSize, bytes, mData ? mData->GetBuffer() : IMRenderSystem::BufferPtr(), false);
    gSAppStats.mIndexBufferBytes += bytes;
}

void MIndexBuffer::ReleaseRSIRes() {
    if (!mBuffer) return;
    gSAppStats.mIndexBufferBytes -= static_cast<uint32_t>(mIndexSize * mIndexCount);
    // mData is kept, so a later InitRSIRes can rebuild the buffer from it.
    mBuffer = {};
}

}  // namespace Fennibar
