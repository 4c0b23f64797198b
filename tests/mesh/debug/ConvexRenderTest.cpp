/*
 * Checks the debug drawing of collision shapes, by the vertices and indices handed to the drawing
 * node and by the pixels on screen. Shapes go through the registered drawer, or straight to the
 * singleton MConvexRender, into one node whose buffers are reused from draw to draw, so only the
 * latest draw can be read back. The node is made by the first draw and gets its render for a
 * target when the scene is told of that target afterwards; until then nothing reaches the screen,
 * though the vertices can already be inspected.
 */
#include "mesh/debug/MConvexRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "collision/objects/IMCollisionObject.h"
#include "collision/shapes/MCombinationShape.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/UsageTarget.h"

namespace Fennibar {
namespace {

using Vertex = MConvexRender::PosColorVert;

/// What one draw drew, from the drawing node's piece.
struct Drawn {
    EPrimitiveType type;
    std::vector<Vertex> vertices;
    // Empty when the piece was drawn from its vertices alone.
    std::vector<int64_t> indices;
};

// Sets up a target, a scene and the drawer for the tests, and takes the singleton's node down
// again after each of them.
class ConvexRender : public RenderTest {
protected:
    explicit ConvexRender(int side = 16) : RenderTest(side, side) {
        mTarget.BuildRenderTarget();
        // With both matrices identity, world coordinates are clip coordinates: x and y from -1 to
        // 1 span the screen, and the tests can work out pixels directly.
        mTarget.GetRenderParameters()->mView = MMatrix::Identity;
        mTarget.GetRenderParameters()->mProjection = MMatrix::Identity;
        RegisterShapeDrawer();
    }
    ~ConvexRender() override {
        // The drawer and the singleton outlive a test, so they are reset here. The body of a
        // destructor runs before the members go, so the node is released while mScene still
        // exists.
        SetShapeDrawer(nullptr);
        MConvexRender::GetInstance().Release();
    }

