/*
 * Checks how Live2D sprites load, draw, move, speak and survive failures, by the pixels and sound
 * they really produce. A Python script generates small models whose red square has a known place,
 * so an expected picture is plain arithmetic on its edges. One group of tests makes sprites
 * directly on an engine, the other through a world that also deletes them and restores their
 * textures. Reads in the background reach a sprite only when the engine steps or finishes them, so
 * the tests control when a texture arrives.
 */
#include <gtest/gtest.h>

#include "audio/MSoundManager.h"
#include "support/audio/FreshSound.h"
#include "support/base/LogCapture.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/world/WorldStage.h"
#include "world/sprites/Live2dSprite.h"

using namespace Zandrel;

namespace {

/// Models of one red square 40 pixels wide at (20, 20) of a 100 by 100 canvas, which PARAM_X moves 30 pixels right
/// from 0 to 1. Each NAME of the list starts PARAM_X at its value; "empty" has a motion group without motions, "talk"
/// a motion that says "/live/talk/hello.wav" (a tone of peak 0.5); the damaged ones are named for their fault.
const char* const kModels = R"(
from formats.live2d import *
red = png(8, 8, lambda x, y: (255, 0, 0, 255))
vertices, triangles = quad(20, 20, 40, 40)
moved = Deformation(0, [(0, [(0, 0)] * 4), (1, [(30, 0)] * 4)])
params = [Param("PARAM_X", 0, 1, 0), Param("PARAM_MOUTH_OPEN_Y", 0, 1, 0), Param("PARAM_ANGLE_X", -30, 30, 0)]
model = Model(100, 100, params, [Part("PARTS_FACE")], [Mesh("face", 0, 0, vertices, triangles, [moved])]).encode()
still = to_json({"curves": [{"id": "PARAM_ANGLE_X", "keys": [[0, 0]]}], "duration": 500})
def face(name, x=0, model=model, texture="red.png", **more):
    settings = {"model": name + ".dfm", "textures": [texture], "init_param": [{"id": "PARAM_X", "val": x}],
                "motions": {"idle": [{"file": "idle.json"}]}}
    settings.update(more)
    put(f"/live/{name}/{name}.model.json", to_json(settings))
    put(f"/live/{name}/{name}.dfm", model)
    put(f"/live/{name}/red.png", red)
    put(f"/live/{name}/idle.json", still)
face("face")
face("half", 0.5)
face("right", 1)
face("empty", motions={"idle": [{"file": "idle.json"}], "empty": []})
face("talk", motions={"talk": [{"file": "idle.json", "sound": "hello.wav"}]})
face("cut", model=model[:-9])
face("missingtexture", texture="none.png")
put("/live/notjson/notjson.model.json", b"{ model")
)";

class Live2dTest : public testing::Test, protected EffectStage {
protected:
    Live2dTest() {
        // As the world does.
        live2d::framework::Live2DFramework::setPlatformManager(&mPlatform);
        Generate(kModels);
        Files().Write("/live/talk/hello.wav", SoundFile("wav(tone(1.0, 441, peak=0.5))"));
    }

    /// What the sprite draws on a black screen, after a frame of 16 ms.
    Frame Shot(Live2dSprite& sprite) {
        engine.Step(16);
        return Draw(sprite);
    }

    // The framework holds a bare pointer to mPlatform. It is cleared here because members are
    // destroyed only after this body has run.
    ~Live2dTest() { live2d::framework::Live2DFramework::setPlatformManager(nullptr); }

    Live2dPlatformManager mPlatform;
    LogCapture log;
};

constexpr Rgba kOpaqueRed{255, 0, 0};

/// How many pixels differ by more than filtering through a target of the screen's size may make them.
int CountDifferences(const Frame& a, const Frame& b) {
    int differences = 0;
    // Walks the pixels of a by index, so b must have at least as many; both are shots of the same
    // screen.
    for (size_t i = 0; i < a.Pixels().size(); ++i) differences += !a.Pixels()[i].IsNear(b.Pixels()[i], 4);
    return differences;
}

