#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/log/MAssert.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSequenceCombineActionAnimCtrl.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

/// Keeps every id list with the frame that delivered it.
class RecordingHandler : public IMActionEventHandler {
public:
    void Process(const MVector<unsigned>& ids) override {
        mGot.emplace_back(mFrame, std::vector<unsigned>(ids.begin(), ids.end()));
    }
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

class SpriteModels : public RenderTest {
protected:
    SpriteModels() { mWorld.WriteAll(mFiles); }

    MSpriteNodePtr Load(const char* file = "/model/hero/hero.amd", const char* name = "hero") {
        return StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode(file, name));
    }

    SpriteWorld mWorld;
    NamedBytes mFiles = RunSpriteFormats(std::string(kWalkerRig) + kCombo);
};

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
    EXPECT_FALSE(hero->GetSkins()[0]->GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    MVector<MCString> names;
    hero->GetActionNames(names);
    EXPECT_EQ(names, MVector<MCString>{"combo"});
    float length = 0;
    ASSERT_TRUE(hero->GetCombinActionTimeByName("combo", length));
    EXPECT_FLOAT_EQ(length, FloatOf(mFiles.at("length")));
    EXPECT_FALSE(hero->GetCombinActionTimeByName("dance", length));
    ASSERT_TRUE(hero->GetBaseActionTimeByName("kick", length));
    EXPECT_FLOAT_EQ(length, 0.5f);
}

TEST_F(SpriteModels, StepsFollowOneAnotherAndTimedIdsArriveInOrder) {
    const MSpriteNodePtr hero = Load();
    const auto handler = MakeRefCounted<RecordingHandler>();
    auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*hero->GetBoneAnimCtrl());
    ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
    ASSERT_TRUE(hero->SelectAction("combo"));
    hero->SetRepeatTime(IMAnimationController::kEndless);
    hero->Play();
    ASSERT_TRUE(hero->IsPlaying());

    std::string steps;
    for (int frame = 1; frame <= 32; ++frame) {
        handler->mFrame = frame;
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
    EXPECT_EQ(handler->mGot, expected);
}

TEST_F(SpriteModels, ADeadHandlerHearsNothingAndAnEmptyOneIsRefused) {
    const MSpriteNodePtr hero = Load();
    auto& ctrl = static_cast<MSequenceCombineActionAnimCtrl&>(*hero->GetBoneAnimCtrl());
    EXPECT_THROW(ctrl.SetEventHandler({}), MAssertException);
    {
        const auto handler = MakeRefCounted<RecordingHandler>();
        ctrl.SetEventHandler(MRefCountPtr<IMActionEventHandler>(handler));
    }
    ASSERT_TRUE(hero->SelectAction("combo"));
    hero->Play();
    for (int frame = 0; frame < 8; ++frame) hero->UpdateNodeByElapseTime(0.125f, false);
    EXPECT_EQ(ctrl.GetCurBaseActionName(), MCString("swing"));
}
