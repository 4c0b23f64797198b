/*
 * Plays generated effect files through GEffect and checks its node, its handlers and its loading,
 * both direct and in the background. Most calls work on the scene node that Load creates, so the
 * tests also pin down what they answer before a load, after an unload and after a failed load.
 * Time moves only when a test steps it with Run, and background loads report through the Heard
 * callback, whose lines collect in gHeard until Settle has let the loads finish. Caches, settings
 * and gHeard are shared by the whole process, so the fixture resets them around each test.
 */
#include "framework/effect/GEffect.h"

#include <gmock/gmock.h>

#include "framework/sprite/GSprite.h"
#include "render/AppSettings.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/manager/IMSceneManager.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"

namespace Fennibar {
namespace {

/// What the load callbacks heard, in order.
std::vector<std::string> gHeard;

// The context is a C string that tags the load, so "a" gives "a loaded outer" or "a failed". The
// effect's name is read only on success.
void Heard(IEffect* effect, bool ok, void* context) {
    gHeard.push_back(std::string(static_cast<const char*>(context)) +
                     (ok ? " loaded " + std::string(static_cast<GEffect*>(effect)->GetName()) : " failed"));
}

// One object can serve as both handlers, and the separate counters show which of the two was
// called.
class Reports final : public IEffectEndHandler, public IEffectStopHandler {
public:
    void OnEnd() override { ++ends; }
    void OnStop() override { ++stops; }
    int ends = 0, stops = 0;
};

/// Effect files written by the Python writers: "/fx/glow.amd" is a textured plane and a ribbon, each of one second;
/// "/fx/outer.amd" plays it as a sub-effect. The walker character is the host.
class Effects : public testing::Test {
protected:
    Effects() {
        // The list is global and would otherwise still hold the lines of the test before.
        gHeard.clear();
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
from formats.effect import Common, Element, Group, sub_effect
from formats.effect_kinds import Plane2D, Ribbon
from formats.material import TextureLayer
hero_files(emit)
emit("/fx/spark.png", png(2, 2, lambda x, y: (255, 200, 40, 255)))
plane = Element(PLANE_2D, end=1.0, common=Common(layers=[TextureLayer("/fx/spark.png")]), tail=Plane2D().encode())
ribbon = Element(RIBBON, end=1.0, common=Common(), tail=Ribbon(points=[(0, 0, 0), (0, 0, 1)], segments=8).encode())
emit("/fx/glow.amd", Group([plane, ribbon]).encode())
emit("/fx/outer.amd", Group([sub_effect("/fx/glow.amd", end=1.0)]).encode())
)"));
    }
    ~Effects() override {
        // The order matters: strict loading goes off before the remaining loads are finished, and
        // the caches are emptied last, so that no load still under way can fill them again.
        gSAppSettings.mStrictAsyncLoading = false;
        mStage.FinishLoads();
        MImageFileManager::GetInstance()->RemoveAll();
        MImageTextureManager::GetInstance()->RemoveAll();
    }

