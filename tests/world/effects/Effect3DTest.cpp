/*
 * Drives effects read from .aef files through loading, playing, placing and hanging on characters,
 * and compares their 2D play state with the nodes they put into the shared scene. The fixture
 * generates the files, and Make gives a test an effect whose events land in mEars. The test loads
 * it at once, or asynchronously with Settle to finish the load, and then moves time on through
 * Update on the effect or UpdateAction on the character that carries it. An effect handed to a
 * character belongs to it, so tests with characters release these first and tick the effect
 * manager last.
 */
#include "world/effects/C3DEffect.h"

#include <gmock/gmock.h>

#include "framework/sprite/GSprite.h"
#include "scene/manager/IMSceneManager.h"
#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/fx/SpriteFiles.h"
#include "world/effects/EffectManager.h"
#include "world/sprites/C3DSprite.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

/// Writes down what it hears.
struct Ears : IEffectNotify {
    void OnStop(IEffect*) override { heard.push_back("stop"); }
    void OnEnd(IEffect*) override { heard.push_back("end"); }
    // The outcome goes into the word itself, so one list checks both the order of events and
    // whether a load succeeded.
    void OnAsyncLoaded(IEffect*, bool ok) override { heard.push_back(ok ? "loaded" : "failed"); }
    std::vector<std::string> heard;
};

/// "effect/fx/glow.aef" is an effect of one second (a plane and a ribbon); the walker character is a host.
class Effects3D : public testing::Test {
protected:
    // The manager is put on the engine before a test makes any character, because characters are
    // given just the engine and yet play effects by name. The composite has 10 frames at 10 a
    // second, so it lasts one second, as long as its clip.
    Effects3D() {
        mEngine.effectManager = &mEffects;
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D, Ribbon
model = hero_files(emit)
plane = Element(PLANE_2D, end=1.0, common=Common(), tail=Plane2D().encode())
ribbon = Element(RIBBON, end=1.0, common=Common(), tail=Ribbon(points=[(0, 0, 0), (0, 0, 1)]).encode())
emit("/effect/fx/glow.aef", Group([plane, ribbon]).encode())
emit("/model/3_shero/default.spr", Asset(SPRITE_MODEL, body=model.encode()).encode())
from formats.animation import clip, composite
emit("/effect/geffect/spell.efct.xml", composite([clip("3d/effect/fx/glow")], total_frames=10, fps=10).encode())
)"));
    }
    // Loads still under way are finished first, while everything they may report to exists. The
    // sprite pool goes next, by hand, before the members are destroyed.
    ~Effects3D() override {
        mStage.FinishLoads();
        mPool.reset();
    }

    // The type is checked ahead of the downcast, and the ears are attached before the caller
    // starts a load, so that the load's own event is heard as well.
    std::unique_ptr<C3DEffect> Make(const std::string& name) {
        std::unique_ptr<IEffect> effect(mEffects.CreateEffect(name, false));
        EXPECT_TRUE(effect);
        EXPECT_EQ(effect->GetType(), QVET_3D);
        auto* const made = static_cast<C3DEffect*>(effect.release());
        made->AddNotify(&mEars);
        return std::unique_ptr<C3DEffect>(made);
    }
    void Settle() { mStage.Settle(); }

    SpriteWorld mWorld{false};  // the game makes the scene
    // Stands before mEngine, a reference into it, and before mEffects, which takes the engine's
    // address. Members die in reverse order, so the engine outlives the effect manager.
    LoadingGame mStage;
    LightEngine& mEngine = mStage.engine;
    EffectManager mEffects{&mEngine};
    Ears mEars;
    std::unique_ptr<GMSpriteManager> mPool = std::make_unique<GMSpriteManager>(&mEngine);
};

