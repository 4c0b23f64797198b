/*
 * Keeps code-built geometry in memory and turns its vertex or index count into a primitive count.
 * The box and the sphere hold two vertex buffers of equal length, the one that is drawn and an
 * untransformed one that Transform reads from, so matrices replace each other instead of adding
 * up. Recolouring, moving, resizing a box and scaling a sphere write into the existing buffers.
 * Only a first build or new sphere counts make new buffers and indices, and then the sub-mesh info
 * has to be derived again.
 */
#include "mesh/simple/MSimpleMeshData.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/log/MAssert.h"
#include "mesh/simple/MSimpleVertexFormats.h"

namespace Fennibar {

MSimpleMeshData::MSimpleMeshData(MVertexDataPtr vertices, MIndexDataPtr indices, EPrimitiveType type, int texcoordSets,
                                 bool flag)
    : mType(type),
      mTexcoordSets(texcoordSets),
      mVertices(std::move(vertices)),
      mIndices(std::move(indices)),
      mFlag(flag) {
    MAssert(mVertices);
    UpdateSubMeshInfo();
}

void MSimpleMeshData::UpdateSubMeshInfo() {
    MAssert(mVertices);
    // The buffer's current contents decide the count, so this has to come before the count is
    // read.
    mVertices->UpdateByResBuffer();
    mSubMesh.mVertexNum = static_cast<int>(mVertices->GetVertexCount());
    int n = mSubMesh.mVertexNum;
    if (mIndices) {
        mIndices->UpdateByResBuffer();
        n = mIndices->GetIndexCount();
    }
    // Here n is the index count, or the vertex count without indices. Six make two triangles as a
    // list but four as a strip or fan, where each one after the first two adds a triangle.
    switch (mType) {
        case PT_TriangleList:
            MAssert(n % 3 == 0, "%d indices for a triangle list", n);
            mSubMesh.mNumPrimitives = n / 3;
            break;
        case PT_TriangleStrip:
        case PT_TriangleFan:
            // Empty geometry is allowed and gives 0 primitives; one or two entries would make n -
            // 2 negative or an empty strip.
            MAssert(n != 1 && n != 2);
            mSubMesh.mNumPrimitives = n == 0 ? 0 : n - 2;
            break;
        case PT_LineList:
            MAssert(n % 2 == 0);
            mSubMesh.mNumPrimitives = n / 2;
            break;
        case PT_PointList: mSubMesh.mNumPrimitives = n; break;
        case PT_LineStrip:
            MAssert(n != 1);
            mSubMesh.mNumPrimitives = n == 0 ? 0 : n - 1;
            break;
        default: MAssertFail("primitive type %u", static_cast<unsigned>(mType));
    }
}

namespace {

/// Memory vertex data over a copy of the vertices.
template <class Vertex>
MVertexDataPtr MemoryVertices(const std::vector<Vertex>& vertices) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(vertices.data());
    auto buffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(bytes, bytes + vertices.size() * sizeof(Vertex));
    return MakeSafeRefCounted<MVertexData>(std::move(buffer), Vertex::GetDeclaration(), true);
}

MIndexDataPtr MemoryIndices(const std::vector<uint16_t>& indices) {
    auto buffer = MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(indices.begin(), indices.end());
    return MakeSafeRefCounted<MIndexData>(std::move(buffer), 2, 1);
}

PositionColor* VerticesOf(IMResBuffer& buffer) {
    return reinterpret_cast<PositionColor*>(buffer.GetData());
}

/// Writes the colour into every vertex of both copies.
void Recolor(MVertexData& vertices, IMResBuffer& untransformed, uint32_t color) {
    for (IMResBuffer* buffer : {vertices.GetBuffer().Get(), &untransformed}) {
        PositionColor* v = VerticesOf(*buffer);
        for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i) v[i].mColor = color;
    }
}

// Reads positions from the untransformed copy and writes only positions, so colours stay and
// rounding errors do not build up over repeated moves.
void Place(MVertexData& vertices, const IMResBuffer& untransformed, const MMatrix& matrix) {
    const auto* from = reinterpret_cast<const PositionColor*>(untransformed.GetData());
    PositionColor* to = VerticesOf(*vertices.GetBuffer());
    for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i)
        to[i].mPosition = matrix.TransformPoint3(from[i].mPosition).XYZ();
}

}  // namespace

MBoxMeshData::MBoxMeshData(const MVector3& size, uint32_t color) : MSimpleMeshData(PT_LineList), mColor(color) {
    SetSize(size);
}

