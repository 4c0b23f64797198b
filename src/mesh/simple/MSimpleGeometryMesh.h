#pragma once

#include "mesh/IMBaseMesh.h"
#include "mesh/simple/MSimpleMeshData.h"

namespace Fennibar {

/// Code-built geometry seen through the mesh interface: one LOD of one sub-mesh of material 0. Never in a file.
class MSimpleGeometryMesh : public IMBaseMesh {
public:
    /// With `boundVertices`, the bounding box is that of the vertex positions; else it stays empty.
    MSimpleGeometryMesh(MSimpleMeshDataPtr data, bool boundVertices);

    /// Asserts for any LOD but 0.
    RenderDataPtr GetSharableVertexRenderData(int lod) override;
    const MVector<int>& GetSubMeshMaterialIDs() const override { return mMaterialIDs; }
    int GetSubMeshNum(int /*lod*/) const override { return 1; }
    /// Asserts for anything but sub-mesh 0 of LOD 0.
    const IMMeshFragment* GetSubMesh(int subMesh, int lod) const override;
    int GetLODNum() const override { return 1; }
    const MBox& GetBoundingBox() const override { return mBoundingBox; }
    int GetNumOfTexcoords() const override { return mData->GetTexcoordSetCount(); }
    /// Asserts: such meshes have no file.
    void Serialize(MStream& stream) override;

    const MSimpleMeshDataPtr& GetMeshData() const { return mData; }

private:
    MBox mBoundingBox;
    MSimpleMeshDataPtr mData;
    MVector<int> mMaterialIDs{0};
};

}  // namespace Fennibar