TEST_F(Effects3D, PlaysTheEffectFileOfItsNameAndReportsItsEndAndStop) {
    // Mixed separators on purpose: the leading "3d/" is dropped, backslashes become slashes and
    // ".aef" is added, which gives "effect/fx/glow.aef".
    const auto effect = Make("3d/effect\\fx\\glow");
    EXPECT_EQ(effect->GetFile(), "effect/fx/glow.aef");
    EXPECT_FALSE(effect->AttachToObject(nullptr, "", _GMatrix44(), false)) << "before AssureResource";
    EXPECT_EQ(effect->GetPlayOnceTime(), 0);
    ASSERT_EQ(effect->AssureResource(false), QVEARR_RESREADY);
    EXPECT_EQ(effect->GetPlayState(), QVES_STOP);
    EXPECT_EQ(effect->GetPlayOnceTime(), 1000);
    EXPECT_TRUE(IMSceneManager::spSceneManager->GetModelNodeByName(effect->Get3DEffect()->GetName()));

    effect->SetLoopNum(2);
    ASSERT_TRUE(effect->Play());
    EXPECT_TRUE(effect->Get3DEffect()->IsPlaying());
    QVBase base;
    EXPECT_TRUE(effect->GetBase(base));
    EXPECT_EQ(base, (QVBase{{-20, 0}, {20, 0}}));
    // Counts the updates that answer true. Two loops of 1000 ms take 20 steps of 100 ms and the
    // twentieth answers false, which leaves 19. The limit of 100 keeps an effect that does not end
    // from hanging the test.
    int updates = 0;
    while (effect->Update(100) && updates < 100) ++updates;
    EXPECT_EQ(updates, 19) << "two loops of a second: the twentieth update ends it";
    // The first loop is reported as "end" and the last one as "stop" alone. With a single loop, as
    // in the next test, there is no "end" at all.
    EXPECT_THAT(mEars.heard, testing::ElementsAre("end", "stop"));
    EXPECT_EQ(effect->GetPlayState(), QVES_STOP) << "it stopped itself";
    mEars.heard.clear();
    EXPECT_FALSE(effect->Stop()) << "nothing left for the owner to stop";
    EXPECT_TRUE(mEars.heard.empty());

    effect->SetPlayMode(QVPM_TIME);
    ASSERT_TRUE(effect->Play());
    EXPECT_EQ(effect->Get3DEffect()->GetNode()->GetRepeatTime(), 0x7FFFFFFF) << "time mode plays without end";
    effect->Pause();
    EXPECT_FALSE(effect->GetBase(base)) << "no base while paused";
    // Cleared after the pause, so the list holds just what Resume and Stop report: Resume adds
    // nothing and Stop adds one word.
    mEars.heard.clear();
    effect->Resume();
    effect->Stop();
    EXPECT_THAT(mEars.heard, testing::ElementsAre("stop")) << "told once";
}