// The square spans 20 to 60 and PARAM_X moves it by up to 30, so 0.5 gives 35 to 75. At location
// (10, 5) and scale 2 the left edge of "right" is 10 + 2 * 50 = 110 and its top is 5 + 2 * 20 =
// 45.
TEST_F(Live2dTest, AParameterMovesTheDrawnMeshAsTheFileDeformsIt) {
    const struct {
        const char* name;
        CPOINT location;
        float scale;
        PixelBox red;
    } cases[] = {
        {"face", {0, 0}, 1, {20, 20, 60, 60}},
        {"half", {0, 0}, 1, {35, 20, 75, 60}},
        {"right", {0, 0}, 1, {50, 20, 90, 60}},
        {"right", {10, 5}, 2, {110, 45, 190, 125}},
    };
    for (const auto& c : cases) {
        Live2dSprite sprite(&engine, c.name, false);
        sprite.SetLocation(c.location);
        sprite.SetScale(c.scale);
        EXPECT_EQ(Shot(sprite).BoundsOf(kOpaqueRed, 2), c.red) << c.name << " at scale " << c.scale;
    }
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror"));
}

TEST_F(Live2dTest, ThroughItsOffscreenTargetItDrawsAsItDoesDirectly) {
    Live2dSprite sprite(&engine, "half", false);
    sprite.SetLocation({30, 40});
    const Frame direct = Shot(sprite);
    ASSERT_EQ(direct.BoundsOf(kOpaqueRed, 2), (PixelBox{65, 60, 105, 100}));

    // This scissor encloses the whole square, so it forces the offscreen target without clipping
    // anything, and the two pictures must agree.
    sprite.SetScissor(0, 0, 200, 200);
    ASSERT_TRUE(sprite.HasOffscreenTarget());
    EXPECT_EQ(CountDifferences(Shot(sprite), direct), 0);
    // The square reaches from 65 to 105, so a scissor 80 wide leaves 65 to 80 of it.
    sprite.SetScissor(0, 0, 80, 200);
    EXPECT_EQ(Shot(sprite).BoundsOf(kOpaqueRed, 2), (PixelBox{65, 60, 80, 100})) << "clipped at its right edge";
}

TEST_F(Live2dTest, TranslucencyTakesATargetThatFullOpacityGivesBackUnlessClipped) {
    Live2dSprite sprite(&engine, "face", false);
    sprite.SetAlpha(128);
    EXPECT_TRUE(sprite.HasOffscreenTarget());
    // Opaque red at alpha 128 over black leaves 255 * 128 / 255 = 128.
    EXPECT_TRUE(Shot(sprite).At(40, 40).IsNear({128, 0, 0}, 2));
    sprite.SetAlpha(255);
    EXPECT_FALSE(sprite.HasOffscreenTarget());

    // Two reasons now ask for the target. Returning to full opacity removes only one of them, so
    // the target has to stay while the scissor is set.
    sprite.SetScissor(0, 0, 200, 200);
    sprite.SetAlpha(128);
    sprite.SetAlpha(255);
    EXPECT_TRUE(sprite.HasOffscreenTarget()) << "the scissor keeps it";
    EXPECT_EQ(Shot(sprite).At(40, 40), kOpaqueRed);
}

// Each fault is tried with textures read at once and in the background. The sprite exists in
// either case, draws nothing and leaves a line that names the file.
TEST_F(Live2dTest, AFileThatCannotBeReadFailsThatSpriteAloneWithALogLine) {
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"absent", "cannot read /live/absent/absent.model.json"},
        {"notjson", "/live/notjson/notjson.model.json is not a settings file"},
        {"cut", "/live/cut/cut.dfm: cut in the keys of face"},
        {"missingtexture", "cannot load the texture /live/missingtexture/none.png"},
    };
    for (const auto& c : cases) {
        for (const bool async : {false, true}) {
            Live2dSprite sprite(&engine, c.name, async);
            engine.FinishReads();
            EXPECT_EQ(Shot(sprite).Count(kOpaqueRed, 2), 0) << c.name;
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
            // A sprite that failed to load still receives the calls of a running game; none of
            // them may crash.
            sprite.PlayAction("idle");
            sprite.SetLookAtPoint(1, 1);
            sprite.SetAlpha(100);
            sprite.UpdateAction(16);
        }
    }
    Live2dSprite healthy(&engine, "face", false);
    EXPECT_EQ(Shot(healthy).BoundsOf(kOpaqueRed, 2), (PixelBox{20, 20, 60, 60})) << "nothing else stops";
}

