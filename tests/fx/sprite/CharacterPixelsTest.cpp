// The sample walker, as its character asset, drawn through the 2D frame as the 2D world shows 3D characters.

#include <gtest/gtest.h>

#include <string>

#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetNode.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/particles/MBatchParticleNode.h"
#include "fx/sprite/MSpriteNode.h"
#include "render/AppSettings.h"
#include "scene/frame/MRenderFrame2D.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

constexpr int kSide = 96;

class CharacterPixels : public RenderTest {
protected:
    CharacterPixels() : RenderTest(kSide, kSide) {
        mWorld.WriteAll(RunSpriteFormats("sample_files(character)"));
        mFrame.BuildRenderFrame();
        mFrame.UpdateRenderParameter(kSide, kSide, 10000);
        mFrame.SetCameraPos(0, 0, kSide, kSide);
    }

    /// Pixels that are not the cleared black.
    static PixelBox Drawn(const Frame& frame) {
        PixelBox box{kSide, kSide, 0, 0};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (frame.At(x, y) == kBlack) continue;
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
        return box;
    }

    SpriteWorld mWorld;
    MRenderFrame2D mFrame;
};

}  // namespace

TEST_F(CharacterPixels, TheSampleWalkerRunsItsComboOnTheGround) {
    const MSpriteNodePtr walker =
        StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/walker/walker.amd", "walker"));
    ASSERT_TRUE(walker);
    // Standing on the 2D point (48, 88): x, height 0, -y over the sine of the 30 degree tilt; 1 m is 20 pixels.
    walker->SetLocalTrans(MVector3(48, 0, -88 / 0.5f));
    walker->SetLocalScale(MVector3(20, 20, 20));
    ASSERT_TRUE(walker->CreateNodeRender(&mFrame.GetTarget()));
    ASSERT_TRUE(walker->SelectAction("combo"));
    walker->Play();

    Frame running(kSide, kSide), standing(kSide, kSide);
    for (int frame = 0; frame < 48; ++frame) {  // 0.4 s: in the first run
        walker->UpdateNodeByElapseTime(1.0f / 120, false);
    }
    ClearTo(kBlack);
    mFrame.RenderModel({walker}, 0, true, true);
    running = Screen();
    for (int frame = 0; frame < 240; ++frame) {  // 2.4 s: standing after the two runs
        walker->UpdateNodeByElapseTime(1.0f / 120, false);
    }
    EXPECT_EQ(walker->GetBoneAnimCtrl()->GetCurBaseActionName(), MCString("stand"));
    ClearTo(kBlack);
    mFrame.RenderModel({walker}, 0, true, true);
    standing = Screen();
    if (const char* folder = std::getenv("SELKOR_SCREENSHOTS")) {
        running.SavePng(std::string(folder) + "/walker-running.png");
        standing.SavePng(std::string(folder) + "/walker-standing.png");
    }

    // About 1.8 m tall, 36 pixels, with the feet near the ground point; the run bends the figure, the stand does not.
    // The figure wears the two colours of its skin texture, the sample's checker, and nowhere the untextured white.
    const Rgba tan{210, 170, 110, 255}, blue{90, 120, 200, 255};
    for (const Frame* shot : {&running, &standing}) {
        const PixelBox box = Drawn(*shot);
        EXPECT_NEAR(box.bottom, 88, 4);
        EXPECT_NEAR(box.bottom - box.top, 36, 6);
        EXPECT_NEAR((box.left + box.right) / 2.0, 48, 4);
        EXPECT_GT(shot->Count(tan, 4), 40);
        EXPECT_GT(shot->Count(blue, 4), 40);
        EXPECT_EQ(shot->Count(kWhite, 40), 0);
    }
    EXPECT_NE(running.Pixels(), standing.Pixels());
}

// The walker casts its spell: the spell's asset stands at the walker's feet, at the walker's scale, and both are drawn
// in one frame of the 2D engine.
TEST_F(CharacterPixels, TheSampleWalkerCastsItsSpell) {
    RegisterEffectAssetData();
    RegisterEffectKinds();
    RegisterLightAndAudioElements();
    RegisterParticleAssets();
    gSAppSettings.mEffectComponentLimit = 16;
    gSAppSettings.mParticleNumLimit = 100;
    mWorld.WriteAll(RunSpriteFormats("import spell\nsample_files(spell)"));
    const MSpriteNodePtr walker =
        StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/walker/walker.amd", "walker"));
    ASSERT_TRUE(walker);
    const MModelNodePtr made = IMAssetData::SCreateModelNode("/effect/3d/spell.aef", "spell");
    ASSERT_TRUE(made && made->GetNodeType() == SNT_Asset);
    const auto spell = StaticPointerCast<MAssetNode>(made);
    for (MModelNode* node : {static_cast<MModelNode*>(walker.Get()), static_cast<MModelNode*>(spell.Get())}) {
        node->SetLocalTrans(MVector3(48, 0, -66 / 0.5f));
        node->SetLocalScale(MVector3(20, 20, 20));
    }
    spell->SetEveryTargetFlag(1);
    ASSERT_TRUE(walker->CreateNodeRender(&mFrame.GetTarget()));
    ASSERT_TRUE(spell->CreateNodeRender(&mFrame.GetTarget()));
    ASSERT_TRUE(walker->SelectAction("combo"));
    walker->Play();
    spell->Play();
    srand48(0);
    for (int frame = 0; frame < 90; ++frame) {  // 0.75 s: the ring has grown, the ribbon has opened
        walker->UpdateNodeByElapseTime(1.0f / 120, false);
        spell->UpdateNodeByElapseTime(1.0f / 120, false);
    }
    ClearTo(kBlack);
    mFrame.RenderModel({walker}, 0, true, true);
    const Frame alone = Screen();
    ClearTo(kBlack);
    mFrame.RenderModel({walker, MModelNodePtr(spell)}, 0, true, true);
    const Frame casting = Screen();
    if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"))
        casting.SavePng(std::string(folder) + "/walker-spell.png");
    gSAppSettings.mEffectComponentLimit = gSAppSettings.mParticleNumLimit = 0;

    // The spell adds light around the walker: more pixels are lit, and the ring reaches wider than the figure.
    EXPECT_GT(casting.Count(kBlack, 8), 0);
    EXPECT_LT(casting.Count(kBlack, 8), alone.Count(kBlack, 8)) << casting;
    const PixelBox figure = Drawn(alone), both = Drawn(casting);
    EXPECT_LT(both.left, figure.left) << casting;
    EXPECT_GT(both.right, figure.right) << casting;
}