// Whether the world updates the effect or the character it hangs on advances its 3D side, the frame in which the 3D
// side stops is the one in which the 2D side does.
TEST_F(Effects3D, AnEffectThatEndsByItselfEndsOnBothSidesInTheSameFrame) {
    // A character is given back with Release rather than deleted, so it is held by a plain
    // pointer.
    auto* const hero = new C3DSprite(&mEngine, "3_shero", false);
    ASSERT_TRUE(hero->IsModelValid());
    for (const bool onCharacter : {false, true}) {
        auto effect = Make("3d/effect/fx/glow");
        ASSERT_EQ(effect->AssureResource(false), QVEARR_RESREADY);
        const MModelNodePtr node = effect->Get3DEffect()->GetNode();  // outlives the effect, which the sprite drops
        // Taken before release() empties the unique_ptr, because the effect is still questioned
        // afterwards. On the character it is read even after the frame in which it stops, so the
        // character has to keep it through that update.
        C3DEffect* const played = effect.get();
        if (onCharacter) {
            hero->PlayEffect(effect.release(), {0, 0}, 1, "hand", false);  // the character owns it now
        } else {
            effect->SetLoopNum(1);
            ASSERT_TRUE(effect->Play());
        }
        ASSERT_TRUE(node->IsPlaying()) << onCharacter;
        mEars.heard.clear();
        int frames = 0;
        bool answered = true;
        // Runs until the 3D side stops, and after each frame asks whether the 2D side agrees. One
        // loop of 1000 ms gives 10 frames; the limit of 20 ends the loop if the node plays on.
        while (node->IsPlaying() && frames < 20) {
            ++frames;
            // One of the two drives the effect in each round. On the character, UpdateAction alone
            // has to advance both sides, and Update is not called on the effect directly.
            if (onCharacter) {
                hero->UpdateAction(100);
            } else {
                answered = played->Update(100);
            }
            EXPECT_EQ(played->GetPlayState() == QVES_PLAYING, node->IsPlaying()) << onCharacter << " frame " << frames;
        }
        EXPECT_EQ(frames, 10) << "a second of 100 ms frames; " << onCharacter;
        if (!onCharacter) {
            EXPECT_FALSE(answered) << "its last update says so";
        }
        EXPECT_THAT(mEars.heard, testing::ElementsAre("stop")) << "told once; " << onCharacter;
        mEars.heard.clear();
    }
    // An update of zero time moves no animation but lets the character drop the effect that has
    // stopped, so the count is read after it.
    hero->UpdateAction(0);
    EXPECT_EQ(hero->GetBoundEffectCount(), 0u);
    hero->Release();
    mEffects.OnTick();
}

// Two effects of the same file must not share a scene name, or a lookup by name could find the
// wrong one. The "Effect_" prefix is also what the composite test counts by.
TEST_F(Effects3D, EachEffectHasItsOwnSceneObject) {
    const auto first = Make("3d/effect/fx/glow");
    const auto second = Make("3d/effect/fx/glow");
    ASSERT_EQ(first->AssureResource(false), QVEARR_RESREADY);
    ASSERT_EQ(second->AssureResource(false), QVEARR_RESREADY);
    // Kept as a std::string, so that the comparison below is one of text.
    const std::string name = first->Get3DEffect()->GetName();
    EXPECT_NE(name, second->Get3DEffect()->GetName());
    EXPECT_THAT(std::string(first->Get3DEffect()->GetName()), testing::StartsWith("Effect_"));
}

TEST_F(Effects3D, MapsTheTwoDimensionalPlacementIntoTheScene) {
    const auto effect = Make("3d/effect/fx/glow");
    ASSERT_EQ(effect->AssureResource(false), QVEARR_RESREADY);
    // The plane's x stays x, the third value becomes the height y, and the plane's y becomes a
    // negative z stretched by 1 / GetYScale(). The first two lose their fractions: 100.7 gives
    // 100, and 50.2 gives -50 / GetYScale().
    effect->SetLocation3D(100.7f, 50.2f, 7);
    effect->Update3DPos();
    const _GVector3 at = effect->Get3DEffect()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 100);
    EXPECT_FLOAT_EQ(at.y, 7);
    EXPECT_FLOAT_EQ(at.z, -50 / C3DSprite::GetYScale());

    // The 2D scale has no height: its x goes to x, its y goes to z, and the scene's y stays 1.
    // Set3DScale then replaces all three values.
    effect->SetScale(2, 3);
    EXPECT_EQ(M2G(effect->Get3DEffect()->GetNode()->GetLocalScale()), (_GVector3{2, 1, 3}));
    effect->Set3DScale(4, 5, 6);
    EXPECT_EQ(M2G(effect->Get3DEffect()->GetNode()->GetLocalScale()), (_GVector3{4, 5, 6}));

    effect->SetDirection(QVDIR_RIGHT);  // face (1, 0): a quarter turn
    _GMatrix33 rotation = effect->Get3DEffect()->GetRotation();
    // For a turn about the vertical axis, m[0][0] is the cosine, m[0][2] the sine and m[2][0] the
    // negative sine, so 90 degrees give 0, 1 and -1. The tolerance is there because a quarter turn
    // in floats does not give an exact zero.
    EXPECT_NEAR(rotation.m[0][0], 0, 1e-6f);
    EXPECT_NEAR(rotation.m[0][2], 1, 1e-6f);
    EXPECT_NEAR(rotation.m[2][0], -1, 1e-6f);
    effect->SetDirection(FPOINT{0, 0});  // the zero vector faces (0, 1): no turn
    rotation = effect->Get3DEffect()->GetRotation();
    EXPECT_FLOAT_EQ(rotation.m[0][0], 1);
    EXPECT_FLOAT_EQ(rotation.m[2][2], 1);
}

