/*
 * Checks the debug drawing of collision shapes without putting anything on a screen. The fixture
 * swaps the global render system for a recorder, and a small application draws the given shapes
 * while its viewport is current. The recorder copies each draw with its vertices, indices and
 * world matrix, and the tests compare these with geometry worked out by hand. The last test
 * follows the shared vertex and index buffers as they grow and are released.
 */
#include "scene/debug/MConvexRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/objects/IMCollisionObject.h"
#include "collision/shapes/MCombinationShape.h"
#include "render/RSI.h"
#include "render/gles2/MOGLES2RSI.h"
#include "scene/app/MGameApp.h"
#include "scene/camera/MCameraNode.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using Vertex = MConvexRender::PosColorVert;

/// One draw as the render system received it.
struct DrawCall {
    EPrimitiveType type;
    uint32_t primitives;
    // Copies, because the pointers handed to a draw belong to the caller and may be refilled for
    // the next shape.
    std::vector<Vertex> vertices;
    // Empty for a draw without indices.
    std::vector<uint16_t> indices;
    // The world transform in force at the moment of the draw.
    MMatrix world;
};

/// The ES 2 driver with a fixed-function transform and draws that are recorded instead of made.
class RecordingRSI : public MOGLES2RSI {
public:
    // The index names the kind of transform: the tests read 256 as world, 2 as view and 3 as
    // projection.
    void SetTransform(uint32_t index, const MMatrix& matrix) override { mTransforms[index] = matrix; }
    void DrawPrimitiveUP(EPrimitiveType type, uint32_t count, const void* vertices, uint32_t stride) override {
        // The cast below reads the data as Vertex, so the stride has to match that layout.
        EXPECT_EQ(stride, 16u);
        // Two vertices to a line, three to a triangle: 60 lines give 120 vertices. Any type other
        // than a line list is counted as triangles.
        const size_t n = type == PT_LineList ? count * 2 : count * 3;
        const auto* v = static_cast<const Vertex*>(vertices);
        mDraws.push_back({type, count, {v, v + n}, {}, mTransforms[256]});
    }
    void DrawIndexedPrimitiveUp(EPrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t count,
                                const void* indices, uint32_t indexSize, const void* vertices,
                                uint32_t stride) override {
        // The copies start at the first vertex and read 16-bit indices, which these checks make
        // sure of.
        EXPECT_EQ(minIndex, 0u);
        EXPECT_EQ(indexSize, 2u);
        EXPECT_EQ(stride, 16u);
        const auto* v = static_cast<const Vertex*>(vertices);
        const auto* i = static_cast<const uint16_t*>(indices);
        // Here the primitive count gives the number of indices, while the vertices come with a
        // count of their own. A box has 12 * 3 = 36 indices over 8 vertices.
        const size_t n = type == PT_LineList ? count * 2 : count * 3;
        mDraws.push_back({type, count, {v, v + vertexCount}, {i, i + n}, mTransforms[256]});
    }

    std::map<uint32_t, MMatrix> mTransforms;
    std::vector<DrawCall> mDraws;
};

/// A 3D application that draws the shapes it is given while its one viewport is current.
class ShapeApp : public MGameApp {
public:
    void OnViewportChange(MViewport*) override {
        for (const IMShape* shape : mShapes) {
            // Colour 0 takes the general path, which accepts any kind of shape and picks the
            // colour by kind. With another colour the shape is cast unchecked, so it must be
            // convex; triangle soups and combinations need colour 0.
            if (mColor == 0) {
                MShapeRender::Render(*shape);
            } else {
                MConvexRender::GetInstance().Render(static_cast<const MConvexShape&>(*shape), mColor);
            }
        }
        // Set even when the list of shapes is empty, since it tells DrawShapes that a frame got
        // this far.
        mDrawn = true;
    }
    std::vector<const IMShape*> mShapes;
    uint32_t mColor = 0;
    bool mDrawn = false;
};

