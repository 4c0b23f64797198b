#pragma once

#include <memory>

#include "mesh/data/MIndexBuffer.h"
#include "render/IMRenderSystem.h"
#include "render/vertex/MVertexBufferPool.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

class IMMeshFragment;
class MSimpleMeshData;
class MSkinLODMesh;
class MStaticLODMesh;

/// The drawable form of one mesh LOD: one interleaved vertex stream and its index list, with the GPU buffers made from
/// them, bound to the render system and drawn one sub-mesh at a time. Render thread only.
///
/// Vertex data drawn from memory (software) is not uploaded here: its request names the bytes, and the shared dynamic
/// buffer pool copies them into one of its buffers before drawing. Dynamic index lists are not uploaded either.
class IMVertexRenderData {
public:
    virtual ~IMVertexRenderData() = default;

    /// Stores the data and uploads it, unless it is drawn from memory; empty drops the GPU buffer. Asserts for data
    /// without a buffer that is not drawn from memory.
    void SetVertexData(MVertexDataPtr data);
    /// The same for the index list.
    void SetIndexData(MIndexDataPtr data);
    const MVertexDataPtr& GetVertexData() const { return mVertexData; }
    const MIndexDataPtr& GetIndexData() const { return mIndexData; }
    int GetUsageOffset(EVertexElementUsage usage, uint8_t usageIndex) const;
    /// For vertex data drawn from memory: its bytes, and where the pool put them.
    SVertexAllocateQuest& GetVertexAllocateQuest() { return mVertexQuest; }
    const MVertexBufferPtr& GetVertexBuffer() const { return mVertexBuffer; }

    /// Binds the vertex buffer (the pool's, at its offset, for data drawn from memory) as stream 0 and the index
    /// buffer, and with `bindDeclaration` the layout. Asserts without vertex data.
    virtual void SetRenderData(bool bindDeclaration);
    /// One draw of the fragment's triangles, indexed when there is an index list.
    virtual void DrawSubMesh(const IMMeshFragment* fragment);

    EPrimitiveType mPrimitiveType = PT_TriangleList;

protected:
    MVertexDataPtr mVertexData;
    MIndexDataPtr mIndexData;
    SVertexAllocateQuest mVertexQuest;
    MVertexBufferPtr mVertexBuffer;
    std::unique_ptr<MIndexBuffer> mIndexBuffer;
    RSIVertexDeclarationPtr mDeclaration;
};

class MSoftwareVertexRenderData;

/// The GPU form that the LOD slots of a mesh share.
class MHardwareVertexRenderData : public IMVertexRenderData {
public:
    /// A copy whose vertices a node may change in memory; it shares the index list.
    std::unique_ptr<MSoftwareVertexRenderData> CreateSoftwareVertexRenderData() const;
};

/// A node's own copy of a LOD's vertices, drawn from memory, with the vertices it was copied from.
class MSoftwareVertexRenderData : public IMVertexRenderData {
public:
    explicit MSoftwareVertexRenderData(const MHardwareVertexRenderData& source);

    /// Copies the source's vertices back over the working copy when it was modified.
    void ResetToOriginData();

    bool mModified = false;

private:
    MVertexDataPtr mSource;
};

class MStaticMeshVertexRenderData : public MHardwareVertexRenderData {
public:
    /// Positions, then the other attributes; the LOD's index list. Returns true.
    bool SetMesh(const MStaticLODMesh* lod);
};

class MSkinnedMeshVertexRenderData : public MHardwareVertexRenderData {
public:
    /// Positions, skinning, then the other attributes; the LOD's index list. Returns true.
    bool SetMesh(const MSkinLODMesh* lod);
};

class MSimpleGeometryMeshVertexRenderData : public MHardwareVertexRenderData {
public:
    /// Asserts unless the vertices are drawn from memory and the indices, if any, are dynamic and of 16 bits.
    explicit MSimpleGeometryMeshVertexRenderData(const MSimpleMeshData& data);
};

}  // namespace Fennibar
