/*
 * Checks the geometry of simple meshes in memory, with no device or screen: primitive counts, the
 * vertices of generated shapes, and the wrapper that presents one shape as a mesh. Small helpers
 * build buffers of a given length and read vertices back as PositionColor. Shapes are compared at
 * chosen vertices, so the tests depend on the order in which the factory writes them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/log/MAssert.h"
#include "mesh/simple/MSimpleGeometryMesh.h"
#include "mesh/simple/MSimpleMeshFactory.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

MVertexDataPtr Points(int count) {
    // Only the number of vertices matters to the callers, so the contents are left at their
    // defaults.
    auto buffer = MakeSafeRefCounted<MVectorResBuffer<PositionColor>>(count);
    return MakeSafeRefCounted<MVertexData>(std::move(buffer), PositionColor::GetDeclaration(), true);
}

MIndexDataPtr Indices(int count) {
    return MakeSafeRefCounted<MIndexData>(MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(count), 2, 1);
}

const PositionColor& VertexAt(const MSimpleMeshData& data, int i) {
    // Valid only for meshes whose vertices are PositionColor, and the index is not checked against
    // the vertex count.
    return reinterpret_cast<const PositionColor*>(data.GetVertexData()->GetBuffer()->GetData())[i];
}

}  // namespace

TEST(SimpleMeshData, PrimitiveCountsFollowTheType) {
    // The index count decides when there are indices, the vertex count otherwise. Lists divide and
    // must come out even: 6 indices make 2 triangles and 7 are refused. Strips subtract: 5
    // vertices make 3 triangles and 4 make 3 lines. An empty strip or fan is accepted with 0
    // primitives, but one too short for a single primitive is refused.
    const struct {
        EPrimitiveType type;
        int vertices, indices;  // indices -1: none
        int primitives;         // -1: refused
    } cases[] = {
        {PT_TriangleList, 4, 6, 2},
        {PT_TriangleList, 4, 7, -1},
        {PT_TriangleList, 9, -1, 3},
        {PT_TriangleStrip, 5, -1, 3},
        {PT_TriangleStrip, 2, -1, -1},
        {PT_TriangleFan, 0, -1, 0},
        {PT_LineList, 4, 6, 3},
        {PT_LineList, 3, -1, -1},
        {PT_PointList, 7, -1, 7},
        {PT_LineStrip, 1, -1, -1},
        {PT_LineStrip, 0, -1, 0},
        {PT_LineStrip, 4, -1, 3},
        {static_cast<EPrimitiveType>(3), 3, -1, -1},
    };
    for (const auto& c : cases) {
        // Construction is wrapped in a lambda so that it runs inside the expectation, where a
        // refusal can be caught.
        auto make = [&] {
            return MSimpleMeshData(Points(c.vertices), c.indices >= 0 ? Indices(c.indices) : MIndexDataPtr(), c.type, 0,
                                   false);
        };
        if (c.primitives < 0) {
            EXPECT_THROW(make(), MAssertException) << c.type << " " << c.vertices << " " << c.indices;
        } else {
            EXPECT_EQ(make().GetSubMesh().GetNumPrimitives(), c.primitives) << c.type << " " << c.vertices;
        }
    }
    EXPECT_THROW(MSimpleMeshData(MVertexDataPtr(), MIndexDataPtr(), PT_PointList, 0, false), MAssertException);
}

TEST(SimpleMeshFactory, ShapesHaveTheirVerticesAndSegments) {
    const MSimpleMeshDataPtr plane = MSimpleMeshFactory::CreatePlane(2, 3, 1.0f, 0xff00ff00);
    EXPECT_EQ(plane->GetSubMesh().GetVertexNum(), 6);
    // Two rows of three points: 2 x 2 segments along the rows and 3 x 1 across them make 7.
    EXPECT_EQ(plane->GetSubMesh().GetNumPrimitives(), 7);
    EXPECT_EQ(VertexAt(*plane, 0).mPosition, MVector3(-1.5f, 0, 1));
    EXPECT_EQ(VertexAt(*plane, 5).mPosition, MVector3(0.5f, 0, 0));

    const MSimpleMeshDataPtr pyramid = MSimpleMeshFactory::CreatePyramid(2, 1.5707964f, 2);
    EXPECT_EQ(pyramid->GetSubMesh().GetNumPrimitives(), 6);
    // The angle is a right angle, so the tangent of its half is 1: z is -(2 x 1) and x is 2 x 1 x
    // 2 = 4.
    EXPECT_NEAR(VertexAt(*pyramid, 4).mPosition.x, 4.0f, 1e-5f);
    EXPECT_NEAR(VertexAt(*pyramid, 4).mPosition.z, -2.0f, 1e-5f);
    EXPECT_EQ(VertexAt(*pyramid, 4).mColor, 0x7fff0000u);

    const MSimpleMeshDataPtr screen = MSimpleMeshFactory::CreateRHWPlane(10, 20, 30, 40, 0xffffffff, 0.5f, true);
    SPositionT first;
    std::memcpy(&first, screen->GetVertexData()->GetOriginVertexAt(0), sizeof first);
    // The first vertex is the bottom left corner, moved by half a pixel: 10 - 0.5 across and 20 +
    // 40 - 0.5 down.
    EXPECT_EQ(first.mX, 9.5f);
    EXPECT_EQ(first.mY, 59.5f);
    EXPECT_EQ(first.mV, 1.0f);
    EXPECT_EQ(MSimpleMeshFactory::CreateRectangle(1, 3, 2)->GetSubMesh().GetNumPrimitives(), 6);
}

TEST(SimpleMeshData, ABoxHasTwelveEdgesAndChangesOnlyForNewValues) {
    MBoxMeshData box({2, 4, 6}, 0xff0000ff);
    EXPECT_EQ(box.GetSubMesh().GetVertexNum(), 8);
    EXPECT_EQ(box.GetSubMesh().GetNumPrimitives(), 12);
    // Vertices lie at half the size on either side of the origin, so 2, 4, 6 gives 1, 2, 3.
    EXPECT_EQ(VertexAt(box, 0).mPosition, MVector3(-1, 2, -3));

    // The matrix starts out as identity, so setting one element makes a pure move: x goes from -1
    // to 9.
    MMatrix moved;
    moved.m[3][0] = 10;
    box.Transform(moved);
    EXPECT_EQ(VertexAt(box, 0).mPosition, MVector3(9, 2, -3));
    // Plants a false position as a marker; rebuilding the vertices would overwrite it.
    const_cast<PositionColor&>(VertexAt(box, 0)).mPosition = {0, 0, 0};
    box.Transform(moved);  // the matrix it has: nothing happens
    EXPECT_EQ(VertexAt(box, 0).mPosition, MVector3(0, 0, 0));
    box.SetColor(0xff0000ff);
    box.SetColor(0xffffffff);
    EXPECT_EQ(VertexAt(box, 7).mColor, 0xffffffffu);
    box.SetSize({4, 4, 4});
    // The earlier move by 10 is no longer in the vertices after a change of size; otherwise x
    // would be 8.
    EXPECT_EQ(VertexAt(box, 0).mPosition, MVector3(-2, 2, -2));
}

TEST(SimpleMeshData, ASphereOfEightSlicesAndTwoRingsHas96VerticesAnd88Segments) {
    MSphereMeshData sphere(2, 0xffffffff, 8, 2);
    EXPECT_EQ(sphere.GetSubMesh().GetVertexNum(), 96);
    EXPECT_EQ(sphere.GetSubMesh().GetNumPrimitives(), 88);
    for (int i = 0; i < 96; ++i) {
        const MVector3 p = VertexAt(sphere, i).mPosition;
        // The squared distance from the centre must equal the squared radius, 2 x 2.
        EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 4.0f, 1e-4f) << i;
    }
    sphere.SetRadius(3, 8, 2);
    EXPECT_NEAR(VertexAt(sphere, 40).mPosition.y, -3.0f, 1e-5f);  // the first arc starts at the south pole
}

TEST(SimpleGeometryMesh, OneLodOfOneSubMeshAndNoFile) {
    const MSimpleGeometryMesh mesh(MSimpleMeshFactory::CreatePlane(3, 3, 2, 0), true);
    EXPECT_EQ(mesh.GetType(), IMBaseMesh::kSimpleGeometryMesh);
    EXPECT_EQ(mesh.GetLODNum(), 1);
    EXPECT_EQ(mesh.GetSubMeshMaterialIDs(), (MVector<int>{0}));
    // There is no material file behind the mesh, so the ID is -1 even though its one sub-mesh uses
    // material 0 in the list above.
    EXPECT_EQ(mesh.GetMatID(0, 0), -1);
    EXPECT_EQ(mesh.GetSubMesh(0, 0)->GetNumPrimitives(), 12);
    EXPECT_THROW(mesh.GetSubMesh(0, 1), MAssertException);
    EXPECT_THROW(mesh.GetSubMesh(1, 0), MAssertException);
    // The grid starts at half the point count times the spacing, 3 x 2 / 2 = 3, and takes only two
    // steps of 2. It therefore runs from -3 to 1 in x and from 3 to -1 in z, not centred on the
    // origin.
    EXPECT_EQ(mesh.GetBoundingBox().mMin, MVector3(-3, 0, -1));
    EXPECT_EQ(mesh.GetBoundingBox().mMax, MVector3(1, 0, 3));
    MemoryStream out;
    // Serialize is not const, hence the cast; it asserts for this kind of mesh.
    EXPECT_THROW(const_cast<MSimpleGeometryMesh&>(mesh).Serialize(out), MAssertException);
}
