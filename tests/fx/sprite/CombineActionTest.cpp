/*
 * Runs characters through combined actions, which are chains of repeated base actions with
 * objects, ids, attack events and sounds attached at set times. Each test writes a model from a
 * short script, loads it, selects an action, plays it and advances it in steps of 0.125 s, a value
 * floats hold exactly, so times can be compared without drift. Selecting comes before playing, and
 * playing before the updates. The asset cache, the bake rate, the attack events and the audio
 * sources are shared by the whole process, so tests that touch them clear or reset them.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/attack/MAttackEvent.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/audio/MAudioSourceNode.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/resources/MAssetResManager.h"
#include "support/fx/SpriteFiles.h"
#include "support/platform/sound/SoundFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

// Scope guard for the static bake rate, so an assertion that leaves the test early still resets
// it. It goes back to 0 rather than to the earlier value, so guards must not be nested.
struct BakeRate {
    explicit BakeRate(float rate) { MSkeletonTmpl::SetBakeRate(rate); }
    ~BakeRate() { MSkeletonTmpl::SetBakeRate(0); }
};

class CombineActions : public RenderTest {
protected:
    // Puts the rig's definitions and the walker's files ahead of the test's script, which builds
    // on both. The cast checks nothing, so a script has to emit a sprite model at the hero's path.
    MSpriteNodePtr Load(const std::string& script, const char* name = "hero") {
        std::string whole = kWalkerRig;
        whole.append("walker_files(emit)\n").append(script);
        mWorld.WriteAll(RunSpriteFormats(whole));
        return StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/hero/hero.amd", name));
    }
    // An unchecked downcast, valid only while the node still has the controller it was loaded
    // with. After a handler attaches a plain skeleton controller this must not be called.
    static MSequenceCombineActionAnimCtrl& Ctrl(const MSpriteNodePtr& node) {
        return static_cast<MSequenceCombineActionAnimCtrl&>(*node->GetBoneAnimCtrl());
    }

    SpriteWorld mWorld;
};

// Whatever actions are passed end up in the file that Load opens, so each script calls this helper
// once with its complete set.
const char* const kModel = R"(
def model(*actions, objects=()):
    m = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=list(actions))
    emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=m.encode()).encode())
)";

/// The model script's helper, then the body that calls it.
std::string Model(const char* body) {
    // The helper ends with a newline, so the body has to start at column zero or Python would read
    // it as part of the function.
    std::string script = kModel;
    script.append(body);
    return script;
}

}  // namespace

TEST_F(CombineActions, AStepWithoutItsBaseActionFailsTheLoadNamingIt) {
    try {
        Load(Model(R"(model(CombineAction("wrong", steps=[Step("fly")])))"));
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message has to be examined as well.
        ADD_FAILURE() << "loaded";
    } catch (const MAssertException& failure) {
        // The engine's text is compared byte for byte, so this literal must keep the same encoding
        // as the message. Searching for a part lets other text stand around it, but the missing
        // step's name must follow directly.
        EXPECT_NE(std::string(failure.what()).find(",没有这个基本动作:fly"), std::string::npos) << failure.what();
    }
}

// The float that a hanging object carries after its start time is not read, so whatever it holds the model loads;
// the start time itself must be a number.
TEST_F(CombineActions, AHangingObjectsCarriedFloatMayHoldAnythingAndItsStartTimeMayNot) {
    for (const char* reserved : {"float('nan')", "float('inf')"}) {
        MAssetResManager::GetInstance()->RemoveAll();  // each model is read from its file
        // The script is a temporary string whose characters live until the end of the full
        // expression, long enough for Model to copy them.
        EXPECT_TRUE(Load(Model((std::string(R"(model(CombineAction("dash", steps=[Step("run")],
                    objects=[HangingObject("/model/prop/prop.amd", reserved=)") +
                                reserved + ")]))")
                                   .c_str())))
            << reserved;
    }
    // A model still cached under the same path could satisfy the load without the new file being
    // read, and no exception would come.
    MAssetResManager::GetInstance()->RemoveAll();
    EXPECT_THROW(Load(Model(R"(model(CombineAction("dash", steps=[Step("run")],
                    objects=[HangingObject("/model/prop/prop.amd", start=float('nan'))])))")),
                 std::exception);
}

TEST_F(CombineActions, LengthsAndTheEndOfAStepComeFromTheirRepeats) {
    const MSpriteNodePtr hero = Load(Model(R"(
model(CombineAction("twice", steps=[Step("swing", repeat=2), Step("kick", repeat=0), Step("kick")]),
      CombineAction("forever", steps=[Step("kick"), Step("swing", repeat=ENDLESS), Step("kick")]))
)"));
    ASSERT_TRUE(hero);
    float t = 0;
    ASSERT_TRUE(hero->GetCombinActionTimeByName("twice", t));
    // Two swings of 0.75 s, a kick repeated zero times that adds nothing, and one kick of 0.5 s
    // make 2 s.
    EXPECT_FLOAT_EQ(t, 0.75f * 2 + 0 + 0.5f);
    ASSERT_TRUE(hero->GetCombinActionTimeByName("forever", t));
    // One endless step makes the length of the whole action this fixed large value, whatever
    // finite steps stand around it.
    EXPECT_EQ(t, 3.4e38f);

    auto& ctrl = Ctrl(hero);
    // An unknown name is reported by the return value, not by an exception, and the next selection
    // works as usual.
    EXPECT_FALSE(hero->SelectAction("dance"));
    ASSERT_TRUE(hero->SelectAction("forever"));
    EXPECT_EQ(ctrl.GetCurActionTime(), 3.4e38f);
    hero->Play();
    for (int i = 0; i < 6; ++i) hero->UpdateNodeByElapseTime(0.125f, false);  // kick, then 0.25 s into the swing
    EXPECT_EQ(ctrl.GetCurBaseActionName(), MCString("swing"));
    // With the 0.25 s already spent, these 5 s bring the swing to 5.25 s, seven whole cycles of
    // 0.75 s. The clock therefore stands on a cycle boundary, and the rest of the cycle is read
    // from the step.
    for (int i = 0; i < 40; ++i) hero->UpdateNodeByElapseTime(0.125f, false);
    EXPECT_EQ(ctrl.GetCurBaseActionName(), MCString("swing")) << "an endless step never ends by itself";
    // Cut short: the swing ends with its current cycle and the last kick follows.
    const float cycleLeft = 0.75f - ctrl.GetCurAction()->GetCurStep()->GetCycleTime();
    // The returned value is the action's new end on the controller's own clock: the present time,
    // the rest of this cycle and the last kick's 0.5 s.
    EXPECT_FLOAT_EQ(ctrl.NextBaseAction(), ctrl.GetCurrentTime() + cycleLeft + 0.5f);
    // The endless count has become 1, so the cycle in progress is the last.
    EXPECT_EQ(ctrl.GetCurAction()->GetCurStep()->GetRemainingRepeats(), 1);
    // Uses up exactly the rest of the cycle, a multiple of 0.125. The further update after the
    // loop then falls inside the kick.
    for (float left = cycleLeft; left > 0; left -= 0.125f) hero->UpdateNodeByElapseTime(0.125f, false);
    hero->UpdateNodeByElapseTime(0.125f, false);
    EXPECT_EQ(ctrl.GetCurBaseActionName(), MCString("kick"));
}

TEST_F(CombineActions, AStepOfARepeatedZeroLengthActionDoesNotSpin) {
    const MSpriteNodePtr hero = Load(Model(R"(
walker_files(emit, rig([Action("blink", [Track(i, 0.0, [Frame()]) for i in range(len(character.BONES))])]))
model(CombineAction("blinks", steps=[Step("blink", repeat=ENDLESS)]),
      CombineAction("blink3", steps=[Step("blink", repeat=3), Step("kick")]))
)"));
    ASSERT_TRUE(hero);
    ASSERT_TRUE(hero->SelectAction("blinks"));
    hero->Play();
    // Returning from this call is itself part of the test. A step that repeats until the elapsed
    // time is used up would never finish here, since a cycle of length zero uses none.
    hero->UpdateNodeByElapseTime(0.125f, false);
    EXPECT_EQ(Ctrl(hero).GetCurAction()->GetCurStep()->GetCycleTime(), 0);
    ASSERT_TRUE(hero->SelectAction("blink3"));
    hero->Play();
    hero->UpdateNodeByElapseTime(0.125f, false);
    // Three blinks take no time at all, so the first 0.125 s already belongs to the kick.
    EXPECT_EQ(Ctrl(hero).GetCurBaseActionName(), MCString("kick"));
}

TEST_F(CombineActions, BakedLoopsArePosedFromTheirFramesAndCarryWhatHangsOnThem) {
    // Set before the load, so that the skeleton is read with baking switched on.
    const BakeRate rate(30);
    const MSpriteNodePtr hero = Load(Model(R"(
model(CombineAction("dash", steps=[Step("run", repeat=ENDLESS)],
                    objects=[HangingObject("/model/prop/prop.amd", host_socket="hand", repeat=-1)]))
prop = SpriteModel("/model/hero/hero.skel")
emit("/model/prop/prop.amd", Asset(SPRITE_MODEL, body=prop.encode()).encode())
)"));
    ASSERT_TRUE(hero);
    const MSkeletonPtr& skeleton = hero->GetSkeleton();
    const auto* frames = skeleton->GetTemplate()->GetBakedFrames("run");
    ASSERT_TRUE(frames);
    const int hand = skeleton->GetBoneByName("r_hand")->GetID();
    // Moves the character off the origin, so a held object that ignored its bearer's matrix would
    // be found in the wrong place.
    hero->SetLocalTrans(MVector3(3, 0, -2));
    ASSERT_TRUE(hero->SelectAction("dash"));
    hero->Play();
    auto& ctrl = Ctrl(hero);
    // At 1/8 s a frame of a 30 frames-a-second table, frame k of the loop shows baked frame floor(30 k / 8).
    const int expected[] = {3, 7, 11, 15, 18, 22};
    for (const int frame : expected) {
        hero->UpdateNodeByElapseTime(0.125f, false);
        const MMatrix& baked = frames->at(frame).at(hand);
        // Exact equality shows that the pose is copied from one baked frame and not blended
        // between two. At 0.125 s the position in the table is 3.75, and frame 3 is shown.
        EXPECT_EQ(skeleton->GetBoneByID(hand)->GetWorldMatrix(), baked) << frame;
        const MModelNode* held = ctrl.GetCurAction()->ActionChildren()[0].mNode.Get();
        ASSERT_TRUE(held && held->IsVisible());
        MMatrix want;
        // Baked matrices are relative to the character, so the node's world matrix is multiplied
        // on afterwards. Row 3 holds the translation, the only part compared.
        MatrixMultiply(want, baked, hero->GetWorldMatrix());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(held->GetWorldMatrix().m[3][i], want.m[3][i], 1e-5) << frame;
    }
}

namespace {

/// Does to the character what a game may do when an id arrives.
class MeddlingHandler : public IMActionEventHandler {
public:
    enum EWhat { kRelease, kReselect, kStop, kReplaceController };
    // Keeps the address of the test's own pointer, not a copy. A copy would hold another
    // reference, and the release could then not destroy the character.
    MeddlingHandler(MSpriteNodePtr* hero, EWhat what) : mHero(hero), mWhat(what) {}
    void Process(const MVector<unsigned>& ids) override {
        ++mCalls;
        // The call is counted first, even when it brings no ids. The null test matters because ids
        // may still arrive after the test's pointer has been emptied.
        if (ids.empty() || !*mHero) return;
        switch (mWhat) {
            case kRelease: mHero->ReleaseRef(); break;
            case kReselect: (*mHero)->SelectAction("combo"); break;
            case kStop: (*mHero)->GetBoneAnimCtrl()->Stop(); break;
            // Replaces the very controller whose update is calling this handler, so that update
            // must not rely on still being attached to the node.
            case kReplaceController: (*mHero)->AttachBoneAnimCtrl(MakeRefCounted<MSkeletonBaseAnimCtrl>()); break;
        }
    }
    MSpriteNodePtr* mHero;
    EWhat mWhat;
    int mCalls = 0;
};

}  // namespace

TEST_F(CombineActions, HandlersMayReleaseStopOrChangeTheCharacterMidWalk) {
    const std::string script = Model(R"(
model(CombineAction("combo", steps=[Step("swing", ids={0.0: [1], 0.1: [2]}), Step("kick", ids={0.0: [3]})],
                    ids={0.0: [4], 0.05: [5]}))
)");
    for (const auto what : {MeddlingHandler::kRelease, MeddlingHandler::kReselect, MeddlingHandler::kStop,
                            MeddlingHandler::kReplaceController}) {
        MSpriteNodePtr hero = Load(script);
        ASSERT_TRUE(hero);
        const auto handler = MakeRefCounted<MeddlingHandler>(&hero, what);
        Ctrl(hero).SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
        ASSERT_TRUE(hero->SelectAction("combo"));
        // The combo lasts 1.25 s, so repeating it endlessly keeps ids arriving throughout the 5 s
        // of updates.
        hero->SetRepeatTime(IMAnimationController::kEndless);
        hero->Play();
        // The handler may empty the smart pointer while the update is running, so the call goes
        // through a raw pointer. The loop condition looks at the smart pointer before each use and
        // stops once it is empty.
        MSpriteNode* const raw = hero.Get();
        // Stays empty in the release case, so the test holds no second reference that would keep
        // the character alive. In the other cases it holds one.
        const MSpriteNodePtr keep = what == MeddlingHandler::kRelease ? MSpriteNodePtr() : hero;
        for (int frame = 0; frame < 40 && hero; ++frame) raw->UpdateNodeByElapseTime(0.125f, false);
        EXPECT_GE(handler->mCalls, 1) << what;
        if (what == MeddlingHandler::kRelease) {
            EXPECT_FALSE(hero);
        }
    }
}

TEST_F(CombineActions, TimedAttackEventsStartWithTheCharactersInformation) {
    RegisterEffectAssetData();
    MAttackEventManager& events = *MAttackEventManager::GetInstance();
    // The manager outlives single tests, and events left in it would shift the counts below.
    events.ReleaseAll();
    const MSpriteNodePtr hero = Load(Model(R"(
from formats.attack import AccompaniedEffect, AttackEvent
from formats.effect import Group
emit("/effect/glow.amd", Group([]).encode())
glow = AttackEvent(emit_point_effect=AccompaniedEffect("/effect/glow.amd")).encode()
model(CombineAction("combo", steps=[Step("swing", repeat=2, attack_events={0.25: [glow]}), Step("kick")],
                    attack_events={0.5: [glow, glow]}))
)"));
    ASSERT_TRUE(mWorld.mScene->AddSceneNode(hero, 0));
    hero->SetVirtualAttackPoint(42, MVector3(0, 0, 5));
    ASSERT_TRUE(hero->SelectAction("combo"));
    hero->Play();
    std::string started;
    for (int frame = 1; frame <= 12; ++frame) {
        hero->UpdateNodeByElapseTime(0.125f, false);
        // Writes each frame's count as one character, which works only while there are fewer than
        // ten events.
        started += static_cast<char>('0' + events.GetEventCount());
    }
    // The step's event in each of the swing's two cycles (0.25 and 0.75 + 0.25 s), the action's two at 0.5 s.
    EXPECT_EQ(started, "001133334444");
    events.ReleaseAll();
    // Takes the group creator out of the process-wide factory again, so later tests do not find it
    // registered.
    MAssetDataFactory::SetCreator(kAssetGroup, nullptr);
}

TEST_F(CombineActions, SoundObjectsHangAsAudioSourcesForTheirSoundsLength) {
    // The tone lasts one second, and that length, not the endless swing, has to end the object.
    mWorld.mRoot.Write("/sound/tone.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    const MSpriteNodePtr hero = Load(Model(R"(
tone = HangingObject("/sound/tone.wav", host_socket="hand", start=0.25, is_sound=1, fade_out=0.5, min_distance=2,
                     max_distance=9)
model(CombineAction("combo", steps=[Step("swing", repeat=ENDLESS)], objects=[tone]))
)"));
    ASSERT_TRUE(hero->SelectAction("combo"));
    hero->Play();
    std::string heard;
    for (int frame = 1; frame <= 14; ++frame) {
        hero->UpdateNodeByElapseTime(0.125f, false);
        // The node must exist in every frame, before its start and after its end too: it is
        // hidden, not removed.
        const MModelNodePtr& node = Ctrl(hero).GetCurAction()->ActionChildren()[0].mNode;
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetNodeType(), SNT_AudioSource);
        heard += node->IsVisible() ? 'v' : '.';
    }
    // From 0.25 s for the one second that the sound lasts.
    EXPECT_EQ(heard, "..vvvvvvvvv...");
    // The audio manager is shared by the process, so the source made here is dropped before the
    // next test.
    MAudioSourceManager::GetInstance().Clear();
}
