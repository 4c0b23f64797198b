#pragma once

#include <cstdint>

#include "base/containers/CMap.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/data/MIndexData.h"
#include "mesh/static/MStaticSubMesh.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

/// The skinning of one vertex: four blend weights, then four indices into the bone list of the sub-mesh that draws it.
struct SVertexSkinInfo {
    float mWeights[4];
    uint8_t mBones[4];
};
static_assert(sizeof(SVertexSkinInfo) == 20);

/// A sub-mesh with its bone palette: the bone ids that its vertices' bone indices select.
class MSkinSubMesh : public MStaticSubMesh {
public:
    MVector<int> mBones;
    int mInfluenceNum = 0;  ///< How many bones may move one vertex, as the file says.
    int mSecondCount = 1;   ///< Kept with the file, not interpreted.
};

/// The six values of the basic sub-mesh, the bone list, the influence count and the second count.
MStream& operator<<(MStream& stream, MSkinSubMesh& subMesh);

/// One level of detail of a skinned mesh: vertex streams of equal length, one triangle list and its sub-meshes.
class MSkinLODMesh {
public:
    /// Asserts for an index outside the list.
    const MSkinSubMesh& GetSubMesh(int i) const;

    /// Merges vertices that lie within 0.01 of a vertex before them and agree with it in texture coordinates (within
    /// 0.001, set 0 first, else set 1) and in skinning; the kept vertex is the one that last claimed the position. The
    /// indices and sub-mesh ranges follow. Does nothing unless all four streams are there, without texture sets, or
    /// when a vertex does not hold three floats of position or two of a texture set where its elements place them.
    void OptimiseData();

    /// Asserts unless the streams agree in length and layout and every sub-mesh draws within them with bones of its
    /// own palette.
    void CheckConsistent() const;

    int mLodValues[2] = {0, 0};  ///< Kept with the file, not interpreted.
    MVertexDataPtr mAttributes;  ///< Normals, texture coordinates and the like.
    MVertexDataPtr mPositions;   ///< Three floats a vertex.
    MVertexDataPtr mSkin;        ///< One SVertexSkinInfo a vertex.
    MIndexDataPtr mIndices;      ///< A triangle list.
    MVector<MSkinSubMesh> mSubMeshes;
};

/// The record as the file holds it: two values, the sub-meshes, then each stream and the index list, each behind a
/// presence word.
MStream& operator<<(MStream& stream, MSkinLODMesh& lod);

/// The mesh of animated characters: vertices bound by weights to at most four bones each, of at most 36 bones a
/// sub-mesh (the shader's palette); larger sub-meshes are split when read. Built once (possibly on the loading thread),
/// read-only afterwards.
class MSkinnedMesh : public IMBaseMesh {
public:
    /// The size of the skinning shader's bone palette.
    static constexpr int kMaxPaletteBones = 36;

    MSkinnedMesh() : IMBaseMesh(kSkinnedMesh) {}

    const MVector<int>& GetSubMeshWorldMatrixPalette(int subMesh) override;
    RenderDataPtr GetSharableVertexRenderData(int lod) override;
    const MVector<int>& GetSubMeshMaterialIDs() const override;
    int GetSubMeshNum(int lod) const override;
    const IMMeshFragment* GetSubMesh(int subMesh, int lod) const override;
    int GetLODNum() const override { return static_cast<int>(mLods.size()); }
    int GetMatID(int subMesh, int lod) const override;
    const MBox& GetBoundingBox() const override { return mBoundingBox; }
    int GetNumOfTexcoords() const override { return mNumTexcoords; }
    /// Writing first merges duplicate vertices when LOD 0 has at most one sub-mesh; reading checks what it read and
    /// splits sub-meshes of too many bones.
    void Serialize(MStream& stream) override;

    /// The largest influence count and the longest bone list over all sub-meshes.
    void GetMaxInfluenceNum(int& influences, int& bones) const;
    /// Whether some sub-mesh uses more bones than the palette holds.
    bool NeedSplitSubMesh() const;
    /// Splits when needed. Returns true.
    bool ReorganizeSubmesh();
    /// Rebuilds every LOD so that no sub-mesh uses more than `boneLimit` bones. Asserts when the copies that this takes
    /// no longer fit the LOD's index size.
    void SplitSubMesh(int boneLimit);

    MBox mBoundingBox;
    MVector<MSkinLODMesh> mLods;
    /// From mesh space into each bone's space, by bone id.
    MTreeMap<int, MMatrix> mBoneOffsets;
    int mNumTexcoords = 0;

private:
    mutable MVector<int> mMaterialIDs;
    mutable bool mMaterialIDsMade = false;
};

}  // namespace Fennibar
