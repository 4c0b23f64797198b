/*
 * Draws small scenes on the headless screen and checks them by pixel colours and the boxes these
 * fill, along with the lifetime of sprites and effects. The fixture loads the glade before each
 * test, and a test then adds heroes or effects, moves the view and takes a shot. A shot also
 * advances the world by one frame, which matters because deletions are carried out in the tick and
 * not when they are asked for. Global counts of living sprites and effects show whether something
 * was left over.
 */
#include <gmock/gmock.h>

#include "support/base/Allocations.h"
#include "support/world/WorldStage.h"
#include "world/sprites/ComponentSprite.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

// "halves.png" and the sky are red on the left and blue on the right, so one pixel tells which
// part of a picture lies there. The map "sky" combines a repeating background, one tile with a
// black corner and a mask.
constexpr char kMoreFiles[] = R"(
put("/map/halves.png", png(64, 32, lambda x, y: RED if x < 32 else BLUE))
put("/map/white.png", png(2, 2, lambda x, y: WHITE))

g = m.Map(1024, 256)
m.Image(32, 16, piece=16).write(root, "/map/ele/sky", lambda x, y: RED if x < 16 else BLUE)
g.backgrounds = [m.Background([["/map/ele/sky", None]], (0, 0, 600, 256), (32, 8), (0.5, 0), (True, False))]
g.small[0][0, 1], g.colors[0, 2] = m.small_tile(1, 3, 4), 0xFF000000
g.masks = {0: ("/map/halves.png", 0, 255, 255)}
put("/map/sky/map.rmp", g.encode())
)";

struct WorldTest : testing::Test, WorldStage {
    WorldTest() : WorldStage(kMoreFiles) { Load("glade"); }

    /// How much of the heroes a frame shows.
    int HeroPixels() {
        // Red and green are the colours by which the hero is told from the map. The frame is a new
        // one, so each call moves the world on.
        const Frame frame = Shot();
        return frame.Count(kRed) + frame.Count(kGreen);
    }
};

TEST_F(WorldTest, LayersAreDrawnInOrderWhereTheViewPutsThem) {
    AddHero({30, 130});
    AddHero({150, 50});
    world->SetSpriteShadowPicture("/map/white.png");
    AddHero({200, 200})->SetShadowSize({20, 10});
    Frame frame = Shot();
    EXPECT_EQ(frame.BoundsOf(kSand), (PixelBox{0, 0, 128, 64}));
    EXPECT_EQ(frame.BoundsOf(kWater), (PixelBox{128, 128, 256, 240}));
    EXPECT_EQ(frame.BoundsOf(kYellow), (PixelBox{170, 10, 180, 30})) << "the mat lies under a hero";
    EXPECT_EQ(frame.Count(kRoof), 40 * 20) << "the roof lies over one";
    EXPECT_EQ(frame.BoundsOf(kBlue), (PixelBox{200, 40, 220, 50}));
    // The shadow of 20 by 10 around (200, 200) ends at (210, 205) and sets the right and lower
    // edges; the map's effect sets the others.
    EXPECT_EQ(frame.BoundsOf(kWhite), (PixelBox{96, 186, 210, 205})) << "the map's effect and the shadow";

    ResetDevice();
    EXPECT_EQ(Shot(), frame);
    world->OnRendererRestore();
    EXPECT_EQ(Shot(), frame);

    world->SetDrawMapOnly(true);
    world->SetScale(2);
    // Screen positions are now (map - view) * 2. The mat reaches from x = 140 to 180, which gives
    // 80 to 160, and its lower edge at 30 gives 20. Its upper part is cut off by the view.
    world->SetViewportLT(100, 20);
    frame = Shot();
    EXPECT_EQ(frame.BoundsOf(kYellow), (PixelBox{80, 0, 160, 20}));
    EXPECT_EQ(frame.BoundsOf(kBlue), (PixelBox{200, 40, 240, 60}));
    EXPECT_EQ(frame.Count(kRed), 0);
}

