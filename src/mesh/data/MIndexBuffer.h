#pragma once

#include "mesh/data/MIndexData.h"
#include "render/IMResource.h"
#include "render/RenderResource.h"

namespace Fennibar {

/// The GPU copy of a 16-bit index list, made again from the list when the context is lost. Render thread only.
class MIndexBuffer final : public IMResource {
public:
    /// Asserts for indices of any size but 2.
    MIndexBuffer(int indexSize, int indexCount, MIndexDataPtr data);
    ~MIndexBuffer() override;

    /// Creates the GPU buffer unless there is one, and counts its bytes in the statistics.
    void InitRSIRes() override;
    void ReleaseRSIRes() override;
    bool IsDynamic() const override { return false; }
    MString GetDesc() const override { return "IndexBuffer"; }

    const RSIIndexBufferPtr& GetRSIBuffer() const { return mBuffer; }

private:
    int mIndexSize;
    int mIndexCount;
    RSIIndexBufferPtr mBuffer;
    MIndexDataPtr mData;
};

}  // namespace Fennibar