TEST_F(Effects3D, AFileThatCannotBeMadeIsALoadError) {
    // Listens from before the load, since the message is written during AssureResource.
    const LogCapture log(ELogLevel::Error);
    const auto effect = Make("3d/effect/fx/none");
    EXPECT_EQ(effect->AssureResource(false), QVEARR_LOAD_ERROR);
    EXPECT_FALSE(effect->Get3DEffect());
    EXPECT_TRUE(log.Contains("Load GEffect 失败 (effect/fx/none)"));

    // The same missing file, loaded asynchronously: the call itself can only answer that it is
    // loading, and the failure comes later as an event. The list then holds a single "failed", so
    // the synchronous failure above told the listener nothing.
    const auto later = Make("3d/effect/fx/none");
    EXPECT_EQ(later->AssureResource(true), QVEARR_LOADING);
    Settle();
    EXPECT_THAT(mEars.heard, testing::ElementsAre("failed"));
    EXPECT_EQ(later->GetPlayState(), QVES_EMPTY);
}

TEST_F(Effects3D, AnAttachmentAskedForWhileLoadingWaitsForTheLoad) {
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    const auto effect = Make("3d/effect/fx/glow");
    EXPECT_EQ(effect->AssureResource(true), QVEARR_LOADING);
    // Asking again joins the load under way instead of starting another, which is why a single
    // "loaded" is heard below.
    EXPECT_EQ(effect->AssureResource(true), QVEARR_LOADING) << "still loading";
    // Accepted although there is nothing to hang yet: the effect keeps the request and carries it
    // out when the load is done. It ends up on the hero's node but stopped, whereas attaching the
    // ready effect further down also starts it.
    EXPECT_TRUE(effect->AttachToObject(&hero, "", _GMatrix44(), true));
    Settle();
    EXPECT_THAT(mEars.heard, testing::ElementsAre("loaded"));
    EXPECT_EQ(effect->GetPlayState(), QVES_STOP);
    EXPECT_EQ(effect->Get3DEffect()->GetNode()->GetParent(), hero.GetNode().Get());
    EXPECT_TRUE(effect->DetachFromObject());
    EXPECT_EQ(effect->Get3DEffect()->GetNode()->GetParent(), nullptr);

    EXPECT_TRUE(effect->AttachToObject(&hero, "", _GMatrix44(), false)) << "ready: hung at once, and playing";
    EXPECT_EQ(effect->GetPlayState(), QVES_PLAYING);
    effect->Release();
    EXPECT_FALSE(effect->Get3DEffect());
    EXPECT_EQ(effect->GetPlayState(), QVES_EMPTY);
}

