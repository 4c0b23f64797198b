/*
 * Checks MSimpleMeshNode2 as a holder of named pieces and as something that draws, together with
 * the bounding box renderer and the viewport plane. Quad builds the pieces, and the fixture
 * provides a 16 by 16 screen and a target with identity matrices, so positions are clip
 * coordinates and one unit is eight pixels. A node needs a piece before a render can be created
 * for it, and it draws to a target only through the render made for that target.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/log/MAssert.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/nodes/MSimpleMeshNode2.h"
#include "mesh/simple/MSimpleMeshFactory.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/viewport/MViewport.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

/// A quad of two triangles from (x0, y0) to (x1, y1) at depth 0.5, with or without an index list.
MSimpleMeshNode2::MSubMeshData Quad(const char* name, float x0, float y0, float x1, float y1, bool indexed = true,
                                    int indexCount = 6) {
    auto vertices = MakeSafeRefCounted<MVectorResBuffer<PositionColor>>();
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    // Corners 3 and 4 repeat 0 and 2, so the indexed form stores only these four. Its index 3 then
    // means corner 5, and both forms describe the same two triangles.
    const int distinct[4] = {0, 1, 2, 5};
    MIndexDataPtr indices;
    if (indexed) {
        for (int c : distinct) vertices->push_back({{corners[c][0], corners[c][1], 0.5f}, 0xffffffff});
        const uint16_t list[6] = {0, 1, 2, 0, 2, 3};
        // indexCount may run from 0 to 6, the length of the list. With 0 the piece has an index
        // buffer that is present but empty, which is not the same as having none.
        auto buffer = MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(list, list + indexCount);
        indices = MakeSafeRefCounted<MIndexData>(buffer, 2, 1);
    } else {
        for (const auto& c : corners) vertices->push_back({{c[0], c[1], 0.5f}, 0xffffffff});
    }
    auto data = MakeSafeRefCounted<MVertexData>(vertices, PositionColor::GetDeclaration(), true);
    auto mesh = MakeSafeRefCounted<MSimpleMeshData>(data, indices, PT_TriangleList, 0, false);
    auto material =
        MakeSafeRefCounted<MSimpleMeshMatlData>(DefaultDXBlendData(), sDepthLessEqualWrite, sSamplerDefaultClamp,
                                                SRasterizerStateData{FM_Solid}, MLinearColor{1, 1, 1, 1});
    return {name, mesh, material, true};
}

class SimpleMeshNodeRender : public RenderTest {
protected:
    SimpleMeshNodeRender() : RenderTest(16, 16) {
        // The target is built before its parameters are filled in, and tests only replace the
        // world matrix.
        mTarget.BuildRenderTarget();
        mTarget.GetRenderParameters()->mView = MMatrix::Identity;
        mTarget.GetRenderParameters()->mProjection = MMatrix::Identity;
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    UsageTarget mTarget{0};
};

}  // namespace

TEST_F(SimpleMeshNodeRender, PiecesAreFoundAndRemovedByNameAndIndexWhileTheBoxFollows) {
    MSimpleMeshNode2 node("pieces");
    EXPECT_EQ(node.GetNodeType(), SNT_SimpleMesh);
    node.AddSubMesh(Quad("twin", -1, -1, 0, 0));
    node.AddSubMesh(Quad("twin", 0, 0, 2, 3));
    // The box is the union of both twins: the first gives the minimum and the second the maximum.
    EXPECT_EQ(node.GetLocalBoundingBox().mMin, (MVector3{-1, -1, 0.5f}));
    EXPECT_EQ(node.GetLocalBoundingBox().mMax, (MVector3{2, 3, 0.5f}));

    // Removing an index that does not exist is answered with false and changes nothing, while
    // reading one asserts.
    EXPECT_FALSE(node.RmvSubMesh(5));
    EXPECT_EQ(node.GetLocalBoundingBox().mMax, (MVector3{2, 3, 0.5f}));
    EXPECT_THROW(node.GetSubMesh(2), MAssertException);
    EXPECT_THROW(node.GetMaterialPassData2(-1, 0, 0), MAssertException);

    // Removal by name takes one piece, the first that matches, and the box shrinks to what is
    // left.
    EXPECT_TRUE(node.RmvSubMesh("twin"));
    ASSERT_EQ(node.GetSubMeshNum(), 1);
    EXPECT_EQ(node.GetSubMesh("twin"), &node.GetSubMesh(0));
    EXPECT_EQ(node.GetLocalBoundingBox().mMin, (MVector3{0, 0, 0.5f})) << "the first twin went";
    EXPECT_EQ(node.GetSubMesh("none"), nullptr);
    EXPECT_FALSE(node.RmvSubMesh("none"));
}

TEST_F(SimpleMeshNodeRender, OnlyTheSceneAndMainTargetsGetARender) {
    MSimpleMeshNode2 node("usages");
    node.AddSubMesh(Quad("q", 0, 0, 1, 1));
    // Creating a render for usage 3 or 6 does not fail; the node simply has none afterwards.
    // RmvNodeRender is called in those cases too, while the target still exists.
    for (int usage : {0, 3, 6, 10}) {
        UsageTarget target(usage);
        node.CreateNodeRender(&target);
        EXPECT_EQ(static_cast<bool>(node.GetNodeRender(&target)), usage == 0 || usage == 10) << usage;
        node.RmvNodeRender(&target);
    }
    MSimpleMeshNode2 bare("bare");
    EXPECT_THROW(bare.CreateNodeRender(&mTarget), MAssertException) << "no piece 0 to take a material from";
}

TEST_F(SimpleMeshNodeRender, VisiblePiecesDrawFromMemoryWhereTheWorldMatrixPutsThem) {
    MSimpleMeshNode2 node("drawn");
    node.AddSubMesh(Quad("indexed", -0.5f, -0.5f, 0.0f, 0.0f));
    node.AddSubMesh(Quad("listed", 0.0f, 0.0f, 0.5f, 0.5f, false));
    node.AddSubMesh(Quad("hidden", -1.0f, 0.5f, -0.5f, 1.0f));
    // Hidden only after it was added. Its x of -1 still sets the left side of the box, while the y
    // of -1 comes from the piece with no indices.
    node.GetSubMesh(2).mVisible = false;
    node.AddSubMesh(Quad("no indices", 0.5f, -1.0f, 1.0f, -0.5f, true, 0));
    EXPECT_EQ(node.GetLocalBoundingBox().mMin, (MVector3{-1, -1, 0.5f})) << "hidden pieces count for the box";

    // Moved right by a quarter of the screen: four pixels.
    MMatrix world = MMatrix::Identity;
    // The translation sits in the fourth row of the matrix.
    world.m[3][0] = 0.5f;
    node.CustomizeWorldTransform(world);
    // The pieces are added first because creating a render takes a material from piece 0.
    node.CreateNodeRender(&mTarget);
    node.GetNodeRender(&mTarget)->Render();
    const Frame screen = Screen();
    // Rows count from the top: y = 0.5 is row 4.
    Frame expected(16, 16);
    // The indexed piece moves from x -0.5..0 to 0..0.5, columns 8 to 12, and the listed one to
    // columns 12 to 16. The hidden piece would fill columns 4 to 8 of the top four rows if it were
    // drawn.
    expected.Fill({8, 8, 12, 12}, kWhite).Fill({12, 4, 16, 8}, kWhite);
    EXPECT_EQ(screen.Count(kWhite), expected.Count(kWhite));
    EXPECT_EQ(screen.Pixels(), expected.Pixels());
}

TEST_F(SimpleMeshNodeRender, BoundingBoxesDrawThroughOneHiddenNodeOfTheScene) {
    MDefaultSceneManager scene;
    // The box renderer is one shared object that finds the scene without being given it, so the
    // scene is created first.
    MBoundBoxRender& boxes = *MBoundBoxRender::GetInstance();
    const MBox box(MVector3{-0.5f, -0.5f, 0.25f}, MVector3{0.5f, 0.5f, 0.75f});

    // A target the node has no render for draws nothing.
    boxes.Render2(box, &mTarget);
    const MSimpleMeshNode2Ptr first = boxes.GetBoxNode();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), MString("__RENDER_BOUNDINGBOX__"));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(scene.GetModelNodeByName("__RENDER_BOUNDINGBOX__"), first);
    EXPECT_EQ(Screen().Count(kWhite), 0);

    // Registering the target gives the existing hidden node a render for it; until then the same
    // call left the screen black.
    scene.OnAddRenderTarget2(&mTarget);
    boxes.Render2(box, &mTarget);
    EXPECT_EQ(boxes.GetBoxNode(), first) << "later calls add no node";
    // The front face covers the middle half of the screen.
    EXPECT_EQ(Screen().BoundsOf(kWhite), (PixelBox{4, 4, 12, 12}));

    // The first box would otherwise still be on the screen and widen the measured bounds.
    ClearTo(kBlack);
    boxes.Render2(MBox(MVector3{0, 0, 0.25f}, MVector3{1, 1, 0.75f}), &mTarget);
    EXPECT_EQ(Screen().BoundsOf(kWhite), (PixelBox{8, 0, 16, 8})) << "each box draws with its own corners";

    // Release takes the node out of the scene, and the next Render2 makes a new one. The test
    // still holds the first node, so the new one cannot reuse its address and the comparison is
    // meaningful.
    boxes.Release();
    EXPECT_FALSE(scene.GetModelNodeByName("__RENDER_BOUNDINGBOX__"));
    boxes.Render2(box, &mTarget);
    EXPECT_NE(boxes.GetBoxNode(), first);
    EXPECT_TRUE(scene.GetModelNodeByName("__RENDER_BOUNDINGBOX__"));
    // The shared renderer outlives this scene, so its node is released before the scene goes.
    boxes.Release();
}

TEST_F(SimpleMeshNodeRender, AViewportPlaneCoversTheWholeViewportInPixels) {
    EXPECT_THROW(MSimpleMeshFactory::CreateViewportPlane(nullptr, 0, 0), MAssertException);
    const MViewport viewport(64, 32, 0, false, SProjectInfo{0, 1, 10, 0.9f, 1, 64, 32});
    const MSimpleMeshDataPtr plane = MSimpleMeshFactory::CreateViewportPlane(&viewport, 0xff00ff00, 0.25f);
    float corners[4][2];
    for (int i = 0; i < 4; ++i) {
        SPositionT v;
        // The plane's vertices are raw bytes in the SPositionT layout, so each is copied into a
        // typed vertex before it is read.
        std::memcpy(&v, plane->GetVertexData()->GetOriginVertexAt(i), sizeof v);
        corners[i][0] = v.mX, corners[i][1] = v.mY;
        EXPECT_EQ(v.mZ, 0.25f);
        EXPECT_EQ(v.mColor, 0xff00ff00u);
    }
    // Pixel coordinates with y downwards: bottom left, bottom right, top left, top right.
    const float expected[4][2] = {{0, 32}, {64, 32}, {0, 0}, {64, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i][0], expected[i][0]) << i;
        EXPECT_EQ(corners[i][1], expected[i][1]) << i;
    }
}
