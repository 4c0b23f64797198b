/*
 * Checks the 3D characters of the 2D world against a game that draws into a readable screen. Model
 * files are written first, then sprites are made from them, at once or while loading goes on, and
 * given actions, scales, alphas and sprites to carry. Drawing tests set up the tilted 2D frame,
 * update the sprite so that its node takes over the location, clear the screen, draw, and search
 * the picture for known colours. The last fixtures let characters cast missiles and follow them
 * through the attack event manager, whose events outlive the caster. Sprites are given back with
 * Release, and a parent takes the sprites still hung on it along.
 */
#include "world/effects/StaticTextEffect.h"
#include "world/sprites/C3DSprite.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr const char* kModel = "3_shero";  // the third character 's' names a sprite model

// The base for tests on the walker model. The files are written in the constructor, so they exist
// before a test body creates its first sprite. "wave" and "rest" play different steps, which lets
// a test tell the current action from the default one.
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
    // Declared last, so the pool is destroyed before the game and the engine it points to.
    GMSpriteManager mPool{&mEngine};
};

TEST_F(Sprites3D, WhatIsSetWhileTheModelLoadsIsAppliedOnceItIsThere) {
    auto* const sprite = new C3DSprite(&mEngine, kModel, true);
    EXPECT_EQ(sprite->GetType(), 1);
    EXPECT_TRUE(sprite->IsLoading());
    EXPECT_FALSE(sprite->IsModelValid());
    // Both actions are accepted before there is a model to play them on. They are remembered, and
    // when the model arrives the current action wins over the default.
    EXPECT_TRUE(sprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false));
    EXPECT_TRUE(sprite->PlayAction("wave", QVSALT_SYNC, 2));
    sprite->SetScale(2);
    Settle();
    ASSERT_FALSE(sprite->IsLoading());
    ASSERT_TRUE(sprite->IsModelValid());
    GSprite* const body = sprite->GetGSprite();
    EXPECT_EQ(body->GetActionName(), MString("wave")) << "the current action, not the default";
    EXPECT_FLOAT_EQ(body->GetNode()->GetLocalScale().x, 2);
    // The factor multiplies the action's time: 750 ms * 0.5 = 375.
    EXPECT_EQ(sprite->GetActionTimeByNameAndSpeed("wave", 0.5f), 375) << "0.75 s at twice the speed";
    EXPECT_EQ(sprite->GetActionTimeByNameAndSpeed("wave", 1e30f), std::numeric_limits<int>::max())
        << "a time longer than an int holds is the longest";
    sprite->Release();
}

TEST_F(Sprites3D, AnActionThatRunsOutReturnsToTheDefaultAction) {
    auto* const sprite = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(sprite->IsModelValid());
    ASSERT_TRUE(sprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false));
    ASSERT_TRUE(sprite->PlayAction("wave", QVSALT_SYNC, 2));
    EXPECT_EQ(sprite->GetCurActionName(), "wave");
    sprite->SetActive(false);  // only the time-out ends its actions now
    // At speed 2 the action of 0.75 s lasts 375 ms. The first update stops 75 ms short of that;
    // the second brings the total to 400 and ends it.
    sprite->UpdateAction(300);
    EXPECT_EQ(sprite->GetCurActionName(), "wave");
    sprite->UpdateAction(100);
    // The name is empty while the default action plays, so an empty name means "no action of its
    // own", not that the body stands still.
    EXPECT_EQ(sprite->GetCurActionName(), "") << "375 ms have passed";
    EXPECT_EQ(sprite->GetGSprite()->GetActionName(), MString("rest"));
    sprite->Release();
}

TEST_F(Sprites3D, AModelThatCannotBeMadeLeavesNoFrameworkSprite) {
    const LogCapture log(ELogLevel::Error);
    // The third character is not 's', so this name asks for no sprite model, and the failure is
    // known as soon as the constructor returns.
    auto* const sprite = new C3DSprite(&mEngine, "3_x", false);
    EXPECT_EQ(sprite->GetGSprite(), nullptr);
    EXPECT_FALSE(sprite->PlayAction("wave", QVSALT_SYNC, 1));
    EXPECT_TRUE(log.Contains("Load GSprite 失败 (3_x)"));
    sprite->Release();

    // This name has the right form but no file behind it. The failure shows only after loading has
    // been settled, and its message begins with "Async".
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
    // The angle is a quarter of pi, a tilt of 45 degrees. The frame is fetched only after the game
    // has been created.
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
    // The box's bottom is one past its last row, so feet on row 40 give 41.
    EXPECT_EQ(here.bottom, 41) << "its feet on the row of its location";
    EXPECT_NEAR((here.left + here.right) / 2.0, 32, 1) << "centred on its column";
    const PixelBox there = DrawnAt(mStage.device, *sprite, {20, 30});
    EXPECT_EQ(there.bottom, 31);
    // A world pixel is a screen pixel here, so moving from x 32 to x 20 shifts the picture by
    // exactly 12 columns.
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
    // Were this allowed, parent and child would hang under each other, and walks down the tree,
    // such as drawing effects or releasing, would not end.
    EXPECT_FALSE(child->AttachSprite("hand", "", root, kNoOffset, 0)) << "its own ancestor";
    EXPECT_FALSE(other->AttachSprite("hand", "", child, kNoOffset, 0)) << "already hung elsewhere";
    // The link is kept twice, between the sprites and between their framework nodes; both must
    // change together.
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get());

    EXPECT_FALSE(other->DetachSprite(child)) << "not its child";
    EXPECT_FALSE(root->DetachSprite(&plain));
    ASSERT_TRUE(root->DetachSprite(child));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_NE(HungUnder(*child), root->GetGSprite()->GetNode().Get());
    EXPECT_FALSE(root->DetachSprite(child)) << "once";
    root->Release();
    // Once detached, the child is no longer released with its former parent and needs its own
    // release.
    child->Release();
    other->Release();
}