TEST_F(Effects3D, AnEffectHungOnASocketFacesDownTheScreenWhetherReadyOrLoading) {
    // Declared outside the loop, so that the hero outlives each effect hung on it.
    GSprite hero;
    ASSERT_TRUE(hero.Load("/model/hero/hero.amd", "hero", nullptr, false, true, true));
    for (const bool async : {false, true}) {
        const auto effect = Make("3d/effect/fx/glow");
        ASSERT_EQ(effect->AssureResource(async), async ? QVEARR_LOADING : QVEARR_RESREADY);
        effect->SetDirection(QVDIR_RIGHT);  // a quarter turn, which hanging it undoes
        // While the file is loading there is no 3D rotation to read, so the quarter turn is
        // confirmed for the ready effect alone. The checks after attaching hold for both.
        if (!async) {
            ASSERT_NEAR(effect->Get3DEffect()->GetRotation().m[0][2], 1, 1e-6f);
        }
        ASSERT_TRUE(effect->AttachToObject(&hero, "", _GMatrix44(), async));
        // The waiting attachment takes place during the load's completion, so the rotation can be
        // read only after this.
        if (async) Settle();
        const _GMatrix33 rotation = effect->Get3DEffect()->GetRotation();
        EXPECT_FLOAT_EQ(rotation.m[0][0], 1) << async;
        EXPECT_FLOAT_EQ(rotation.m[0][2], 0) << async;
        EXPECT_FLOAT_EQ(rotation.m[2][2], 1) << async;
        EXPECT_EQ(effect->GetDirection(), QVDIR_BOTTOM) << async;
        effect->Release();
    }
}

TEST_F(Effects3D, ACompositeEffectPlaysA3DClip) {
    std::unique_ptr<IEffect> spell(mEffects.CreateEffect("geffect/spell", false));
    ASSERT_TRUE(spell);
    ASSERT_EQ(spell->AssureResource(false), QVEARR_RESREADY);
    spell->Play();  // a composite may play as soon as it is ready
    spell->Update(0);
    spell->Update(100);
    // The composite does not hand out its parts, so the clip is looked for in the scene, by the
    // name prefix that 3D effects give their objects. Exactly one must be there after the update.
    int effects = 0;
    for (const auto& [name, node] : IMSceneManager::spSceneManager->GetRootNodes()) {
        if (name.starts_with("Effect_")) ++effects;
    }
    EXPECT_EQ(effects, 1) << "the clip's 3D effect is in the scene";
}

// A character keeps its durative effects on their sockets and drops a played effect once it stops.
TEST_F(Effects3D, ACharacterCarriesEffectsOnItsSockets) {
    const LogCapture log(ELogLevel::Error);
    auto* const hero = new C3DSprite(&mEngine, "3_shero", false);
    auto* const other = new C3DSprite(&mEngine, "3_shero", false);
    ASSERT_TRUE(hero->IsModelValid());
    const MSceneNode* const body = hero->GetGSprite()->GetNode().Get();

    IEffect* const kept = hero->SetDurativeEffect("3d/effect/fx/glow", {0, 0}, "hand", false);
    ASSERT_TRUE(kept);
    // The address is kept to show that the later move hangs the same node on the other character
    // rather than making a new one. It stays valid until the effect is removed.
    const auto* const keptNode = static_cast<C3DEffect*>(kept)->Get3DEffect()->GetNode().Get();
    EXPECT_EQ(keptNode->GetParent(), body) << "on the hand";
    EXPECT_EQ(kept->GetPlayState(), QVES_PLAYING);
    hero->PlayEffect("3d/effect/fx/glow", {0, 0}, 1, "", false);
    EXPECT_EQ(hero->GetBoundEffectCount(), 2u);
    // 15 steps make 1500 ms. The effect played once stops at 1000 ms, which leaves 5 steps in
    // which to drop it. The durative one uses the same one-second file and still has to be there.
    for (int step = 0; step < 15; ++step) hero->UpdateAction(100);
    EXPECT_EQ(hero->GetBoundEffectCount(), 1u) << "the played effect stopped after its second and was dropped";

    EXPECT_TRUE(hero->ChangeEffectOffset(kept, {5, 6}));
    // A name that does not lead to a 3D effect gives null and a log line, and the character does
    // not keep it: its count is 0 once the real effect has moved away.
    EXPECT_FALSE(hero->SetDurativeEffect("/sound/ding.ogg", {0, 0}, "hand", false));
    EXPECT_TRUE(log.Contains("Sprite::SetDurativeEffect, effect is not 3D : /sound/ding.ogg"));

    ASSERT_TRUE(hero->MoveDurativeEffectToOtherSprite(kept, other, {0, 0}, "hand"));
    EXPECT_EQ(keptNode->GetParent(), other->GetGSprite()->GetNode().Get()) << "now on the other's hand";
    hero->UpdateAction(0);
    EXPECT_EQ(hero->GetBoundEffectCount(), 0u);
    EXPECT_EQ(other->GetBoundEffectCount(), 1u);
    other->RemoveDurativeEffect(kept);
    other->UpdateAction(0);
    EXPECT_EQ(other->GetBoundEffectCount(), 0u);
    hero->Release();
    other->Release();
    mEffects.OnTick();
}

