#pragma once

#include <cstdint>

#include "render/IMResource.h"
#include "render/RenderResource.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

/// One GPU vertex buffer, made either from vertex data, whose bytes it uploads, or empty with a size for data written
/// later through a lock. Its GPU object is dropped and made again when the graphics context is lost; while it exists
/// its size counts in SAppStats::mVertexBufferBytes. Render thread only.
class MVertexBuffer : public IMResource {
public:
    /// Asserts that the vertex data is alive. Nothing is created on the GPU before InitRSIRes.
    explicit MVertexBuffer(const MVertexDataPtr& data);
    /// A dynamic buffer of `size` bytes with no content.
    explicit MVertexBuffer(uint32_t size);
    ~MVertexBuffer() override;

    /// Makes a new GPU buffer, filled from the vertex data while that is alive.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return mDynamic; }
    MString GetDesc() const override { return "Vertex Buffer"; }

    uint32_t GetSize() const { return mSize; }
    const RSIVertexBufferPtr& GetRSIBuffer() const { return mBuffer; }

    /// Writable bytes for the whole buffer, uploaded at UnLockHardBuf; null without a GPU buffer.
    void* LockWholeHardBuf(bool discard);
    /// Writable bytes for `size` bytes from `offset`; only they are uploaded. Null without a GPU buffer.
    void* LockHardBuf(uint32_t offset, uint32_t size, bool discard);
    void UnLockHardBuf();

private:
    uint32_t mAccountedSize = 0;
    bool mDynamic;
    uint32_t mSize;
    RSIVertexBufferPtr mBuffer;
    MVertexDataPtr mData;
};

using MVertexBufferPtr = MRefCountPtr<MVertexBuffer>;

}  // namespace Fennibar