TEST_F(Live2dTest, WithAsynchronousTexturesItDrawsNothingUntilTheyHaveArrived) {
    Live2dSprite sprite(&engine, "face", true);
    EXPECT_TRUE(sprite.IsTexturesLoading());
    // Drawn without a step of the engine, which would hand over whatever read the worker has finished by then.
    EXPECT_EQ(Draw(sprite).Count(kOpaqueRed, 2), 0);
    // The worker has to be done before its results are handed over. Only after both calls does the
    // sprite count as loaded.
    engine.WaitForWorker();
    engine.FinishReads();
    EXPECT_FALSE(sprite.IsTexturesLoading());
    EXPECT_EQ(Shot(sprite).BoundsOf(kOpaqueRed, 2), (PixelBox{20, 20, 60, 60}));
}

// The group "empty" is in the settings but lists no motion, while "none" is not there at all. Both
// are refused before the current action is touched, so "idle" stays.
TEST_F(Live2dTest, AGroupWithoutMotionsPlaysNothingAndKeepsTheCurrentAction) {
    Live2dSprite sprite(&engine, "empty", false);
    EXPECT_TRUE(sprite.PlayAction("idle"));
    EXPECT_EQ(sprite.GetCurActionName(), "idle");
    EXPECT_FALSE(sprite.PlayAction("empty"));
    EXPECT_FALSE(sprite.PlayAction("none"));
    EXPECT_EQ(sprite.GetCurActionName(), "idle");
}

/// The sound manager as a new game finds it.
class Live2dSoundTest : public Live2dTest {
protected:
    Live2dSoundTest() { ResetSound(); }

    // Bound before the constructor's body resets the sound, so the reset must keep the same
    // manager.
    Fennibar::MSoundManager& mSound = *Fennibar::MSoundManager::GetInstance();
};

TEST_F(Live2dSoundTest, AMotionPlaysItsSound) {
    Live2dSprite sprite(&engine, "talk", false);
    ASSERT_TRUE(sprite.PlayAction("talk"));
    EXPECT_NEAR(LeftPeak(Sink(4410)), 0.5, 0.01);
}

TEST_F(Live2dSoundTest, TheMouthFollowsTheLevelOfAPlayingVoice) {
    Live2dSprite sprite(&engine, "face", false);
    const Fennibar::IMAudioPtr voice = mSound.PlayEffectFile("/live/talk/hello.wav", 1, false);
    sprite.SetLipSyncVoice(voice);
    sprite.SetLipSyncScale(0.5f);
    // The voice needs to have played a little before the first update, or there would be no level
    // to follow.
    Sink(4410);
    // From 0 to 0.5 is a jump: 0.8 of the level. Then 0.1 of the level and 0.9 of the mouth.
    for (const float mouth : {0.4f, 0.41f, 0.419f}) {
        // With a level of 0.5 the mouth goes to 0.8 * 0.5 = 0.4, then to 0.05 + 0.9 * 0.4 = 0.41,
        // then to 0.05 + 0.9 * 0.41 = 0.419. The parameter takes the lip sync scale and the weight
        // on top: 0.4 * 0.5 * 0.8 = 0.16.
        engine.Step(16);
        sprite.UpdateAction(16);
        EXPECT_NEAR(sprite.GetMouthValue(), mouth, 2e-3);
        EXPECT_NEAR(sprite.getLive2DModel()->getParamFloat("PARAM_MOUTH_OPEN_Y"), mouth * 0.5f * 0.8f, 2e-3)
            << "weighed 0.8 over its saved 0";
    }
    // Runs the voice past its end. The mouth then holds its last value and does not fall back to
    // 0.
    Sink(44100);
    engine.Step(16);
    sprite.UpdateAction(16);
    EXPECT_NEAR(sprite.GetMouthValue(), 0.419f, 2e-3) << "a voice that has ended moves it no more";
}