// A damaged effect file played on a live character fails that play alone: the character stays whole and drawn, an
// effect played beside it plays, and the log names the file and why.
TEST_F(Effects3D, ADamagedEffectPlayedOnACharacterFailsOnlyItsOwnPlayAndSaysWhichFile) {
    // One file is well formed but has an end time that is not a number; the other is cut short, so
    // that its reader runs out of bytes. They fail for different reasons, and the log must tell
    // them apart.
    NamedBytes damaged = RunSpriteFormats(R"(
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D
emit("/effect/fx/nan.aef", Group([Element(PLANE_2D, end=float("nan"), common=Common(), tail=Plane2D().encode())]).encode())
emit("/effect/fx/cut.aef", Group([Element(PLANE_2D, end=1.0, common=Common(), tail=Plane2D().encode())]).encode())
)");
    Bytes& cut = damaged.at("/effect/fx/cut.aef");
    // Three quarters are kept, for example 75 bytes of 100, so that reading starts normally and
    // fails part of the way through.
    cut.resize(cut.size() * 3 / 4);
    mWorld.WriteAll(damaged);

    const LogCapture log(ELogLevel::Error);
    auto* const hero = new C3DSprite(&mEngine, "3_shero", false);
    ASSERT_TRUE(hero->IsModelValid());
    const MSceneNode* const body = hero->GetGSprite()->GetNode().Get();
    C3DEffect* played[3] = {};
    const char* const names[] = {"3d/effect/fx/cut", "3d/effect/fx/nan", "3d/effect/fx/glow"};
    // All three are asked for before any load is finished, so the good effect loads in the company
    // of the two failing ones. These pointers are read again only before the next UpdateAction,
    // since the character owns the effects.
    for (int i = 0; i < 3; ++i) {
        played[i] = Make(names[i]).release();
        hero->PlayEffect(played[i], {0, 0}, 1, "hand", true);  // the character owns it now
    }
    Settle();
    // Unordered, because the test does not depend on which load finishes first.
    EXPECT_THAT(mEars.heard, testing::UnorderedElementsAre("failed", "failed", "loaded"));
    EXPECT_EQ(log.Count("cannot read resource : effect/fx/cut.aef (Stream reaches end.) , root resource is "
                        "effect/fx/cut.aef"),
              1);
    EXPECT_EQ(log.Count("cannot read resource : effect/fx/nan.aef (a number is not finite) , root resource is "
                        "effect/fx/nan.aef"),
              1);
    EXPECT_EQ(played[0]->GetPlayState(), QVES_EMPTY);
    EXPECT_EQ(played[1]->GetPlayState(), QVES_EMPTY);
    ASSERT_TRUE(played[2]->Get3DEffect());
    EXPECT_EQ(played[2]->GetPlayState(), QVES_PLAYING) << "the good effect plays beside the damaged ones";
    EXPECT_EQ(played[2]->Get3DEffect()->GetNode()->GetParent(), body);

    hero->UpdateAction(100);
    EXPECT_TRUE(hero->IsModelValid()) << "the character is whole";
    EXPECT_EQ(hero->GetGSprite()->GetNode().Get(), body);
    EXPECT_EQ(log.Count("GSprite 失败"), 0);
    hero->Release();
    mEffects.OnTick();
}