TEST_F(WorldTest, AHeroPassesBehindTheTowerAndThenInFront) {
    ISprite* const hero = AddHero({600, 600});
    world->AttachCameraTo(hero);
    // Taken on open ground, as the measure for a hero whom nothing hides.
    const int whole = HeroPixels();
    ASSERT_GT(whole, 0);
    // The tower is sorted at y = 420, so a hero at 380 is drawn before it and covered, while one
    // at 445 is drawn after it.
    hero->SetLocation({600, 380});
    EXPECT_EQ(HeroPixels(), 0);
    engine.config.SetSortMapObjects(false);
    EXPECT_EQ(HeroPixels(), whole);
    engine.config.SetSortMapObjects(true);
    hero->SetLocation({600, 445});
    EXPECT_EQ(HeroPixels(), whole);

    hero->SetLocation({600, 380});
    // The place is the one where the tower hid him, so only the change of layer can make him
    // visible.
    world->MoveSpriteLayer(hero, QVSL_MIDDLE1, QVSL_MIDDLE2);
    EXPECT_EQ(HeroPixels(), whole);
}

/// Once a crowd of heroes has stood a frame, the next frames with them standing, updated, sorted and drawn, allocate
/// nothing.
TEST_F(WorldTest, FramesOfAStandingCrowdAllocateNothing) {
    if (!CanCountAllocations()) GTEST_SKIP() << "the sanitizer's runtime owns operator new";
    // The positions stay within x 20 to 299 and y 20 to 219, inside the view, so the whole crowd
    // has to be sorted and drawn.
    for (int i = 0; i < 60; ++i) AddHero({20 + i * 37 % 280, 20 + i * 53 % 200});
    // These frames let the lists grow to their full size before anything is counted.
    for (int i = 0; i < 3; ++i) {
        Update();
        Render();
    }
    const auto frame = [&] {
        Update();
        Render();
    };
    EXPECT_EQ(CountAllocations(frame), 0u);
    EXPECT_EQ(CountAllocations(frame), 0u);
    // Guards against a count of zero that came from an empty scene.
    EXPECT_GT(HeroPixels(), 0);
}

TEST_F(WorldTest, TreesScrollWithTheMapOnceTheNightUsesARenderTarget) {
    world->SetViewportLT(190, 40);
    EXPECT_EQ(Shot().Count(kRoof), 0);
    engine.config.SetRenderNightEffectWithRenderTarget(true);
    EXPECT_EQ(Shot().BoundsOf(kRoof), (PixelBox{60, 50, 80, 60}));
    world->SetViewportLT(200, 45);
    // Both boxes begin at the same x on the map, 190 + 60 and 200 + 50, so the tree keeps its
    // place while the view moves.
    EXPECT_EQ(Shot().BoundsOf(kYellow), (PixelBox{50, 25, 70, 35}));
}

TEST_F(WorldTest, BackgroundsRepeatAtTheirPaceUnderShadedTilesAndMasks) {
    ASSERT_TRUE(Load("sky"));
    Frame frame = Shot();
    // The view's centre is 128 from the anchor, so the grid of 64 pixels begins at 64.
    EXPECT_THAT((std::array{frame.At(8, 8), frame.At(24, 8), frame.At(40, 8), frame.At(72, 8), frame.At(8, 20)}),
                ElementsAre(kRed, kBlue, kBlack, kRed, kBlack));
    // The colour was set at grid point (0, 2), the lower left corner of the tile in row 1. Black
    // therefore shows at (0, 127) and has faded to plain grass at the other two corners.
    EXPECT_TRUE(frame.At(0, 127).IsNear(kBlack, 4) && frame.At(127, 127).IsNear(kGrass, 4) &&
                frame.At(0, 64).IsNear(kGrass, 4));
    // At half pace, 32 pixels of the view move the background by 16, so (8, 8) shows what was at
    // (24, 8).
    world->SetViewportLT(32, 0);
    EXPECT_EQ(Shot().At(8, 8), kBlue);
    world->SetViewportLT(600, 0);
    EXPECT_EQ(Shot().Count(kBlack), 320 * 240) << "outside its area";

    engine.config.SetEnableMaskPic(true);
    // Puts the middle of the 1024 pixel wide map at 160 on the screen, since 352 + 160 = 512. The
    // mask's halves meet there, between the two pixels looked at.
    world->SetViewportLT(352, 0);
    frame = Shot();
    EXPECT_THAT((std::array{frame.At(140, 100), frame.At(180, 100)}), ElementsAre(kRed, kBlue));
}