TEST_F(Sprites3D, ASocketThatFailsHangsTheChildOnTheDefaultPlaceAndSaysSo) {
    const LogCapture log(ELogLevel::Error);
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    // A missing socket does not refuse the attachment: the call still returns true, the child
    // hangs on the parent's node, and only the log tells of the failure.
    ASSERT_TRUE(root->AttachSprite("tail", "grip", child, kNoOffset, 0)) << "recorded either way";
    EXPECT_TRUE(log.Contains("AttachSprite失败! 父：3_shero 的 tail; 子：3_shero 的 grip"));
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get()) << "on the default place";
    root->Release();  // and the child with it
}

TEST_F(Sprites3D, SpritesHungWhileTheyLoadHangOnceTheirModelsAreThere) {
    auto* const root = new C3DSprite(&mEngine, kModel, true);
    auto* const child = new C3DSprite(&mEngine, kModel, true);
    // There are no nodes to join yet, so the call only records the link. The nodes are joined once
    // both models are there.
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    ASSERT_TRUE(root->IsLoading() && child->IsLoading());
    Settle();
    ASSERT_TRUE(root->IsModelValid() && child->IsModelValid());
    EXPECT_EQ(HungUnder(*child), root->GetGSprite()->GetNode().Get());
    root->Release();
}

TEST_F(Sprites3D, SpritesHungOnACharacterHangOnItsNextModel) {
    mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[])
emit("/model/3_sother/default.spr", Asset(SPRITE_MODEL, body=model.encode()).encode())
)"));
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    const MModelNodePtr first = root->GetGSprite()->GetNode();  // held, so that the next cannot take its place
    // Changing the model replaces the framework node under the sprite. The children must move from
    // the old node to the new one, while the link between the sprites stays as it was.
    ASSERT_TRUE(root->SetModel("3_sother", false));
    const MSceneNode* const next = root->GetGSprite()->GetNode().Get();
    ASSERT_NE(next, first.Get());
    EXPECT_EQ(first->GetChildCount(), 0u) << "taken off the old one";
    EXPECT_EQ(HungUnder(*child), next);
    EXPECT_EQ(child->GetParent(), root);
    root->Release();
}

TEST_F(Sprites3D, AHungSpriteFollowsItsParentAndTakesItsAlpha) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    // Set before the child is hung, so that the two steps below are told apart: hanging takes over
    // the alpha the parent already has, and a later change is passed on.
    root->SetAlpha(200);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    EXPECT_EQ(child->GetAlpha(), 200);
    root->SetAlpha(90);
    EXPECT_EQ(child->GetAlpha(), 90);
    // The alpha must also reach the child's framework sprite, where it is the top byte of the
    // colour mask.
    EXPECT_EQ(child->GetGSprite()->GetColorMask() >> 24, 90u);

    root->SetLocation({300, 120});
    root->SetDirection(QVDIR_LEFT);
    // Only the parent is updated. Its update passes location and direction down, so hung sprites
    // need no update call of their own.
    root->UpdateAction(40);
    EXPECT_EQ(child->GetLocation(), (CPOINT{300, 120}));
    EXPECT_EQ(child->GetDirection(), QVDIR_LEFT);
    root->Release();
}

TEST_F(Sprites3D, TheCharacterAndWhatHangsOnItKnowTheSprites2DLocation) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    root->SetLocation({300, 120});
    root->UpdateAction(40);
    for (const C3DSprite* const sprite : {root, child}) {
        const MModelNodePtr& node = sprite->GetGSprite()->GetNode();
        // The framework node keeps its own copy of the 2D location, which the update fills in for
        // the whole tree, not just for the root.
        EXPECT_EQ(node->Get2DPosX(), 300);
        EXPECT_EQ(node->Get2DPosY(), 120);
    }
    root->Release();
}

/// Counts how often it is drawn in front of and behind its sprite.
class CountedEffect final : public StaticTextEffect {
public:
    CountedEffect() : StaticTextEffect("") {}
    // The comma counts the call and then returns true. The canvas is not touched, so the tests may
    // pass null.
    bool RenderFront(Canvas*) override { return ++front, true; }
    bool RenderBack(Canvas*) override { return ++back, true; }
    int front = 0;
    int back = 0;
};

TEST_F(Sprites3D, TheEffectsOfHungSpritesAreDrawnWithTheirParents) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    auto* const grandchild = new C3DSprite(&mEngine, kModel, false);
    auto* const near = new CountedEffect;
    auto* const far = new CountedEffect;
    child->SetDurativeEffect(near, {0, 0}, 0);
    grandchild->SetDurativeEffect(far, {0, 0}, 0);
    // The grandchild is hung before its parent joins the root, so the root has to find it through
    // the child at drawing time or when the child is hung.
    ASSERT_TRUE(child->AttachSprite("hand", "", grandchild, kNoOffset, 0));
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    root->RenderEffectFront(nullptr);
    root->RenderEffectBack(nullptr);
    EXPECT_EQ(near->front, 1);
    EXPECT_EQ(near->back, 1);
    EXPECT_EQ(far->front, 1) << "down the whole tree";
    EXPECT_EQ(far->back, 1);
    root->Release();
}

