/*
 * Checks the screen distortion pass by its pixels. PrepareDistort redirects drawing into a scene
 * target, RenderModel sets distorting nodes aside, and RenderDistort draws those nodes into a map
 * and composes the displaced picture on the screen. Stripes serve as the scene, because a sideways
 * shift of a few pixels shows at their edges. The pass also turns its engine setting on and off,
 * depending on whether any nodes asked for it, and the tests follow that switch across the calls.
 */
#include "render/postprocess/MPostProcessHelper.h"
#include "scene/frame/MDistortPP.h"
#include "scene/frame/MRenderFrame2D.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

using Table = MGlobalRenderTargetTextures;

// The width divided by 16 is the largest shift, 5 pixels here, which is half a stripe. The eight
// colours below fill 80 pixels at 10 each, so these numbers must change together.
constexpr int kWidth = 80;
constexpr int kHeight = 48;
constexpr int kStripe = 10;
constexpr Rgba kStripes[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                             {0, 255, 255}, {255, 0, 255}, {128, 128, 128}, {255, 255, 255}};

/// Draws a full-screen quad of one colour into whatever is bound.
class FlatRender final : public IMNodeRender {
public:
    explicit FlatRender(Rgba color) : mColor(color) {}
    void Render() override {
        const auto program = UseQuadProgram(kFlatPixelShader);
        // One and Zero replace the target instead of blending, so the alpha of a map colour
        // arrives unchanged.
        RSISetBlendState(GetPooledState(SBlendStateData{BO_Add, BF_One, BF_Zero, BO_Add, BF_One, BF_Zero}));
        DrawQuad(MakeQuad({0, 0, kWidth, kHeight}, mColor));
    }

private:
    Rgba mColor;
};

class Distortion : public RenderTest {
protected:
    Distortion() : RenderTest(kWidth, kHeight) {
        mViewport = RSICreateViewport(1, kWidth, kHeight, false);
        MPostProcessHelper::GetInstance()->Init();
        mFrame.BuildRenderFrame();
    }

    /// Vertical stripes, one colour every kStripe pixels, drawn into what is bound.
    static void DrawStripes() {
        const auto program = UseQuadProgram(kFlatPixelShader);
        RSISetBlendState(GetPooledState(SBlendStateData{BO_Add, BF_One, BF_Zero, BO_Add, BF_One, BF_Zero}));
        for (int i = 0; i < kWidth / kStripe; ++i)
            DrawQuad(MakeQuad({i * kStripe, 0, (i + 1) * kStripe, kHeight}, kStripes[i]));
    }

    /// The stripes as the documented displacement shows them: pixel x shows the scene at x + shift, clamped.
    static Frame StripesShiftedBy(int shift) {
        Frame frame(kWidth, kHeight);
        for (int x = 0; x < kWidth; ++x) {
            // With a shift of 5, pixel 7 shows pixel 12 and so the second stripe, while pixel 78
            // is held at 79. The clamp covers the right edge, so this is meant for shifts of zero
            // or more.
            const int source = std::min(x + shift, kWidth - 1);
            frame.Fill({x, 0, x + 1, kHeight}, kStripes[source / kStripe]);
        }
        return frame;
    }

    /// A node that draws the map colour when the distortion pass asks.
    MModelNodePtr DistortingNode(Rgba mapColor) {
        auto node = MakeRefCounted<MModelNode>("distorting", SNT_2DPlane);
        // The flag makes RenderModel queue the node for the distortion pass instead of drawing it
        // at once.
        node->EnableSpaceDistort();
        node->AddNodeRender(&mFrame.GetTarget(), MakeRefCounted<FlatRender>(mapColor));
        return node;
    }

    static bool DistortionIsOn() { return MEngineSettings::GetInstance()->mDistortion.Get(); }