    void Settle() { mStage.Settle(); }
    static void Run(GEffect& effect, float seconds) {
        // The small slack absorbs the rounding of the summed steps: 0.3 seconds makes exactly
        // three steps of 0.1 and no fourth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) effect.UpdateNodeByElapseTime(0.1f, false);
    }

    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
};

TEST_F(Effects, PlaysRepeatsAndReportsItsEndsAndItsStopThroughTheHandlers) {
    GEffect effect;
    // Without a node, playing and setting a handler both return false instead of asserting.
    EXPECT_FALSE(effect.Play(1)) << "nothing loaded";
    EXPECT_FALSE(effect.SetStopHandler(nullptr));
    ASSERT_TRUE(effect.Load("/fx/glow.amd", "glow", true));
    EXPECT_EQ(effect.GetName(), "glow");
    EXPECT_TRUE(IMSceneManager::spSceneManager->GetModelNodeByName("glow"));
    EXPECT_FLOAT_EQ(effect.GetNode()->GetMaxAnimTime(), 1.0f);

    Reports reports, replaced;
    ASSERT_TRUE(effect.SetStopHandler(&replaced));
    // There is one stop handler at a time, so this call displaces the one set just before.
    ASSERT_TRUE(effect.SetStopHandler(&reports));
    ASSERT_TRUE(effect.SetEndHandler(&reports));
    // Two rounds of the one-second effect give the total time of 2 seconds checked next.
    ASSERT_TRUE(effect.Play(2));
    EXPECT_FLOAT_EQ(effect.GetTotalTime(), 2.0f);
    EXPECT_TRUE(effect.IsPlaying());
    // Half a second past the end. The end is reported once for the whole play, not once for each
    // of its two rounds.
    Run(effect, 2.5f);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(reports.ends, 1);
    EXPECT_EQ(reports.stops, 1);
    EXPECT_EQ(replaced.stops, 0) << "a replaced handler hears nothing";

    // The handlers are cleared while `reports` is still alive: it is declared after the effect and
    // so is destroyed first.
    effect.SetStopHandler(nullptr);
    effect.SetEndHandler(nullptr);
    ASSERT_TRUE(effect.Play(-1));
    // A count of -1 is stored as the largest 32-bit signed integer rather than as a special value.
    EXPECT_EQ(effect.GetNode()->GetRepeatTime(), 0x7FFFFFFF);
    Run(effect, 10.0f);
    EXPECT_TRUE(effect.IsPlaying()) << "-1 repeats for ever";
    effect.Pause();
    EXPECT_FALSE(effect.IsPlaying()) << "paused is not playing";
    effect.Resume();
    EXPECT_TRUE(effect.IsPlaying());
    effect.Stop();
    // The count is still the 1 from the first play, although this Stop ended a running effect.
    EXPECT_EQ(reports.stops, 1) << "cleared handlers hear nothing";

    // Unloading takes the node out of the scene and clears the name, which leaves the object ready
    // for another Load.
    EXPECT_TRUE(effect.Unload());
    EXPECT_FALSE(IMSceneManager::spSceneManager->GetModelNodeByName("glow"));
    EXPECT_EQ(effect.GetName(), "");
    EXPECT_FALSE(effect.Load("/fx/missing.amd", "none", true));
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(Effects, PlacesScalesTurnsAndTintsItsNode) {
    GEffect effect;
    // The result is false because there is no node to scale, yet the value is stored and can be
    // read back.
    EXPECT_FALSE(effect.SetScale(2.0f));
    EXPECT_FLOAT_EQ(effect.GetScale(), 2.0f) << "kept while nothing is loaded";
    const _GMatrix33 identity = effect.GetRotation();
    EXPECT_FLOAT_EQ(identity.m[0][0] + identity.m[1][1] + identity.m[2][2], 3.0f);
    ASSERT_TRUE(effect.Load("/fx/glow.amd", "glow", false));

    effect.SetScale(3.0f);
    EXPECT_EQ(M2G(effect.GetNode()->GetLocalScale()), (_GVector3{3, 3, 3}));
    effect.SetScale(_GVector3{1, 2, 3});
    EXPECT_EQ(M2G(effect.GetNode()->GetLocalScale()), (_GVector3{1, 2, 3}));
    // GetScale has one number for three axes; after the scale (1, 2, 3) it gives 3.
    EXPECT_FLOAT_EQ(effect.GetScale(), 3.0f);

    effect.SetPosition({4, 5, 6});
    EXPECT_EQ(effect.GetPosition(), (_GVector3{4, 5, 6}));
    // The matrix is not symmetric, with -1 at [0][2] and 1 at [2][0], so a transposed copy on the
    // way in or out would fail the comparison.
    _GMatrix33 quarter;  // a quarter turn about y
    quarter.m[0][2] = -1;
    quarter.m[1][1] = 1;
    quarter.m[2][0] = 1;
    effect.SetRotation(quarter);
    const _GMatrix33 turned = effect.GetRotation();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) EXPECT_EQ(turned.m[row][column], quarter.m[row][column]);
    }
    // The 3x3 rotation goes into a 4x4 matrix, whose last corner has to remain 1 for it to stay a
    // plain rotation.
    EXPECT_EQ(effect.GetNode()->GetLocalRotation().m[3][3], 1.0f);

    // Each mask must come back bit for bit. 0x7F010203 has four different bytes, so exchanged
    // channels would show as well as rounding.
    for (const uint32_t argb : {0xFFFFFFFFu, 0x80FF4020u, 0x00000000u, 0x7F010203u}) {
        effect.SetColorMask(argb);
        EXPECT_EQ(effect.GetColorMask(), argb);
    }

    effect.SetLocation({120, 80});
    // The 2D position is read from the node after an update; no time passes in it, so the
    // animation does not move on.
    effect.UpdateNodeByElapseTime(0, true);
    EXPECT_EQ(effect.GetNode()->Get2DPosX(), 120);
    EXPECT_EQ(effect.GetNode()->Get2DPosY(), 80);
    effect.SetActive(false);
    EXPECT_FALSE(effect.IsActive());
    effect.SetVisible(false);
    EXPECT_FALSE(effect.IsVisible());

    _GVector3 corners[8];
    effect.GetAnimOBox(corners);
    const MBox& local = effect.GetNode()->GetLocalBoundingBox();
    MVector3 placed;
    // The expected corner is the local box's vertex carried through the node's world matrix, which
    // holds the position, turn and scale set above.
    Vec3TransformCoord(placed, local.mVertices[0], effect.GetNode()->GetWorldMatrix());
    EXPECT_EQ(corners[0], M2G(placed));
}