TEST_F(Sprites3D, TheHeadCarriesTheTitleOfEverySpriteItHangsUnder) {
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const rider = new C3DSprite(&mEngine, kModel, false);
    auto* const hat = new C3DSprite(&mEngine, kModel, false);
    // All three get one scale, so each has the same height and the sum below needs a single value
    // for it.
    for (C3DSprite* const sprite : {root, rider, hat}) sprite->SetScale(50);  // as the village shows them
    root->ResetTitlePos();
    const int own = root->GetTitleOffset();
    ASSERT_GT(own, 20) << "its own height";

    // The last argument is 1 for a sprite that serves as the head and 0 for one that is merely
    // carried.
    ASSERT_TRUE(rider->AttachSprite("hand", "", hat, kNoOffset, 1));
    EXPECT_EQ(rider->GetHead(), hat);
    ASSERT_TRUE(root->AttachSprite("hand", "", rider, kNoOffset, 0));
    EXPECT_EQ(root->GetHead(), hat) << "the child's head becomes the parent's";
    const int carried = root->GetTitleOffset();
    QVVECTOR3 hand;
    ASSERT_TRUE(root->GetSocketPos("hand", hand));
    // The title rides on the hat's own height plus two hand heights, the root's and the rider's.
    // With a hand at 40 and a height of 90 that would be 2 * 40 + 90 = 170. The tolerance of 2
    // leaves room for rounding.
    EXPECT_NEAR(carried, 2 * hand.y + own, 2) << "over the hat, which hangs on a hand that hangs on a hand";

    ASSERT_TRUE(rider->DetachSprite(hat));
    EXPECT_EQ(rider->GetHead(), nullptr);
    EXPECT_EQ(root->GetHead(), nullptr) << "every ancestor forgets it";
    // Detaching clears the head, but this test recomputes the title offset itself before reading
    // it, just as it did at the start.
    root->ResetTitlePos();
    EXPECT_EQ(root->GetTitleOffset(), own);
    root->Release();
    // The hat was detached, so the root's release took only the rider with it.
    hat->Release();
}

TEST_F(Sprites3D, ASpriteGoesBackToItsPoolWithoutTheSpritesHungOnIt) {
    // The test reads the framework sprite after its owner has been released. That works only
    // because the pool has room and keeps it.
    mPool.SetPoolSize(kModel, 2);
    auto* const root = new C3DSprite(&mEngine, kModel, false);
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(root->AttachSprite("hand", "", child, kNoOffset, 0));
    GSprite* const body = root->GetGSprite();
    const unsigned before = Renderable::s_spriteNum;
    root->Release();
    // Two fewer: the root and the child, though only the root was released here.
    EXPECT_EQ(Renderable::s_spriteNum, before - 2) << "the child goes with it";
    CVector<MString> hung;
    // A child name left on the pooled body would turn up on the next sprite that receives it.
    body->GetChildrenNameList(hung);
    EXPECT_TRUE(hung.empty()) << "a pooled character is handed out again as it is";
}

}  // namespace
}  // namespace Zandrel

namespace Zandrel {
namespace {

// Adds a ready 2D frame and one visible character. The world frame, the camera and the engine's
// viewport all cover 64 by 48 pixels with the origin at zero, so world and screen coordinates
// agree until a test changes one of them.
class Sprites3DDrawn : public Sprites3D {
protected:
    // The setup is done here and not in the constructor, because the fatal assertions have to be
    // able to return early.
    void SetUp() override {
        ASSERT_TRUE(mGame.Create(0, false, 0.7853982f, 64, 48));
        const auto frame = mGame.GetRenderFrame2D();
        frame->UpdateRenderParameter(64, 48, 10000);
        frame->SetCameraPos(0, 0, 64, 48);
        mEngine.viewport = {0, 0, 64, 48};
        mSprite = new C3DSprite(&mEngine, kModel, false);
        ASSERT_TRUE(mSprite->IsModelValid());
        mSprite->SetScale(12);
        mSprite->SetDefaultAction("rest", QVSALT_SYNC, 1, false);
        // A frame of the game has to run before the first drawing.
        mGame.ZandrelUpdate(0.1f);
    }
    void TearDown() override {
        // The sprite is still null if the setup stopped at an assertion before creating it.
        if (mSprite) mSprite->Release();
    }