void MBoxMeshData::SetSize(const MVector3& size) {
    // The test for vertices lets the constructor's call through even for a zero size, which equals
    // the initial mSize.
    if (mVertices && size == mSize) return;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    // The bits of a corner's number give its place: 1 is the +x side, 2 the -y side, 4 the +z
    // side. Corner 5 is thus (hx, hy, hz).
    const MVector3 corners[8] = {{-hx, hy, -hz}, {hx, hy, -hz}, {-hx, -hy, -hz}, {hx, -hy, -hz},
                                 {-hx, hy, hz},  {hx, hy, hz},  {-hx, -hy, hz},  {hx, -hy, hz}};
    if (mVertices) {
        for (IMResBuffer* buffer : {mVertices->GetBuffer().Get(), mUntransformed.Get()}) {
            for (int i = 0; i < 8; ++i) VerticesOf(*buffer)[i].mPosition = corners[i];
        }
    } else {
        std::vector<PositionColor> vertices;
        for (const MVector3& corner : corners) vertices.push_back({corner, mColor});
        mVertices = MemoryVertices(vertices);
        // A second call, not a second pointer: with one shared buffer, Transform would overwrite
        // the positions it reads from.
        mUntransformed = MemoryVertices(vertices)->GetBuffer();
        // Each pair joins two corners whose numbers differ in one bit, which gives the twelve
        // edges. A new order of corners needs new pairs.
        mIndices = MemoryIndices({0, 1, 0, 2, 1, 3, 2, 3, 0, 4, 1, 5, 2, 6, 3, 7, 4, 5, 4, 6, 5, 7, 6, 7});
        UpdateSubMeshInfo();
    }
    // Both copies now hold the plain corners. Keeping the old matrix would make Transform skip it
    // as already applied, so a caller that had placed the box applies its matrix again after a
    // resize.
    mTransform = MMatrix::Identity;
    mSize = size;
}

void MBoxMeshData::SetColor(uint32_t color) {
    if (color == mColor || !mVertices) return;
    mColor = color;
    Recolor(*mVertices, *mUntransformed, color);
}

void MBoxMeshData::Transform(const MMatrix& matrix) {
    // The matrix is absolute, measured from the built shape, which is why an equal one can be
    // skipped.
    if (matrix == mTransform || !mVertices) return;
    Place(*mVertices, *mUntransformed, matrix);
    mTransform = matrix;
}

MSphereMeshData::MSphereMeshData(float radius, uint32_t color, int slices, int rings)
    : MSimpleMeshData(PT_LineList), mColor(color) {
    SetRadius(radius, slices, rings);
}

void MSphereMeshData::SetRadius(float radius, int slices, int rings) {
    if (mVertices && radius == mRadius && slices == mSlices && rings == mRings) return;
    // Compared before the next line overwrites the old counts.
    const bool sameCounts = slices == mSlices && rings == mRings;
    mSlices = slices, mRings = rings;
    // Going from radius 2 to 3 multiplies by 1.5. A sphere shrunk to radius 0 has lost its shape
    // and cannot be scaled back, so it is built from the angles again.
    if (mVertices && sameCounts && mRadius != 0) {
        const float factor = radius / mRadius;
        for (IMResBuffer* buffer : {mVertices->GetBuffer().Get(), mUntransformed.Get()}) {
            PositionColor* v = VerticesOf(*buffer);
            for (uint32_t i = 0; i < mVertices->GetVertexCount(); ++i) v[i].mPosition = v[i].mPosition * factor;
        }
    } else {
        MAssert(slices > 0 && rings >= 0 && slices <= 4096 && rings <= 4096, "sphere of %d slices, %d rings", slices,
                rings);
        // The number of equal steps from pole to pole. One ring gives c = 4, steps of 45 degrees:
        // circles at -45, 0 and 45, and arcs through -90, -45, 0, 45 and 90.
        const int c = 2 * (rings + 1);
        const double pi = std::numbers::pi;
        auto at = [&](double phi, double theta) {
            return MVector3(static_cast<float>(radius * std::cos(phi) * std::cos(theta)),
                            static_cast<float>(radius * std::sin(phi)),
                            static_cast<float>(radius * std::cos(phi) * std::sin(theta)));
        };
        std::vector<PositionColor> vertices;
        std::vector<uint16_t> indices;
        for (int i = -rings; i <= rings; ++i) {
            const auto first = static_cast<uint16_t>(vertices.size());
            for (int j = 0; j < slices; ++j) {
                vertices.push_back({at(i * pi / c, j * 2 * pi / slices), mColor});
                // The remainder joins the last point of a circle to its first.
                indices.insert(indices.end(),
                               {static_cast<uint16_t>(first + j), static_cast<uint16_t>(first + (j + 1) % slices)});
            }
        }
        // Arcs have their own c + 1 points, poles included, and share none with the circles. Eight
        // slices and one ring make 3 * 8 circle points and 8 * 5 arc points, 64 in all.
        for (int j = 0; j < slices; ++j) {
            const auto first = static_cast<uint16_t>(vertices.size());
            for (int k = -(rings + 1); k <= rings + 1; ++k)
                vertices.push_back({at(k * pi / c, j * 2 * pi / slices), mColor});
            for (int k = 0; k < c; ++k)
                indices.insert(indices.end(), {static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
        }
        // The total is 4 * slices * (rings + 1), so 128 slices with 127 rings just fit: 65536
        // points, the last with index 65535. The limits on the two counts alone do not ensure
        // this.
        MAssert(vertices.size() <= 65536, "a sphere past 16-bit indices");
        mVertices = MemoryVertices(vertices);
        mUntransformed = MemoryVertices(vertices)->GetBuffer();
        mIndices = MemoryIndices(indices);
        UpdateSubMeshInfo();
    }
    mTransform = MMatrix::Identity;
    mRadius = radius;
}

void MSphereMeshData::SetColor(uint32_t color) {
    if (color == mColor || !mVertices) return;
    mColor = color;
    Recolor(*mVertices, *mUntransformed, color);
}

void MSphereMeshData::Transform(const MMatrix& matrix) {
    if (matrix == mTransform || !mVertices) return;
    Place(*mVertices, *mUntransformed, matrix);
    mTransform = matrix;
}

}  // namespace Fennibar
