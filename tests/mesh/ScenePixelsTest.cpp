/*
 * Renders whole scenes through a viewport, a camera and a render target, and compares the pixels
 * with projections worked out separately in the tests. Nodes go into a scene manager, the target
 * is registered with it, and MSceneRender passes the nodes it found to a TargetDrawer, which draws
 * them with the viewport's matrices. Flat squares check position, culling and colour; an animated
 * walker checks that a skeleton's pose reaches the screen. Expected places all come from one
 * perspective formula, so camera, field of view and aspect must agree between the setup and the
 * checks.
 */
#include <cmath>
#include <cstdlib>

#include "mesh/IMBaseMesh.h"
#include "mesh/nodes/MAnimationMeshNode.h"
#include "mesh/nodes/MModel.h"
#include "mesh/nodes/MSimpleMeshNode2.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "mesh/skeleton/IMBoneAnimCtrl.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/camera/MCameraNode.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/render/MSceneRender.h"
#include "scene/viewport/MViewport.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/render/WithinAPixel.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

constexpr int kWidth = 64, kHeight = 48;
// The vertical angle in radians; the formulas below use the tangent of its half, about 0.546.
constexpr double kFovY = 1.0;

/// Draws what the scene found through the target, with the viewport's camera.
class TargetDrawer final : public IMSceneDrawer {
public:
    // Only references are kept, so the target and the viewport must outlive the drawer.
    TargetDrawer(IMRenderTarget& target, MViewport& viewport) : mTarget(target), mViewport(viewport) {}
    void Draw(const MVector<MModelNodePtr>& nodes) override {
        // The matrices are copied on each call and before Render, so the target draws with the
        // viewport's current camera.
        mTarget.GetRenderParameters()->mView = mViewport.GetViewMatrix();
        mTarget.GetRenderParameters()->mProjection = mViewport.GetProjMatrix();
        mTarget.Render(nodes);
        mDrawn = static_cast<int>(nodes.size());
    }
    // The number of nodes in the latest call, not a running total. It stays 0 if the scene render
    // never calls Draw, and culled nodes are not in it.
    int mDrawn = 0;

private:
    IMRenderTarget& mTarget;
    MViewport& mViewport;
};

struct Square {
    // The centre in world units and half the side length, so a half of 1 makes a square two units
    // wide.
    double x, y, z, half;
};

/// A square facing the camera, in world coordinates.
MSimpleMeshNode2Ptr SquareNode(const char* name, const Square& s, uint32_t color = 0xffffffff) {
    auto vertices = MakeSafeRefCounted<MVectorResBuffer<PositionColor>>();
    // Two triangles written out in full, with the shared corners repeated, because the mesh below
    // is given no index data.
    const double corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
        vertices->push_back({{static_cast<float>(s.x + c[0] * s.half), static_cast<float>(s.y + c[1] * s.half),
                              static_cast<float>(s.z)},
                             color});
    auto data = MakeSafeRefCounted<MVertexData>(vertices, PositionColor::GetDeclaration(), true);
    auto mesh = MakeSafeRefCounted<MSimpleMeshData>(data, MIndexDataPtr(), PT_TriangleList, 0, false);
    auto material =
        MakeSafeRefCounted<MSimpleMeshMatlData>(DefaultDXBlendData(), sDepthLessEqualWrite, sSamplerDefaultClamp,
                                                SRasterizerStateData{FM_Solid}, MLinearColor{1, 1, 1, 1});
    auto node = MakeRefCounted<MSimpleMeshNode2>(name);
    node->AddSubMesh({"square", mesh, material, true});
    return node;
}

class ScenePixels : public RenderTest {
protected:
    static constexpr double kAspect = double(kWidth) / kHeight;
    ScenePixels() : RenderTest(kWidth, kHeight) {}

