#include <cmath>

#include "mesh/nodes/MSimpleMeshNode2.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "scene/camera/MCameraNode.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/render/MSceneRender.h"
#include "scene/viewport/MViewport.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr double kFovY = 1.0;

class SceneTarget final : public IMRenderTarget {
public:
    int GetUsage() override { return 0; }
    uint32_t GetVertexDelcarationInfo() override { return 255; }
    MString GetShaderFrameworkName() override { return "Test"; }
    void Init() override { TakeStatesFromPools(); }
};

/// Draws what the scene found through the target, with the viewport's camera.
class TargetDrawer final : public IMSceneDrawer {
public:
    TargetDrawer(IMRenderTarget& target, MViewport& viewport) : mTarget(target), mViewport(viewport) {}
    void Draw(const MVector<MModelNodePtr>& nodes) override {
        mTarget.GetRenderParameters()->mView = mViewport.GetViewMatrix();
        mTarget.GetRenderParameters()->mProjection = mViewport.GetProjMatrix();
        mTarget.Render(nodes);
        mDrawn = static_cast<int>(nodes.size());
    }
    int mDrawn = 0;

private:
    IMRenderTarget& mTarget;
    MViewport& mViewport;
};

struct Square {
    double x, y, z, half;
};

/// A square facing the camera, in world coordinates.
MSimpleMeshNode2Ptr SquareNode(const char* name, const Square& s) {
    auto vertices = MakeSafeRefCounted<MVectorResBuffer<PositionColor>>();
    const double corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
        vertices->push_back({{static_cast<float>(s.x + c[0] * s.half), static_cast<float>(s.y + c[1] * s.half),
                              static_cast<float>(s.z)},
                             0xffffffff});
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
    ScenePixels() : RenderTest(kWidth, kHeight) {}

    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(ScenePixels, ASceneOfNodesDrawsWhereAnIndependentProjectionPutsThem) {
    MDefaultSceneManager scene;
    const Square squares[] = {{-3, 1, 10, 1}, {2, -1.5, 6, 0.75}, {0.5, 2.5, 20, 2}, {0, 0, -10, 1}};
    for (size_t i = 0; i < std::size(squares); ++i)
        ASSERT_TRUE(scene.AddSceneNode(SquareNode(("square" + std::to_string(i)).c_str(), squares[i]), 0));

    auto camera = MakeRefCounted<MCameraNode>("eye");
    camera->Init(CT_Free, MVector3(0, 0, 1), MVector3(1, 0, 0), MVector3(0, 0, 0));
    camera->UpdateNodeByElapseTime(0, true);
    const double aspect = double(kWidth) / kHeight;
    MViewport viewport(kWidth, kHeight, 0, false,
                       SProjectInfo{0, 1, 100, static_cast<float>(kFovY), static_cast<float>(aspect), kWidth, kHeight});
    viewport.SelectCamera(camera);
    SceneTarget target;
    target.BuildRenderTarget();
    scene.OnAddRenderTarget2(&target);
    TargetDrawer drawer(target, viewport);
    MSceneRender::instance().RenderViewport(viewport, drawer);
    EXPECT_EQ(drawer.mDrawn, 3) << "the square behind the eye is culled";
    const Frame drawn = Screen();

    // Looking along +z from the origin: a point lands at x / (z tan(fov / 2) aspect), y / (z tan(fov / 2)).
    Frame expected(kWidth, kHeight);
    const double t = std::tan(kFovY / 2);
    for (const Square& s : squares) {
        if (s.z <= 0) continue;
        const auto column = [&](double x) {
            return static_cast<int>(std::lround((x / (s.z * t * aspect) + 1) / 2 * kWidth));
        };
        const auto row = [&](double y) { return static_cast<int>(std::lround((1 - y / (s.z * t)) / 2 * kHeight)); };
        expected.Fill({column(s.x - s.half), row(s.y + s.half), column(s.x + s.half), row(s.y - s.half)}, kWhite);
    }
    EXPECT_GT(expected.Count(kWhite), 100);
    // Rounding may move an edge by a pixel: every pixel that differs has a neighbour of the other frame's colour.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (drawn.At(x, y) == expected.At(x, y)) continue;
            ++differing;
            bool nearMatch = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && expected.At(nx, ny) == drawn.At(x, y))
                        nearMatch = true;
                }
            EXPECT_TRUE(nearMatch) << x << ", " << y;
        }
    }
    EXPECT_LT(differing, kWidth);
    if (HasFailure()) {
        drawn.SavePng(testing::TempDir() + "scene-drawn.png");
        expected.SavePng(testing::TempDir() + "scene-expected.png");
    }
}
