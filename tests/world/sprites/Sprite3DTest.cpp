#include "world/sprites/C3DSprite.h"

#include <gtest/gtest.h>

#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr const char* kModel = "3_shero";  // the third character 's' names a sprite model

class Sprites3D : public testing::Test {
protected:
    Sprites3D() {
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
walker_files(emit)
wave = CombineAction("wave", steps=[Step("swing")])
rest = CombineAction("rest", steps=[Step("kick")])
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[wave, rest])
emit("/model/3_shero/default.spr", Asset(SPRITE_MODEL, body=model.encode()).encode())
)"));
    }
    void Settle() { mStage.Settle(); }

    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
    LightEngine& mEngine = mStage.engine;
    GGame& mGame = mStage.game;
    GMSpriteManager mPool{&mEngine};
};

TEST_F(Sprites3D, WhatIsSetWhileTheModelLoadsIsAppliedOnceItIsThere) {
    auto* const sprite = new C3DSprite(&mEngine, kModel, true);
    EXPECT_EQ(sprite->GetType(), 1);
    EXPECT_TRUE(sprite->IsLoading());
    EXPECT_FALSE(sprite->IsModelValid());
    EXPECT_TRUE(sprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false));
    EXPECT_TRUE(sprite->PlayAction("wave", QVSALT_SYNC, 2));
    sprite->SetScale(2);
    Settle();
    ASSERT_FALSE(sprite->IsLoading());
    ASSERT_TRUE(sprite->IsModelValid());
    GSprite* const body = sprite->GetGSprite();
    EXPECT_EQ(body->GetActionName(), MString("wave")) << "the current action, not the default";
    EXPECT_FLOAT_EQ(body->GetNode()->GetLocalScale().x, 2);
    EXPECT_EQ(sprite->GetActionTimeByNameAndSpeed("wave", 0.5f), 375) << "0.75 s at twice the speed";
    sprite->Release();
}

TEST_F(Sprites3D, AnActionThatRunsOutReturnsToTheDefaultAction) {
    auto* const sprite = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(sprite->IsModelValid());
    ASSERT_TRUE(sprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false));
    ASSERT_TRUE(sprite->PlayAction("wave", QVSALT_SYNC, 2));
    EXPECT_EQ(sprite->GetCurActionName(), "wave");
    sprite->SetActive(false);  // only the time-out ends its actions now
    sprite->UpdateAction(300);
    EXPECT_EQ(sprite->GetCurActionName(), "wave");
    sprite->UpdateAction(100);
    EXPECT_EQ(sprite->GetCurActionName(), "") << "375 ms have passed";
    EXPECT_EQ(sprite->GetGSprite()->GetActionName(), MString("rest"));
    sprite->Release();
}

TEST_F(Sprites3D, AModelThatCannotBeMadeLeavesNoFrameworkSprite) {
    const LogCapture log(ELogLevel::Error);
    auto* const sprite = new C3DSprite(&mEngine, "3_x", false);
    EXPECT_EQ(sprite->GetGSprite(), nullptr);
    EXPECT_FALSE(sprite->PlayAction("wave", QVSALT_SYNC, 1));
    EXPECT_TRUE(log.Contains("Load GSprite 失败 (3_x)"));
    sprite->Release();

    auto* const later = new C3DSprite(&mEngine, "3_smissing", true);
    Settle();
    EXPECT_EQ(later->GetGSprite(), nullptr);
    EXPECT_TRUE(log.Contains("Async Load GSprite 失败 (3_smissing)"));
    later->Release();
}

}  // namespace
}  // namespace Zandrel

namespace Zandrel {
namespace {

/// The colour of the hero's skin texture (kWalkerRig).
constexpr Rgba kSkin{200, 160, 90};

/// The picture of the character drawn alone at a 2D location, on black.
PixelBox DrawnAt(RenderDevice& device, C3DSprite& sprite, const CPOINT& location) {
    sprite.SetLocation(location);
    sprite.UpdateAction(100);
    Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
    sprite.RenderSprite(true, nullptr, nullptr, false);
    return device.ReadScreen().BoundsOf(kSkin, 8);
}

TEST_F(Sprites3D, TheCharacterStandsOnItsLocationInTheTiltedFrame) {
    ASSERT_TRUE(mGame.Create(0, false, 0.7853982f, 64, 48));
    const auto frame = mGame.GetRenderFrame2D();
    frame->UpdateRenderParameter(64, 48, 10000);
    frame->SetCameraPos(0, 0, 64, 48);  // one world pixel a screen pixel
    auto* const sprite = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(sprite->IsModelValid());
    sprite->SetScale(12);
    sprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false);
    mGame.ZandrelUpdate(0.1f);

    const PixelBox here = DrawnAt(mStage.device, *sprite, {32, 40});
    ASSERT_GT(here.bottom - here.top, 5) << "a character is drawn";
    EXPECT_EQ(here.bottom, 41) << "its feet on the row of its location";
    EXPECT_NEAR((here.left + here.right) / 2.0, 32, 1) << "centred on its column";
    const PixelBox there = DrawnAt(mStage.device, *sprite, {20, 30});
    EXPECT_EQ(there.bottom, 31);
    EXPECT_EQ(there.left - here.left, -12);
    sprite->Release();
}

}  // namespace
}  // namespace Zandrel
