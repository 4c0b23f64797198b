/*
 * Tests the sprite that is put together from worn components, by drawing it into a frame of 200 by
 * 200 pixels and looking at colours and bounds. The fixture takes the hero, the engine and the
 * animations from SpriteStage; Step moves the time on, and the ground collects what the sprite
 * reports about its actions. The frames of "attack" are red, green, blue and yellow on the left
 * half of the body, so one pixel tells which frame is showing. Further tests cover listeners,
 * sounds, hits, loading and the collection of held actions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/MSoundManager.h"
#include "engine/geometry/RectTopologyList.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/world/SpriteStage.h"

using namespace Zandrel;

namespace {

class ComponentSpriteTest : public testing::Test, protected SpriteStage {
protected:
    void Wear(HeroLayer layer, const char* name, QVCOLOR color = kOpaqueWhite) {
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(hero->SetComponent(layer, name, color));
    }
    /// The colour of the body's left half, which tells the frame of "attack".
    Rgba Body() { return DrawHero().At(96, 90); }
    QVANI_STATE StateOfAttack() { return animations.GetAni("/sprite/hero/body/plain/attack.vum", true)->GetState(); }
};

struct FrameLog : SpriteNotify {
    void OnPlayFrame(ISprite* sprite, const std::string& action, int frame) override {
        text += action + std::to_string(frame) + " ";
        // Removes a registration from inside the callback, which must not upset the reports that
        // are still due, such as the one for frame 3.
        sprite->DeregisterFrameNotify(this, "attack", 1);
    }
    std::string text;
};

TEST_F(ComponentSpriteTest, FacingLeftMirrorsFacingRight) {
    hero->SetDirection(QVDIR_RIGHT);
    const Frame right = DrawHero();
    hero->SetDirection(QVDIR_LEFT);
    const Frame left = DrawHero();
    EXPECT_EQ(right.At(95, 80), kRed);
    EXPECT_EQ(right.At(115, 80), kGreen);
    for (int y = 0; y < 200; ++y) {
        // Column x has its mirror image at 199 - x, since the frame is 200 wide.
        for (int x = 0; x < 200; ++x) ASSERT_TRUE(left.At(199 - x, y).IsNear(right.At(x, y), 2)) << x << "," << y;
    }
    EXPECT_EQ(hero->GetSize(), CPOINT(30, 40));
}

TEST_F(ComponentSpriteTest, LayersAreDrawnInTheActionsOrderWithTheirColours) {
    Wear(kHorseLayer, "pony");
    // The colour has an alpha of 0, and the cap must still come out in full yellow.
    Wear(kHatLayer, "cap", 0x00FFFF00);
    Frame screen = DrawHero();
    EXPECT_EQ(screen.BoundsOf(kYellow), (PixelBox{90, 50, 110, 70}));
    EXPECT_EQ(screen.At(95, 90), kRed);
    EXPECT_EQ(screen.At(75, 90), kBlue);

    // From this side the body covers the lower half of the cap, whose bottom edge goes from 70 to
    // 60, and nothing of the pony is seen.
    hero->SetDirection(QVDIR_TOP);  // Its order also names a layer that does not exist.
    screen = DrawHero();
    EXPECT_EQ(screen.BoundsOf(kYellow), (PixelBox{90, 50, 110, 60}));
    EXPECT_EQ(screen.Count(kBlue), 0);

    hero->SetComponentColor(kBodyLayer, false, 0xFF0000FF);
    EXPECT_EQ(Body().ToArgb() & 0xFFFFFF, 0u) << "red times blue";
    hero->SetComponentColor(kBodyLayer, true, 0xFF0000FF);
    EXPECT_EQ(Body(), kBlue) << "red dyed blue";
    hero->SetAlpha(200);
    hero->SetSolidMask(true);
    EXPECT_TRUE(Body().IsNear({0, 0, 120}, 2)) << Body();
}

TEST_F(ComponentSpriteTest, OnlyKnownComponentsCanBeWorn) {
    // The layer is checked as well as the name: -1 and 5 are no layers, and "cap" exists but does
    // not belong to the body.
    EXPECT_FALSE(hero->SetComponent(-1, "", 0));
    EXPECT_FALSE(hero->SetComponent(5, "", 0));
    EXPECT_FALSE(hero->SetComponent(kBodyLayer, "cap", 0));
    Wear(kBodyLayer, "twin");
    EXPECT_TRUE(hero->SetModel("hero", false));
    EXPECT_EQ(Body(), kRed) << "a linked component shows the other's packs, and the same model changes nothing";
    // An empty name takes the component off, so the background shows.
    Wear(kBodyLayer, "");
    EXPECT_EQ(Body(), kBlack);
    hero->SetModel("nobody", false);
    EXPECT_FALSE(hero->SetDefaultAction("stand", QVSALT_SYNC, 1, false));
    EXPECT_EQ(hero->GetTotalFrame(), 0);
}

TEST_F(ComponentSpriteTest, AMountLiftsTheRiderButNotItself) {
    Wear(kHorseLayer, "pony");
    hero->SetRideName("pony");
    // Naming the same mount again must not lift the rider a second time.
    hero->SetRideName("pony");
    const Frame screen = DrawHero();
    EXPECT_EQ(screen.BoundsOf(kBlue), (PixelBox{70, 60, 130, 100}));
    // Without a mount the body reaches from 60 to 100. The pony raises it by 30, and the offset
    // for bubbles grows by as much, from 60 to 90.
    EXPECT_EQ(screen.BoundsOf(kRed).top, 30);
    EXPECT_EQ(screen.BoundsOf(kRed).bottom, 70);
    EXPECT_EQ(hero->GetEffectPos(), CPOINT(0, -55));
    EXPECT_EQ(hero->GetBubbleItemOffset(), 90);

    // Zoomed, the rider still sits on the mount's back.
    engine.worldScale = 2;
    // A point is drawn at its distance from the view's corner, times 2. The rider's top goes to
    // (30 - 20) * 2 = 20 and the pony's left edge to (70 - 50) * 2 = 40.
    engine.viewport = {50, 20, 150, 120};
    const Frame zoomed = DrawHero();
    EXPECT_EQ(zoomed.BoundsOf(kBlue), (PixelBox{40, 80, 160, 160}));
    EXPECT_EQ(zoomed.BoundsOf(kRed).top, 20);
    EXPECT_EQ(zoomed.BoundsOf(kRed).bottom, 100);
    hero->SetRideName("");
    EXPECT_EQ(hero->GetEffectPos(), CPOINT());
    EXPECT_EQ(hero->GetBubbleItemOffset(), 60);
}

TEST_F(ComponentSpriteTest, EffectLayersPulseAndOnlyTheLastShowsInFront) {
    Wear(kGlowLayer, "right");
    Wear(kAuraLayer, "left");
    hero->SetMinMaxEffectAlpha(0.2f, 1);
    // The pulse has a period of 800 ms. Moving the clock to a multiple of it gives the lowest
    // alpha, 0.2 * 255 = 51, and half a period later the highest.
    Step(800 - engine.GetTick() % 800);
    EXPECT_TRUE(DrawHero().At(55, 85).IsNear({51, 51, 51}, 2));
    Step(400);
    EXPECT_EQ(DrawHero().BoundsOf(kWhite, 2), (PixelBox{50, 80, 60, 90}));
    hero->SetDirection(QVDIR_LEFT);
    // Seen from the side both effects are drawn, so the bounds reach from one to the other.
    EXPECT_EQ(DrawHero().BoundsOf(kWhite, 2), (PixelBox{50, 80, 150, 90}));
}

TEST_F(ComponentSpriteTest, FollowsTheViewportAndItsScaleUnlessOnTheScreen) {
    engine.viewport = {60, 40, 160, 140};
    engine.worldScale = 2;
    FRECT bounds;
    Canvas canvas;
    hero->RenderSprite(true, &canvas, &bounds, false);
    // The body's 90 to 120 by 60 to 100 in the world becomes (90 - 60) * 2 = 60 to 120 across and
    // (60 - 40) * 2 = 40 to 120 down. The canvas element keeps the unscaled place, half a pixel
    // further on.
    EXPECT_EQ(bounds, FRECT(60, 40, 120, 120));
    ASSERT_EQ(canvas.elements.size(), 1u);
    EXPECT_EQ(canvas.elements[0].rect, FRECT(90.5f, 60.5f, 120.5f, 100.5f));
    hero->SetScreenCoord(true);
    hero->RenderSprite(true, nullptr, &bounds, false);
    EXPECT_EQ(bounds, FRECT(90, 60, 120, 100));

    // One pixel of overlap on each axis is enough, but a view that begins at 120 merely touches
    // the sprite's right edge.
    EXPECT_TRUE(hero->TestViewport({119, 0, 300, 61}));
    EXPECT_FALSE(hero->TestViewport({120, 0, 300, 300}));
    SortBaseRectType base;
    hero->GetBase(base);
    EXPECT_EQ(base.base, CRECT(130, 41, 161, 50));
    EXPECT_EQ(base.bounding, CRECT(60, -400, 140, 200));
    EXPECT_EQ(base.order, 102);
}

TEST_F(ComponentSpriteTest, APlayedActionShowsItsFramesTellsListenersAndEnds) {
    FrameLog log;
    for (const int frame : {1, 3}) hero->RegisterFrameNotify(&log, "attack", frame);
    hero->RegisterFrameNotify(&log, "stand", 0);
    // The 2 stretches the action: its frames of 100 ms last 200 ms, and the whole takes 800 ms.
    ASSERT_TRUE(hero->PlayAction("attack", QVSALT_SYNC, 2));
    EXPECT_EQ(hero->GetCurrentActionType(), 4);
    for (const Rgba color : {kRed, kGreen, kBlue, kYellow}) {
        Step(100);
        Step(100);
        EXPECT_EQ(Body(), color);
    }
    EXPECT_EQ(ground.TakeReports(), "");
    // At exactly 800 ms the last frame is still showing. The action ends only when its time has
    // been exceeded.
    Step(1);
    EXPECT_EQ(ground.TakeReports(), "played");
    // The last entry comes from the default action, which takes over at once and is reported
    // without a name.
    EXPECT_EQ(log.text, "attack1 attack3 0 ");
    EXPECT_EQ(hero->GetCurActionName(), "");
    EXPECT_EQ(hero->GetCurrentActionType(), 1);

    Step(600);
    EXPECT_TRUE(hero->PlayAction("", QVSALT_SYNC, 1));
    EXPECT_FALSE(hero->PlayAction("fly", QVSALT_SYNC, 1));
    // The listener takes the model away while the sprite is in the middle of its update, which
    // must then end without using it.
    ground.onReport = [&](const std::string&) { hero->SetModel("", false); };
    Step(401);
    EXPECT_EQ(ground.TakeReports(), "looped");
}

TEST_F(ComponentSpriteTest, FramesPassedOverInAnUpdateAreReportedInOrderBeforeTheActionEnds) {
    struct Listener : SpriteNotify {
        void OnPlayFrame(ISprite* sprite, const std::string& action, int frame) override {
            text += action + std::to_string(frame) + " ";
            if (onFrame) onFrame(*sprite, action, frame);
        }
        std::string text;
        std::function<void(ISprite&, const std::string&, int)> onFrame;
    };
    const auto playCombo = [](ISprite& sprite, const std::string& action, int frame) {
        if (action == "attack" && frame == 1) sprite.PlayAction("combo", QVSALT_SYNC, 1);
    };
    // "attack" shows four frames of 100 ms, "combo" two of 100 ms; every update lasts 250 ms.
    const struct {
        const char* what;
        int playing;  // 0 played, 1 default, 2 default played once
        std::function<void(ISprite&, const std::string&, int)> onFrame;
        const char* reports;
    } cases[] = {
        {"a played action", 0, {}, "attack0 attack1 attack2 | attack3 played 0 | | | "},
        {"a default action", 1, {}, "0 1 2 | 3 looped 0 | 1 2 | 3 looped 0 | "},
        {"a default action played once holds its last frame", 2, {}, "0 1 2 | 3 | | 3 | "},
        {"a listener restarts the sprite with another action", 0, playCombo,
         "attack0 attack1 | combo0 combo1 played 0 | | | "},
    };
    for (const auto& c : cases) {
        Listener log;
        log.onFrame = c.onFrame;
        for (int frame = 0; frame < 4; ++frame) hero->RegisterFrameNotify(&log, "attack", frame);
        for (int frame = 0; frame < 2; ++frame) hero->RegisterFrameNotify(&log, "combo", frame);
        hero->RegisterFrameNotify(&log, "stand", 0);
        // The ground's reports go into the same text as the frames, so that their order relative
        // to each other is checked too.
        ground.onReport = [&](const std::string& report) { log.text += report + " "; };
        if (c.playing == 0) {
            ASSERT_TRUE(hero->PlayAction("attack", QVSALT_SYNC, 1));
        } else {
            ASSERT_TRUE(hero->SetDefaultAction("attack", QVSALT_SYNC, 1, c.playing == 2));
        }
        for (int update = 0; update < 4; ++update) {
            Step(250);
            log.text += "| ";
        }
        EXPECT_EQ(log.text, c.reports) << c.what;
        // The sprite must forget `log` before this round ends and destroys it. The default action
        // and the report handler, which also refers to `log`, are put back for the same reason.
        hero->ClearAllNotify();
        hero->SetDefaultAction("stand", QVSALT_SYNC, 1, false);
        ground.onReport = {};
    }
}

TEST_F(ComponentSpriteTest, AnActionsSoundPlaysOnItsFrameAtItsVolume) {
    auto& sound = *Fennibar::MSoundManager::GetInstance();
    sound.Update();
    // Mixes the next 4400 frames of two channels and returns the loudest value on the left. What
    // it has mixed is used up, so the first call clears away earlier sound.
    const auto sink = [] {
        Frames out(2 * 4400);
        Platform::Sound::MixOutput(out.data(), 4400);
        return LeftPeak(out);
    };
    sink();
    // sound.xml gives the plain body's "attack" a sound at frame 2 of 4, at 128 of 255.
    ASSERT_TRUE(hero->PlayAction("attack", QVSALT_SYNC, 1));
    Step(150);
    EXPECT_EQ(sink(), 0) << "frame 1";
    Step(100);
    // The sound swings to 0.5 by itself. The tolerance is one step of a 16-bit sample.
    EXPECT_NEAR(sink(), 0.5 * 128 / 255, 1.0 / 32768) << "frame 2";

    Wear(kBodyLayer, "twin");
    sound.Update();
    ASSERT_TRUE(hero->PlayAction("attack", QVSALT_SYNC, 1));
    Step(250);
    EXPECT_EQ(sink(), 0) << "another component of the sound key layer has no sounds";

    // Frame 3 sounds "/sound/hero/thud.wav" at 255 of 255, a quarter: in phase with the swing of frame 2.
    Wear(kBodyLayer, "plain");
    sound.Update();
    ASSERT_TRUE(hero->PlayAction("attack", QVSALT_SYNC, 1));
    // 350 ms lead straight to frame 3. The sound of frame 2 must start as well, and the two peaks
    // add up.
    Step(350);
    EXPECT_NEAR(sink(), 0.5 * 128 / 255 + 0.25, 2.0 / 32768) << "an update that passes over frame 2 hears it too";
}

TEST_F(ComponentSpriteTest, AliasesLinksAndPlayOnce) {
    hero->SetDefaultAction("hit", QVSALT_SYNC, 1, true);
    // 401 ms exceed the four frames. A looping action would have begun again and shown another
    // colour 150 ms later, but this one holds its yellow last frame and reports nothing.
    Step(401);
    Step(150);
    EXPECT_EQ(Body(), kYellow);
    EXPECT_EQ(ground.TakeReports(), "");
    hero->PlayAction("combo", QVSALT_SYNC, 1);
    // 150 ms lie in the second frame of "combo", which is blue.
    Step(150);
    EXPECT_EQ(Body(), kBlue);
}

TEST_F(ComponentSpriteTest, HitsOnlyWhereItIsDrawn) {
    EXPECT_TRUE(hero->TestPoint({0, 0}, 2, 0.6f)) << "the caller's rectangle decides";
    // From here on the drawn shape decides. Facing right the body covers x from 90 to 120, and
    // facing left its mirror image, 80 to 110.
    hero->SetMouseTestMode(QVTM_POLYGON);
    hero->SetDirection(QVDIR_RIGHT);
    EXPECT_TRUE(hero->TestPoint({115, 80}, 2, 0.6f));
    EXPECT_FALSE(hero->TestPoint({85, 80}, 2, 0.6f));
    hero->SetDirection(QVDIR_LEFT);
    EXPECT_TRUE(hero->TestPoint({85, 80}, 2, 0.6f));
    EXPECT_FALSE(hero->TestPoint({70, 80}, 2, 0.6f));
    // Twice the size about x = 100 moves the left edge from 80 to 60, so 70 is now a hit.
    hero->SetScale(2);
    EXPECT_TRUE(hero->TestPoint({70, 80}, 2, 0.6f));
    engine.worldScale = 2;
    EXPECT_TRUE(hero->TestPoint({70, 80}, 2, 0.6f)) << "a point of the world, whatever the zoom";

    hero->PlayAction("bow", QVSALT_SYNC, 1);
    EXPECT_EQ(DrawHero().Count(kBlack), 200 * 200) << "the action lacks this direction";
    EXPECT_FALSE(hero->TestPoint({100, 80}, 2, 0.6f));
}

TEST_F(ComponentSpriteTest, ABackgroundActionStartsOnlyOnceLoaded) {
    // The refused call has already asked for the pictures, which is why the prefetch finds them
    // loading. Once the reads are finished the same call succeeds.
    EXPECT_FALSE(hero->PlayAction("attack", QVSALT_ASYNC, 1));
    EXPECT_EQ(hero->PrefetchAction("attack"), QVPR_ASYNC_LOADING);
    engine.FinishReads();
    EXPECT_TRUE(hero->PlayAction("attack", QVSALT_ASYNC, 1));
    Step(150);
    EXPECT_EQ(Body(), kGreen);
}

TEST_F(ComponentSpriteTest, HeldActionsSurviveCollectionUntilTheSpriteGoes) {
    // The pictures come either after the hold, through the finished reads, or before it. The
    // second round also changes the body to "twin", which links to the same pack, so the hold has
    // to survive the change of component.
    for (const bool loadedBefore : {false, true}) {
        if (loadedBefore)
            animations.SyncLoadAni(animations.GetAni("/sprite/hero/body/plain/attack.vum", false).HardRef());
        auto holder = std::make_unique<ComponentSprite>(&engine, "hero", false);
        holder->HoldAction("attack");
        holder->SetComponent(kBodyLayer, loadedBefore ? "twin" : "plain", kOpaqueWhite);
        engine.FinishReads();
        animations.GarbageCollection(engine.GetTick() + 30'000);
        EXPECT_EQ(StateOfAttack(), QVANISTATE_PICTURE) << loadedBefore;
        holder.reset();
        // With the sprite gone nothing holds the action, and the same collection now drops its
        // pictures.
        animations.GarbageCollection(engine.GetTick() + 30'000);
        EXPECT_EQ(StateOfAttack(), QVANISTATE_NOPICTURE) << loadedBefore;
    }
}

TEST_F(ComponentSpriteTest, ATeleportLeavesFadingGhosts) {
    engine.spritePictureHandle = Renderer().CreateRenderTarget(200, 200);
    hero->TeleportWithBlur({160, 150}, 100, 200);
    DrawHero();
    Step(100);
    const Frame screen = DrawHero();
    // The hero has moved by (60, 50), so the red pixel of (95, 80) is now at (155, 130).
    EXPECT_EQ(screen.At(155, 130), kRed);
    // The ghost stays at the old place, and after 100 ms it is down to about a tenth of its red,
    // 25 of 255. At 250 ms it is gone.
    EXPECT_TRUE(screen.At(95, 80).IsNear({25, 0, 0}, 2)) << screen.At(95, 80);
    Step(150);
    EXPECT_EQ(DrawHero().At(95, 80), kBlack);
}

}  // namespace
