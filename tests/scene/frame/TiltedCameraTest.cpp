/*
 * Checks the tilted camera with which the 2D frame shows a 3D ground plane under a flat 2D world.
 * A marker render projects a world point through the target's matrices and draws a small square
 * there, and the tests compare the square's bounds with plain 2D arithmetic. The usual order is to
 * build the frame, size the projection, place the camera over the view rectangle, then render the
 * models. Other tests cover the camera's placement, the screen matrix, the extra transform and a
 * refused far distance.
 */
#include <cmath>

#include "scene/frame/MRenderFrame2D.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kMarker = 3;

/// Draws a small square where the target's view and projection put a world point: what every node render of the
/// 2D target does with the matrices the frame gives it.
class MarkerRender final : public IMNodeRender {
public:
    MarkerRender(IMRenderTarget& target, MVector3 point) : mTarget(target), mPoint(point) {}
    void Render() override {
        const auto& parameters = *mTarget.GetRenderParameters();
        MMatrix viewProjection;
        // View comes first and projection second, because points are transformed as row vectors.
        MatrixMultiply(viewProjection, parameters.mView, parameters.mProjection);
        const MVector4 clip = viewProjection.TransformPoint3(mPoint);
        // After the division by w, x runs from -1 to 1 and maps to 0 to 64, so 0 lands on pixel
        // 32. The y axis is turned over because it points up in clip space and down on the screen.
        const int x = static_cast<int>(std::lround((clip.x / clip.w + 1) * 0.5 * kWidth));
        const int y = static_cast<int>(std::lround((1 - clip.y / clip.w) * 0.5 * kHeight));
        const auto program = UseQuadProgram(kFlatPixelShader);
        // The square starts one pixel before the centre and is three wide, so a centre at 32
        // covers pixels 31 to 33.
        DrawQuad(MakeQuad({x - 1, y - 1, x - 1 + kMarker, y - 1 + kMarker}, kRed));
    }

private:
    IMRenderTarget& mTarget;
    MVector3 mPoint;
};

class TiltedCamera : public RenderTest {
protected:
    TiltedCamera() : RenderTest(kWidth, kHeight) { mFrame.BuildRenderFrame(); }

    MountedRoot mFiles{MountedRoot::kWithData};
    MRenderFrame2D mFrame;
};

// The frame is meant to put the ground point under 2D world pixel (px, py), that is (px, 0, -py / sin 30°), on the
// screen pixel the 2D view shows that world pixel at: (px - left, py - top), scaled by the screen over the view size.
TEST_F(TiltedCamera, AGroundMarkerLandsOnThePixelOfItsWorldPosition) {
    const struct {
        int left, top, right, bottom;  // the 2D view, in world pixels
        int px, py;
    } cases[] = {
        {0, 0, 64, 48, 32, 24},
        {0, 0, 64, 48, 10, 40},
        {1000, 2000, 1064, 2048, 1050, 2010},
        {-300, 500, -236, 548, -290, 530},
        {0, 0, 128, 96, 64, 20},
        {100, 100, 132, 124, 120, 110},
    };
    const float sine = std::sin(mFrame.GetTiltAngle());
    for (const auto& c : cases) {
        const int viewWidth = c.right - c.left;
        const int viewHeight = c.bottom - c.top;
        // The projection is given the size of the view in world pixels, not of the screen; this is
        // what produces the scaling when the two differ.
        mFrame.UpdateRenderParameter(static_cast<float>(viewWidth), static_cast<float>(viewHeight), 10000);
        mFrame.SetCameraPos(c.left, c.top, c.right, c.bottom);

        auto node = MakeRefCounted<MModelNode>("marker", SNT_2DPlane);
        // Dividing by the sine undoes the foreshortening of the tilted ground: at 30° a world
        // pixel row of 24 lies at z = -48.
        const MVector3 ground{static_cast<float>(c.px), 0, -static_cast<float>(c.py) / sine};
        node->AddNodeRender(&mFrame.GetTarget(), MakeRefCounted<MarkerRender>(mFrame.GetTarget(), ground));
        ClearTo(kBlack);
        mFrame.RenderModel({node}, 0, true, true);

        const double scaleX = static_cast<double>(kWidth) / viewWidth;
        const double scaleY = static_cast<double>(kHeight) / viewHeight;
        const int x = static_cast<int>(std::lround((c.px - c.left) * scaleX));
        const int y = static_cast<int>(std::lround((c.py - c.top) * scaleY));
        // Right and bottom are exclusive, so a centre at (32, 24) gives the box 31, 23, 34, 26.
        EXPECT_EQ(Screen().BoundsOf(kRed), (PixelBox{x - 1, y - 1, x + 2, y + 2}))
            << c.left << "," << c.top << " " << viewWidth << "x" << viewHeight << " at " << c.px << "," << c.py;
    }
}