    C3DSprite* mSprite = nullptr;
};

TEST_F(Sprites3DDrawn, TheDrawRectangleHoldsTheDrawnCharacter) {
    const PixelBox drawn = DrawnAt(mStage.device, *mSprite, {32, 40});
    const CRECT rect = mSprite->GetDrawRect();
    EXPECT_NEAR(rect.left, drawn.left, 2);
    EXPECT_NEAR(rect.right, drawn.right, 2);
    EXPECT_NEAR(rect.bottom, drawn.bottom, 2) << "the feet";
    EXPECT_LE(rect.top, drawn.top + 1) << "the head, and a little above it";
    EXPECT_EQ(mSprite->GetSize(), (CPOINT{rect.Width(), rect.Height()}));

    // Nothing is hung on the sprite, so the widest rectangle has the edges of its own one.
    const FRECT reach = mSprite->GetMaxRect();
    EXPECT_EQ(reach.left, rect.left);
    EXPECT_EQ(reach.bottom, rect.bottom);

    Canvas canvas;
    FRECT bounds;
    // The size stays 64 by 48 and only the origin moves, so a wrong use of the viewport shows up
    // as a shift of 10 or 4.
    mEngine.viewport = {10, 4, 74, 52};  // the world moved under the screen: the rectangles stay in world pixels
    mSprite->RenderSprite(true, &canvas, &bounds, false);
    const CRECT moved = mSprite->GetDrawRect();
    ASSERT_EQ(canvas.elements.size(), 1u);
    EXPECT_EQ(canvas.elements[0].drawable, mSprite);
    EXPECT_EQ(canvas.elements[0].rect.left, static_cast<float>(moved.left));
    EXPECT_EQ(canvas.elements[0].rect.bottom, static_cast<float>(moved.bottom));
    // The canvas gets world pixels, the bounds get screen pixels with a margin. A rectangle with
    // its left edge at 25 gives 25 - 10 - 20 = -5 here. The margin is 20 on three sides but only 5
    // below the feet.
    EXPECT_EQ(bounds.left, static_cast<float>(moved.left - 10 - 20)) << "on the screen, grown";
    EXPECT_EQ(bounds.top, static_cast<float>(moved.top - 4 - 20));
    EXPECT_EQ(bounds.right, static_cast<float>(moved.right - 10 + 20));
    EXPECT_EQ(bounds.bottom, static_cast<float>(moved.bottom - 4 + 5));
}

TEST_F(Sprites3DDrawn, ASpriteWithoutModelHasNoRectangles) {
    auto* const none = new C3DSprite(&mEngine, "3_x", false);
    const FRECT reach = none->GetMaxRect();
    // An empty reach is inside out, with left greater than right. Taking the minimum and maximum
    // with a real rectangle then yields that rectangle unchanged, so a sprite without a model adds
    // nothing to a union.
    EXPECT_EQ(reach.left, 100000);
    EXPECT_EQ(reach.top, 100000);
    EXPECT_EQ(reach.right, -100000);
    EXPECT_EQ(reach.bottom, -100000);
    EXPECT_EQ(none->GetSize(), (CPOINT{0, 0}));
    Canvas canvas;
    none->X3DRenderCanvas(none, &canvas);
    EXPECT_TRUE(canvas.elements.empty());
    none->Release();
}

TEST_F(Sprites3DDrawn, HungSpritesWidenTheRectanglesOfTheirParent) {
    auto* const child = new C3DSprite(&mEngine, kModel, false);
    ASSERT_TRUE(mSprite->AttachSprite("hand", "", child, {0, 0, 0}, 0));
    mSprite->SetLocation({32, 40});
    mSprite->UpdateAction(100);
    const CRECT own = mSprite->GetDrawRect();
    const CRECT hung = child->GetDrawRect();
    // If both stood at the same height, the union below would equal the parent's own rectangle and
    // prove nothing.
    ASSERT_NE(hung.top, own.top) << "the child hangs higher";
    const FRECT reach = mSprite->GetMaxRect();
    EXPECT_EQ(reach.top, static_cast<float>(std::min(own.top, hung.top)));
    EXPECT_EQ(reach.right, static_cast<float>(std::max(own.right, hung.right)));
    Canvas canvas;
    // One call adds the parent's element and then one for the child. The sprite passed as the
    // first argument is entered as the drawable of both, while the rectangles stay separate.
    mSprite->X3DRenderCanvas(mSprite, &canvas);
    ASSERT_EQ(canvas.elements.size(), 2u);
    EXPECT_EQ(canvas.elements[1].drawable, mSprite) << "a touch on the child finds its parent";
    EXPECT_EQ(canvas.elements[1].rect.top, static_cast<float>(hung.top));
}

// A sprite carried on the carrier's own place, whatever the two scales, covers the pixels it covers alone there; and
// it keeps that size when either scale changes, and once it is free again.
TEST_F(Sprites3DDrawn, ACarriedSpriteIsDrawnAtTheSizeItHasAlone) {
    mSprite->SetLocation({32, 40});
    for (const float own : {12.0f, 6.0f}) {
        auto* const carried = new C3DSprite(&mEngine, kModel, false);
        carried->SetScale(own);
        // The picture drawn alone is the measure for all comparisons in this round, so it is taken
        // before anything can affect the scale.
        const PixelBox alone = DrawnAt(mStage.device, *carried, {32, 40});
        ASSERT_GT(alone.bottom - alone.top, 3) << own;
        // Updates the carrier, which brings the carried sprite along, and draws only the carried
        // body. Both wear the same skin colour, so drawing the carrier too would widen the box and
        // hide a wrong size.
        const auto drawnCarried = [&] {
            mSprite->UpdateAction(100);
            Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
            carried->GetGSprite()->ZandrelRender(true, true);  // without its carrier
            return mStage.device.ReadScreen().BoundsOf(kSkin, 8);
        };
        ASSERT_TRUE(mSprite->AttachSprite("", "", carried, {0, 0, 0}, 0));
        EXPECT_EQ(drawnCarried(), alone) << own;
        // The carrier's scale must cancel out for the carried sprite. At an own scale of 6, the
        // relative scale has to go from 6 / 12 = 0.5 to 6 / 24 = 0.25.
        mSprite->SetScale(24);
        EXPECT_EQ(drawnCarried(), alone) << own << ", the carrier grown";
        carried->SetScale(own);
        EXPECT_EQ(drawnCarried(), alone) << own << ", its own scale set again";
        // Back to the carrier's first scale, so that the next round starts from the same state.
        mSprite->SetScale(12);
        ASSERT_TRUE(mSprite->DetachSprite(carried));
        EXPECT_EQ(DrawnAt(mStage.device, *carried, {32, 40}), alone) << own << ", free again";
        carried->Release();
    }
}

// The rectangle that the sprite reports for its picture, on the screen, holds what it drew, at every world scale.
TEST_F(Sprites3DDrawn, TheReportedReachHoldsTheDrawingAtEveryWorldScale) {
    for (const float scale : {0.5f, 1.0f, 2.0f}) {
        // At scale 0.5 the screen shows 128 by 96 world pixels, at scale 2 only 32 by 24. The
        // frame, the camera, the viewport and the world scale must all be set to match, or the
        // reach and the drawing would refer to different views.
        const int width = static_cast<int>(64 / scale), height = static_cast<int>(48 / scale);
        const auto frame = mGame.GetRenderFrame2D();
        frame->UpdateRenderParameter(static_cast<float>(width), static_cast<float>(height), 10000);
        frame->SetCameraPos(0, 0, width, height);
        mEngine.viewport = {0, 0, width, height};
        mEngine.worldScale = scale;
        mSprite->SetScale(12 / scale);  // the same size on the screen
        // Five sixths of the height is world row 80, 40 or 20 for the three scales, which is
        // screen row 40 each time.
        mSprite->SetLocation({width / 2, height * 5 / 6});
        mSprite->UpdateAction(100);
        Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
        FRECT reach;
        mSprite->RenderSprite(true, nullptr, &reach, false);
        const PixelBox drawn = mStage.device.ReadScreen().BoundsOf(kSkin, 8);
        ASSERT_GT(drawn.bottom - drawn.top, 5) << scale;
        EXPECT_LE(reach.left, drawn.left) << scale;
        EXPECT_LE(reach.top, drawn.top) << scale;
        EXPECT_GE(reach.right, drawn.right) << scale;
        EXPECT_GE(reach.bottom, drawn.bottom) << scale;
        // The side margins add up to 40 and the upper and lower ones to 25; each limit leaves 10
        // pixels more for rounding. Without these limits a reach covering the whole screen would
        // pass as well.
        EXPECT_LT(reach.Width(), drawn.right - drawn.left + 50) << scale << ": no more than the margins";
        EXPECT_LT(reach.Height(), drawn.bottom - drawn.top + 35) << scale;
    }
}

/// The skin's colour at that alpha over black.
Rgba SkinAt(float alpha) {
    // The cast cuts off the fraction: at alpha 128 / 255 the red 200 becomes 100.4 and then 100.
    // Callers compare with a tolerance, which covers a renderer that rounds differently.
    const auto part = [alpha](int channel) { return static_cast<uint8_t>(static_cast<float>(channel) * alpha); };
    return {part(kSkin.r), part(kSkin.g), part(kSkin.b)};
}

TEST_F(Sprites3DDrawn, ATranslucentOrSolidMaskedSpriteDrawsThinner) {
    const PixelBox opaque = DrawnAt(mStage.device, *mSprite, {32, 40});
    ASSERT_GT(opaque.bottom - opaque.top, 5);

    mSprite->SetAlpha(128);
    EXPECT_EQ(DrawnAt(mStage.device, *mSprite, {32, 40}), PixelBox{}) << "no pixel of the opaque colour";
    // The translucent picture must have the same outline as the opaque one: the depth pass may
    // neither cut parts away nor write colour itself.
    EXPECT_EQ(mStage.device.ReadScreen().BoundsOf(SkinAt(128 / 255.0f), 8), opaque)
        << "the depth pass leaves the colour pass its alpha";
    // Two half-transparent surfaces on top of each other would cover 0.5 + 0.5 * 0.5 = 0.75 of the
    // background. No pixel of that strength means that the surfaces behind the nearest one were
    // held back by the depth pass.
    EXPECT_EQ(mStage.device.ReadScreen().Count(SkinAt(0.75f), 12), 0) << "and only the nearest surface shows";

    mSprite->SetAlpha(255);
    mSprite->SetSolidMask(true);  // behind scenery: the mask's alpha
    mSprite->UpdateAction(100);
    Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
    mSprite->RenderSprite(true, nullptr, nullptr, true);
    const float mask = mEngine.config.GetMaskAlpha();
    // The alpha is cut to a whole byte before it is divided again, as the sprite's alpha is a
    // byte. A mask alpha of 0.5 would give 127 / 255, not exactly one half.
    EXPECT_EQ(
        mStage.device.ReadScreen().BoundsOf(SkinAt(static_cast<float>(static_cast<uint8_t>(255 * mask)) / 255), 8),
        opaque);
    Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
    // The last argument decides: the solid mask is still set on the sprite, yet without that flag
    // it is drawn at its own alpha.
    mSprite->RenderSprite(true, nullptr, nullptr, false);
    EXPECT_EQ(mStage.device.ReadScreen().BoundsOf(kSkin, 8), opaque) << "in the open: its own alpha";
}

TEST_F(Sprites3DDrawn, TheCharacterLooksTheSameInANewContext) {
    mSprite->SetAlpha(128);  // both passes
    // Each drawing updates the action by 100 ms. Without the pause the second picture would show
    // another pose and the exact comparison of the frames would fail.
    mSprite->PauseAction();  // one pose throughout
    DrawnAt(mStage.device, *mSprite, {32, 40});
    const Frame before = mStage.device.ReadScreen();
    // Keeps two blank pictures from passing as equal.
    ASSERT_GT(before.Count(SkinAt(128 / 255.0f), 8), 20);

    // The order matters: the old context is lost, the new one adopted, the device restarted, and
    // only then does the game rebuild what depends on the viewport size. The update gives it one
    // frame before drawing.
    mStage.device.LoseAndRecreateContext();
    Fennibar::RSIAdoptNewContext();
    Fennibar::RSIRestartDevice();
    mGame.OnViewportResize(mGame.GetViewportId(), 64, 48);  // as the engine's reset tells the game
    mGame.ZandrelUpdate(0.1f);                              // a frame later
    DrawnAt(mStage.device, *mSprite, {32, 40});
    EXPECT_EQ(mStage.device.ReadScreen(), before);
    EXPECT_EQ(HeadlessGL::TakeError(), 0u);
}

TEST_F(Sprites3D, AFrameSoughtWhileTheModelLoadsIsShownOnceItIsThere) {
    auto* const sprite = new C3DSprite(&mEngine, kModel, true);
    sprite->SetDefaultAction("wave", QVSALT_SYNC, 1, false);
    // Nothing can be sought before the model exists, so the wish is kept. Even after loading it
    // waits for the next update, which is why the node is still playing at first.
    sprite->SeekToFrame(12);
    Settle();
    ASSERT_TRUE(sprite->IsModelValid());
    const MModelNodePtr& node = sprite->GetGSprite()->GetNode();
    EXPECT_TRUE(node->IsPlaying()) << "not yet";
    sprite->UpdateAction(10);
    EXPECT_EQ(node->GetState(), IMAnimationController::kPaused);
    // A frame is 0.025 s, so frame 12 stands at 0.3 s, well inside the action's 0.75 s.
    EXPECT_FLOAT_EQ(node->GetCurrentTime(), 12 * 0.025f);
    sprite->UpdateAction(100);
    EXPECT_FLOAT_EQ(node->GetCurrentTime(), 12 * 0.025f) << "held there";
    sprite->Release();
}

}  // namespace
}  // namespace Zandrel

