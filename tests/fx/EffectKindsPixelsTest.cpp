#include <gtest/gtest.h>

#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MGridEffects.h"
#include "fx/kinds/MParaboloidEffect.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/kinds/MRibbonEffect.h"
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

// The plane's corners carry the texture's corners, so a texture red on its left half and blue on its right lays the
// same halves across the plane: every pixel samples the texture where its own coordinates fall.
TEST_F(EffectKindPixels, ATexturedScreenPlaneLaysItsTextureAcrossItself) {
    for (const auto& [name, bytes] : RunFormats(R"(
emit("/fx/halves.png", png(8, 2, lambda x, y: (255, 0, 0, 255) if x < 4 else (0, 0, 255, 255)))
)"))
        mFiles.Write(name, std::string(bytes.begin(), bytes.end()));
    MAssetScreenPlaneData element;  // covers pixels 16 to 48 across: a texel every 4 pixels
    element.mBlendMode = MMaterialSchemeFactory::kBlendOpaque;
    STextureLayerData layer;
    layer.mTextureFile = "/fx/halves.png";
    layer.mBlendFunction = "colorPlus";
    layer.mClipOP = IMColorClipOP::Create(MMaterialSchemeFactory::kClipNone);
    element.mTextureLayers.push_back(layer);
    const auto node = MakeRefCounted<MScreenPlaneNode>("halves", &element);
    node->EffectUpdate(0, 0.1f, 1, true, true);
    const Frame frame = Draw(*node);
    // Away from the edges, where filtering mixes the halves with each other or, wrapping, with the far edge.
    for (const int y : {14, 24, 33}) {
        for (const int x : {19, 24, 28}) EXPECT_TRUE(frame.At(x, y).IsNear(kRed, 8)) << x << ", " << y << "\n" << frame;
        for (const int x : {36, 40, 45})
            EXPECT_TRUE(frame.At(x, y).IsNear(kBlue, 8)) << x << ", " << y << "\n" << frame;
    }
    if (HasFailure()) frame.SavePng(testing::TempDir() + "effect-halves.png");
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

// Seen from above, the bowl z = r^2 / p covers |x| <= sqrt(z p) for z from 0 to its depth.
TEST_F(EffectKindPixels, AParaboloidSeenFromItsSideFillsItsParabola) {
    MAssetParaboloidData element;
    element.mFocus = 1, element.mDepth = 2.5f;
    const auto node = MakeRefCounted<MParaboloidNode>("bowl", &element);
    const Frame frame = Draw(*node);
    const auto at = [&frame](std::pair<int, int> p) { return frame.At(p.first, p.second); };
    for (const auto& [x, z] : {std::pair{0.0f, 0.3f}, {0.0f, 2.3f}, {-1.2f, 2.0f}, {1.2f, 2.0f}, {0.5f, 0.5f}}) {
        EXPECT_TRUE(at(PixelOf(x, z)).IsNear(kWhite, 8)) << x << ", " << z << "\n" << frame;
    }
    for (const auto& [x, z] : {std::pair{0.0f, -0.3f}, {0.0f, 2.8f}, {1.0f, 0.5f}, {-1.0f, 0.5f}, {1.7f, 2.0f}}) {
        EXPECT_TRUE(at(PixelOf(x, z)).IsNear(kBlack, 8)) << x << ", " << z << "\n" << frame;
    }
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

// A straight ribbon from x = -2 to 2 spread across z, widths 1 at its start, 3 in its middle and 1 at its end: its five
// key points stand at x = -2, -1, 0, 1, 2 with half widths 0.5, 0.9, 1.3, 1.3, 0.9, joined by straight edges.
TEST_F(EffectKindPixels, ARibbonSpreadsItsBandByItsWidthProfile) {
    const Bytes file = RunFormats(R"(
from formats.effect import Common, Element
from formats.effect_kinds import *
ribbon = Ribbon(LERP_CURVE, [(-2, 0, 0), (2, 0, 0)], segments=4, progressive=0, width=(1, 1, 3), direction=(0, 1, 0))
emit("ribbon", Element(RIBBON, common=Common(), tail=ribbon.encode()).encode())
)")
                           .at("ribbon");
    MemoryStream in(file);
    MAssetDataPtr asset;
    in << asset;
    const auto node = MakeRefCounted<MRibbonNode>("ribbon", &dynamic_cast<MAssetRibbonData&>(*asset));
    node->Play();
    const Frame frame = Draw(*node);
    const auto at = [&frame](std::pair<int, int> p) { return frame.At(p.first, p.second); };
    for (const auto& [x, z] : {std::pair{0.0f, 1.1f}, {0.0f, -1.1f}, {-1.9f, 0.4f}, {1.0f, 1.15f}, {-1.0f, -0.75f}}) {
        EXPECT_TRUE(at(PixelOf(x, z)).IsNear(kWhite, 8)) << x << ", " << z << "\n" << frame;
    }
    for (const auto& [x, z] : {std::pair{0.0f, 1.5f}, {-1.9f, 0.75f}, {2.3f, 0.0f}, {1.0f, -1.5f}, {-1.0f, 1.1f}}) {
        EXPECT_TRUE(at(PixelOf(x, z)).IsNear(kBlack, 8)) << x << ", " << z << "\n" << frame;
    }
}