TEST_F(WorldTest, TheMazeOverlayMarksBlockedCells) {
    world->SetViewportLT(500, 390);
    engine.config.SetMazeMask(1);
    EXPECT_EQ(Shot().BoundsOf({31, 153, 36}, 2), (PixelBox{52, 10, 172, 42}));
    engine.config.SetShowMazeGrid(true);
    // Fifteen lines across and thirteen down make 7920 pixels. The tolerance takes in the 195
    // crossings, which this sum counts twice.
    EXPECT_NEAR(Shot().Count({30, 153, 93}, 2), 320 * 15 + 240 * 13, 1500);
}

TEST_F(WorldTest, SpritesArePickedFrontFirstAndGoAtTheNextTick) {
    ISprite* const front = AddHero({100, 110});
    ISprite* const back = AddHero({100, 90});
    world->AttachCameraTo(front);
    Shot();
    std::vector<ISprite*> picked;
    EXPECT_TRUE(world->SelectObjs(105, 80, picked));
    EXPECT_THAT(picked, ElementsAre(front, back));
    EXPECT_FALSE(world->SelectObjs(10, 10, picked));
    EXPECT_EQ(world->NewSprite(QVSPRITE_LAYER(4), "hero", false), nullptr);

    // With true, the sprite that the camera follows is spared. Both still count until the next
    // update.
    world->DeleteAllSprite(QVSL_MIDDLE1, true);
    EXPECT_EQ(world->GetAllSpriteCount(), 2);
    // The update that carries out the deletion runs in battle mode, and the draw in normal mode
    // follows without another update, so it must cope with a sprite that has gone.
    world->SetWorldMode(QVWM_SIMPLE_BATTLE);
    Update();
    world->SetWorldMode(QVWM_NORMAL);
    Render();  // From a list that was last sorted with both.
    EXPECT_EQ(GUObject::s_spriteNum, 1u);

    // As a script does that changes the map when the hero steps on a gate.
    onSpriteMove = [&] {
        world->DeleteAllSprite(QVSL_MIDDLE1, false);
        world->UnloadMap();
    };
    front->MoveTo(200, 200, 0, nullptr);
    // Two frames are needed, as sprites deleted by the handler in one frame go at the tick of the
    // next.
    Shot();
    Shot();
    EXPECT_EQ(GUObject::s_spriteNum, 0u);
    EXPECT_EQ(world->GetCamera().GetAttached(), nullptr);
}

TEST(SpriteLayers, ACarriedSpriteLeavesAliveAndComesBackOnce) {
    // Declared before the layers so that the engine outlives them and the sprite that refers to
    // it.
    WorldStage stage;
    SpriteLayers layers([](ISprite*) {});
    auto* const child = new ComponentSprite(&stage.engine, "hero", false);
    layers.Add(QVSL_MIDDLE1, child);
    layers.Delete(child);
    // Taking the sprite back cancels the deletion asked for just before. It had also been added
    // and not yet applied, so a count of 1 shows that it was not entered twice.
    layers.TakeBack(QVSL_BATTLE, child);
    layers.ApplyChanges();
    EXPECT_EQ(layers.Count(), 1);

    // Once handed over, the sprite leaves the layers without being destroyed, and the pointer can
    // be used again below.
    layers.HandOver(child);
    layers.Delete(child);
    layers.ApplyChanges();
    layers.ReleaseDeleted();
    EXPECT_EQ(layers.Count(), 0);
    layers.TakeBack(QVSL_BATTLE, child);
    EXPECT_THAT(layers[QVSL_BATTLE], ElementsAre(child));
}