#include "support/framework/SampleCharacter.h"

namespace Zandrel {
namespace {

/// The sample's own character, as the 2D world shows it.
class SampleCharacterDrawn : public testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 112;

    void SetUp() override {
        mWorld.WriteAll(SampleCharacterFiles());
        ASSERT_TRUE(mGame.Create(0, false, 0.7853982f, kWidth, kHeight));
        const auto frame = mGame.GetRenderFrame2D();
        frame->UpdateRenderParameter(kWidth, kHeight, 10000);
        // The frame, the camera and the viewport share one size and origin, so a world pixel is a
        // screen pixel and the colour counts below refer to the character's real size.
        frame->SetCameraPos(0, 0, kWidth, kHeight);
        mEngine.viewport = {0, 0, kWidth, kHeight};
        mSprite = new C3DSprite(&mEngine, "3_swalker", false);
        ASSERT_TRUE(mSprite->IsModelValid());
        mSprite->SetScale(50);  // as the village shows it: 50 world pixels to the metre
        mSprite->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
        mGame.ZandrelUpdate(0.1f);
    }
    void TearDown() override {
        if (mSprite) mSprite->Release();
    }

    /// The character at full alpha over a plain background.
    Frame DrawnOver(Rgba background) {
        // The feet stand in the middle column, 6 rows above the lower edge, so the picture is not
        // cut off there.
        mSprite->SetLocation({kWidth / 2, kHeight - 6});
        mSprite->UpdateAction(100);
        Fennibar::RSIClear(true, background.ToArgb(), true, 1.0f, false, 0);
        mSprite->RenderSprite(true, nullptr, nullptr, false);
        return mStage.device.ReadScreen();
    }

