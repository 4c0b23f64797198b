#pragma once

#include "mesh/data/IMMeshFragment.h"

namespace Fennibar {

class MStream;

/// The basic sub-mesh: a vertex range, an index range of triangles and a material id.
class MStaticSubMesh : public IMMeshFragment {
public:
    MStaticSubMesh() = default;
    explicit MStaticSubMesh(int materialID) : mMaterialID(materialID) {}

    int GetVertexBase() const override { return mVertexBase; }
    int GetVertexNum() const override { return mVertexNum; }
    int GetIndexBase() const override { return mIndexBase; }
    int GetNumPrimitives() const override { return mNumPrimitives; }
    int GetMaterialID() const override { return mMaterialID; }

    int mVertexBase = 0;
    int mVertexNum = 0;
    int mIndexBase = 0;
    int mNumPrimitives = 0;
    int mMaterialID = 0;
    int mReserved = 0;  ///< Kept with the file, not interpreted.
};

/// Material id, reserved value, vertex base, vertex count, index base, triangle count.
MStream& operator<<(MStream& stream, MStaticSubMesh& subMesh);

class MIndexData;
class MVertexData;

/// Asserts unless every sub-mesh lies within the `vertexCount` vertices and the index list (or, without one, draws
/// its triangles from its vertex base on), and every index it draws names one of those vertices.
void CheckSubMeshRanges(const IMMeshFragment& subMesh, int vertexCount, const MIndexData* indices);

}  // namespace Fennibar
