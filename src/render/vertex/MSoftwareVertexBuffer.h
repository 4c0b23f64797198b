#pragma once

#include "base/memory/MResBuffer.h"
#include "render/IMResource.h"
#include "render/RSI.h"

namespace Fennibar {

/// Vertices kept in memory and drawn from there, with the render-system declaration that describes them. The
/// declaration is made at InitRSIRes and made again after a device reset. Render thread only.
template <class Vertex>
class MSoftwareVertexBuffer : public IMResource {
public:
    using Array = MVectorResBuffer<Vertex>;

    MSoftwareVertexBuffer(MSafeRefCountPtr<Array> vertices, const MVertexElementList& declaration)
        : mVertices(std::move(vertices)), mDeclaration(declaration) {}

    /// Makes the declaration when there is none.
    void InitRSIRes() override {
        if (!mRSIDeclaration) mRSIDeclaration = RSICreateVertexDeclaration(mDeclaration);
    }
    void ReleaseRSIRes() override { mRSIDeclaration = nullptr; }
    bool IsDynamic() const override { return false; }
    MString GetDesc() const override { return "Software Vertex Buffer"; }

    /// Null when there is no such vertex.
    Vertex* GetVertexDataAt(int index) const {
        if (!mVertices || index < 0 || index >= GetVertexNum()) return nullptr;
        return &(*mVertices)[static_cast<size_t>(index)];
    }
    int GetVertexNum() const { return mVertices ? static_cast<int>(mVertices->size()) : 0; }
    static constexpr uint32_t GetStride() { return sizeof(Vertex); }

    const MSafeRefCountPtr<Array>& GetVertices() const { return mVertices; }
    const MVertexElementList& GetDeclaration() const { return mDeclaration; }
    const RSIVertexDeclarationPtr& GetRSIDeclaration() const { return mRSIDeclaration; }

private:
    MSafeRefCountPtr<Array> mVertices;
    MVertexElementList mDeclaration;
    RSIVertexDeclarationPtr mRSIDeclaration;
};

}  // namespace Fennibar