    SpriteWorld mWorld{false};
    LoadingGame mStage{kWidth, kHeight};
    LightEngine& mEngine = mStage.engine;
    GGame& mGame = mStage.game;
    GMSpriteManager mPool{&mEngine};
    C3DSprite* mSprite = nullptr;
};

// An opaque character hides what lies behind it and wears its skin as it is: every pixel of it is one of the checker's
// two colours (the texture times the white vertex mask, no light added), and both show.
TEST_F(SampleCharacterDrawn, AnOpaqueCharacterHidesTheGroundAndWearsItsSkin) {
    const Rgba tan{210, 170, 110}, blue{90, 120, 200};
    // Several backgrounds are needed: a body that lets some of the ground through would take on a
    // different tint over each, and fail as a foreign colour.
    for (const Rgba background : {kGreen, kWhite, kBlack, Rgba{200, 40, 160}}) {
        const Frame shot = DrawnOver(background);
        // Saving the picture is optional. It depends on an environment variable, happens for one
        // background only, and does not affect the checks.
        if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"); folder && background == kGreen)
            shot.SavePng(std::string(folder) + "/sample-character.png");
        int body = 0, foreign = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgba c = shot.At(x, y);
                // Only exact background pixels are skipped. A blended pixel at the edge therefore
                // counts as part of the body, and as foreign if it is not near a skin colour.
                if (c == background) continue;
                ++body;
                if (!c.IsNear(tan, 6) && !c.IsNear(blue, 6)) ++foreign;
            }
        EXPECT_GT(body, 400) << "the character is drawn over " << background;
        EXPECT_EQ(foreign, 0) << "neither skin colour, over " << background << shot;
        // An eighth is far below an even share, so the pose may hide much of one colour, but a
        // body in a single colour fails.
        EXPECT_GT(shot.Count(tan, 6), body / 8) << "the checker's tan reads over " << background << shot;
        EXPECT_GT(shot.Count(blue, 6), body / 8) << "the checker's blue reads over " << background << shot;
    }
}

}  // namespace
}  // namespace Zandrel

#include <cstdlib>
#include <memory>

#include "draw/MRenderer.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/attack/RegisterAttackEffects.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/sprite/MSpriteNode.h"
#include "world/Scene.h"
#include "world/view/WorldRenderer.h"

namespace Zandrel {
namespace {

/// The opaque middle of the sample missile's glow.
constexpr Rgba kMissileCore{60, 140, 255};

/// The sample's character casts its missile at another in the 2D world, whose frames update no 3D scene.
class SampleMissileDrawn : public testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 200;
    // The two stand 200 world pixels apart on one row, which leaves a wide stretch where a missile
    // is clear of both bodies.
    static constexpr CPOINT kCaster{60, 150}, kTarget{260, 150};

    void SetUp() override {
        mWorld.WriteAll(SampleCharacterFiles());
        Fennibar::RegisterEffectKinds();         // the glow is a 2D plane
        Fennibar::RegisterAttackEffects(mGame);  // as the game's start-up does
        ASSERT_TRUE(mGame.Create(0, false, 0.7853982f, kWidth, kHeight));
        const auto frame = mGame.GetRenderFrame2D();
        frame->UpdateRenderParameter(kWidth, kHeight, 10000);
        frame->SetCameraPos(0, 0, kWidth, kHeight);
        mEngine.viewport = {0, 0, kWidth, kHeight};
        // The pairs hold the addresses of the members, so the loop fills in the caster and the
        // target themselves, not copies.
        for (auto [sprite, at] : {std::pair{&mCaster, kCaster}, std::pair{&mTarget, kTarget}}) {
            *sprite = new C3DSprite(&mEngine, "3_swalker", false);
            ASSERT_TRUE((*sprite)->IsModelValid());
            (*sprite)->SetScale(50);
            (*sprite)->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
            (*sprite)->SetLocation(at);
        }
    }
    void TearDown() override {
        // The manager is shared by all tests through its instance. Attacks still under way are
        // ended here, while the sprites and the game they refer to exist, and do not leak into the
        // next test.
        Fennibar::MAttackEventManager::GetInstance()->ReleaseAll();
        for (C3DSprite* sprite : {mCaster, mTarget}) {
            if (sprite) sprite->Release();
        }
    }

