#pragma once

#include <cstdint>

#include "base/math/MMatrix.h"
#include "mesh/data/IMMeshFragment.h"
#include "mesh/data/MIndexData.h"
#include "render/IMRenderSystem.h"
#include "render/vertex/MVertexData.h"

namespace Fennibar {

/// The single drawable range of code-built geometry: from vertex 0 and index 0, material 0.
class SMeshFragment : public IMMeshFragment {
public:
    int GetVertexBase() const override { return 0; }
    int GetVertexNum() const override { return mVertexNum; }
    int GetIndexBase() const override { return 0; }
    int GetNumPrimitives() const override { return mNumPrimitives; }
    int GetMaterialID() const override { return 0; }

    int mVertexNum = 0;
    int mNumPrimitives = 0;
};

/// Geometry built in code (debug boxes and spheres, grids, screen quads): one vertex stream, an optional 16-bit index
/// list and one primitive type, kept in memory and drawn from there. Main thread only.
class MSimpleMeshData {
public:
    /// Asserts without vertex data, and where the counts do not make whole primitives of the type.
    MSimpleMeshData(MVertexDataPtr vertices, MIndexDataPtr indices, EPrimitiveType type, int texcoordSets, bool flag);
    virtual ~MSimpleMeshData() = default;

    /// Counts vertices and indices again from their buffers and derives the primitive count from them.
    void UpdateSubMeshInfo();
    const SMeshFragment& GetSubMesh() const { return mSubMesh; }
    EPrimitiveType GetPrimitiveType() const { return mType; }
    int GetTexcoordSetCount() const { return mTexcoordSets; }
    const MVertexDataPtr& GetVertexData() const { return mVertices; }
    const MIndexDataPtr& GetIndexData() const { return mIndices; }
    bool GetFlag() const { return mFlag; }

protected:
    /// For shapes that make their vertices after construction.
    MSimpleMeshData(EPrimitiveType type) : mType(type) {}

    SMeshFragment mSubMesh;
    EPrimitiveType mType;
    int mTexcoordSets = 0;
    MVertexDataPtr mVertices;
    MIndexDataPtr mIndices;
    bool mFlag = false;
};

using MSimpleMeshDataPtr = MSafeRefCountPtr<MSimpleMeshData>;

/// The twelve edges of a box centred on the origin, as a line list of one colour; it can be resized, recoloured and
/// moved in place.
class MBoxMeshData : public MSimpleMeshData {
public:
    MBoxMeshData(const MVector3& size, uint32_t color);

    /// Does nothing for the size it has.
    void SetSize(const MVector3& size);
    /// Does nothing for the colour it has.
    void SetColor(uint32_t color);
    /// Places the box's vertices by the matrix, from where they were built; does nothing for the matrix last applied.
    void Transform(const MMatrix& matrix);

private:
    MVector3 mSize{0, 0, 0};
    uint32_t mColor;
    MSafeRefCountPtr<IMResBuffer> mUntransformed;
    MMatrix mTransform;
};

/// A wire sphere centred on the origin: 2 × rings + 1 circles of latitude and one arc from pole to pole per slice, as a
/// line list of one colour.
class MSphereMeshData : public MSimpleMeshData {
public:
    MSphereMeshData(float radius, uint32_t color, int slices, int rings);

    /// Rebuilds for other counts; for a new radius alone scales what there is. Does nothing for the values it has.
    void SetRadius(float radius, int slices, int rings);
    void SetColor(uint32_t color);
    void Transform(const MMatrix& matrix);

private:
    float mRadius = 0;
    int mSlices = 0, mRings = 0;
    uint32_t mColor;
    MSafeRefCountPtr<IMResBuffer> mUntransformed;
    MMatrix mTransform;
};

}  // namespace Fennibar