    /// Draws the shape and answers what the drawing node holds.
    Drawn Draw(const IMShape& shape) {
        MShapeRender::Render(shape);
        return Last();
    }
    // Copies the node's current piece, so the result stays valid when a later draw refills the
    // buffers. For a shape drawn in several pieces this is the last piece.
    static Drawn Last() {
        const MSimpleMeshData& mesh = *MConvexRender::GetInstance().GetNode()->GetSubMesh(0).mMeshData;
        const MVertexData& data = *mesh.GetVertexData();
        const auto* v = reinterpret_cast<const Vertex*>(data.GetBuffer()->GetData());
        // The count has to be that of the draw and not the size of the buffer, which may be larger
        // after an earlier shape.
        Drawn drawn{mesh.GetPrimitiveType(), {v, v + data.GetVertexCount()}, {}};
        // Shapes drawn without indices have no index data here.
        if (const MIndexDataPtr& indices = mesh.GetIndexData()) {
            for (int i = 0; i < indices->GetIndexCount(); ++i) drawn.indices.push_back(indices->GetIndexAt(i));
        }
        return drawn;
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    UsageTarget mTarget{0};  // the scene's own kind of target
    MDefaultSceneManager mScene;
};

// Half the size is (0.5, 0.5, 0.25) and the shift (0.25, 0, 0.5), so corner (+,+,+) comes to
// (0.75, 0.5, 0.75) and z stays between 0.25 and 0.75.
TEST_F(ConvexRender, ABoxIsTwelveRedTrianglesOverItsCornersPlacedInTheWorld) {
    MBoxShape box;
    box.SetSize({1, 1, 0.5f});
    MMatrix place;
    MatrixTranslation(place, 0.25f, 0, 0.5f);
    box.SetTransform(place);
    const Drawn d = Draw(box);
    EXPECT_EQ(d.type, PT_TriangleList);
    ASSERT_EQ(d.vertices.size(), 8u);
    // (+,+,+), (+,+,-), (-,+,-), (-,+,+), then the same below, at half the size, moved by the transform.
    EXPECT_EQ(d.vertices[0].mPosition, MVector3(0.75f, 0.5f, 0.75f));
    EXPECT_EQ(d.vertices[2].mPosition, MVector3(-0.25f, 0.5f, 0.25f));
    EXPECT_EQ(d.vertices[7].mPosition, MVector3(-0.25f, -0.5f, 0.75f));
    // Six faces of two triangles, 36 indices in all; the first six are the top face, corners 0 to
    // 3.
    EXPECT_EQ(d.indices, (std::vector<int64_t>{0, 1, 2, 2, 3, 0, 4, 7, 6, 6, 5, 4, 1, 5, 6, 6, 2, 1,
                                               0, 3, 7, 7, 4, 0, 2, 6, 7, 7, 3, 2, 0, 4, 5, 5, 1, 0}));
    for (const Vertex& v : d.vertices) EXPECT_EQ(v.mColor, 0xffff0000u) << "colour 0 is the box's red";
    EXPECT_EQ(Screen().Count(kBlack), 16 * 16) << "no render for a target the node was made after";

    // Comes after the first draw on purpose: the node exists by now and receives its render for
    // this target. The box must then be drawn again to appear.
    mScene.OnAddRenderTarget2(&mTarget);
    MShapeRender::Render(box);
    // Seen through identity matrices the box covers x from -0.25 to 0.75 and y from -0.5 to 0.5 of the 16 x 16
    // screen, in the colour of its vertices.
    EXPECT_EQ(Screen().BoundsOf(kRed), (PixelBox{6, 4, 14, 12}));
    EXPECT_EQ(Screen().Count(kRed), 8 * 8);

    // Colour 0 asks for the colour of the kind; another value replaces it.
    MConvexRender::GetInstance().Render(box, 0xff123456);
    for (const Vertex& v : Last().vertices) EXPECT_EQ(v.mColor, 0xff123456u) << "any other colour";
}

TEST_F(ConvexRender, RoundKindsAreLinesOnTheirCircles) {
    const Drawn sphere = Draw(MSphereShape(2));
    EXPECT_EQ(sphere.type, PT_LineList);
    // Three circles of twenty lines with two ends each make 120 vertices.
    ASSERT_EQ(sphere.vertices.size(), 120u) << "three circles of twenty lines";
    for (const Vertex& v : sphere.vertices) {
        EXPECT_NEAR(v.mPosition.Size(), 2, 1e-5f);
        EXPECT_EQ(v.mColor, 0xff00ff00u);
    }
    // The first line of the third circle runs from (0, 0, r) to (sin 18° r, 0, cos 18° r).
    EXPECT_NEAR(sphere.vertices[5].mPosition.x, 2 * std::sin(0.31415927f), 1e-5f);

    // The length of the axis segment comes first, then the radius: 3 gives ends at -1.5 and 1.5.
    const Drawn capsule = Draw(MCapsuleShape(3, 0.5f));
    ASSERT_EQ(capsule.vertices.size(), 168u) << "84 lines";
    for (const Vertex& v : capsule.vertices) {
        // Every point lies on the capsule's surface: within r of the axis segment from -1.5 to 1.5.
        const float along = std::clamp(v.mPosition.y, -1.5f, 1.5f);
        EXPECT_NEAR((v.mPosition - MVector3(0, along, 0)).Size(), 0.5f, 1e-5f);
        EXPECT_EQ(v.mColor, 0xffffff00u);
    }
    // The four vertical lines take the last 8 of the 168 vertices, from 160 on.
    EXPECT_EQ(capsule.vertices[160].mPosition, MVector3(0.5f, 1.5f, 0)) << "the verticals come last";
    EXPECT_EQ(capsule.vertices[161].mPosition, MVector3(0.5f, -1.5f, 0));
}

TEST_F(ConvexRender, FlatKindsAndPoints) {
    const Drawn triangle = Draw(MTriangleShape({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    ASSERT_EQ(triangle.vertices.size(), 6u) << "the triangle in both windings";
    // The second triangle runs through the corners backwards, so vertex 4 repeats 1 and vertex 5
    // repeats 0. One of the two faces the viewer from either side.
    EXPECT_EQ(triangle.vertices[1].mPosition, triangle.vertices[4].mPosition);
    EXPECT_EQ(triangle.vertices[0].mPosition, triangle.vertices[5].mPosition);
    EXPECT_EQ(triangle.vertices[0].mColor, 0xff00ffffu);
    const Drawn line = Draw(MLineSegShape({0, 0, 0}, {0, 0, 5}));
    EXPECT_EQ(line.type, PT_LineList);
    EXPECT_EQ(line.vertices[1].mPosition, MVector3(0, 0, 5));
    EXPECT_EQ(line.vertices[0].mColor, 0xffff00ffu);
    const Drawn point = Draw(MPointShape({4, 5, 6}));
    ASSERT_EQ(point.vertices.size(), 120u) << "a point is a small sphere";
    // The little sphere has radius 0.01 and is centred on the point.
    EXPECT_NEAR((point.vertices[0].mPosition - MVector3(4, 5, 6)).Size(), 0.01f, 1e-6f) << "round the point";
}

TEST_F(ConvexRender, SoupsCombinationsAndTheLatticeKinds) {
    const MVector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Two triangles, with a stride of three corners from one to the next.
    const ObjectPtr soup = IMCollisionObjectFactory::GetInstance().CreateTriangles(corners, 2, 3 * sizeof(MVector3));
    const Drawn last = Draw(*soup->GetCollisionShape());
    // A soup is drawn one triangle at a time, so the piece read back holds only the second one.
    EXPECT_EQ(last.vertices[0].mColor, 0xff7f007fu) << "soups in purple";
    EXPECT_EQ(last.vertices[2].mPosition, MVector3(0, 0, 1)) << "the second triangle is drawn last";

    MCombinationShape parts;
    parts.AddShape(ShapePtr(new MSphereShape(1)), MMatrix::Identity);
    parts.AddShape(ShapePtr(new MCapsuleShape(2, 1)), MMatrix::Identity);
    // Yellow is the capsule's colour; the green sphere before it has already been overwritten in
    // the node.
    EXPECT_EQ(Draw(parts).vertices[0].mColor, 0xffffff00u) << "each part on its own, the capsule last";

    const MSphereShape ball(1);
    const MPointShape lifted({0, 3, 0});
    const Drawn lattice = Draw(MMinkowskiShape(ball, lifted));
    // Three steps in each of three directions make 27 points.
    ASSERT_EQ(lattice.vertices.size(), 27u);
    EXPECT_EQ(lattice.indices.size(), 96u) << "48 lines";
    // The index has one digit from 0 to 2 per direction, with 1 in the middle. Here only the y
    // digit is at its upper end, which gives the sphere's top at 1 plus the point's 3.
    EXPECT_NEAR(lattice.vertices[9 * 1 + 3 * 2 + 1].mPosition.y, 4, 1e-5f) << "straight up: the top of the sphere + 3";
}

/// `count` points spread over the unit sphere, every one of them on its hull.
std::vector<MVector3> SpherePoints(int count) {
    std::vector<MVector3> points;
    for (int i = 0; i < count; ++i) {
        // Heights are the middles of equal slices, so no point falls on a pole: four points get y
        // = 0.75, 0.25, -0.25 and -0.75. The ring radius keeps the length at 1, and the turn grows
        // by a fixed angle so that neighbours in height lie apart.
        const float y = 1 - 2 * (i + 0.5f) / count, ring = std::sqrt(1 - y * y), turn = 2.3999632f * i;
        points.emplace_back(ring * std::cos(turn), y, ring * std::sin(turn));
    }
    return points;
}

TEST_F(ConvexRender, BuffersOnlyGrowAndAReleasedNodeComesBack) {
    auto& render = MConvexRender::GetInstance();
    MBoxShape box;
    box.SetSize({1, 1, 1});
    Draw(MSphereShape(1));
    Draw(box);
    const int vertices = render.GetVertexCapacity();
    EXPECT_GE(vertices, 120) << "a box after a sphere keeps the larger buffer";
    EXPECT_GE(render.GetIndexCapacity(), 36);

    // More points than the current buffer has room for, so that drawing the hull must replace it.
    const auto points = SpherePoints(vertices + 100);
    const MHullShape hull(points.data(), unsigned(points.size()), sizeof(MVector3), 0, 0);
    const MConvexHull& built = *hull.GetHull();
    // Counted on the hull as built, not on the points given, since the capacity checks below rest
    // on the built number.
    ASSERT_GT(int(built.mVertices.size()), vertices);
    const Drawn drawn = Draw(hull);
    EXPECT_EQ(drawn.vertices.size(), built.mVertices.size());
    EXPECT_EQ(drawn.indices.size(), built.mTriangleCount * 3);
    EXPECT_EQ(drawn.vertices[0].mColor, 0xff0000ffu);
    EXPECT_EQ(render.GetVertexCapacity(), int(built.mVertices.size())) << "replaced by one of exactly that size";
    Draw(MSphereShape(1));
    EXPECT_EQ(render.GetVertexCapacity(), int(built.mVertices.size())) << "and never shrunk";

    // Kept so that the node made after the release can be told from this one.
    const MSimpleMeshNode2Ptr first = render.GetNode();
    EXPECT_EQ(mScene.GetModelNodeByName("__RENDER_COLLISION__"), first);
    // Takes the node out of the scene as well; the next draw makes a new one.
    render.Release();
    EXPECT_FALSE(mScene.GetModelNodeByName("__RENDER_COLLISION__"));
    Draw(box);
    EXPECT_NE(render.GetNode(), first) << "made again";
}

TEST_F(ConvexRender, CollisionObjectsDrawThemselvesThroughTheRegisteredDrawer) {
    const ObjectPtr object = IMCollisionObjectFactory::GetInstance().CreateSphere(0.5f);
    // Goes through the drawer that the fixture's constructor registered; the test never calls the
    // renderer itself.
    object->Render();
    EXPECT_EQ(Last().vertices.size(), 120u);
    EXPECT_NEAR(Last().vertices[0].mPosition.Size(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace Fennibar

namespace Fennibar {
namespace {

// The same fixture on a larger screen, where thin lines cover enough pixels to count.
class ConvexRenderPixels : public ConvexRender {
protected:
    ConvexRenderPixels() : ConvexRender(kSide) {}
    // A compile-time constant, so the constructor can hand it to the base class before this
    // object's own part exists.
    static constexpr int kSide = 64;
};

TEST_F(ConvexRenderPixels, EachShapeDrawsInTheColourOfItsKindOrTheOneAskedFor) {
    MBoxShape box;
    box.SetSize({1, 1, 0.5f});
    const MSphereShape sphere(0.8f);
    const MCapsuleShape capsule(1, 0.4f);
    const MLineSegShape line(MVector3(-0.5f, -0.5f, 0.5f), MVector3(0.5f, 0.25f, 0.5f));
    // The shapes are held by reference, so they must outlive the table. Colours are asked for as
    // alpha, red, green, blue from the top byte down: 0xff123456 is red 0x12, green 0x34, blue
    // 0x56.
    const struct {
        const char* name;
        const MConvexShape& shape;
        uint32_t asked;
        Rgba expected;
    } cases[] = {
        {"box", box, 0, kRed},
        {"sphere", sphere, 0, kGreen},
        {"capsule", capsule, 0, kYellow},
        {"line", line, 0, {255, 0, 255}},
        {"box-asked", box, 0xff123456, {0x12, 0x34, 0x56}},
        {"sphere-asked", sphere, 0xff0000ff, kBlue},
    };
    // The scene gives the drawing node its render for the target once both are there.
    MConvexRender::GetInstance().Render(box, 0);
    mScene.OnAddRenderTarget2(&mTarget);
    for (const auto& c : cases) {
        // Without this, pixels of the previous shape would be counted for the next one.
        ClearTo(kBlack);
        MConvexRender::GetInstance().Render(c.shape, c.asked);
        const Frame screen = Screen();
        // Pictures are written only when the environment names a folder for them.
        if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"))
            screen.SavePng(std::string(folder) + "/convex-" + c.name + ".png");
        // What is not black was drawn, which works because none of the expected colours is black.
        const int drawn = screen.Width() * screen.Height() - screen.Count(kBlack);
        // Keeps the equality below from passing on an empty screen, where both sides would be 0.
        EXPECT_GT(drawn, 20) << c.name;
        EXPECT_EQ(screen.Count(c.expected), drawn) << c.name << ": every pixel drawn wears the shape's colour";
    }
}

}  // namespace
}  // namespace Fennibar
