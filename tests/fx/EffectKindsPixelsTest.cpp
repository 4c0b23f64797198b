#include <gtest/gtest.h>

#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MGridEffects.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/kinds/MRingEffect.h"
#include "fx/kinds/MScreenPlaneEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "scene/frame/MRenderFrame2D.h"
#include "support/base/MemoryStream.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

constexpr int kWidth = 64, kHeight = 48;
/// The orthographic view below shows 8 x 6 units: 8 pixels a unit.
constexpr float kViewWidth = 8, kViewHeight = 6;

/// Effect nodes drawn through the 2D engine's target, as the 2D world's frame draws them.
class EffectKindPixels : public RenderTest {
protected:
    EffectKindPixels() : RenderTest(kWidth, kHeight) {
        RegisterEffectKinds();
        mTarget.BuildRenderTarget();
        // Looking down the y axis at the XZ plane, x to the right and z up the screen.
        MatrixLookAtLH(mTarget.GetRenderParameters()->mView, {0, 10, 0}, {0, 0, 0}, {0, 0, 1});
        MatrixOrthoLH(mTarget.GetRenderParameters()->mProjection, kViewWidth, kViewHeight, 0.1f, 100);
    }

    Frame Draw(MModelNode& node) {
        node.UpdateTransformMatrix();
        node.CreateNodeRender(&mTarget);
        const MNodeRenderPtr render = node.GetNodeRender(&mTarget);
        EXPECT_TRUE(render);
        if (render) render->Render();
        return Screen();
    }

    /// The pixel of a point of the XZ plane.
    static std::pair<int, int> PixelOf(float x, float z) {
        return {int(kWidth / 2 + x * kWidth / kViewWidth), int(kHeight / 2 - z * kHeight / kViewHeight)};
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    MRT2DRender mTarget;
};

}  // namespace

TEST_F(EffectKindPixels, AScreenPlaneCoversItsShareOfTheViewport) {
    MAssetScreenPlaneData element;  // 1 x 1 clip units: the middle half of each axis
    const auto node = MakeRefCounted<MScreenPlaneNode>("flash", &element);
    const Frame frame = Draw(*node);
    EXPECT_EQ(frame.BoundsOf(kWhite, 8), (PixelBox{16, 12, 48, 36})) << frame;
}

TEST_F(EffectKindPixels, AFlatRingLeavesItsMiddleDark) {
    MAssetRingData element;
    element.mHeight = 0;
    const auto node = MakeRefCounted<MRingNode>("ring", &element);
    const Frame frame = Draw(*node);
    const auto at = [&frame](std::pair<int, int> p) { return frame.At(p.first, p.second); };
    EXPECT_TRUE(at(PixelOf(0, 0)).IsNear(kBlack, 8)) << frame;
    EXPECT_TRUE(at(PixelOf(1.5f, 0)).IsNear(kWhite, 8)) << frame;
    EXPECT_TRUE(at(PixelOf(0, -1.5f)).IsNear(kWhite, 8)) << frame;
    EXPECT_TRUE(at(PixelOf(-1.1f, 1.1f)).IsNear(kWhite, 8)) << frame;  // 1.56 from the middle
    EXPECT_TRUE(at(PixelOf(2.5f, 0)).IsNear(kBlack, 8)) << frame;
    EXPECT_TRUE(at(PixelOf(1.6f, 1.6f)).IsNear(kBlack, 8)) << frame;  // 2.26 from the middle
}

TEST_F(EffectKindPixels, ACameraFacingPlaneFacesTheViewWhereverItStands) {
    MAsset2DPlaneData element;
    element.mWidth = 2, element.mHeight = 1;
    const auto node = MakeRefCounted<M2DPlaneNode>("facing", &element);
    node->SetLocalTrans({-2, 0, 1});
    const Frame frame = Draw(*node);
    // Centred on the point's pixel, 2 x 1 units of the view plane: 16 x 8 pixels.
    const auto [x, y] = PixelOf(-2, 1);
    EXPECT_EQ(frame.BoundsOf(kWhite, 8), (PixelBox{x - 8, y - 4, x + 8, y + 4})) << frame;
}

TEST_F(EffectKindPixels, ATrailCoversTheBandItsSegmentSwept) {
    MAssetTrailData element;
    element.mSegmentStart = {0, 0, -0.5f};
    element.mSegmentEnd = {0, 0, 0.5f};
    element.mSegments = 4;
    element.mLength = 10;
    element.mAlphaFade = 0;
    element.mEndTime = -1;
    const auto node = MakeRefCounted<MTrailNode>("trail", &element);
    node->Play();
    node->SetLocalTrans({-2, 0, 0});
    node->UpdateTransformMatrix();
    node->AdvanceTime(3);  // past the sample interval of 10 s / 4
    node->SetLocalTrans({2, 0, 0});
    const Frame frame = Draw(*node);
    // From x = -2 to 2 and z = -0.5 to 0.5 of the XZ plane.
    const auto [left, top] = PixelOf(-2, 0.5f);
    const auto [right, bottom] = PixelOf(2, -0.5f);
    EXPECT_EQ(frame.BoundsOf(kWhite, 8), (PixelBox{left, top, right, bottom})) << frame;
}

TEST_F(EffectKindPixels, AnEmbeddedGridDrawsItsOwnTriangles) {
    const Bytes file = RunFormats(R"(
from formats.effect import Common, Element
from formats.effect_kinds import EmbeddedGrid
from formats.mesh import Indices, positions
square = positions([(-1, 0, -1), (1, 0, -1), (-1, 0, 1), (1, 0, 1)])
emit("grid", Element(GRID_MESH, common=Common(), tail=EmbeddedGrid(Indices([0, 1, 2, 2, 1, 3]), square).encode()).encode())
)")
                           .at("grid");
    MemoryStream in(file);
    MAssetDataPtr asset;
    in << asset;
    const auto node = MakeRefCounted<MGrid3DNode>("grid", &dynamic_cast<MAssetGrid3DData&>(*asset));
    const Frame frame = Draw(*node);
    const auto [left, top] = PixelOf(-1, 1);
    const auto [right, bottom] = PixelOf(1, -1);
    EXPECT_EQ(frame.BoundsOf(kWhite, 8), (PixelBox{left, top, right, bottom})) << frame;
}