    /// Renders the scene through a target of its own, from the origin looking along +z; answers how many nodes drew.
    static int DrawThroughTheScene(MDefaultSceneManager& scene) {
        // The camera looks along +z with +x to its right, which lets the expected columns grow
        // with x without a sign change.
        auto camera = MakeRefCounted<MCameraNode>("eye");
        camera->Init(CT_Free, MVector3(0, 0, 1), MVector3(1, 0, 0), MVector3(0, 0, 0));
        // The camera is not a node of the scene, so it is updated here by hand before the viewport
        // takes it.
        camera->UpdateNodeByElapseTime(0, true);
        MViewport viewport(
            kWidth, kHeight, 0, false,
            SProjectInfo{0, 1, 100, static_cast<float>(kFovY), static_cast<float>(kAspect), kWidth, kHeight});
        viewport.SelectCamera(camera);
        UsageTarget target(0);
        target.BuildRenderTarget();
        // Registering the target is what gives the scene's nodes a render for it, so the nodes
        // have to be in the scene by now.
        scene.OnAddRenderTarget2(&target);
        TargetDrawer drawer(target, viewport);
        MSceneRender::instance().RenderViewport(viewport, drawer);
        // The target is a local object, so the scene has to let go of it before this function
        // returns.
        scene.OnRmvRenderTarget2(&target);
        return drawer.mDrawn;
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(ScenePixels, ASceneOfNodesDrawsWhereAnIndependentProjectionPutsThem) {
    MDefaultSceneManager scene;
    // The three squares in front of the eye do not overlap on the screen, so their order of
    // drawing cannot matter. The last one lies at z = -10, behind the eye.
    const Square squares[] = {{-3, 1, 10, 1}, {2, -1.5, 6, 0.75}, {0.5, 2.5, 20, 2}, {0, 0, -10, 1}};
    for (size_t i = 0; i < std::size(squares); ++i)
        ASSERT_TRUE(scene.AddSceneNode(SquareNode(("square" + std::to_string(i)).c_str(), squares[i]), 0));

    const double aspect = kAspect;
    EXPECT_EQ(DrawThroughTheScene(scene), 3) << "the square behind the eye is culled";
    const Frame drawn = Screen();

    // Looking along +z from the origin: a point lands at x / (z tan(fov / 2) aspect), y / (z tan(fov / 2)).
    Frame expected(kWidth, kHeight);
    // Example for the first square: z t is 5.463 and, with the aspect of 4/3, 7.284 across. Its x
    // from -4 to -2 gives columns 14.4 and 23.2, rounded to 14 and 23; its y from 2 to 0 gives
    // rows 15.2 and 24, rounded to 15 and 24.
    const double t = std::tan(kFovY / 2);
    for (const Square& s : squares) {
        // Dividing by a negative z would still give a place on the screen, mirrored, so the square
        // behind the eye must be left out here.
        if (s.z <= 0) continue;
        const auto column = [&](double x) {
            return static_cast<int>(std::lround((x / (s.z * t * aspect) + 1) / 2 * kWidth));
        };
        const auto row = [&](double y) { return static_cast<int>(std::lround((1 - y / (s.z * t)) / 2 * kHeight)); };
        // Rows count downwards, so the top edge comes from y + half and the bottom edge from y -
        // half.
        expected.Fill({column(s.x - s.half), row(s.y + s.half), column(s.x + s.half), row(s.y - s.half)}, kWhite);
    }
    // Keeps the comparison from passing on two nearly empty pictures.
    EXPECT_GT(expected.Count(kWhite), 100);
    // Rounding an edge here and rasterizing it may differ by a pixel, so the pictures are not
    // required to be equal.
    EXPECT_TRUE(WithinAPixel(drawn, expected, kWidth));
    if (HasFailure()) {
        drawn.SavePng(testing::TempDir() + "scene-drawn.png");
        expected.SavePng(testing::TempDir() + "scene-expected.png");
    }
}

namespace {

/// Position, colour and texture coordinates: the layout of a textured, tinted piece.
struct TexturedVertex {
    // The order and sizes of these fields must match the element list in TintedSquareNode, which
    // names the byte offsets 0, 12 and 16.
    MVector3 mPosition;
    uint32_t mColor;
    float mU, mV;
};

/// A square of one vertex colour facing the eye, with texture coordinates; textured when `texture` names a file.
MSimpleMeshNode2Ptr TintedSquareNode(const char* name, const Square& s, uint32_t color, const char* texture) {
    auto vertices = MakeSafeRefCounted<MVectorResBuffer<TexturedVertex>>();
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        const MVector3 at{static_cast<float>(s.x + c[0] * s.half), static_cast<float>(s.y + c[1] * s.half),
                          static_cast<float>(s.z)};
        // Texture coordinates run from the top left: corner (-1, 1) gets (0, 0) and corner (1, -1)
        // gets (1, 1).
        vertices->push_back({at, color, (c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    // Each entry gives an offset and a size in bytes: 12 for the position, 4 for the colour and 8
    // for the texture coordinates, 24 per vertex without gaps.
    const MVertexElementList elements = MakeVertexElementList({{0, 0, VET_Float3, VEU_Position, 0, 12},
                                                               {0, 12, VET_Color, VEU_Color, 0, 4},
                                                               {0, 16, VET_Float2, VEU_TextureCoordinate, 0, 8}});
    auto data = MakeSafeRefCounted<MVertexData>(vertices, elements, true);
    auto mesh = MakeSafeRefCounted<MSimpleMeshData>(data, MIndexDataPtr(), PT_TriangleList, 0, false);
    auto material =
        MakeSafeRefCounted<MSimpleMeshMatlData>(DefaultDXBlendData(), sDepthLessEqualWrite, sSamplerDefaultClamp,
                                                SRasterizerStateData{FM_Solid}, MLinearColor{1, 1, 1, 1});
    // A null name leaves the material untextured while the vertices keep their texture
    // coordinates, the case of the blue square.
    if (texture) material->SetTexture(texture);
    auto node = MakeRefCounted<MSimpleMeshNode2>(name);
    node->AddSubMesh({"square", mesh, material, true});
    return node;
}

}  // namespace

TEST_F(ScenePixels, SimpleMeshesWearTheirVertexColoursTimesTheirTexture) {
    // A texture of one colour samples the same under any filter.
    std::string cyan;
    // The length is passed because the pixel starts with a zero byte; without it the string would
    // end there and be empty.
    for (int i = 0; i < 4; ++i) cyan += std::string("\x00\xff\xff\xff", 4);
    // Written before the nodes are made, since their materials take the texture by this path.
    mFiles.Write("/debug/cyan.png", PngFile(2, 2, cyan));
    const struct {
        const char* name;
        Square square;
        // Chooses the vertex layout: with texture coordinates through TintedSquareNode, or
        // position and colour only through SquareNode, which ignores the texture.
        bool withUV;
        uint32_t color;
        const char* texture;
        // The product per channel: yellow (255, 255, 0) times cyan (0, 255, 255) leaves only
        // green, and white times cyan stays cyan. Vertex colours are written as alpha, red, green,
        // blue.
        Rgba expected;
    } cases[] = {
        {"red", {-3, 1, 10, 1}, false, 0xffff0000, nullptr, kRed},
        {"yellow on cyan", {0, 1, 10, 1}, true, 0xffffff00, "/debug/cyan.png", kGreen},
        {"white on cyan", {3, 1, 10, 1}, true, 0xffffffff, "/debug/cyan.png", {0, 255, 255}},
        // Texture coordinates without a texture leave the vertex colour alone.
        {"blue without a texture", {-1.5, -2, 10, 1}, true, 0xff0000ff, nullptr, kBlue},
    };
    MDefaultSceneManager scene;
    for (const auto& c : cases) {
        ASSERT_TRUE(scene.AddSceneNode(
            c.withUV ? TintedSquareNode(c.name, c.square, c.color, c.texture) : SquareNode(c.name, c.square, c.color),
            0));
    }
    const double aspect = kAspect;
    EXPECT_EQ(DrawThroughTheScene(scene), static_cast<int>(std::size(cases)));
    const Frame drawn = Screen();

    const double t = std::tan(kFovY / 2);
    for (const auto& c : cases) {
        const Square& s = c.square;
        // The inside of the square, a pixel in from the edges that rounding may move.
        const int left = static_cast<int>(std::ceil(((s.x - s.half) / (s.z * t * aspect) + 1) / 2 * kWidth)) + 1;
        // The right and bottom limits are exclusive. For the red square the edges at 14.4 and 23.2
        // give columns 16 to 21, and the rows from 15.2 to 24 give 17 to 22, so 36 pixels are
        // checked.
        const int right = static_cast<int>(((s.x + s.half) / (s.z * t * aspect) + 1) / 2 * kWidth) - 1;
        const int top = static_cast<int>(std::ceil((1 - (s.y + s.half) / (s.z * t)) / 2 * kHeight)) + 1;
        const int bottom = static_cast<int>((1 - (s.y - s.half) / (s.z * t)) / 2 * kHeight) - 1;
        // An empty range would leave the count of wrong pixels at 0 without looking at one.
        ASSERT_LT(left, right) << c.name;
        ASSERT_LT(top, bottom) << c.name;
        // Wrong pixels are counted so that a bad square reports one failure rather than one for
        // each pixel.
        int wrong = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) wrong += drawn.At(x, y) != c.expected;
        EXPECT_EQ(wrong, 0) << c.name << " at " << left << ", " << top;
    }
    // Saves the picture on request even when the test passes; the folder comes from the
    // environment.
    if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"))
        drawn.SavePng(std::string(folder) + "/scene-tinted.png");
    if (HasFailure()) drawn.SavePng(testing::TempDir() + "scene-tinted.png");
}

namespace {

class WalkerScene : public RenderTest {
protected:
    static constexpr int kSide = 120;
    WalkerScene() : RenderTest(kSide, kSide) {}
    // The cached mesh holds buffers of this test's device, which ends with it.
    ~WalkerScene() override { MMeshResManager::GetInstance()->RemoveAll(); }
    const MountedRoot mFiles{MountedRoot::kWithData};
};

/// The smallest box around the pixels that are not black.
PixelBox Covered(const Frame& frame) {
    // Starts inside out, so the first lit pixel sets all four sides; a black frame returns it
    // unchanged. Right and bottom are the last covered pixels, unlike the boxes passed to Fill,
    // whose right and bottom lie one past the end.
    PixelBox box{frame.Width(), frame.Height(), -1, -1};
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.At(x, y) == kBlack) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
}

}  // namespace

TEST_F(WalkerScene, TheSampleWalkerStandsAndRunsInASceneDrawnThroughItsRender) {
    const NamedBytes files = WalkerFiles();
    mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
    const MSkeletonTmplPtr tmpl = ReadSkeleton(files.at("walker"));
    auto skin = MakeRefCounted<MSkinMeshNode>("walker_skin");
    ASSERT_TRUE(skin->AttachModel(MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr)));
    const MBox box = skin->GetModel()->GetMesh()->GetBoundingBox();
    // The animation node joins the skeleton instance to the skin. Only this node is added to the
    // scene, and it is the one node each pose expects to be drawn.
    auto walker = MakeRefCounted<MAnimationMeshNode>("walker", MSkeletonTmpl::SCreateSkeletonInstance(tmpl), skin);
    // Three units ahead of the eye and 0.9 below it, a little to the right, so a sign error in
    // either direction would show.
    const MVector3 at(0.25f, -0.9f, 3.0f);
    walker->SetLocalTrans(at);
    MDefaultSceneManager scene;
    ASSERT_TRUE(scene.AddSceneNode(walker, 0));

    auto camera = MakeRefCounted<MCameraNode>("eye");
    camera->Init(CT_Free, MVector3(0, 0, 1), MVector3(1, 0, 0), MVector3(0, 0, 0));
    camera->UpdateNodeByElapseTime(0, true);
    MViewport viewport(kSide, kSide, 0, false, SProjectInfo{0, 1, 100, static_cast<float>(kFovY), 1, kSide, kSide});
    viewport.SelectCamera(camera);
    UsageTarget target(0);
    target.BuildRenderTarget();
    scene.OnAddRenderTarget2(&target);
    TargetDrawer drawer(target, viewport);

    MSkeletonBaseAnimCtrl ctrl;
    // The controller drives the skeleton instance inside the walker, so selecting and seeking
    // change what the node draws.
    ctrl.AttachSkeleton(walker->GetSkeleton().Get());
    // The order matters: the action and time set the skeleton, the update with no elapsed time
    // carries that pose into the node, and only then is it drawn. Without the clear, the running
    // figure would be drawn over the standing one.
    const auto pose = [&](const char* action, float time) {
        EXPECT_TRUE(ctrl.SelectAction(action));
        ctrl.SeekToTime(time);
        walker->UpdateNodeByElapseTime(0, true);
        ClearTo(kBlack);
        MSceneRender::instance().RenderViewport(viewport, drawer);
        EXPECT_EQ(drawer.mDrawn, 1) << action;
        return Screen();
    };
    const Frame standing = pose("stand", 0.0f);
    const Frame running = pose("run", 0.3f);
    if (const char* folder = std::getenv("SELKOR_SCREENSHOTS")) {
        standing.SavePng(std::string(folder) + "/walker-scene-standing.png");
        running.SavePng(std::string(folder) + "/walker-scene-running.png");
    }

    // Standing at the start of its breath, the figure spans its mesh's box from the feet to the top of the head and
    // stands symmetric about the box's middle. Looking along +z from the origin, a point lands at column
    // (x / (z tan(fov / 2)) + 1) / 2 x side and row (1 - y / (z tan(fov / 2))) / 2 x side.
    const double t = std::tan(kFovY / 2);
    // The limits start at the opposite ends so that any row inside the screen replaces them. All
    // four pairs of y and z are tried because perspective spreads the nearer face of the box
    // further than the far one.
    double top = kSide, bottom = 0;
    for (const double y : {box.mMin.y, box.mMax.y})
        for (const double z : {box.mMin.z, box.mMax.z}) {
            const double row = (1 - (at.y + y) / ((at.z + z) * t)) / 2 * kSide;
            top = std::min(top, row), bottom = std::max(bottom, row);
        }
    const double middle = at.x + (box.mMin.x + box.mMax.x) / 2;
    // The centre is projected at the middle depth of the box, one value standing for its near and
    // far faces.
    const double centre = (middle / ((at.z + (box.mMin.z + box.mMax.z) / 2) * t) + 1) / 2 * kSide;
    const PixelBox stood = Covered(standing);
    EXPECT_NEAR(stood.top, top, 1.5);
    // Covered gives the last covered row, while the projected bottom is an edge, hence the added
    // 1. The centre below needs it for the same reason.
    EXPECT_NEAR(stood.bottom + 1, bottom, 1.5);
    EXPECT_NEAR((stood.left + stood.right + 1) / 2.0, centre, 1.5);
    // The figure must be more than 40 pixels tall.
    EXPECT_GT(stood.bottom - stood.top, kSide / 3);

    // Running, it leans and lifts a leg: it is still all there, and no longer where it stood.
    int moved = 0;
    // Compares outlines only: a pixel counts when it is black in exactly one of the two frames, so
    // a mere change of shade adds nothing.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) moved += (standing.At(x, y) == kBlack) != (running.At(x, y) == kBlack);
    EXPECT_GT(moved, 50);
    const PixelBox ran = Covered(running);
    // The limits are loose because the pose changes the outline: at least about three quarters of
    // the standing height, and a centre within 12 pixels of the projected one.
    EXPECT_GT(ran.bottom - ran.top, (stood.bottom - stood.top) * 3 / 4);
    EXPECT_NEAR((ran.left + ran.right + 1) / 2.0, centre, kSide / 10.0);
}
