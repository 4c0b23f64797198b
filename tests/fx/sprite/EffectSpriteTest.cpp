/*
 * Checks the effect element that shows a whole character, from its file to playback. The fixture
 * generates a character and several effect files that refer to it, and the tests load these and
 * follow how the effect node drives the sprite it owns. Play, pause, reset, elapsed time and
 * visibility are applied to the effect node and read back from the sprite. The present priority is
 * a process-wide setting, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log/MAssert.h"
#include "fx/sprite/MEffectSprite.h"
#include "render/EngineSettings.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class EffectSprites : public RenderTest {
protected:
    // The character's files and the effects that name them are written together, before a test
    // loads anything. The generated bytes are also kept, for comparison with what the engine
    // writes back.
    EffectSprites() {
        std::string script = kWalkerRig;
        script += R"(
from formats.effect import Element
hero_files(emit, [CombineAction("combo", steps=[Step("swing", repeat=ENDLESS)])])
emit("/model/hero/skin.amd", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
emit("/effect/dance.amd", Element(EFFECT_SPRITE, end=4.0, play_speed=2.0, present_priority=2,
                                  tail=effect_sprite("/model/hero/hero.amd", "combo", 3)).encode())
emit("/effect/still.amd", Element(EFFECT_SPRITE, tail=effect_sprite("/model/hero/hero.amd")).encode())
emit("/effect/none.amd", Element(EFFECT_SPRITE, tail=effect_sprite("")).encode())
emit("/effect/skin.amd", Element(EFFECT_SPRITE, tail=effect_sprite("/model/hero/skin.amd", "combo")).encode())
)";
        mFiles = RunSpriteFormats(script);
        mWorld.WriteAll(mFiles);
    }
    // Runs even after a failed assertion, so a lowered priority cannot hide effects in later
    // tests.
    ~EffectSprites() override { MEngineSettings::GetInstance()->mEffectPresentPriority.Switch(EPP_Highest); }

    // The cast is unchecked, so only files holding an effect sprite element may be passed.
    static MRefCountPtr<MEffectSpriteNode> Load(const char* file) {
        return StaticPointerCast<MEffectSpriteNode>(IMAssetData::SCreateModelNode(file, "fx"));
    }

    SpriteWorld mWorld;
    NamedBytes mFiles;
};

}  // namespace

TEST_F(EffectSprites, PlayTheCharactersActionOnTheEffectsClock) {
    const auto node = Load("/effect/dance.amd");
    ASSERT_EQ(node->GetNodeType(), SNT_EffectSprite);
    const MSpriteNodePtr& sprite = node->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetParent(), node.Get());
    EXPECT_TRUE(sprite->IsEffectSpriteNode());
    EXPECT_TRUE(static_cast<const MModelNode&>(*sprite).IsEffectSpriteNode()) << "what the 2D frame asks a node";
    EXPECT_TRUE(sprite->GetUseCustomBlend());
    // The 3 comes from the third argument of effect_sprite in dance.amd, and both the sprite and
    // its effect node must report it.
    EXPECT_EQ(static_cast<uint32_t>(sprite->GetCustomBlendMode()), 3u);
    EXPECT_EQ(node->GetBlendMode(), 3u);
    EXPECT_FALSE(sprite->GetRenderPolicy().Has(SRenderPolicy::kLightable));
    EXPECT_EQ(sprite->GetCurActionName(), MCString("combo"));
    // The file's end time is reported as it stands. The play speed of 2 does not shorten it to 2
    // s.
    EXPECT_FLOAT_EQ(node->GetMaxAnimTime(), 4.0f);

    node->Play();
    EXPECT_TRUE(sprite->IsPlaying());
    node->Reset(1.5f, true);
    EXPECT_FLOAT_EQ(sprite->GetBoneAnimCtrl()->GetCurrentTime(), 1.5f) << "the time goes to the character unscaled";

    // The slave hook advances the character at the effect's play speed.
    const float before = sprite->GetBoneAnimCtrl()->GetCurrentTime();
    node->UpdateSlaveByElapseTime(0.125f, false);
    // 0.125 s at the file's play speed of 2 moves the character by 0.25 s, whereas Reset above
    // passed its time on unchanged.
    EXPECT_FLOAT_EQ(sprite->GetBoneAnimCtrl()->GetCurrentTime(), before + 0.25f);

    // Below the node's present priority the character hides at the next update, and shows again above it.
    MEngineSettings::GetInstance()->mEffectPresentPriority.Switch(EPP_Low);
    // An elapsed time of zero lets the node look at the priority again without moving the clock.
    node->UpdateNodeByElapseTime(0, false);
    EXPECT_FALSE(sprite->IsVisible());
    MEngineSettings::GetInstance()->mEffectPresentPriority.Switch(EPP_High);
    node->UpdateNodeByElapseTime(0, false);
    EXPECT_TRUE(sprite->IsVisible());

    node->Pause();
    const float paused = sprite->GetBoneAnimCtrl()->GetCurrentTime();
    node->UpdateSlaveByElapseTime(0.125f, false);
    // The comparison is exact because a paused effect must pass no time on at all, not merely a
    // little.
    EXPECT_EQ(sprite->GetBoneAnimCtrl()->GetCurrentTime(), paused);
}

TEST_F(EffectSprites, WithoutAnActionTheCharacterIsMadeButNotShownAndOtherKindsAreRefused) {
    const auto still = Load("/effect/still.amd");
    ASSERT_TRUE(still->GetSprite());
    // The sprite is made and can be reached through the node, but it has no parent, so drawing the
    // node's children would not find it.
    EXPECT_EQ(still->GetSprite()->GetParent(), nullptr);
    EXPECT_EQ(still->GetChildCount(), 0u);
    EXPECT_FALSE(Load("/effect/none.amd")->GetSprite());
    // The path names a skin mesh, a valid asset but not a character, and the load asserts instead
    // of leaving the sprite empty.
    EXPECT_THROW(Load("/effect/skin.amd"), MAssertException);
    // Reading and writing again must give back the same bytes, both for a file with many fields
    // set and for one left at its defaults.
    for (const char* file : {"/effect/dance.amd", "/effect/still.amd"})
        EXPECT_EQ(WriteAsset(ReadAsset(mFiles.at(file))), mFiles.at(file)) << file;
}