class ConvexRender : public RenderTest {
protected:
    ConvexRender() {
        mCamera->Init(CT_Ground, {0, 0, 1}, {1, 0, 0}, {0, 0, -10});
        mViewport->SelectCamera(mCamera);
        mApp.RegisterViewport(mViewport);
        // The real system is kept so that the destructor can put it back.
        mReal = gRenderSystem;
        gRenderSystem = &mRecorder;
    }
    ~ConvexRender() override {
        // The global must stop pointing at the recorder before the recorder, a member, is
        // destroyed. The shared renderer is then released, so the next test does not start with
        // the objects made here.
        gRenderSystem = mReal;
        MConvexRender::GetInstance().Release();
        mApp.UnRegisterViewport(mViewport);
    }

    /// Runs frames until the application has drawn once: a frame of no time draws nothing.
    const std::vector<DrawCall>& DrawShapes(std::vector<const IMShape*> shapes) {
        // The result refers to the recorder's own list, which the next call clears and refills.
        // Read one set of draws before asking for another. The shapes are held by plain pointer
        // and must live until the call returns.
        mApp.mShapes = std::move(shapes);
        mApp.mDrawn = false;
        mRecorder.mDraws.clear();
        // The bound ends the loop if no frame ever draws, and the check after it then fails.
        for (int i = 0; i < 10000000 && !mApp.mDrawn; ++i) mApp.Render();
        EXPECT_TRUE(mApp.mDrawn);
        return mRecorder.mDraws;
    }

    IMRenderSystem* mReal = nullptr;
    RecordingRSI mRecorder;
    ShapeApp mApp;
    MRefCountPtr<MCameraNode> mCamera = MakeRefCounted<MCameraNode>("camera");
    MViewportPtr mViewport = MakeRefCounted<MViewport>(16, 16, 1, false, SProjectInfo{0, 1, 100, 1, 1, 16, 16});
};

TEST_F(ConvexRender, ABoxIsTwelveTrianglesOverItsEightCornersInTheViewportsFrame) {
    MBoxShape box;
    // Full edge lengths, so the corners lie at half of them: (1, 2, 3) and its mirror images.
    box.SetSize({2, 4, 6});
    MMatrix place;
    MatrixTranslation(place, 1, 2, 3);
    box.SetTransform(place);
    const auto& draws = DrawShapes({&box});
    ASSERT_EQ(draws.size(), 1u);
    const DrawCall& d = draws[0];
    EXPECT_EQ(d.type, PT_TriangleList);
    EXPECT_EQ(d.primitives, 12u);
    ASSERT_EQ(d.vertices.size(), 8u);
    // (+,+,+), (+,+,-), (-,+,-), (-,+,+), then the same below, at half the size.
    EXPECT_EQ(d.vertices[0].mPosition, MVector3(1, 2, 3));
    EXPECT_EQ(d.vertices[2].mPosition, MVector3(-1, 2, -3));
    EXPECT_EQ(d.vertices[7].mPosition, MVector3(-1, -2, 3));
    EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 7, 6, 6, 5, 4, 1, 5, 6, 6, 2, 1,
                                                0, 3, 7, 7, 4, 0, 2, 6, 7, 7, 3, 2, 0, 4, 5, 5, 1, 0}));
    for (const Vertex& v : d.vertices) EXPECT_EQ(v.mColor, 0xffff0000u) << "colour 0 is the box's red";
    EXPECT_EQ(d.world, place) << "vertices stay local, the world transform places them";
    EXPECT_EQ(mRecorder.mTransforms[2], mViewport->GetViewMatrix());
    EXPECT_EQ(mRecorder.mTransforms[3], mViewport->GetProjMatrix());

    // The application keeps this colour, so draws after this line no longer use the colour of the
    // kind.
    mApp.mColor = 0xff123456;
    for (const Vertex& v : DrawShapes({&box})[0].vertices) EXPECT_EQ(v.mColor, 0xff123456u) << "any other colour";
}

