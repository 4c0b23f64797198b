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

namespace Zandrel {
namespace {

constexpr QVVECTOR3 kNoOffset{0, 0, 0};

/// A sprite of the 2D world without a 3D body.
class FlatSprite final : public Sprite {
public:
    using Sprite::Sprite;
    bool TestPoint(const CPOINT&, int, float) override { return false; }
};

/// The node that the sprite's character node hangs under, or null.
const MSceneNode* HungUnder(const C3DSprite& sprite) {
    return sprite.GetGSprite() && sprite.GetGSprite()->GetNode() ? sprite.GetGSprite()->GetNode()->GetParent()
                                                                 : nullptr;
}

TEST_F(Sprites3D, OnlyA3DSpriteThatHangsNowhereCanBeHung) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    auto* const other = new C3DSprite(&mEngine, kModel, false);
    FlatSprite plain(&mEngine);
    EXPECT_FALSE(root->AttachSprite("hand", "", &plain, kNoOffset, 0)) << "not a 3D sprite";
    EXPECT_FALSE(root->AttachSprite("hand", "", nullptr, kNoOffset, 0));
    EXPECT_FALSE(root->AttachSprite("hand", "", root, kNoOffset, 0)) << "itself";
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    EXPECT_FALSE(child->AttachSprite("hand", "", root, kNoOffset, 0)) << "its own ancestor";
    EXPECT_FALSE(other->AttachSprite("hand", "", child, kNoOffset, 0)) << "already hung elsewhere";
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get());

    EXPECT_FALSE(other->DetachSprite(child)) << "not its child";
    EXPECT_FALSE(root->DetachSprite(&plain));
    ASSERT_TRUE(root->DetachSprite(child));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_NE(HungUnder(*child), root->GetGSprite()->GetNode().Get());
    EXPECT_FALSE(root->DetachSprite(child)) << "once";
    root->Release();
    child->Release();
    other->Release();
}

TEST_F(Sprites3D, ASocketThatFailsHangsTheChildOnTheDefaultPlaceAndSaysSo) {
    const LogCapture log(ELogLevel::Error);
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(root->AttachSprite("tail", "grip", child, kNoOffset, 0)) << "recorded either way";
    EXPECT_TRUE(log.Contains("AttachSprite失败! 父：3_shero 的 tail; 子：3_shero 的 grip"));
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get()) << "on the default place";
    root->Release();  // and the child with it
}

TEST_F(Sprites3D, SpritesHungWhileTheyLoadHangOnceTheirModelsAreThere) {
    auto* const root = new C3DSprite(&mEngine, kModel, true);
    auto* const child = new C3DSprite(&mEngine, kModel, true);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    ASSERT_TRUE(root->IsLoading() && child->IsLoading());
    Settle();
    ASSERT_TRUE(root->IsModelValid() && child->IsModelValid());
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get());
    root->Release();
}

TEST_F(Sprites3D, AHungSpriteFollowsItsParentAndTakesItsAlpha) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    root->SetAlpha(200);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    EXPECT_EQ(child->GetAlpha(), 200);
    root->SetAlpha(90);
    EXPECT_EQ(child->GetAlpha(), 90);
    EXPECT_EQ(child->GetGSprite()->GetColorMask() >> 24, 90u);

    root->SetLocation({300, 120});
    root->SetDirection(QVDIR_LEFT);
    root->UpdateAction(40);
    EXPECT_EQ(child->GetLocation(), (CPOINT{300, 120}));
    EXPECT_EQ(child->GetDirection(), QVDIR_LEFT);
    root->Release();
}

TEST_F(Sprites3D, TheHeadCarriesTheTitleOfEverySpriteItHangsUnder) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const rider = new C3DSprite(&mEngine, kModel, false);
    auto* const hat = new C3DSprite(&mEngine, kModel, false);
    root->SetScale(50);  // the sprites hung on it grow with it
    root->ResetTitlePos();
    const int own = root->GetTitleOffset();
    ASSERT_GT(own, 20) << "its own height";

    ASSERT_TRUE(rider->AttachSprite("hand", "", hat, kNoOffset, 1));
    EXPECT_EQ(rider->GetHead(), hat);
    ASSERT_TRUE(root->AttachSprite("hand", "", rider, kNoOffset, 0));
    EXPECT_EQ(root->GetHead(), hat) << "the child's head becomes the parent's";
    const int carried = root->GetTitleOffset();
    QVVECTOR3 hand;
    ASSERT_TRUE(root->GetSocketPos("hand", hand));
    EXPECT_NEAR(carried, 2 * hand.y, 2) << "over the hat, which hangs on a hand that hangs on a hand";

    ASSERT_TRUE(rider->DetachSprite(hat));
    EXPECT_EQ(rider->GetHead(), nullptr);
    EXPECT_EQ(root->GetHead(), nullptr) << "every ancestor forgets it";
    root->ResetTitlePos();
    EXPECT_EQ(root->GetTitleOffset(), own);
    root->Release();
    hat->Release();
}

TEST_F(Sprites3D, ASpriteGoesBackToItsPoolWithoutTheSpritesHungOnIt) {
    mPool.SetPoolSize(kModel, 2);
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    GSprite* const body = root->GetGSprite();
    const unsigned before = Renderable::s_spriteNum;
    root->Release();
    EXPECT_EQ(Renderable::s_spriteNum, before - 2) << "the child goes with it";
    CVector<MString> hung;
    body->GetChildrenNameList(hung);
    EXPECT_TRUE(hung.empty()) << "a pooled character is handed out again as it is";
}

}  // namespace
}  // namespace Zandrel
