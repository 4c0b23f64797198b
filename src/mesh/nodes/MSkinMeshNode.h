#pragma once

#include "mesh/nodes/IMMeshNode.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/materials/Material.h"

namespace Fennibar {

/// A mesh node that shows one skinned mesh posed by the bones of its owner's skeleton. It takes its world placement
/// from the owner (the node that holds the skeleton and one skin node per body part) and keeps, for every sub-mesh of
/// LOD 0, the shader's bone palette: three four-float rows per palette bone, up to the 36 bones (108 vectors) that the
/// skinning shader holds. Main thread only.
class MSkinMeshNode : public IMMeshNode {
public:
    static constexpr int kMaxPaletteBones = 36;
    static constexpr int kPaletteRows = kMaxPaletteBones * 3;
    using ShaderPalette = MVector<MVector4>;

    explicit MSkinMeshNode(const MString& name);
    ~MSkinMeshNode() override;

    /// Also gives every sub-mesh of LOD 0 a shader palette of rows (0, 0, 0, 1), and with a skeleton already attached
    /// binds the new mesh's palettes to it. False, changing nothing, for a skinned mesh with a sub-mesh of more bones
    /// than the palette holds.
    bool AttachModel(const MRefCountPtr<MModel>& model) override;
    /// The scene node's update, then the palettes when the skeleton moved.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// Binds every sub-mesh's palette to the skeleton's bones and the mesh's offsets; the next update packs them.
    /// False, changing nothing, without a live skeleton, model or mesh, or for a mesh that is not skinned. Asserts on a
    /// palette bone missing from the skeleton (with the node's name) or from the mesh's offsets.
    bool AttachSkeleton(const MSkeletonPtr& skeleton);
    const MSkeletonPtr& GetSkeleton() const { return mSkeleton; }
    /// Packs the palettes when the skeleton's cursor moved since the last time, or when forced.
    void UpdateShaderBonePalette(bool force);
    /// World = local x attachment offset x owner's world; then the boxes and the owner's positions. Asserts without
    /// a skeleton or an owner.
    void UpdateTransformMatrix() override;
    /// Renders for the scene's targets, per usage: see the .cpp.
    bool CreateNodeRender(IMRenderTarget* target) override;
    /// The local box by the world matrix, and the axis-aligned box around that.
    void CalcBoundingBox() override;

    /// Asserts on a null owner and on a node that has one.
    void AttachParentNode(MModelNode* owner);
    void DetachParentNode() { mOwner = nullptr; }
    MModelNode* GetParentNode() const { return mOwner; }

    /// Null for a sub-mesh out of range.
    const MVector<const MMatrix*>* GetSubMeshBonePalette(int subMesh) const;
    const MVector<const MMatrix*>* GetSubMeshToBone(int subMesh) const;
    /// Asserts on a sub-mesh out of range.
    ShaderPalette& GetSubMeshShaderPalette(int subMesh);
    const ShaderPalette& GetSubMeshShaderPalette(int subMesh) const;
    int GetShaderPaletteNum() const { return static_cast<int>(mShaderPalettes.size()); }

    /// Writes bone k's rows 3k to 3k + 2 of `rows`: the first three columns of offset[k] x toWorld[k]. Asserts when
    /// the lists differ in length or hold more bones than the palette.
    static void PackShaderBonePalette(const MVector<const MMatrix*>& offsets, const MVector<const MMatrix*>& toWorld,
                                      MVector4* rows);
    /// Packs every sub-mesh's palette from its offset and bone lists.
    void PackShaderBonePalettes();

protected:
    /// Per sub-mesh of LOD 0, in palette order: the mesh's bone offsets and the bones' to-world matrices.
    MVector<MVector<const MMatrix*>> mOffsets;
    MVector<MVector<const MMatrix*>> mBonePalettes;
    MSkeletonPtr mSkeleton;
    MModelNode* mOwner = nullptr;
    int mLastSkeletonCursor = 0;
    MVector<ShaderPalette> mShaderPalettes;
};

/// Draws a skinned mesh node into one target with "/shader/matl/skin_mesh.xml", and with
/// "/shader/matl/skin_mesh_edge.xml" for the edge-light pass, one palette upload per sub-mesh and pass.
class MSkinMeshNodeRender : public IMNodeRender {
public:
    /// Asserts on a null node or target, and on a mesh without sub-meshes.
    MSkinMeshNodeRender(MSkinMeshNode* node, IMRenderTarget* target);
    ~MSkinMeshNodeRender() override;

    void Render() override;

private:
    struct SParameters {
        int mBonePalette = -1;
        int mWorldViewProj = -1;
        int mVertexMask = -1;
        int mDiffuse = -1;
    };

    /// Every sub-mesh with every pass of the material; the texture only where the material has the parameter.
    void DrawSubMeshes(const Material& material, const SParameters& parameters, const MMatrix& wvp, bool textured);

    MSkinMeshNode* mNode;
    IMRenderTarget* mTarget;
    MRefCountPtr<Material> mMaterial;
    MRefCountPtr<Material> mEdgeMaterial;
    RSIVertexDeclarationPtr mDeclaration;
    RSIRasterizerStatePtr mRasterizerState;
    SParameters mMain;
    SParameters mEdge;
};

}  // namespace Fennibar
