#pragma once

#include "base/containers/MHashMap.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/data/MIndexData.h"
#include "mesh/static/MStaticSubMesh.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

/// One level of detail of a rigid mesh: positions, other attributes, a triangle list and the sub-meshes over them.
class MStaticLODMesh {
public:
    MStaticLODMesh() = default;
    MStaticLODMesh(int first, int second) : mLodValues{first, second} {}
    virtual ~MStaticLODMesh() = default;

    /// Asserts for an index outside the list.
    const MStaticSubMesh& GetSubMesh(int i) const;
    /// Asserts unless the streams agree in length and every sub-mesh draws within them.
    void CheckConsistent() const;

    int mLodValues[2] = {0, 0};  ///< Kept with the file, not interpreted.
    MVertexDataPtr mAttributes;
    MVertexDataPtr mPositions;
    MIndexDataPtr mIndices;
    MVector<MStaticSubMesh> mSubMeshes;
};

/// Two values, the sub-meshes, then the attribute, position and index streams, each behind a presence word.
MStream& operator<<(MStream& stream, MStaticLODMesh& lod);

/// The mesh of rigid objects, the only kind whose file carries sockets for hanging other models on it.
class MStaticMesh : public IMBaseMesh {
public:
    MStaticMesh() : IMBaseMesh(kStaticMesh) {}

    RenderDataPtr GetSharableVertexRenderData(int lod) override;
    const MVector<int>& GetSubMeshMaterialIDs() const override;
    int GetSubMeshNum(int lod) const override;
    const IMMeshFragment* GetSubMesh(int subMesh, int lod) const override;
    int GetLODNum() const override { return static_cast<int>(mLods.size()); }
    int GetMatID(int subMesh, int lod) const override;
    const MBox& GetBoundingBox() const override { return mBoundingBox; }
    int GetNumOfTexcoords() const override { return mNumTexcoords; }
    /// Reading asserts on a non-zero reserved word at the end.
    void Serialize(MStream& stream) override;

    MBox mBoundingBox;
    MVector<MStaticLODMesh> mLods;
    int mNumTexcoords = 0;

private:
    mutable MVector<int> mMaterialIDs;
    mutable bool mMaterialIDsMade = false;
};

}  // namespace Fennibar