TEST_F(WorldTest, EveryEffectIsDeletedOnceHoweverItEnds) {
    // The map has effects of its own, so the later counts are measured from here.
    const unsigned ofTheMap = GUObject::s_effectNum;
    EXPECT_EQ(world->SetEffect("nonsense", QVEL_TOP, 0, 0, false), nullptr);
    EXPECT_EQ(world->SetEffect("ani/spark", QVEFFECT_LAYER(8), 0, 0, false), nullptr);

    IEffect* const finishing = world->PlayEffect("ani/spark", QVEL_SPRITE, 50, 50, 1, false, 0);
    IEffect* const lasting = world->SetEffect("ani/spark", QVEL_TOP, 40, 120, false);
    // An effect may also be deleted directly by whoever holds it, and the world must then forget
    // it.
    delete world->SetEffect("ani/spark", QVEL_SPRITE, 0, 0, false);
    world->SetContinueEffect("", "ani/spark", "", 400, QVEL_TOP, 0, 0, false);
    EXPECT_EQ(Shot().At(40, 110), kWhite) << "over the roof";
    EXPECT_EQ(world->GetAllEffectCount(), 4);
    const int time = world->GetTimeOfDay();
    // Four seconds are enough for the effect played once and the one limited to 400 milliseconds
    // to end, which leaves the lasting one. The time of day runs at twice the speed, 2000 for each
    // 1000.
    for (int i = 0; i < 4; ++i) Shot(1000);
    EXPECT_EQ(world->GetTimeOfDay() - time, 4 * 2000);
    EXPECT_EQ(GUObject::s_effectNum, ofTheMap + 1);
    // The first pointer belongs to an effect that has already ended, and the last call repeats a
    // removal. Neither may lead to a second deletion.
    world->RemoveEffect(finishing);
    world->RemoveEffect(lasting);
    world->RemoveEffect(lasting);
    Update();
    EXPECT_EQ(GUObject::s_effectNum, ofTheMap);

    engine.asyncRead = true;
    // Three effects are asked for before their reads are done. One is removed at once and one goes
    // to a battle layer outside a battle, so the one on top alone remains.
    world->RemoveEffect(world->SetEffect("ani/halo", QVEL_TOP, 10, 10, true));
    world->SetEffect("ani/halo", QVEL_BATTLE_LOW, 10, 10, true);
    world->SetEffect("ani/halo", QVEL_TOP, 10, 10, true);
    EXPECT_EQ(world->GetAllEffectCount(), 1);
    engine.FinishReads();
    EXPECT_EQ(Shot().At(10, 10), kWhite);
    EXPECT_EQ(GUObject::s_effectNum, ofTheMap + 1);

    world->SetEffect("ani/never-read", QVEL_TOP, 0, 0, true);
    world.reset();
    EXPECT_EQ(GUObject::s_effectNum, 0u);
}

TEST_F(WorldTest, BattlesShowTheirOwnLayersOverABackground) {
    AddHero({100, 100});
    AddHero({300, 60}, QVSL_BATTLE);
    world->SetWorldMode(QVWM_WORLD_BATTLE);
    world->SetEffect("ani/halo", QVEL_BATTLE_HEIGHT, 300, 50, false);
    Frame frame = Shot();
    // The battle hero at x = 300 is the leftmost red, so the hero at 100 on the normal layer is
    // not drawn.
    EXPECT_EQ(frame.BoundsOf(kRed).left, 290);
    EXPECT_EQ(frame.At(300, 50), kWhite);
    EXPECT_EQ(frame.Count(kRoof), 40 * 20);
    EXPECT_EQ(frame.Count(kGrass), 0);

    world->SetWorldMode(QVWM_SIMPLE_BATTLE);
    EXPECT_EQ(world->LoadWarBackgound("/map/none.png"), 0u);
    const unsigned id = world->LoadWarBackgound("/map/halves.png");
    // Loading the same path again gives the same handle, and 0 above stands for a picture that
    // cannot be read.
    EXPECT_EQ(world->LoadWarBackgound("/map/halves.png"), id);
    ASSERT_TRUE(world->SetWarBackground(id, QVWBT_CENTER));
    // The picture of 64 by 32 is centred in 320 by 240 and so begins at (128, 104). Its blue half
    // starts 32 further right, at 160.
    EXPECT_EQ(Shot().BoundsOf(kBlue), (PixelBox{160, 104, 192, 136}));
    EXPECT_EQ(Screen().Count(kRoof), 0);

    world->SetWarBackground(id, QVWBT_SCALE);
    EXPECT_EQ(Shot().At(5, 235), kRed);
    EXPECT_EQ(Screen().At(150, 235), kRed);
    // The pixel at 150 lies just left of the view's middle. Scrolling by 16 moves the border
    // between the halves past it, which turns it blue.
    world->SetViewportLT(16, 0);
    EXPECT_EQ(Shot().At(150, 235), kBlue);

    world->FreeWarBackgroundHandle(id);
    EXPECT_FALSE(world->SetWarBackground(id, QVWBT_SCALE));
    world->SetWorldMode(QVWM_NORMAL);
    EXPECT_EQ(world->GetAllEffectCount(), 1);
}

}  // namespace