    static bool IsNear(const Frame& a, const Frame& b) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!a.At(x, y).IsNear(b.At(x, y), 2)) return false;
        return true;
    }

    // Members are built before the constructor's body runs, so the data files are mounted by the
    // time the helper and the frame are set up.
    MountedRoot mFiles{MountedRoot::kWithData};
    RSIViewportPtr mViewport;
    MRenderFrame2D mFrame;
};

TEST_F(Distortion, AnEmptyMapLeavesThePictureAsItWasAndSwitchesDistortionOff) {
    ASSERT_TRUE(DistortionIsOn());
    mFrame.PrepareDistort();
    DrawStripes();
    EXPECT_EQ(Screen().Count(kStripes[0]), 0) << "the picture went into the scene target";
    mFrame.RenderDistort();
    EXPECT_TRUE(IsNear(Screen(), StripesShiftedBy(0))) << Screen();
    EXPECT_FALSE(DistortionIsOn());
}

TEST_F(Distortion, AMapDisplacesAsTheDistortShaderIsDocumented) {
    const struct {
        Rgba map;
        // For red 255 and alpha 255 this is 1 * 1 * 80 / 16 = 5. Red 0 gives -5, and alpha 0
        // cancels the shift whatever the red.
        int shift;  // pixels: (2 red - 1) x alpha x width / 16
    } cases[] = {
        {{255, 128, 0, 255}, 5},
        {{0, 128, 0, 255}, -5},
        {{255, 128, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const MVector<MModelNodePtr> nodes{DistortingNode(c.map)};
        mFrame.PrepareDistort();
        DrawStripes();
        mFrame.RenderModel(nodes, 0, true, true);
        EXPECT_EQ(Screen().Count(c.map), 0) << "a distorting node is not drawn with the others";
        mFrame.RenderDistort();
        Frame expected = StripesShiftedBy(std::max(c.shift, 0));
        // A shift to the left needs its clamp at the left edge: at -5, pixel 3 shows pixel 0 and
        // pixel 12 shows pixel 7.
        if (c.shift < 0) {
            for (int x = 0; x < kWidth; ++x)
                expected.Fill({x, 0, x + 1, kHeight}, kStripes[std::max(x + c.shift, 0) / kStripe]);
        }
        EXPECT_TRUE(IsNear(Screen(), expected)) << int{c.map.r} << " " << int{c.map.a} << "\n" << Screen();
        EXPECT_TRUE(DistortionIsOn());
    }
}

TEST_F(Distortion, NodesQueuedWhileItIsOffSwitchItOnForTheNextFrame) {
    MEngineSettings::GetInstance()->mDistortion.Switch(false);
    // With the setting off, the picture goes straight to the screen. The queued node then makes
    // RenderDistort switch the setting on, but too late for this frame.
    mFrame.PrepareDistort();
    ClearTo(kBlue);
    mFrame.RenderModel({DistortingNode(kRed)}, 0, true, true);
    mFrame.RenderDistort();
    EXPECT_TRUE(DistortionIsOn());
    EXPECT_EQ(mFrame.GetDistortionList().size(), 1u) << "kept for the next frame";
    EXPECT_EQ(Screen().Count(kBlue), kWidth * kHeight) << "nothing was composed";
}

TEST_F(Distortion, ADisabledStageDrawsNothingAndIgnoresNodes) {
    auto& stage = static_cast<MDistortPP&>(*mFrame.GetDistortion());
    stage.SetEnabled(false);
    // While disabled, the stage does not even collect nodes, so none are left waiting when it is
    // enabled again.
    stage.PreProcess({DistortingNode(kRed)});
    EXPECT_TRUE(stage.GetNodes().empty());
    ClearTo(kBlue);
    stage.Process();
    EXPECT_EQ(Screen().Count(kBlue), kWidth * kHeight);
    stage.SetEnabled(true);
    stage.PreProcess({DistortingNode(kRed)});
    EXPECT_EQ(stage.GetNodes().size(), 1u);
}

}  // namespace
}  // namespace Fennibar
