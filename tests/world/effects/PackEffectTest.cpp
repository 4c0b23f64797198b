/*
 * Checks animation packs by drawing them and reading the pixels back: which frame shows at a given
 * time, where the picture lands, and what appears when a pack is broken, empty or has been
 * collected. Packs are generated with colours that encode frame or cell, so one pixel tells which
 * part was drawn. Single effects come from the fixture's Start, which has already made an update
 * of zero time; a VumBatch is given its pack, its rectangles and its time directly.
 */
#include "EffectTesting.h"

#include "world/effects/VumBatch.h"
#include "world/effects/VumEffect.h"

using namespace Zandrel;
using testing::ElementsAre;

namespace {

using PackEffects = EffectTest;

TEST_F(PackEffects, FramesFollowThePacksPaceOrTheGivenRate) {
    Generate(R"(
put("/effect/ani/ramp.png", png(80, 8, lambda x, y: (x // 8 * 20, 0, 9, 255)))
put("/effect/ani/ramp.vum", Pack([strip(".png", 10, (-10, -10, 10, 10))]).encode())
)");
    const auto effect = Start("ani/ramp", true);
    const auto frameAfter = [&](unsigned milliseconds) {
        effect->Update(milliseconds);
        // Cell n of the picture has red n * 20, so dividing by 20 gives the frame number.
        return Draw(*effect).At(100, 100).r / 20;
    };
    // Ten frames in 1000 ms are 100 ms each. The running times are 99, 100, 950 and 1210; the last
    // wraps round to 210, which is frame 2. Braces evaluate their elements from left to right,
    // which these steps rely on.
    EXPECT_THAT((std::array{frameAfter(99), frameAfter(1), frameAfter(850), frameAfter(260)}), ElementsAre(0, 1, 9, 2));

    static_cast<VumEffect&>(*effect).SetFps(0);
    EXPECT_EQ(effect->GetPlayOnceTime(), 1000);
    static_cast<VumEffect&>(*effect).SetFps(20);
    EXPECT_EQ(effect->GetPlayOnceTime(), 500);
    // The 210 ms already played are kept; at 50 ms a frame they now fall in frame 4.
    EXPECT_EQ(frameAfter(0), 4);
}

TEST_F(PackEffects, PlacingFollowsDirectionViewAndScaleType) {
    Generate(R"(
for name, mode in ("five", EIGHT_FROM_FIVE), ("one", EIGHT_FROM_ONE), ("two", TWO_FROM_ONE):
    put(f"/effect/ani/{name}.png", png(4, 4, lambda x, y: (255,) * 4))
    put(f"/effect/ani/{name}.vum", Pack([strip(".png", 1, (10, 0, 30, 10))] * len(STORED_DIRECTIONS[mode]), mode).encode())
)");
    engine.viewport = {60, 70, 260, 270};
    engine.worldScale = 2;
    const struct {
        const char* name;
        QVDIRECTION direction;
        std::function<void(IEffect&)> setUp;
        PixelBox drawn;
    } cases[] = {
        {"ani/five", QVDIR_RIGHT, [](IEffect&) {}, {50, 30, 70, 40}},
        {"ani/five", QVDIR_LEFT, [](IEffect& e) { e.SetScreenCrood(true); }, {70, 100, 90, 110}},
        {"ani/five", QVDIR_TOP, [](IEffect& e) { e.SetScaleType(QVEST_ONLY_SCALE_POS); }, {90, 60, 110, 70}},
        {"ani/five", QVDIR_TOP, [](IEffect& e) { e.SetScaleType(QVEST_ALLSCALE); }, {100, 60, 140, 80}},
        {"ani/five", QVDIR_TOP, [](IEffect& e) { e.SetScale(2, 1), e.SetRotationRadian(1.5708f); }, {30, 50, 40, 90}},
        {"ani/one", QVDIR_BOTTOM, [](IEffect& e) { e.SetScreenCrood(true); }, {87, 108, 100, 124}},
        {"ani/two", QVDIR_BOTTOMLEFT, [](IEffect& e) { e.SetScreenCrood(true); }, {70, 100, 90, 110}},
        {"ani/two", QVDIR_LEFT, [](IEffect&) {}, {}},
    };
    for (const auto& c : cases) {
        const auto effect = Start(c.name);
        effect->SetDirection(c.direction);
        c.setUp(*effect);
        effect->Update(0);
        EXPECT_EQ(Draw(*effect).BoundsOf(kWhite), c.drawn) << &c - cases;
    }
}

TEST_F(PackEffects, APackThatCannotBeReadShowsTheErrorPack) {
    // There is no error pack yet, so there is nothing to show instead and playing fails.
    EXPECT_THROW(Play("ani/first"), std::runtime_error);
    EXPECT_TRUE(log.Contains("加载资源失败：/effect/ani/first.vum"));

    Generate(R"(
put("/error/error.png", png(4, 4, lambda x, y: (255, 255, 0, 255)))
put("/error/error.vum", Pack([strip(".png", 1, (-10, -10, 10, 10))]).encode())
put("/effect/ani/junk.vum", "junk")
)");
    engine.asyncRead = true;
    // This pack's load has already failed by the time it is played, a different path from the
    // first read of the other two.
    animations.AsyncLoadAni("/effect/ani/late.vum", nullptr);
    engine.FinishReads();
    for (const char* name : {"ani/lost", "ani/junk", "ani/late"}) {
        EXPECT_EQ(Draw(*Start(name)).BoundsOf(kYellow), SquareAt(100, 100)) << name;
    }
}

TEST_F(PackEffects, OddPacksNeitherCrashNorShow) {
    Generate(R"(
frames = strip("/../red.png", 4, (-10, -10, 10, 10))
put("/effect/ani/empty.vum", Pack([[]]).encode())
put("/effect/ani/instant.vum", Pack([frames], time=3).encode())
put("/effect/ani/fancy.png", png(4, 4, lambda x, y: (255,) * 4))
put("/effect/ani/fancy.vum", Pack([strip(".png", 1, (0, 0, 9, 9))], system_level=2).encode())
)");
    // One pack has no frames, the other four frames in 3 ms, less than a millisecond each. Even
    // when looped they stop at once.
    for (const char* name : {"ani/empty", "ani/instant"}) {
        EXPECT_EQ(Start(name, true)->GetPlayState(), QVES_STOP) << name;
        VumBatch batch(&engine);
        EXPECT_TRUE(batch.SetAni(name));
        EXPECT_FALSE(batch.Update(100));
    }
    // The rectangle is 9 x 9, so 81 pixels. At the lower system level the same pack draws nothing.
    EXPECT_EQ(Draw(*Start("ani/fancy")).Count(kWhite), 81);
    engine.config.SetSystemLevel(QVCOMPUTERCONFIG_M);
    EXPECT_EQ(Draw(*Start("ani/fancy")).Count(kWhite), 0);
}

TEST_F(PackEffects, ACollectedPackComesBackAndAHeldOneStays) {
    const auto red = Start("ani/red"), blue = Start("ani/blue");
    blue->HoldRes();
    const auto redPack = animations.GetAni("/effect/ani/red.vum", false);
    const auto bluePack = animations.GetAni("/effect/ani/blue.vum", false);
    engine.Step(400'000);
    animations.GarbageCollection(engine.GetTick());
    // The handles do not keep a pack alive: red's is empty after the collection, while HoldRes has
    // kept blue's. The red effect must still draw, so it has to get its pack back.
    EXPECT_TRUE(!redPack && bluePack);
    EXPECT_EQ(Draw(*red).BoundsOf(kRed), SquareAt(100, 100));
}

TEST_F(PackEffects, ABatchShowsEachRectangleItsCell) {
    Generate(R"(
for n in 0, 1: put(f"/effect/water{n}.png", png(32, 32, lambda x, y: (x // 8 * 50, y // 8 * 50, n * 255, 255)))
put("/effect/water.vum", Pack([strip("0.png", 1, (0, 0, 1, 1)) + strip("1.png", 1, (0, 0, 1, 1))], time=200).encode())
)");
    VumBatch prototype(&engine);
    EXPECT_FALSE(prototype.SetAni("lost"));
    ASSERT_TRUE(prototype.SetAni("water"));
    VumBatch batch = prototype;
    // Cells count along rows of four: 5 is column 1, row 1, colour (50, 50), and 14 is column 2,
    // row 3, colour (100, 150). Cell 5 comes back after 14 to show that each rectangle keeps its
    // own.
    batch.PushARect({0, 0, 20, 20}, 5);
    batch.PushARect({20, 0, 40, 20}, 14);
    batch.PushARect({40, 0, 60, 20}, 5);
    // 310 ms in a loop of 200 leave 110, which is the second frame, the one with blue 255.
    EXPECT_TRUE(batch.Update(60) && batch.Update(250));

    // The collection falls between the last update and Render, so the batch must be able to draw
    // after it.
    engine.Step(400'000);
    animations.GarbageCollection(engine.GetTick());
    Renderer().Begin(kOpaqueBlack);
    batch.Render();
    const Frame screen = Screen();
    EXPECT_THAT((std::array{screen.At(10, 10), screen.At(30, 10), screen.At(50, 10)}),
                ElementsAre(Rgba{50, 50, 255}, Rgba{100, 150, 255}, Rgba{50, 50, 255}));
}

}  // namespace