// On a character of the 2D world, a camera-facing plane measures in metres times the character's scale, and its pivot
// is where the character's origin (its feet) lies on it: pivot y 0 its bottom edge, so that the picture stands above
// the feet, 1 its top edge, so that it hangs below them.
TEST_F(Effects3D, APlaneOnACharacterMeasuresInItsScaleAndStandsOnItsPivot) {
    mWorld.WriteAll(RunSpriteFormats(R"(
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D
for name, pivot_y in (("above", 0.0), ("below", 1.0)):
    plane = Plane2D(width=2.0, height=1.0, pivot=(0.5, pivot_y))
    emit(f"/effect/fx/{name}.aef", Group([Element(PLANE_2D, end=10.0, common=Common(), tail=plane.encode())]).encode())
)"));
    Fennibar::GGame& game = mStage.game;
    ASSERT_TRUE(game.Create(0, false, 0.7853982f, 64, 48));
    const auto frame = game.GetRenderFrame2D();
    frame->UpdateRenderParameter(64, 48, 10000);
    // The camera covers exactly the 64 x 48 viewport, so the expected boxes can be written
    // straight in screen pixels, with the feet in the middle.
    frame->SetCameraPos(0, 0, 64, 48);  // one world pixel a screen pixel
    mEngine.viewport = {0, 0, 64, 48};
    constexpr CPOINT kFeet{32, 24};
    // The plane is 2 x 1 metres at scale 12, so 24 x 12 pixels, and pivot x 0.5 puts 12 pixels on
    // each side of the feet: columns 20 to 44. "above" covers rows 12 to 24, and "below" rows 24
    // to 36.
    for (const auto& [name, top] : {std::pair{"above", kFeet.y - 12}, {"below", kFeet.y}}) {
        auto* const hero = new C3DSprite(&mEngine, "3_shero", false);
        ASSERT_TRUE(hero->IsModelValid());
        hero->SetScale(12);
        hero->SetLocation(kFeet);
        hero->PlayEffect(std::string("3d/effect/fx/") + name, {0, 0}, 1, "", false);
        hero->UpdateAction(100);
        // Cleared in each round, or the plane of the round before would still be on the screen and
        // widen the measured box.
        Fennibar::RSIClear(true, 0xFF000000, true, 1.0f, false, 0);
        hero->RenderSprite(true, nullptr, nullptr, false);
        const Frame shot = mStage.device.ReadScreen();
        // 2 x 1 m at 12 pixels to the metre, centred on the feet's column.
        EXPECT_EQ(shot.BoundsOf(kWhite, 8), (PixelBox{kFeet.x - 12, top, kFeet.x + 12, top + 12})) << name << shot;
        hero->Release();
    }
    mEffects.OnTick();
}

/// A 2D sprite of the base kind, which has no sockets.
struct FlatSprite final : Sprite {
    using Sprite::Sprite;
    bool TestPoint(const CPOINT&, int, float) override { return false; }
};

TEST_F(Effects3D, ASpriteWithoutSocketsDropsThe3DEffectItIsGiven) {
    // Both calls below must leave no effect behind. The sprite lives in its own block so that it
    // is gone before the tick, and after the tick the count must be back at this number.
    const unsigned before = GUObject::s_effectNum;
    {
        FlatSprite flat(&mEngine);
        flat.PlayEffect("3d/effect/fx/glow", {0, 0}, 1, "hand", false);
        EXPECT_FALSE(flat.SetDurativeEffect("3d/effect/fx/glow", {0, 0}, "hand", false));
    }
    mEffects.OnTick();
    EXPECT_EQ(GUObject::s_effectNum, before);
}

}  // namespace
}  // namespace Zandrel