    /// One frame of the 2D world: the 3D game, then the sprites.
    void Step() {
        // The game takes seconds and the sprites milliseconds: 0.02 and 20 for the same frame.
        // Both must advance by the same time, or the actions and the missiles would drift apart.
        mGame.ZandrelUpdate(kFrameMs / 1000.0f);
        mCaster->UpdateAction(kFrameMs);
        mTarget->UpdateAction(kFrameMs);
    }
    // Draws one sprite without updating it, so it can be called several times within a frame and
    // for different sprites without moving time on.
    Frame Drawn(C3DSprite& sprite) {
        Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
        sprite.RenderSprite(true, nullptr, nullptr, false);
        return mStage.device.ReadScreen();
    }

    static constexpr unsigned kFrameMs = 20;
    SpriteWorld mWorld{false};
    LoadingGame mStage{kWidth, kHeight};
    LightEngine& mEngine = mStage.engine;
    GGame& mGame = mStage.game;
    GMSpriteManager mPool{&mEngine};
    C3DSprite* mCaster = nullptr;
    C3DSprite* mTarget = nullptr;
};

// Half-way, the missile shows between the two, drawn with its caster (and not with its target); it flies on to the
// target and is gone once it hit. It measures by its attack event alone: a caster of another scale sends the same
// glow.
TEST_F(SampleMissileDrawn, TheMissileShowsInFlightBetweenCasterAndTargetDrawnWithItsCaster) {
    // A fixed seed makes the flight the same in every run.
    srand48(7);  // the missile's swerve
    mCaster->SetScale(30);
    auto* const node = dynamic_cast<Fennibar::MSpriteNode*>(mCaster->GetGSprite()->GetNode().Get());
    ASSERT_TRUE(node);
    // The target is named by its node, and the event has to be in place before the action starts,
    // because the cast itself fires the attack.
    node->SetCurrentAttackEvent(1, Fennibar::MVector<Fennibar::MString>{mTarget->GetGSprite()->GetNode()->GetName()});
    ASSERT_TRUE(mCaster->PlayAction("cast", QVSALT_SYNC, 1));
    Fennibar::MAttackEventManager& events = *Fennibar::MAttackEventManager::GetInstance();

    int frames = 0, flying = 0, between = 0;
    bool started = false;
    // Runs until an attack has begun and no event is left, but for no more than 200 frames, or 4
    // seconds. Without the flag the loop would end at once, as there are no events before the cast
    // fires.
    for (; frames < 200 && (!started || events.GetEventCount() > 0); ++frames) {
        Step();
        started = started || events.GetEventCount() > 0;
        if (!started) continue;
        const Frame shot = Drawn(*mCaster);
        const PixelBox missile = shot.BoundsOf(kMissileCore, 6);
        // An empty box means that the glow's middle is not visible in this frame, for example
        // before the launch.
        if (missile.right <= missile.left) continue;
        ++flying;
        const int middle = (missile.left + missile.right) / 2;
        // Counts only positions from x 101 to 219, clear of the caster at 60 and the target at
        // 260.
        if (middle > kCaster.x + 40 && middle < kTarget.x - 40) {
            // The detailed checks run only for the first such frame.
            if (between++ == 0) {
                if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"))
                    shot.SavePng(std::string(folder) + "/sample-missile.png");
                // The glow's opaque middle half: 0.3 m of the flight effect at the event's emit scale of 50.
                EXPECT_NEAR(missile.right - missile.left, 15, 2)
                    << "15 world pixels, whatever the caster's scale" << shot;
                // This clears and redraws the screen, but the picture taken before is a copy and
                // stays as it was.
                EXPECT_EQ(Drawn(*mTarget).Count(kMissileCore, 6), 0) << "drawn with its caster only";
            }
        }
    }
    EXPECT_TRUE(started) << "the cast fires the attack";
    EXPECT_GT(flying, 5) << "it shows in flight";
    EXPECT_GT(between, 0) << "and between the two";
    EXPECT_EQ(events.GetEventCount(), 0u) << "it hit within " << frames << " frames";
    EXPECT_EQ(Drawn(*mCaster).Count(kMissileCore, 6), 0) << "and is gone";
}

// Two characters cast at one target: each draws its own missile. One of them goes while his missile flies: it flies
// on and hits without him, and the other's missile is still drawn with the other.
TEST_F(SampleMissileDrawn, EachCasterDrawsItsOwnMissileAndOneThatGoesLeavesTheOtherFlying) {
    srand48(7);
    auto* const second = new C3DSprite(&mEngine, "3_swalker", false);
    ASSERT_TRUE(second->IsModelValid());
    second->SetScale(50);
    second->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
    // The second caster stands 90 rows above the first, which is how the two missiles are told
    // apart later.
    second->SetLocation({60, 60});
    const Fennibar::MString target = mTarget->GetGSprite()->GetNode()->GetName();
    for (C3DSprite* caster : {mCaster, second}) {
        auto* const node = dynamic_cast<Fennibar::MSpriteNode*>(caster->GetGSprite()->GetNode().Get());
        ASSERT_TRUE(node);
        node->SetCurrentAttackEvent(1, Fennibar::MVector<Fennibar::MString>{target});
        ASSERT_TRUE(caster->PlayAction("cast", QVSALT_SYNC, 1));
    }
    Fennibar::MAttackEventManager& events = *Fennibar::MAttackEventManager::GetInstance();
    const auto step = [&] {
        mGame.ZandrelUpdate(kFrameMs / 1000.0f);
        for (C3DSprite* sprite : {mCaster, mTarget, second}) {
            // The first caster is set to null once he is released, and from then on he is skipped
            // here.
            if (sprite) sprite->UpdateAction(kFrameMs);
        }
    };
    int frames = 0;
    for (; frames < 200 && events.GetEventCount() < 2; ++frames) step();
    ASSERT_EQ(events.GetEventCount(), 2u) << "both cast";
    const auto missileOf = [&](C3DSprite& caster) { return Drawn(caster).BoundsOf(kMissileCore, 6); };
    const auto seen = [](const PixelBox& box) { return box.right > box.left; };
    // The events exist before their glows are visible, so this waits for one frame that shows
    // both. The frame count carries over from the loop before and shares its limit of 200.
    for (; frames < 200 && !(seen(missileOf(*mCaster)) && seen(missileOf(*second))); ++frames) step();
    const PixelBox first = missileOf(*mCaster), other = missileOf(*second);
    ASSERT_TRUE(seen(first) && seen(other)) << "both show theirs";
    // Screen rows grow downwards. If a caster drew both missiles, the two boxes would be equal and
    // this would fail.
    EXPECT_GT(first.bottom, other.bottom) << "each his own: the first's flies lower, from lower down";

    mCaster->Release();
    // The null keeps the step above and the teardown from using the released sprite.
    mCaster = nullptr;
    int shown = 0;
    for (; frames < 300 && events.GetEventCount() > 0; ++frames) {
        step();
        if (seen(missileOf(*second))) ++shown;
    }
    EXPECT_EQ(events.GetEventCount(), 0u) << "both missiles hit within " << frames << " frames";
    EXPECT_GT(shown, 0) << "the second's flew on, drawn with him";
    second->Release();
}

/// The world's draw pass over a scene that holds no sprite: the casters are not drawn, as when they stand out of
/// view, are hidden or gone.
class UndrawnCasterMissile : public SampleMissileDrawn {
protected:
    // The base comes first, because the world's renderer draws on the device and game that it
    // prepares. The engine must know the renderer before the world's view is made from it.
    void SetUp() override {
        SampleMissileDrawn::SetUp();
        mRenderer = std::make_unique<MRenderer>(&mEngine.fileIO);
        ASSERT_EQ(mRenderer->Create({kWidth, kHeight, 32, 0}, 0, QVMULTISAMPLE_NONE), QVCRR_OK);
        mEngine.renderer = mRenderer.get();
        mView = std::make_unique<WorldRenderer>(&mEngine, mScene);
    }
    // Taken down in reverse: the sprites and events, then the view, then the engine's pointer, and
    // last the renderer it points to.
    void TearDown() override {
        SampleMissileDrawn::TearDown();
        mView.reset();
        mEngine.renderer = nullptr;
        mRenderer.reset();
    }
    Frame WorldDrawn() {
        Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
        // Each pass gets a new frame number, even when the same moment is drawn twice.
        mView->Render(++mFrame, false);
        return mStage.device.ReadScreen();
    }