// Model rendering changes matrices and states. A quad given in screen pixels afterwards must still
// land exactly where it is asked for, and comparing the whole picture also catches stray pixels.
TEST_F(TiltedCamera, PicturesDrawnAfterTheModelsAreIntact) {
    mFrame.UpdateRenderParameter(kWidth, kHeight, 10000);
    mFrame.SetCameraPos(0, 0, kWidth, kHeight);
    auto node = MakeRefCounted<MModelNode>("marker", SNT_2DPlane);
    node->AddNodeRender(&mFrame.GetTarget(),
                        MakeRefCounted<MarkerRender>(mFrame.GetTarget(), MVector3{8, 0, -8 / 0.5f}));
    mFrame.RenderModel({node}, 0, true, true);

    const auto program = UseQuadProgram(kFlatPixelShader);
    DrawQuad(MakeQuad({40, 20, 50, 30}, kGreen));
    Frame expected(kWidth, kHeight);
    expected.Fill({7, 7, 10, 10}, kRed).Fill({40, 20, 50, 30}, kGreen);
    EXPECT_EQ(Screen(), expected);
}

TEST_F(TiltedCamera, TheRenderersExtraTransformMovesModelsInScreenPixels) {
    // Static because the source below is a lambda without captures, which can reach the matrix
    // only if it is not an ordinary local.
    static MMatrix shift;
    MatrixTranslation(shift, 10, 5, 0);
    // The logical size equals the screen size, so one unit of the shift is one pixel.
    mFrame.SetLogicSize(kWidth, kHeight);
    mFrame.UpdateRenderParameter(kWidth, kHeight, 10000);
    mFrame.SetCameraPos(0, 0, kWidth, kHeight);
    auto node = MakeRefCounted<MModelNode>("marker", SNT_2DPlane);
    node->AddNodeRender(&mFrame.GetTarget(),
                        MakeRefCounted<MarkerRender>(mFrame.GetTarget(), MVector3{20, 0, -20 / 0.5f}));

    MRenderFrame2D::SetExtraTransformSource([]() -> const MMatrix* { return &shift; });
    mFrame.RenderModel({node}, 0, true, true);
    // The source is shared by all 2D frames, so it is taken away before the check; left in place
    // it would shift the models of later tests.
    MRenderFrame2D::SetExtraTransformSource(nullptr);
    EXPECT_EQ(Screen().BoundsOf(kRed), (PixelBox{29, 24, 32, 27})) << "(20, 20) moved by (10, 5)";
}

TEST_F(TiltedCamera, TheCameraStandsOverTheViewAndTheScreenMatrixCentresTheLogicalScreen) {
    mFrame.SetCameraPos(0, 0, 800, 600);
    const MCameraNode& camera = *mFrame.GetCamera();
    const MVector3 expected{400, 259.8076f, -1050};  // x 400, y 300 cos 30°, z (-600 + 300 sin² 30°) / sin 30°
    // The three getters must agree, which shows that the world position is already up to date
    // after SetCameraPos, with no node update in between.
    for (const MVector3& position : {camera.GetLocalPosition(), camera.GetLocalTrans(), camera.GetWorldPosition()}) {
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(position[axis], expected[axis], 1e-3) << axis;
    }
    // Pitched down by 30° towards the ground, which lies at y = 0 ahead of it.
    EXPECT_NEAR(camera.GetWorldLook().x, 0, 1e-5);
    EXPECT_NEAR(camera.GetWorldLook().y, -0.5, 1e-5);
    EXPECT_NEAR(camera.GetWorldLook().z, 0.8660254, 1e-5);
    EXPECT_NEAR(camera.GetWorldRight().x, 1, 1e-5);

    MRenderFrame2D frame;
    frame.SetLogicSize(1280, 720);
    frame.BuildRenderFrame();
    const struct {
        MVector3 from;
        float x, y;
    } points[] = {{{0, 0, 0}, 640, 360}, {{100, 100, 0}, 740, 260}, {{-640, -360, 0}, 0, 720}};
    // The matrix moves the origin to the middle and turns y over: x + 640 and 360 - y, so (100,
    // 100) becomes (740, 260). The inverse must lead back to the starting point.
    for (const auto& p : points) {
        const MVector4 screen = frame.GetScreenMatrix().TransformPoint3(p.from);
        EXPECT_FLOAT_EQ(screen.x, p.x);
        EXPECT_FLOAT_EQ(screen.y, p.y);
        const MVector4 back = frame.GetInvScreenMatrix().TransformPoint3({p.x, p.y, 0});
        EXPECT_FLOAT_EQ(back.x, p.from.x);
        EXPECT_FLOAT_EQ(back.y, p.from.y);
    }
}

TEST_F(TiltedCamera, AFarOfZeroIsRefusedAndKeepsTheProjection) {
    // A valid far of 500 comes first, so that there is a known projection to compare with. The
    // refused call must assert before it writes anything, leaving both the matrix and the far
    // distance as they were.
    mFrame.UpdateRenderParameter(kWidth, kHeight, 500);
    const MMatrix projection = mFrame.GetProjection();
    EXPECT_THROW(mFrame.UpdateRenderParameter(kWidth, kHeight, 0), MAssertException);
    EXPECT_EQ(mFrame.GetProjection(), projection);
    EXPECT_EQ(mFrame.GetFar(), 500);
    EXPECT_EQ(mFrame.GetCameraPos(), (MVector3{0, 0, 0}));
}

}  // namespace
}  // namespace Fennibar
