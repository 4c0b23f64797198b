/*
 * Runs a whole spell made of several effects for 0.75 s and checks that each part has reached the
 * state its timing calls for. The fixture registers the effect kinds, has a script generate the
 * spell and its two pictures, and reads the spell into asset data. The test makes a node from that
 * data, advances it in fixed steps and inspects its effects. It then draws them into a small
 * square target and counts the black pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetNode.h"
#include "fx/effect/MAssetLightData.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MRibbonEffect.h"
#include "fx/kinds/MRingEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "fx/particles/MBatchParticleNode.h"
#include "render/AppSettings.h"
#include "scene/frame/MRenderFrame2D.h"
#include "support/base/MemoryStream.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

// Both the width and the height of the target, so a frame has 96 * 96 = 9216 pixels.
constexpr int kSide = 96;

/// The sample walker's spell, as the sample game's art generator writes it.
class SampleSpell : public RenderTest {
protected:
    SampleSpell() : RenderTest(kSide, kSide) {
        // The kinds have to be registered before the spell is read at the end of this constructor.
        RegisterEffectKinds();
        RegisterEffectAssetData();
        RegisterLightAndAudioElements();
        RegisterParticleAssets();
        // These settings are shared by the whole process, so the destructor puts both limits back
        // to 0 for the tests that follow.
        gSAppSettings.mEffectComponentLimit = 16;
        gSAppSettings.mParticleNumLimit = 100;
        const NamedBytes files = RunFormats(R"(
sys.path.insert(0, sys.argv[1] + "/../sample/art")
sys.path.insert(0, sys.argv[1] + "/art")
import spell
emit("spell", spell.spell().encode())
emit("ring", png(spell.SIZE, spell.SIZE, spell._ring_picture))
emit("glow", png(spell.SIZE, spell.SIZE, spell._glow_picture))
)");
        mFiles.Write("/effect/3d/rune_ring.png", std::string(files.at("ring").begin(), files.at("ring").end()));
        mFiles.Write("/effect/3d/glow.png", std::string(files.at("glow").begin(), files.at("glow").end()));
        MemoryStream in(files.at("spell"));
        in << mSpell;
        mTarget.BuildRenderTarget();
        // From the front and above, looking at the caster's feet.
        MatrixLookAtLH(mTarget.GetRenderParameters()->mView, {0, 3, -4}, {0, 0.8f, 0}, {0, 1, 0});
        // The view is 5 units wide on 96 pixels, about 19 pixels to the unit, so a ring of radius
        // 1.425 spans about 55 of them.
        MatrixOrthoLH(mTarget.GetRenderParameters()->mProjection, 5, 5, 0.1f, 100);
    }
    ~SampleSpell() override { gSAppSettings.mEffectComponentLimit = gSAppSettings.mParticleNumLimit = 0; }

    /// Draws every effect node of the asset node in its order, as the 2D world's frame does.
    Frame Draw(MAssetNode& node) {
        ClearTo(kBlack);
        for (const MEffectNodePtr& effect : node.GetEffectNodes()) {
            // An effect's render is made the first time it is drawn on this target and reused
            // afterwards.
            if (!effect->GetNodeRender(&mTarget)) effect->CreateNodeRender(&mTarget);
            if (const MNodeRenderPtr render = effect->GetNodeRender(&mTarget); render && effect->IsVisible()) {
                render->Render();
            }
        }
        return Screen();
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    MAssetDataPtr mSpell;
    MRT2DRender mTarget;
};

}  // namespace

TEST_F(SampleSpell, TheRingGrowsTheHandSweepsItsTrailAndTheLightningFollows) {
    ASSERT_TRUE(mSpell);
    const MModelNodePtr made = mSpell->CreateModelNode("spell");
    auto& node = static_cast<MAssetNode&>(*made);
    // The light hangs below the asset node as a plain child; the others are effect nodes in render-layer order.
    ASSERT_EQ(node.GetEffectNodes().size(), 5u);
    // The static_casts further down are unchecked and rely on these kinds standing at these
    // indices.
    EXPECT_EQ(node.GetEffectNodes()[0]->GetNodeType(), SNT_Ring);
    EXPECT_EQ(node.GetEffectNodes()[1]->GetNodeType(), SNT_EffectAudio);
    EXPECT_EQ(node.GetEffectNodes()[2]->GetNodeType(), SNT_Trail);
    EXPECT_EQ(node.GetEffectNodes()[3]->GetNodeType(), SNT_Ribbon);
    EXPECT_EQ(node.GetEffectNodes()[4]->GetNodeType(), SNT_Particle);

    // A fixed seed makes the drand48 family give the same numbers on each run.
    srand48(0);
    node.Play();
    // 30 steps of 1/40 s make 0.75 s: past the ribbon's opening at 0.5 s and three quarters of the
    // way through the ring's growth, where its radius is 0.3 + 1.125 = 1.425.
    for (int frame = 0; frame < 30; ++frame) node.UpdateNodeByElapseTime(1.0f / 40, false);
    const auto& ring = static_cast<MRingNode&>(*node.GetEffectNodes()[0]);
    EXPECT_NEAR(ring.mOuterRadius, 0.3f + 0.75f * 1.5f, 1e-3f) << "1.8 at 1 s, from 0.3 at 0";
    const auto& trail = static_cast<MTrailNode&>(*node.GetEffectNodes()[2]);
    EXPECT_GE(trail.GetKeyframes().size(), 2u) << "the hand moved";
    EXPECT_TRUE(node.GetEffectNodes()[3]->IsPlaying()) << "the ribbon opened at 0.5 s";
    const auto& sparks = static_cast<MPointSpriteParticleNode&>(*node.GetEffectNodes()[4]);
    EXPECT_GT(sparks.GetParticles().size(), 10u) << "sparks rise from the ring";

    const Frame frame = Draw(node);
    // With the variable set, the picture is also saved to that path for viewing; the checks are
    // the same either way.
    if (const char* path = std::getenv("SELKOR_SPELL_SHOT")) frame.SavePng(path);
    // More than 3072 pixels must stay black, so the spell does not flood the picture, and fewer
    // than 9216, so it is not empty.
    EXPECT_GT(frame.Count(kBlack, 8), kSide * kSide / 3) << frame;
    EXPECT_LT(frame.Count(kBlack, 8), kSide * kSide) << "something is drawn";
}
