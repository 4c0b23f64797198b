/*
 * Checks that sprite model assets load into animated characters, and that damaged or mismatched
 * ones are refused. A script run by RunSpriteFormats yields named blocks of bytes, the fixture
 * writes them out as files, and Load turns the hero's file into a node. The playback tests then
 * advance that node in steps of 1/8 s and compare each frame with a table. Files must be written
 * before they are loaded, and an action selected and played before updates show anything of it.
 * The last two tests work on the bytes themselves, cutting, altering and writing them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/log/MAssert.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "scene/resources/MAssetResManager.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

/// Keeps every id list with the frame that delivered it.
class RecordingHandler : public IMActionEventHandler {
public:
    // Copies the ids, so the record does not depend on how long the caller's list lives. Two calls
    // within one frame stay two entries, which keeps their order visible: frame 13 of the combo
    // gives {2, 3} and then {20}.
    void Process(const MVector<unsigned>& ids) override {
        mGot.emplace_back(mFrame, std::vector<unsigned>(ids.begin(), ids.end()));
    }
    // Has to be set before the update it belongs to, because Process is called from inside that
    // update and is not told the frame.
    int mFrame = 0;
    std::vector<std::pair<int, std::vector<unsigned>>> mGot;
};

/// A combo of two actions: "swing" twice, then "kick" once, with ids on the action clock and on each step's cycle
/// clock. At 1/8 s a frame every length is a whole number of frames.
const char* const kCombo = R"(
walker_files(emit)
combo = CombineAction("combo", steps=[
    Step("swing", repeat=2, ids={0.0: [10], 0.25: [11]}),
    Step("kick", ids={0.0: [20]}),
], ids={0.5: [1], 1.5: [2, 3]})
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[combo], cast_shadow=1)
emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
emit("length", f32(combo.length({"swing": 0.75, "kick": 0.5})))
)";

// googletest builds a new fixture for every test, so each test starts from freshly written files
// and is free to overwrite or damage them.
class SpriteModels : public RenderTest {
protected:
    // The constructor's body runs after both members are initialised, so the script has finished
    // before its results are written.
    SpriteModels() { mWorld.WriteAll(mFiles); }

    // The cast is unchecked, so the file must describe a sprite model. The node's name also
    // becomes the prefix of its skins' names, as in "hero_mesh".
    MSpriteNodePtr Load(const char* file = "/model/hero/hero.amd", const char* name = "hero") {
        return StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode(file, name));
    }

    SpriteWorld mWorld;
    // The rig has to come first: the joined text runs from top to bottom, and kCombo calls names
    // such as walker_files that it does not define itself.
    NamedBytes mFiles = RunSpriteFormats(std::string(kWalkerRig) + kCombo);
};

// Copies the bytes out instead of casting the pointer, which would break the aliasing rules and
// might be misaligned. At least four bytes must be there, in the byte order of the machine running
// the test.
float FloatOf(const Bytes& bytes) {
    float value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

}  // namespace

TEST_F(SpriteModels, AnAssetFileBecomesADressedCharacter) {
    const MSpriteNodePtr hero = Load();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->GetNodeType(), SNT_Sprite);
    EXPECT_EQ(hero->GetDPG(), MModelNode::DPG_Sprite);
    ASSERT_EQ(hero->GetSkins().size(), 1u);
    EXPECT_EQ(hero->GetSkins()[0]->GetName(), MString("hero_mesh"));
    EXPECT_EQ(hero->GetSkins()[0]->GetParentNode(), hero.Get());
    EXPECT_TRUE(hero->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    // The model was written with cast_shadow alone, so the receiver flag must not come along with
    // the caster flag.
    EXPECT_FALSE(hero->GetSkins()[0]->GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    MVector<MCString> names;
    hero->GetActionNames(names);
    EXPECT_EQ(names, MVector<MCString>{"combo"});
    float length = 0;
    ASSERT_TRUE(hero->GetCombinActionTimeByName("combo", length));
    // The expected value comes from the script's own calculation, so both sides must agree on the
    // rule: two swings of 0.75 s and one kick of 0.5 s make 2 s.
    EXPECT_FLOAT_EQ(length, FloatOf(mFiles.at("length")));
    EXPECT_FALSE(hero->GetCombinActionTimeByName("dance", length));
    // Base actions are looked up separately from combined ones: "kick" is no combined action of
    // this model, yet its length is found.
    ASSERT_TRUE(hero->GetBaseActionTimeByName("kick", length));
    EXPECT_FLOAT_EQ(length, 0.5f);
}

TEST_F(SpriteModels, StepsFollowOneAnotherAndTimedIdsArriveInOrder) {
    const MSpriteNodePtr hero = Load();
    const auto handler = MakeRefCounted<RecordingHandler>();
    auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*hero->GetBoneAnimCtrl());
    ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
    ASSERT_TRUE(hero->SelectAction("combo"));
    // Without endless repetition the second half of the tables below, frames 17 to 32, would have
    // nothing to show.
    hero->SetRepeatTime(IMAnimationController::kEndless);
    hero->Play();
    ASSERT_TRUE(hero->IsPlaying());

    std::string steps;
    for (int frame = 1; frame <= 32; ++frame) {
        handler->mFrame = frame;
        // 0.125 has an exact binary form, so 32 additions gather no rounding error and events that
        // lie on a frame's edge fall in the same frame on every run.
        hero->UpdateNodeByElapseTime(0.125f, false);
        steps += ctrl.GetCurBaseActionName() == "swing" ? 's' : ctrl.GetCurBaseActionName() == "kick" ? 'k' : '?';
    }
    // Two swings of six frames, a kick of four; the frame that ends the combo already shows the next swing.
    EXPECT_EQ(steps,
              "ssssssssssss"
              "kkks"
              "ssssssssssss"
              "kkks");
    // The second swing misses the id at its cycle's start: the wrap's frame fires nothing of the new cycle.
    const std::vector<std::pair<int, std::vector<unsigned>>> expected = {
        {1, {10}},  {3, {11}},  {5, {1}},  {9, {11}},  {13, {2, 3}}, {13, {20}},
        {17, {10}}, {19, {11}}, {21, {1}}, {25, {11}}, {29, {2, 3}}, {29, {20}},
    };
    // An id whose time equals the end of a frame is delivered in the next one. The swing's 0.25 s
    // is the end of frame 2, so 11 arrives in frame 3; the second swing starts at 0.75 s, so its
    // 11 is due at 1.0 s and arrives in frame 9. At 1.5 s the action's own ids come before those
    // of the kick that starts there.
    EXPECT_EQ(handler->mGot, expected);
}

TEST_F(SpriteModels, ADeadHandlerHearsNothingAndAnEmptyOneIsRefused) {
    const MSpriteNodePtr hero = Load();
    auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*hero->GetBoneAnimCtrl());
    EXPECT_THROW(ctrl.SetEventHandler({}), MAssertException);
    {
        // The test's only references to the handler end with this block, so the controller is left
        // with a handler that nobody here keeps alive.
        const auto handler = MakeRefCounted<RecordingHandler>();
        ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
    }
    ASSERT_TRUE(hero->SelectAction("combo"));
    hero->Play();
    // Eight frames cover 1 s, in which ids fall due in frames 1, 3 and 5. The updates must get
    // past all three without a living handler.
    for (int frame = 0; frame < 8; ++frame) hero->UpdateNodeByElapseTime(0.125f, false);
    EXPECT_EQ(ctrl.GetCurBaseActionName(), MCString("swing"));
}

namespace {

/// The combo with objects: a prop held in the hand from 0.25 s on the controller's clock for three plays of its 0.5 s
/// kick (fading over 0.5 s once released), and one shown for the whole kick step; "idle" swings for ever.
const char* const kHolding = R"(
walker_files(emit)
prop = SpriteModel("/model/hero/hero.skel", actions=[CombineAction("kick", steps=[Step("kick")])])
emit("/model/prop/prop.amd", Asset(SPRITE_MODEL, body=prop.encode()).encode())
held = HangingObject("/model/prop/prop.amd", host_socket="hand", start=0.25, play_action=1, action="kick", repeat=3,
                     fade_out=0.5)
shown = HangingObject("/model/prop/prop.amd", host_socket="hand", repeat=-1)
combo = CombineAction("combo", steps=[Step("swing", repeat=2), Step("kick", step_objects=[shown])], objects=[held])
idle = CombineAction("idle", steps=[Step("swing", repeat=ENDLESS)])
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[combo, idle])
emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
)";

// The base constructor has already written a hero file, and this one replaces it. That works
// because no hero is loaded until both have been written.
class HangingObjects : public SpriteModels {
protected:
    HangingObjects() {
        mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + kHolding));
        mHero = Load();
        mCtrl = static_cast<MSequenceCombineActionAnimCtrl*>(mHero->GetBoneAnimCtrl().Get());
        // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
        // failed selection is reported and the setup goes on.
        EXPECT_TRUE(mHero->SelectAction("combo"));
        mHero->SetRepeatTime(IMAnimationController::kEndless);
        mHero->Play();
    }

    // Looks the node up anew on each call, and the result may be null. Index 0 is the held prop
    // only while "combo" is the current action; "idle" has no objects, so this must not be called
    // after switching to it.
    MModelNode* Held() { return mCtrl->GetCurAction()->ActionChildren()[0].mNode.Get(); }
    // Step 1 is the kick, the only step that was given an object. The same limit applies as for
    // Held: the combo must be current.
    MModelNode* Shown() { return mCtrl->GetCurAction()->Steps()[1].StepChildren()[0].mNode.Get(); }

    MSpriteNodePtr mHero;
    // A bare pointer to the controller that belongs to mHero, so it must not be used once the hero
    // is gone.
    MSequenceCombineActionAnimCtrl* mCtrl = nullptr;
};

// A missing node counts as hidden, so a frame before the object has been made and a frame in which
// it is switched off look alike in the tables.
char Seen(const MModelNode* node) {
    return node && node->IsVisible() ? 'v' : '.';
}

}  // namespace

TEST_F(HangingObjects, ShowOverTheirWindowsAndFollowTheHand) {
    std::string held, shown;
    for (int frame = 1; frame <= 32; ++frame) {
        mHero->UpdateNodeByElapseTime(0.125f, false);
        held += Seen(Held());
        shown += Seen(Shown());
        if (Held() && Held()->IsVisible()) {
            // Hung on the hand with no offset: exactly where the hand bone is in the hero's space.
            const MMatrix& hand = mHero->GetSkeleton()->GetBoneByName("r_hand")->GetWorldMatrix();
            MMatrix expected;
            // The bone's matrix comes first and the node's second: a point goes from the bone's
            // space to the hero's and from there to the world. Swapping them would give another
            // place as soon as the hero is turned.
            MatrixMultiply(expected, hand, mHero->GetWorldMatrix());
            // Row 3 holds the translation, so only the position is compared here and not the
            // rotation.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(Held()->GetWorldMatrix().m[3][i], expected.m[3][i], 1e-5) << frame;
            EXPECT_EQ(Held()->GetParent(), mHero.Get());
        }
    }
    // The held prop shows from 0.25 s until its clock passes 0.25 + 3 x 0.5; it comes back when the combo repeats.
    EXPECT_EQ(held,
              "..vvvvvvvvvvvvv."
              "..vvvvvvvvvvvvv.");
    // The kick fills 1.5 s to 2 s of the combo. As with the ids, the frame that ends at 1.5 s
    // still belongs to the swing, so the object shows in frames 13 to 15 and is gone in frame 16,
    // when the combo starts over.
    EXPECT_EQ(shown,
              "............vvv."
              "............vvv.");
}

TEST_F(HangingObjects, ReleasedObjectsFadeWhileStepObjectsGoAtOnce) {
    // Fourteen frames lead to 1.75 s, a moment at which both windows are open: the held prop shows
    // in frames 3 to 15, the kick's object in 13 to 15.
    for (int frame = 1; frame <= 14; ++frame) mHero->UpdateNodeByElapseTime(0.125f, false);
    // Both nodes are taken into owning pointers now, because after the switch the current action
    // is "idle" and Held and Shown could no longer reach them.
    const MModelNodePtr held = mCtrl->GetCurAction()->ActionChildren()[0].mNode;
    const MModelNodePtr shown = mCtrl->GetCurAction()->Steps()[1].StepChildren()[0].mNode;
    ASSERT_TRUE(held && shown);
    ASSERT_TRUE(held->IsVisible() && shown->IsVisible());

    ASSERT_TRUE(mHero->SelectAction("idle"));
    // Checked before any update, so the step's object has to go within SelectAction itself and not
    // in the next frame.
    EXPECT_FALSE(shown->IsVisible());
    std::vector<float> alphas;
    for (int frame = 1; frame <= 6; ++frame) {
        mHero->UpdateNodeByElapseTime(0.125f, false);
        // -1 stands for hidden, a value no alpha takes. The alpha belongs to the clock before the
        // frame's step: frame 2 is computed at 0.125 s, giving 1 - 0.125 / 0.5 = 0.75, and frame 5
        // at 0.5 s, where nothing is left and the prop is hidden.
        alphas.push_back(held->IsVisible() ? held->GetActionAlpha() : -1);
    }
    // Over its 0.5 s fade-out time on the controller's clock, which the new action started at 0.
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, -1, -1}));
    EXPECT_EQ(held->GetParent(), nullptr);
    // The alpha is back at full once the fade is over, so the node carries no trace of it into a
    // later showing.
    EXPECT_EQ(held->GetActionAlpha(), 1);
}

TEST_F(SpriteModels, FilesThatNameThemselvesOrTheWrongKindFailTheirLoad) {
    // This script writes no rig files. The skeleton and meshes it names are those the fixture has
    // already written.
    mWorld.WriteAll(RunSpriteFormats(std::string(kWalkerRig) + R"(
def model(path, skeleton="/model/hero/hero.skel", **fields):
    emit(path, Asset(SPRITE_MODEL, body=SpriteModel(skeleton, **fields).encode()).encode())
model("/model/a.amd", extra_skins=["/model/hero/hero.amd"])
model("/model/b.amd", extra_skins=["/model/b.amd"])
model("/model/c.amd", fixed_objects=[FixedObject("/model/d.amd")])
model("/model/d.amd", fixed_objects=[FixedObject("/model/c.amd")])
model("/model/e.amd", skeleton="/model/none.skel")
emit("/model/hero/skin.amd", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
model("/model/f.amd", extra_skins=["/model/hero/skin.amd"])
)"));
    // A skin of another kind; a skin naming its own file; two files holding each other; a skeleton that is missing.
    for (const char* file : {"/model/a.amd", "/model/b.amd", "/model/c.amd", "/model/e.amd"})
        EXPECT_THROW(Load(file), MAssertException) << file;
    // The counterpart to the failures: the same extra_skins field as in a.amd, but naming a real
    // skin mesh. It shows that the field itself is accepted and only the wrong kind is refused.
    const MSpriteNodePtr dressed = Load("/model/f.amd");
    ASSERT_TRUE(dressed);
    ASSERT_EQ(dressed->GetSkins().size(), 1u);
    EXPECT_EQ(dressed->GetSkins()[0]->GetName(), MString("hero_/model/hero/skin.amd"));
}

TEST_F(SpriteModels, EveryCutAndManyMutationsOfTheFileFailCleanly) {
    const Bytes& whole = mFiles.at("/model/hero/hero.amd");
    const auto write = [&](const Bytes& bytes) {
        // Empties the resource manager so that the next Load has to read the new bytes and cannot
        // be served by what an earlier round left under the same path.
        MAssetResManager::GetInstance()->RemoveAll();
        mWorld.mRoot.Write("/model/hero/hero.amd", std::string(bytes.begin(), bytes.end()));
    };
    // Runs from the empty file to the file short of its last byte. The full size is left out,
    // since that one loads.
    for (size_t size = 0; size < whole.size(); ++size) {
        write(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_THROW(Load(), MAssertException) << size;
    }
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        Bytes mutated = whole;
        // Unsigned arithmetic wraps at 32 bits, and the fixed start makes every run try the same
        // 300 files. The first round gives 87628868.
        seed = seed * 1664525u + 1013904223u;
        // Flips exactly one bit, so the file always differs from the original. The remainder picks
        // the byte and the top three bits, 0 to 7, pick the bit: 87628868 >> 29 is 0, so the first
        // round flips the lowest bit.
        mutated[seed % mutated.size()] ^= static_cast<unsigned char>(1u << (seed >> 29));
        write(mutated);
        // Only the assertion's exception is accepted as a refusal. Any other exception leaves the
        // loop and fails the test.
        try {
            Load();  // a changed name or number may still make a character
        } catch (const MAssertException&) {
        }
    }
}

TEST_F(SpriteModels, FilesOfThePythonWriterReadAndWriteBackUnchanged) {
    const NamedBytes files = RunSpriteFormats(R"(
from formats.attack import AttackEvent
prop = HangingObject("/model/prop.amd", host_socket="hand", client_socket="grip", start=0.25, play_action=1,
                     action="kick", repeat=2, fade_out=0.5, name="道具", scale=(2, 2, 2), color_mask=(1, 0.5, 0.5, 1),
                     is_sound=0, min_distance=2, max_distance=9)
combo = CombineAction("combo", steps=[Step("swing", repeat=2, ids={0.0: [10], 0.25: [11]}, cycle_objects=[prop]),
                                      Step("kick", step_objects=[prop], attack_events={0.1: [AttackEvent().encode()]})],
                      objects=[prop], ids={0.5: [1], 1.5: [2, 3]}, attack_events={0.75: [AttackEvent().encode()] * 2})
idle = CombineAction("idle", steps=[Step("stand", repeat=ENDLESS)])
model = SpriteModel("/model/hero/hero.skel", mesh_dir="/model/hero", actions=[idle, combo],
                    fixed_objects=[FixedObject("/model/hat.amd", host_socket="head", name="hat", animate=1)],
                    bone_channels={4: ("leg", [11, 12]), 1: ("arm", [5, 6, 7])}, cast_shadow=1, receive_shadow=1,
                    extra_skins=["/model/cape.amd"])
emit("model", Asset(SPRITE_MODEL, translation=(1, 0, 2), body=model.encode()).encode())
emit("skin", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
emit("group", Asset(MODEL_GROUP, body=model_group([GroupMember("/model/a.amd", loop=0, action="walk"),
                                                   GroupMember("/model/b.amd", tuple(range(16)))])).encode())
)");
    for (const auto& [name, file] : files) {
        const Bytes again = WriteAsset(ReadAsset(file));
        // This form of mismatch stops at the end of the shorter range, so both iterators must have
        // reached their ends below. If the copy had 10 bytes and the file 12, the first check
        // alone would pass, while the second reports byte 10 of 12.
        const auto at = std::mismatch(again.begin(), again.end(), file.begin(), file.end());
        EXPECT_TRUE(at.first == again.end() && at.second == file.end())
            << name << " differs at byte " << (at.second - file.begin()) << " of " << file.size();
    }

    // Equal bytes would also come out if reader and writer both mixed up two fields of the same
    // type, so the values are checked by field as well. The asset pointer must stay alive, since
    // model, combo and prop all refer into it.
    const MAssetDataPtr asset = ReadAsset(files.at("model"));
    const auto& model = static_cast<const MAssetSpriteModelData&>(*asset);
    const SSquenceCombineAction* combo = model.GetCombineActionByName("combo");
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->mSteps.size(), 2u);
    EXPECT_EQ(combo->mSteps[0].mRepeat, 2u);
    // The times are keys of type float and are found only by an exact match, which 0.75 allows
    // because it has an exact binary form. The script gave this time a list of two events.
    EXPECT_EQ(combo->mTimedAttackEvents.at(0.75f).size(), 2u);
    const SSequenceHangingObject& prop = combo->mActionObjects.at(0);
    EXPECT_EQ(prop.mName, MString("道具"));
    EXPECT_EQ(prop.mHostSocket, MCString("hand"));
    EXPECT_EQ(prop.mClientSocket, MCString("grip"));
    EXPECT_EQ(prop.mStartTime, 0.25f);
    EXPECT_EQ(prop.mFadeOutTime, 0.5f);
    EXPECT_EQ(prop.mVolume, 1.0f) << "never stored";
    EXPECT_EQ(prop.mMaxDistance, 9.0f);
    EXPECT_EQ(model.GetFixedHangingObjects().at(0).mThirdName, MCString("hat"));
    // The channel's number is kept twice, as the key and inside the entry, and the two must agree.
    EXPECT_EQ(model.mBoneChannels.at(4).mID, 4);
    EXPECT_EQ(model.mBoneChannels.at(1).mBoneIDs, (MVector<int>{5, 6, 7}));
    EXPECT_EQ(model.mExtraSkinFiles, MVector<MString>{"/model/cape.amd"});
}