    std::unique_ptr<MRenderer> mRenderer;
    // The scene stays empty, so what shows on the screen comes from the pass over the undrawn
    // missiles.
    Scene mScene{[](Renderable*) {}};
    std::unique_ptr<WorldRenderer> mView;
    int mFrame = 0;
};

// A caster that the world does not draw leaves its missile drawn over the world all the same, once, and after he goes
// it flies on, still drawn, to its target; what his own drawing showed, the world's pass does not draw again.
TEST_F(UndrawnCasterMissile, TheMissileOfACasterTheWorldDoesNotDrawStillShowsAndFliesOnAfterHeGoes) {
    srand48(7);
    auto* const node = dynamic_cast<Fennibar::MSpriteNode*>(mCaster->GetGSprite()->GetNode().Get());
    ASSERT_TRUE(node);
    node->SetCurrentAttackEvent(1, Fennibar::MVector<Fennibar::MString>{mTarget->GetGSprite()->GetNode()->GetName()});
    ASSERT_TRUE(mCaster->PlayAction("cast", QVSALT_SYNC, 1));
    Fennibar::MAttackEventManager& events = *Fennibar::MAttackEventManager::GetInstance();
    const auto seen = [](const Frame& shot) {
        const PixelBox box = shot.BoundsOf(kMissileCore, 6);
        return box.right > box.left;
    };
    int frames = 0;
    // Draws first and steps only if nothing is seen, so the loop stops at the very moment the
    // missile shows, and drawing again below gives the same moment.
    for (; frames < 200 && !seen(WorldDrawn()); ++frames) Step();
    const Frame shot = WorldDrawn();
    ASSERT_TRUE(seen(shot)) << "the missile of a caster left undrawn shows, within " << frames << " frames" << shot;
    if (const char* folder = std::getenv("SELKOR_SCREENSHOTS"))
        shot.SavePng(std::string(folder) + "/undrawn-caster.png");

    // Drawn by its caster in this frame, it is not drawn twice: the world's pass clears the marks first, so a caster
    // drawn before it counts for nothing, and one drawn within it leaves nothing for the pass.
    Fennibar::MVector<Fennibar::MModelNodePtr> both, effects, others;
    events.AppendUndrawnNodes(both, effects, others);
    EXPECT_FALSE(both.empty()) << "after the pass, nothing was drawn by its caster";
    Drawn(*mCaster);
    // The lists are only added to, so the first one has to be emptied before the second query. The
    // other two were never filled and must still be empty.
    both.clear();
    events.AppendUndrawnNodes(both, effects, others);
    EXPECT_TRUE(both.empty() && effects.empty() && others.empty()) << "its caster drew it";

    mCaster->Release();
    mCaster = nullptr;
    int shown = 0;
    for (; frames < 300 && events.GetEventCount() > 0; ++frames) {
        // The frame is written out here because the fixture's own step also updates the caster,
        // who is gone.
        mGame.ZandrelUpdate(kFrameMs / 1000.0f);
        mTarget->UpdateAction(kFrameMs);
        if (seen(WorldDrawn())) ++shown;
    }
    EXPECT_EQ(events.GetEventCount(), 0u) << "the missile hit within " << frames << " frames";
    EXPECT_GT(shown, 0) << "it flew on, drawn by the world";
    // A last pass after the hit makes sure that no glow is left without an event.
    EXPECT_FALSE(seen(WorldDrawn())) << "and is gone";
}

}  // namespace
}  // namespace Zandrel