TEST_F(ConvexRender, RoundKindsAreLinesOnTheirCircles) {
    MSphereShape sphere(2);
    MCapsuleShape capsule(3, 0.5f);
    const auto& draws = DrawShapes({&sphere, &capsule});
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].type, PT_LineList);
    // Three circles of 20 segments, each segment turning 18 degrees. Vertex 5, checked below, ends
    // the third line and already belongs to the third circle, so the circles take turns line by
    // line.
    EXPECT_EQ(draws[0].primitives, 60u);
    for (const Vertex& v : draws[0].vertices) {
        EXPECT_NEAR(v.mPosition.Size(), 2, 1e-5f);
        EXPECT_EQ(v.mColor, 0xff00ff00u);
    }
    // The first line of the third circle runs from (0, 0, r) to (sin 18° r, 0, cos 18° r).
    EXPECT_NEAR(draws[0].vertices[5].mPosition.x, 2 * std::sin(0.31415927f), 1e-5f);

    // The last 4 of the 84 lines are the verticals. The 80 before them fill vertices 0 to 159, so
    // the verticals start at 160.
    EXPECT_EQ(draws[1].primitives, 84u);
    ASSERT_EQ(draws[1].vertices.size(), 168u);
    for (const Vertex& v : draws[1].vertices) {
        // Every point lies on the capsule's surface: within r of the axis segment from -1.5 to 1.5.
        const float along = std::clamp(v.mPosition.y, -1.5f, 1.5f);
        // Clamping y finds the nearest point of the axis. For (0.5, 1.5, 0) that is (0, 1.5, 0),
        // at a distance of 0.5; points on the caps are measured from the end of the segment in the
        // same way.
        EXPECT_NEAR((v.mPosition - MVector3(0, along, 0)).Size(), 0.5f, 1e-5f);
        EXPECT_EQ(v.mColor, 0xffffff00u);
    }
    EXPECT_EQ(draws[1].vertices[160].mPosition, MVector3(0.5f, 1.5f, 0)) << "the verticals come last";
    EXPECT_EQ(draws[1].vertices[161].mPosition, MVector3(0.5f, -1.5f, 0));
}

TEST_F(ConvexRender, FlatKindsAndTheLatticeKinds) {
    MTriangleShape triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    MLineSegShape line({0, 0, 0}, {0, 0, 5});
    MPointShape point({4, 5, 6});
    const auto& draws = DrawShapes({&triangle, &line, &point});
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].primitives, 2u) << "the triangle in both windings";
    // The second winding lists the corners backwards, so vertex 4 repeats vertex 1 and vertex 5
    // repeats vertex 0.
    EXPECT_EQ(draws[0].vertices[1].mPosition, draws[0].vertices[4].mPosition);
    EXPECT_EQ(draws[0].vertices[0].mPosition, draws[0].vertices[5].mPosition);
    EXPECT_EQ(draws[0].vertices[0].mColor, 0xff00ffffu);
    EXPECT_EQ(draws[1].vertices[1].mPosition, MVector3(0, 0, 5));
    EXPECT_EQ(draws[1].vertices[0].mColor, 0xffff00ffu);
    EXPECT_EQ(draws[2].primitives, 60u) << "a point is a small sphere";
    // The point's position is not in the vertices, which stay around the origin; the world matrix
    // carries it.
    EXPECT_NEAR(draws[2].vertices[0].mPosition.Size(), 0.01f, 1e-7f);
    MMatrix at;
    MatrixTranslation(at, 4, 5, 6);
    EXPECT_EQ(draws[2].world, at) << "placed at the point";
}

