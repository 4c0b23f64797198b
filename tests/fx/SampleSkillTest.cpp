// The sample character casts its missile skill: the "missile" action starts the attack event half a second in, from
// the character's hand to the target it was given.

#include <gtest/gtest.h>

#include "fx/attack/MAttackEffectResManager.h"
#include "fx/attack/MAttackEvent.h"
#include "mesh/IMBaseMesh.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/material/MStandardMatlResManager.h"
#include "support/fx/EffectTestKinds.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

class CountingHits : public MAttackEventHandler {
public:
    bool IsFlightEffectHitObject(int, const MVector3&, const MVector3&, MVector3&) override { return false; }
    void OnLinkEffect(int, const MVector3&, const MVector3&) override {}
    void OnHitTarget(int externalId, const MString& unit, const MCString& action) override {
        hits.push_back(std::to_string(externalId) + " " + unit + " " + action);
    }
    bool UpdateVirtualTargetPosition(int, MVector3&) override { return false; }
    std::vector<std::string> hits;
};

}  // namespace

class SampleSkill : public RenderTest {
protected:
    SampleSkill() {
        MAttackEffectResManager::GetInstance()->RemoveAll();
        mWorld.WriteAll(RunSpriteFormats("import missile\nsample_files(character, missile)"));
        MAttackEventManager::GetInstance()->SetAttackEventHandler(&mHandler);
    }
    ~SampleSkill() override {
        MAttackEventManager::GetInstance()->ReleaseAll();
        MAttackEventManager::GetInstance()->SetAttackEventHandler(nullptr);
        MAttackEffectResManager::GetInstance()->RemoveAll();
        // The sample's walker shares its paths with other tests' walkers: none of its files may outlive the test.
        MMeshResManager::GetInstance()->RemoveAll();
        MStandardMatlResManager::GetInstance()->RemoveAll();
        MImageTextureManager::GetInstance()->RemoveAll();
        MImageFileManager::GetInstance()->RemoveAll();
    }

    SpriteWorld mWorld;
    EffectTestKinds mEffectKinds;  // groups and lights, of which the skill's effects are made
    CountingHits mHandler;
};

TEST_F(SampleSkill, TheWalkersMissileActionHitsItsTarget) {
    const auto walker =
        StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/walker/walker.amd", "walker"));
    ASSERT_TRUE(walker);
    mWorld.mScene->AddSceneNode(walker, 0);
    const auto target = MakeRefCounted<MModelNode>("target", SNT_Asset);
    target->SetLocalBoundingBox(MBox(MVector3(-0.5f, 0, -0.5f), MVector3(0.5f, 2, 0.5f)));
    target->SetLocalTrans({0, 0, 6});
    mWorld.mScene->AddSceneNode(target, 0);

    walker->SetCurrentAttackEvent(31, MVector<MString>{"target"});
    ASSERT_TRUE(walker->SelectAction("missile"));
    walker->Play();
    MAttackEventManager& events = *MAttackEventManager::GetInstance();
    int firstEventFrame = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        events.Update(1.0f / 30);
        mWorld.mScene->UpdateNodesByElapseTime(1.0f / 30);
        if (firstEventFrame < 0 && events.GetEventCount() > 0) firstEventFrame = frame;
    }
    // Half a second into the action, give or take the frame that crosses it.
    EXPECT_GE(firstEventFrame, 15);
    EXPECT_LE(firstEventFrame, 17);
    EXPECT_EQ(mHandler.hits, std::vector<std::string>{"31 target missile_hit"});
    EXPECT_EQ(events.GetEventCount(), 0u);
}