// The ribbon bends to the target it is given: its box reaches out to it.
TEST_F(Effects, TheRibbonTargetAndItsTextureScalesReachTheRibbon) {
    GEffect effect;
    ASSERT_TRUE(effect.Load("/fx/glow.amd", "glow", true));
    const auto& asset = static_cast<const MAssetNode&>(*effect.GetNode());
    ASSERT_EQ(asset.GetEffectNodes().size(), 2u);
    // The nodes keep the order of the file's group: the plane is 0 and the ribbon is 1.
    const MEffectNodePtr ribbon = asset.GetEffectNodes()[1];
    effect.Play(1);
    Run(effect, 0.3f);
    EXPECT_LT(ribbon->GetWorldBoundingBox().mMax.x, 4.0f);
    ASSERT_TRUE(effect.SetRibbonTarget({6, 0, 0}));
    ASSERT_TRUE(effect.SetRibbonUVScale(2, 3));
    // Both runs together take 0.6 of the effect's one second, so the ribbon is still playing when
    // it is measured. Its box ends below x = 4 without the target and passes 5.5 with the target
    // at x = 6.
    Run(effect, 0.3f);
    EXPECT_GT(ribbon->GetWorldBoundingBox().mMax.x, 5.5f);

    GEffect character;
    ASSERT_TRUE(character.Load("/model/hero/hero.amd", "walker", false)) << "any model makes an effect";
    EXPECT_FALSE(character.SetRibbonTarget({6, 0, 0})) << "only effect assets have ribbons";
    // The character has a node, so the refusal here comes from the kind of the node and not from a
    // missing load.
    EXPECT_FALSE(character.SetStopHandler(nullptr));
}

TEST_F(Effects, HangsOnASpriteOnceAndComesOffAgain) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    GSprite absent;  // nothing loaded: no node in the scene
    GEffect effect;
    const _GMatrix44 local;
    // False covers a failed attachment too. A caller that needs to know whether the effect itself
    // was loaded has to look at its node.
    EXPECT_FALSE(effect.Load("/fx/glow.amd", "glow", &absent, "", local, true));
    ASSERT_TRUE(effect.GetNode()) << "loaded, only not attached";
    EXPECT_TRUE(effect.AttachToObject(&hero, "", local));
    EXPECT_EQ(effect.GetNode()->GetParent(), hero.GetNode().Get());
    // A second attach is refused even for the same host and leaves the first in place;
    // DetachFromObject has to come before a new one.
    EXPECT_FALSE(effect.AttachToObject(&hero, "", local)) << "already attached";
    EXPECT_EQ(effect.GetNode()->GetParent(), hero.GetNode().Get());
    EXPECT_TRUE(effect.DetachFromObject());
    EXPECT_EQ(effect.GetNode()->GetParent(), nullptr);
    EXPECT_FALSE(effect.DetachFromObject());

    GEffect held;
    ASSERT_TRUE(held.Load("/fx/glow.amd", "held", &hero, "", local, true));
    EXPECT_EQ(held.GetNode()->GetParent(), hero.GetNode().Get());
}

// With strict loading on, any file the main thread opens asserts: the background read must have listed every file,
// the sub-effect's group and its texture too.
TEST_F(Effects, LoadsInTheBackgroundWithEveryFileReadOffTheMainThread) {
    GSprite hero;
    // The host is loaded directly, on this thread, so it has to be in place before strict loading
    // is switched on.
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    gSAppSettings.mStrictAsyncLoading = true;
    GEffect outer, onHero;
    // The context parameter is a plain void pointer, hence the const_cast on the literal; the
    // callback only reads it.
    outer.LoadAsync("/fx/outer.amd", "outer", nullptr, "", _GMatrix44(), &Heard, const_cast<char*>("a"),
                    kFileSystemStreams, true);
    onHero.LoadAsync("/fx/glow.amd", "glow", &hero, "", _GMatrix44(), &Heard, const_cast<char*>("b"),
                     kFileSystemStreams, true);
    // LoadAsync returns before any callback is made, and the results come while Settle runs.
    EXPECT_TRUE(gHeard.empty());
    Settle();
    // The two loads may finish in either order, so only the set of lines is compared.
    EXPECT_THAT(gHeard, testing::UnorderedElementsAre("a loaded outer", "b loaded glow"));
    EXPECT_TRUE(MImageTextureManager::GetInstance()->GetData("/fx/spark.png"));
    EXPECT_TRUE(IMSceneManager::spSceneManager->GetModelNodeByName("outer"));
    EXPECT_EQ(onHero.GetNode()->GetParent(), hero.GetNode().Get());
}

TEST_F(Effects, ABackgroundLoadSkipsADeletedEffectAndReportsAFailedRead) {
    // Held by pointer so that the effect can be deleted while its load is still pending.
    auto gone = std::make_unique<GEffect>();
    gone->LoadAsync("/fx/glow.amd", "gone", nullptr, "", _GMatrix44(), &Heard, const_cast<char*>("a"),
                    kFileSystemStreams, true);
    GEffect missing;
    missing.LoadAsync("/fx/missing.amd", "missing", nullptr, "", _GMatrix44(), &Heard, const_cast<char*>("b"),
                      kFileSystemStreams, true);
    gone.reset();
    Settle();
    // Exactly one line is expected: the deleted effect's callback is not called at all, while the
    // failed read does reach its own.
    EXPECT_THAT(gHeard, testing::ElementsAre("b failed"));
    EXPECT_FALSE(IMSceneManager::spSceneManager->GetModelNodeByName("gone"));
    EXPECT_FALSE(missing.GetNode());
}

}  // namespace
}  // namespace Fennibar
