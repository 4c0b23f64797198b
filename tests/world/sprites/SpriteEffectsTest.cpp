/*
 * Checks how effects attached to a sprite live, move and draw. The tests change the hero sprite of
 * the shared stage, step time, and then read effect locations, play states, frames or drawn
 * pixels. Live effects are counted with a global counter, taken relative to its value at the start
 * of the test. Later tests cover effects that load in the background, effects bound to an action's
 * frames, and the cache of binding files.
 */
#include <gtest/gtest.h>

#include "support/world/SpriteStage.h"
#include "world/effects/StaticTextEffect.h"
#include "world/effects/VumEffect.h"
#include "world/sprites/Sebind.h"

using namespace Zandrel;

namespace {

class SpriteEffectsTest : public testing::Test, protected SpriteStage {
protected:
    // The tick comes first so that effects waiting for collection are gone before the counter is
    // read.
    unsigned LiveEffects() {
        effects.OnTick();
        return GUObject::s_effectNum - mEffectsBefore;
    }

    // Initialised after the SpriteStage base is built, so effects made by the stage's constructor
    // do not count.
    const unsigned mEffectsBefore = GUObject::s_effectNum;
};

TEST_F(SpriteEffectsTest, APlayedEffectEndsOnlyWhileTheSpriteIsShown) {
    hero->PlayEffect("ani/spark", 0, 0, 1, 0, 0);
    hero->PlayEffect("nonsense", 0, 0, 1, 0, 0);
    // Away from the shown area the spark outlives the same 1000 units of stepping that end it at
    // (100, 100).
    hero->SetLocation({900, 900});
    for (int i = 0; i < 10; ++i) Step(100);
    EXPECT_EQ(LiveEffects(), 1u);
    hero->SetLocation({100, 100});
    for (int i = 0; i < 10; ++i) Step(100);
    EXPECT_EQ(LiveEffects(), 0u);
}

TEST_F(SpriteEffectsTest, ADurativeEffectFollowsTheSpriteUntilRemoved) {
    IEffect* turning = hero->SetDurativeEffect("ani/spark", {10, 0}, QVSPREFFFLAG_SELF_REF);
    // The offset turns with the hero around (100, 100): {10, 0} holds facing bottom, becomes {-10,
    // 0} facing top and {0, -10} facing right.
    for (const auto& [direction, at] :
         {std::pair(QVDIR_BOTTOM, CPOINT(110, 100)), {QVDIR_TOP, {90, 100}}, {QVDIR_RIGHT, {100, 90}}}) {
        hero->SetDirection(direction);
        Step(500);
        EXPECT_EQ(turning->GetLocation(), at);
    }

    IEffect* halo = hero->SetDurativeEffect("ani/halo", {0, 0}, QVSPREFFFLAG_BIND_AUTO);
    hero->SetDurativeEffect(halo, {0, 0}, QVSPREFFFLAG_BIND_AUTO);
    hero->SetRideName("pony");
    // Alpha 51 of 255 is the 0.2 expected of the halo below.
    hero->SetAlpha(51);
    EXPECT_TRUE(hero->ChangeEffectOffset(halo, {1, 2}));
    EXPECT_FALSE(hero->ChangeEffectOffset(nullptr, {1, 2}));
    Step(10);
    // The ride lifts the halo by 55: 100 + 2 - 55 = 47.
    EXPECT_EQ(halo->GetLocation(), CPOINT(101, 47));
    EXPECT_NEAR(halo->GetTransparent(), 0.2f, 0.01f);

    hero->RemoveDurativeEffect(turning);
    // Removal stops the effect but does not delete it at once, so it can still be read here.
    EXPECT_EQ(turning->GetPlayState(), QVES_STOP);
    Step(10);
    EXPECT_EQ(LiveEffects(), 1u);
    hero.reset();
    EXPECT_EQ(LiveEffects(), 0u);
}

TEST_F(SpriteEffectsTest, PlayedAndDurativeEffectsKeepTheirPlaceOnAZoomedSprite) {
    engine.worldScale = 2;  // The effects scale their places when they draw.
    IEffect* played = effects.CreateEffect("ani/halo", false);
    hero->PlayEffect(played, 0, -20, -1, 0, 0);
    IEffect* durative = hero->SetDurativeEffect("ani/halo", {0, -20}, 0);
    IEffect* bound = hero->SetDurativeEffect("ani/halo", {0, 0}, QVSPREFFFLAG_BIND_EFF_POS);
    hero->SetRideName("pony");
    Step(10);
    // Locations stay unscaled: 100 - 20 = 80, where applying the scale of 2 here would give 60.
    EXPECT_EQ(played->GetLocation(), CPOINT(100, 80));
    EXPECT_EQ(durative->GetLocation(), CPOINT(100, 80));
    EXPECT_EQ(bound->GetLocation(), CPOINT(100, 45)) << "over the rider's head";
}

TEST_F(SpriteEffectsTest, FlagsChooseWhereAnEffectIsDrawn) {
    // The spark has 64 white pixels. Drawn before the sprite, its half over the body is covered
    // and 32 remain. Drawn on top, it is missing from the hero's own drawing and appears in the
    // ground's list instead.
    const struct {
        unsigned flags;
        int whitePixels;
        size_t onTop;
    } cases[] = {{0, 64, 0},
                 {QVSPREFFFLAG_DRAW_WINDOW, 64, 0},
                 {QVSPREFFFLAG_DRAW_BEFORE_SPRITE, 32, 0},
                 {QVSPREFFFLAG_DRAW_ON_TOP | QVSPREFFFLAG_DRAW_WINDOW, 0, 1}};
    for (const auto& c : cases) {
        IEffect* effect = hero->SetDurativeEffect("ani/spark", {-10, 0}, c.flags);  // Half over the body.
        Step(10);
        EXPECT_EQ(DrawHero().Count(kWhite), c.whitePixels) << c.flags;
        EXPECT_EQ(ground.topEffects.size(), c.onTop) << c.flags;
        hero->RemoveDurativeEffect(effect);
    }
}

TEST_F(SpriteEffectsTest, EffectsThatLoadInTheBackgroundStartOrAreCollected) {
    engine.asyncRead = true;
    IEffect* kept = hero->SetDurativeEffect("ani/spark", {0, 0}, QVSPREFFFLAG_ASYNC);
    hero->SetDurativeEffectPos(kept, {5, 5});
    hero->RemoveDurativeEffect(hero->SetDurativeEffect("ani/spark", {0, 0}, QVSPREFFFLAG_ASYNC));
    hero->PlayEffect("ani/missing", 0, 0, 1, QVSPREFFFLAG_ASYNC, 0);
    // The temporary sprite dies at the end of this statement, while its effect is still loading.
    ComponentSprite(&engine, "hero", false).PlayEffect("ani/halo", 0, 0, 1, QVSPREFFFLAG_ASYNC, 0);
    EXPECT_TRUE(hero->GetEffects().empty());
    // Effects count from the request on, even the removed one and the one whose file is missing,
    // though the hero does not list them until they are loaded.
    EXPECT_EQ(LiveEffects(), 4u);

    engine.FinishReads();
    Step(10);
    EXPECT_EQ(LiveEffects(), 1u);
    EXPECT_EQ(kept->GetLocation(), CPOINT(105, 105));
    EXPECT_EQ(kept->GetPlayState(), QVES_PLAYING);
}

TEST_F(SpriteEffectsTest, BoundEffectsFollowTheActionsFrames) {
    hero->SetBindFile(1, "/sprite/hero/blade.xml");
    EXPECT_EQ(hero->GetBindFile(1), "/sprite/hero/blade.xml");
    EXPECT_EQ(hero->GetBindFile(2), "");
    hero->SetDurativeEffect("ani/spark", {0, 0}, QVSPREFFFLAG_BIND_WEAPON_1);
    // Drawn on top, the linked spark stays out of DrawHero, so the white bounds below come from
    // the weapon's spark alone.
    const unsigned linking = QVSPREFFFLAG_LINKING_FRAME | QVSPREFFFLAG_DRAW_ON_TOP;
    auto* linked = static_cast<VumEffect*>(hero->SetDurativeEffect("ani/spark", {0, 0}, linking));
    IEffect* const text = effects.CreateStaticTextEffect("no pack, so no frame to link");
    hero->SetDurativeEffect(text, CPOINT(), linking);

    hero->PlayAction("attack", QVSALT_SYNC, 2);
    for (int frame = 0; frame < 4; ++frame) {
        Step(100);
        Step(100);
        EXPECT_EQ(DrawHero().BoundsOf(kWhite).left, 136 + 10 * frame);
        EXPECT_EQ(linked->GetCurrentFrame(), frame);
    }
}

TEST_F(SpriteEffectsTest, BindingFilesAreReadOnceAndKeptWhileUsed) {
    SebindManager& manager = effects.GetSebindManager();
    // A weak reference does not keep the binding alive, so it shows when the manager lets go of
    // it.
    const XWeakRef<Sebind> blade = manager.GetSebind("/sprite/hero/blade.xml");
    EXPECT_TRUE(blade->GetActionClip(QVDIR_BOTTOM, "attack"));
    // The loop includes QVDIR_COUNT itself, so a direction past the last one must also give no
    // clip.
    for (int d = 0; d <= QVDIR_COUNT; ++d) EXPECT_FALSE(blade->GetActionClip(static_cast<QVDIRECTION>(d), "stand"));
    hero->SetBindFile(0, "/sprite/hero/blade.xml");
    manager.ClearUnuseSebind();
    EXPECT_TRUE(blade);
    hero->SetBindFile(0, "");
    manager.ClearUnuseSebind();
    EXPECT_FALSE(blade);

    EXPECT_FALSE(manager.GetSebind("/late.xml"));
    Files().Write("/late.xml", "<data/>");
    // The failed lookup is remembered, so writing the file afterwards does not make it appear.
    EXPECT_FALSE(manager.GetSebind("/late.xml"));
}

}  // namespace