TEST_F(ConvexRender, SoupsCombinationsAndTheLatticeKinds) {
    const MVector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The stride is the size of a whole triangle, three corners. The soup must outlive the draw,
    // because the shape is taken from it by plain pointer.
    const ObjectPtr soup = IMCollisionObjectFactory::GetInstance().CreateTriangles(corners, 2, 3 * sizeof(MVector3));
    const auto& draws = DrawShapes({soup->GetCollisionShape()});
    // One draw for each triangle of the soup.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].vertices[0].mColor, 0xff7f007fu);

    const MSphereShape ball(1);
    const MPointShape lifted({0, 3, 0});
    MMinkowskiShape lattice(ball, lifted);

    MCombinationShape parts;
    parts.AddShape(ShapePtr(new MSphereShape(1)), MMatrix::Identity);
    parts.AddShape(ShapePtr(new MCapsuleShape(2, 1)), MMatrix::Identity);
    const auto& each = DrawShapes({&parts});
    ASSERT_EQ(each.size(), 2u) << "each part as an object of its own";
    EXPECT_EQ(each[0].vertices[0].mColor, 0xff00ff00u);
    EXPECT_EQ(each[1].vertices[0].mColor, 0xffffff00u);

    const auto& lines = DrawShapes({&lattice});
    ASSERT_EQ(lines.size(), 1u);
    // A lattice of 3 x 3 x 3 points has 54 links between neighbours; without the six that meet at
    // the centre point, 48 remain.
    EXPECT_EQ(lines[0].primitives, 48u);
    ASSERT_EQ(lines[0].vertices.size(), 27u);
    EXPECT_EQ(lines[0].world, MMatrix::Identity) << "support points are world points";
    // The index counts in steps of 9, 3 and 1 with digits 0 to 2, where 1 is the middle. The
    // digits 1, 2, 1 mean straight up.
    EXPECT_NEAR(lines[0].vertices[9 * 1 + 3 * 2 + 1].mPosition.y, 4, 1e-5f) << "straight up: sphere top plus 3";
}

/// `count` points spread over the unit sphere, every one of them on its hull.
std::vector<MVector3> SpherePoints(int count) {
    std::vector<MVector3> points;
    for (int i = 0; i < count; ++i) {
        // The heights are evenly spaced and the half step keeps points off the poles: four points
        // get y = 0.75, 0.25, -0.25 and -0.75. The ring radius puts each point at distance 1 from
        // the centre.
        const float y = 1 - 2 * (i + 0.5f) / count, ring = std::sqrt(1 - y * y), turn = 2.3999632f * i;
        points.emplace_back(ring * std::cos(turn), y, ring * std::sin(turn));
    }
    return points;
}

TEST_F(ConvexRender, BuffersOnlyGrowAndReleasedObjectsComeBack) {
    auto& render = MConvexRender::GetInstance();
    MSphereShape sphere(1);
    MBoxShape box;
    box.SetSize({1, 1, 1});
    DrawShapes({&sphere, &box});
    // Taken before the hull is drawn, so that the hull can be made larger than whatever the buffer
    // holds now.
    const int vertices = render.GetVertexCapacity(), indices = render.GetIndexCapacity();
    EXPECT_GE(vertices, 120) << "a box after a sphere reuses the larger buffer";
    EXPECT_GE(indices, 36);

    const auto points = SpherePoints(vertices + 100);
    MHullShape hull(points.data(), unsigned(points.size()), sizeof(MVector3), 0, 0);
    // Building a hull may drop points, so its real vertex count is checked; with too few, the
    // buffer would not have to grow.
    ASSERT_GT(int(hull.GetHull()->mVertices.size()), vertices);
    const auto& draws = DrawShapes({&hull});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), hull.GetHull()->mVertices.size());
    EXPECT_EQ(render.GetVertexCapacity(), int(hull.GetHull()->mVertices.size())) << "replaced by exactly the size";
    EXPECT_EQ(draws[0].primitives, hull.GetHull()->mTriangleCount);
    EXPECT_EQ(draws[0].vertices[0].mColor, 0xff0000ffu);
    DrawShapes({&sphere});
    EXPECT_EQ(render.GetVertexCapacity(), int(hull.GetHull()->mVertices.size())) << "and never shrunk";

    render.Release();
    EXPECT_EQ(DrawShapes({&box}).size(), 1u) << "drawn again after a release";
}

}  // namespace
}  // namespace Fennibar