TEST_F(Live2dTest, TheLookAtPointEasesTowardATouch) {
    Live2dSprite sprite(&engine, "face", false);
    sprite.SetLocation({50, 50});
    sprite.SetScale(2);
    // The canvas of 100 drawn at scale 2 from x 50 ends at 50 + 200 = 250. Its top edge counts as
    // 1, so the look-at y grows upward while the screen's y grows downward.
    sprite.SetLookAtPoint(250, 50);  // the canvas' top right corner
    float lastX = 0;
    int frames = 0;
    // Stops as soon as the goal is reached; the limit of 200 frames keeps a sprite that never
    // arrives from hanging the test.
    for (; frames < 200 && sprite.GetLookAtX() < 1; ++frames) {
        engine.Step(16);
        sprite.UpdateAction(16);
        ASSERT_GE(sprite.GetLookAtX(), lastX);
        lastX = sprite.GetLookAtX();
    }
    EXPECT_GT(frames, 5) << "eased, not jumped";
    EXPECT_EQ(sprite.GetLookAtX(), 1);
    EXPECT_EQ(sprite.GetLookAtY(), 1);
    sprite.ResetLookAtPoint();
    // A reset eases as well, and within 100 frames it has to land on exactly 0.
    for (int i = 0; i < 100; ++i) engine.Step(16), sprite.UpdateAction(16);
    EXPECT_EQ(sprite.GetLookAtX(), 0);
}

class Live2dWorldTest : public testing::Test, protected WorldStage {
protected:
    Live2dWorldTest() : WorldStage(kModels, 200, 200) {}

    // Draws the shown sprites in list order onto black. The step comes first, so reads that have
    // finished are handed over before the picture is taken.
    Frame DrawAll() {
        engine.Step(16);
        Renderer().Begin(kOpaqueBlack);
        for (Live2dSprite* sprite : shown) sprite->Render(nullptr);
        return Screen();
    }

    // Plain pointers to sprites that the world made and that are deleted through it; a deleted one
    // must not stay here, as DrawAll would use it.
    std::vector<Live2dSprite*> shown;
};

TEST_F(Live2dWorldTest, LosingTheContextBringsBackTheSamePixels) {
    shown = {world->NewLive2dSprite("face", false), world->NewLive2dSprite("right", true)};
    shown[1]->SetLocation({0, 100});
    shown[1]->SetAlpha(200);
    engine.WaitForWorker();
    engine.FinishReads();
    const Frame before = DrawAll();
    // Only the first sprite is opaque. The second, drawn at alpha 200, is too dark to count, which
    // leaves one square of 40 by 40.
    ASSERT_EQ(before.Count(kOpaqueRed, 2), 40 * 40);

    // The device is lost first and the world restores the textures afterwards. Comparing whole
    // frames also covers the translucent sprite, which draws through a target of its own.
    ResetDevice();
    world->OnReloadAllTexture();
    EXPECT_EQ(DrawAll(), before);
}

/// Under the thread sanitizer too: the worker reads and decodes textures of sprites that may be gone.
using Live2dWorldThreads = Live2dWorldTest;

// Mixes good and missing textures, background and immediate reads, and early deletion. A step in
// every tenth round hands over reads while sprites still come and go.
TEST_F(Live2dWorldThreads, AHundredSpritesComeAndGoWhateverTheirReadsAreDoing) {
    for (int round = 0; round < 100; ++round) {
        Live2dSprite* sprite = world->NewLive2dSprite(round % 3 ? "face" : "missingtexture", round % 2 == 0);
        // The round is at most 99, so every sprite is translucent and needs an offscreen target.
        sprite->SetAlpha(static_cast<uint8_t>(round));
        if (round % 4 == 0) {
            world->DeleteLive2dSprite(sprite);  // its read may still be on its way
        } else {
            shown.push_back(sprite);
        }
        if (round % 10 == 0) engine.Step(16);
    }
    // Every fourth of the 100 rounds deleted its sprite at once, 25 in all, so 75 are left.
    EXPECT_EQ(world->GetLive2dSpriteCount(), 75u);
    // Lets the reads of deleted sprites end as well, so a result that reaches for a sprite already
    // gone would show here.
    engine.WaitForWorker();
    engine.FinishReads();
    DrawAll();
    for (Live2dSprite* sprite : shown) world->DeleteLive2dSprite(sprite);
    // Deleting null is allowed and must not change the count.
    world->DeleteLive2dSprite(nullptr);
    EXPECT_EQ(world->GetLive2dSpriteCount(), 0u);
}

}  // namespace
