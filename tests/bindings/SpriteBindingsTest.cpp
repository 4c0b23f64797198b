/*
 * Drives a sprite from Lua through the bindings and checks the results as text, or on the C++
 * object itself. The constructor hands the stage's hero to the scripts as the global `hero`, which
 * later chunks share with any other globals they set.
 */
#include <gtest/gtest.h>

#include "bindings/Bindings.h"
#include "script/LuaStack.h"
#include "support/script/TestScripts.h"
#include "support/world/SpriteStage.h"

namespace {

class SpriteScripts : public testing::Test, protected SpriteStage {
protected:
    static void SetUpTestSuite() { InstallScriptBindings(); }

    /// The hero reaches the scripts as the application's events hand him over.
    SpriteScripts() {
        // The cast to the interface comes before the push, because the script casts the bare
        // pointer to that same type and the addresses must agree.
        Zandrel::PushLuaValue(mScripts.State(), static_cast<Zandrel::ISprite*>(hero.get()));
        lua_setglobal(mScripts.State(), "pointer");
        Lua("hero = tolua.cast(pointer, 'Zandrel::ISprite')");
    }

    std::string Lua(const std::string& chunk) { return mScripts.Run(chunk); }

    TestScripts mScripts;
};

TEST_F(SpriteScripts, OutArgumentsComeBackAsResults) {
    EXPECT_EQ(Lua("hero:SetLocationXY(30, 40) return hero:GetLocationXY()"), "30 40");
    EXPECT_EQ(Lua("hero:SetComponent(2, 'cap', 0x102030) return hero:GetComponent(2)"), "true cap");
    // The colour was set without a top byte and reads back with FF there.
    EXPECT_EQ(Lua("local ok, dye, color = hero:GetComponentColor(2) return ok, dye, color == 0xFF102030"),
              "true false true");
    EXPECT_EQ(Lua("return hero:GetActionTimeByName('stand')"), "true 1");
    EXPECT_EQ(Lua("local names = Strings() hero:DumpAllActionNames(names) return names:size(), names:at(0)"),
              "4 attack");
}

TEST_F(SpriteScripts, OverloadsAndDefaultsReachTheSprite) {
    EXPECT_EQ(Lua("hero:SetDirection(Zandrel.QVDIR_LEFT) return hero:GetDirection()"), "6");
    EXPECT_EQ(Lua("hero:SetDirection(100, 0) return hero:GetDirection()"), "0");
    // The second MoveTo() replaces the first, which leaves the hero heading for x = 150.
    EXPECT_EQ(
        Lua("return hero:MoveTo(400, 100, 0, Zandrel.CPOINT(90, 90)), hero:MoveTo(150, 100), hero:PlayAction('hit')"),
        "1 0 true");
    Lua("hero:PlayEffect('ani/halo', 0, 0, 9) spark = hero:LuaSetDurativeEffect('ani/spark', 0, 0, 0)");
    Lua("hero:LuaSetDurativeEffectPos(spark, 5, 0)");
    Step(500);
    // The effect follows the hero: 150 plus its own offset of 5.
    EXPECT_EQ(Lua("return spark:GetLocation().x"), "155");
    EXPECT_EQ(hero->GetEffects().size(), 2u);
}

TEST_F(SpriteScripts, OnlyA3DSpriteTakesAnAttackTarget) {
    // The stage's hero refuses both a real target and nil.
    EXPECT_EQ(Lua("return hero:SetAttackTarget(1, hero), hero:SetAttackTarget(1, nil)"), "false false");
}

TEST_F(SpriteScripts, AScriptMakesAComponentOfItsOwn) {
    EXPECT_EQ(
        Lua("local c = Zandrel.Component(nil, 2, 'twin', 'cap') return c:GetLayer(), c:GetName(), c:GetLinkName()"),
        "2 twin cap");
}

}  // namespace
