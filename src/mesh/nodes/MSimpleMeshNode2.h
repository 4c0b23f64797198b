#pragma once

#include "mesh/simple/MSimpleMeshData.h"
#include "mesh/simple/MSimpleMeshMatlData.h"
#include "render/materials/Material.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

class MSimpleMeshNode2;
using MSimpleMeshNode2Ptr = MRefCountPtr<MSimpleMeshNode2>;

/// A model node that shows named pieces of code-built geometry, each with its own small material and a visibility
/// flag; the geometry stays in memory and may change every frame. The bounding box follows every added or removed
/// piece. Main thread only.
class MSimpleMeshNode2 : public MModelNode {
public:
    struct MSubMeshData {
        MString mName;
        MSimpleMeshDataPtr mMeshData;
        MSafeRefCountPtr<MSimpleMeshMatlData> mMatlData;
        bool mVisible = true;
    };

    explicit MSimpleMeshNode2(const MString& name);
    ~MSimpleMeshNode2() override;

    /// Only for the scene's own targets and the main pass (usages 0 and 10).
    bool CreateNodeRender(IMRenderTarget* target) override;
    /// The material data of that piece; asserts on an index out of range.
    const void* GetMaterialPassData2(int piece, int, int) const override;
    /// Appends a copy. True.
    virtual bool AddSubMesh(const MSubMeshData& piece);

    /// False for an index out of range.
    bool RmvSubMesh(int index);
    /// Removes the first piece of that name; false when there is none.
    bool RmvSubMesh(const MString& name);
    /// Asserts on an index out of range.
    MSubMeshData& GetSubMesh(int index);
    /// The first piece of that name, or null.
    MSubMeshData* GetSubMesh(const MString& name);
    int GetSubMeshNum() const { return static_cast<int>(mSubMeshes.size()); }
    /// The local box around the vertex positions of every piece, visible or not; then the world boxes.
    void UpdateBoundingBox();

private:
    MVector<MSubMeshData> mSubMeshes;
};

/// Draws a simple mesh node into one target with "/shader/matl/simple_mesh.xml", sending vertices and indices from
/// memory. Its material and vertex declaration come from piece 0 when it is made, so the pieces share one layout; the
/// shaders take the layout's colours and texture coordinates, and each piece's own texture where it has one.
class MSimpleMeshNodeRender2 : public IMNodeRender {
public:
    /// Asserts on a null node or target, and when the node has no piece 0 with material data.
    MSimpleMeshNodeRender2(MSimpleMeshNode2* node, IMRenderTarget* target);
    ~MSimpleMeshNodeRender2() override;

    void Render() override;
    /// Skips a missing or invisible piece.
    void RenderSubMesh(int index);

private:
    MSimpleMeshNode2* mNode;
    IMRenderTarget* mTarget;
    MRefCountPtr<Material> mMaterial;
    RSIVertexDeclarationPtr mDeclaration;
    MRefCountPtr<Material> mTexturedMaterial;  ///< Only when the layout has texture coordinates.
    int mDiffuse = -1;                         ///< The textured program's sampler.
};

}  // namespace Fennibar
