/*
 * Tests a character node apart from its animation: its list of skins, the render state it passes
 * on, its collision role and hit boxes, the attack information it prepares and its place in an
 * octree. The fixture writes a small set of model files, loads one hero from them and releases the
 * collision scene at the end. Most tests change the hero through its setters and read the result
 * from the skins, the role or the attack record. Where a bounding box matters, the node must be
 * updated twice first.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log/MAssert.h"
#include "collision/scene/IMCollisionScene.h"
#include "fx/sprite/MAssetSpriteModelData.h"
#include "fx/sprite/MSpriteNodeFactory.h"
#include "render/AppSettings.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

using namespace Fennibar;

namespace {

/// The hero with three skins of its own mesh, named c, a and b in that order, and a hat fixed on its hand.
class SpriteNodes : public RenderTest {
protected:
    // Iterating over "cab" writes one skin file per letter, and the model lists them in that same,
    // deliberately unsorted order. This lets a test tell the order of the file from a sorted one.
    SpriteNodes() {
        std::string script = kWalkerRig;
        script += R"(
walker_files(emit)
for name in "cab":
    emit("/model/hero/" + name + ".amd", Asset(SKIN_MESH, body=skin_mesh("/model/hero")).encode())
emit("/model/hat.amd", Asset(SPRITE_MODEL, body=SpriteModel("/model/hero/hero.skel").encode()).encode())
model = SpriteModel("/model/hero/hero.skel", extra_skins=["/model/hero/" + n + ".amd" for n in "cab"],
                    fixed_objects=[FixedObject("/model/hat.amd", host_socket="hand", name="hat")])
emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=model.encode()).encode())
)";
        mWorld.WriteAll(RunSpriteFormats(script));
        // The short name "h" comes back later as the name of the attacking unit.
        mHero = StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/hero/hero.amd", "h"));
    }
    // Roles live in a collision scene shared beyond the fixture, so it is released after each test
    // and the next one starts without leftovers. This body runs before mHero is destroyed.
    ~SpriteNodes() override { IMCollisionScene::Release(); }

    // Works only for names that end in a letter and ".amd": the fifth character from the end is
    // then the letter, so "cab" means the skins c, a and b.
    std::string SkinOrder() const {
        std::string order;
        // The skins are named after their files, "/model/hero/<letter>.amd".
        for (const auto& skin : mHero->GetSkins()) order += skin->GetName()[skin->GetName().size() - 5];
        return order;
    }

    SpriteWorld mWorld;
    // Declared after mWorld and therefore destroyed before it.
    MSpriteNodePtr mHero;
};

}  // namespace

TEST_F(SpriteNodes, SkinsKeepUniqueNamesAndMoveWithinTheList) {
    ASSERT_EQ(SkinOrder(), "cab");
    EXPECT_FALSE(mHero->AttachSkin(mHero->GetSkins()[0])) << "a name that is taken";
    EXPECT_EQ(SkinOrder(), "cab");
    // The names are copied before anything moves, because an index stands for another skin after
    // each move.
    const MString c = mHero->GetSkins()[0]->GetName(), b = mHero->GetSkins()[2]->GetName();
    // True moves a skin one place towards the front, false one place towards the back. A move that
    // the end of the list prevents still returns true; only an unknown name returns false.
    EXPECT_TRUE(mHero->MoveSkin(c, true));
    EXPECT_EQ(SkinOrder(), "cab") << "the first stays first";
    EXPECT_TRUE(mHero->MoveSkin(b, false));
    EXPECT_EQ(SkinOrder(), "cab") << "the last stays last";
    EXPECT_TRUE(mHero->MoveSkin(c, false));
    EXPECT_EQ(SkinOrder(), "acb");
    EXPECT_FALSE(mHero->MoveSkin("nobody", true));
    mHero->SortSkinsByName();
    EXPECT_EQ(SkinOrder(), "abc");
    // Keeps the skin alive after it has been detached, so its cleared parent can be checked.
    const MRefCountPtr<MSkinMeshNode> skin = mHero->GetSkinByName(b);
    EXPECT_TRUE(mHero->DetachSkin(b));
    EXPECT_EQ(skin->GetParentNode(), nullptr);
    EXPECT_FALSE(mHero->ContainsSkin(b));
    EXPECT_FALSE(mHero->DetachSkin(b));
    EXPECT_THROW(mHero->AttachSkin({}), MAssertException);
}

TEST_F(SpriteNodes, RenderStateReachesEverySkinAndUnchangedValuesReachNone) {
    mHero->SetAsShadowCaster(true);
    mHero->SetUseEdgeLight(true);
    mHero->SetSectionColor(1, {0.5f, 0.25f, 1, 1});
    mHero->UpdateViewAlpha(0.5f, false);
    for (const auto& skin : mHero->GetSkins()) {
        EXPECT_TRUE(skin->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
        EXPECT_TRUE(skin->GetRenderPolicy().Has(SRenderPolicy::kUseEdgeLight));
        EXPECT_EQ(skin->GetSectionColor(1).g, 0.25f);
        EXPECT_EQ(skin->GetViewAlpha(), 0.5f);
    }
    // A skin set apart keeps its own view alpha while the node's value does not change.
    mHero->GetSkins()[1]->UpdateViewAlpha(0.75f, false);
    // The node already holds 0.5, so the call counts as no change and is not passed on. If it were
    // passed on regardless, the skin's 0.75 would be overwritten.
    mHero->UpdateViewAlpha(0.5f, false);
    EXPECT_EQ(mHero->GetSkins()[1]->GetViewAlpha(), 0.75f);
}

TEST_F(SpriteNodes, WithoutAnimationPlayStopsTheNodeButPlaysItsFixedModels) {
    ASSERT_EQ(mHero->GetFixedHangingModels().size(), 1u);
    const MModelNodePtr& hat = mHero->GetFixedHangingModels()[0];
    EXPECT_EQ(hat->GetParent(), mHero.Get());
    // The file names the socket "hand", and the rig resolves it to the bone "r_hand".
    EXPECT_EQ(hat->GetAttachBone(), mHero->GetBoneByName("r_hand"));
    mHero->Play();
    EXPECT_EQ(mHero->GetState(), IMAnimationController::kStopped) << "no action to play";
    EXPECT_EQ(mHero->GetCurActionName(), MCString(""));
    // Starts at a value other than 0, so the check below proves that a failed lookup writes 0 and
    // does not leave the variable alone.
    float t = 1;
    EXPECT_FALSE(mHero->GetBaseActionTimeByName("fly", t));
    EXPECT_EQ(t, 0);
}

TEST_F(SpriteNodes, WithoutACollisionFileACapsuleOfTheNodesSizeFacesAhead) {
    mHero->SetLocalTrans(MVector3(2, 0, 3));
    // The skins place their boxes after the node has placed itself: the second update sees them.
    mHero->UpdateNodeByElapseTime(0, true);
    mHero->UpdateNodeByElapseTime(0, true);
    // An elapsed time of 0 in the updates above brings the boxes up to date without moving any
    // clock.
    const MBox& box = mHero->GetWorldBoundingBox();
    mHero->CreateCollision();
    const RolePtr role = mHero->GetCollisionRole();
    ASSERT_TRUE(role);
    EXPECT_EQ(role->GetFaceDirection(), MVector3(0, 0, -1));
    // Guards the next comparison: with an empty box, half of nothing would match a role of no
    // size.
    ASSERT_GT(box.mSize.y, 1.0f);
    EXPECT_NEAR(role->GetSize().y, box.mSize.y * 0.5f, 1e-4) << "the factory takes half the box";
    EXPECT_EQ(role->GetPosition(), MVector3(2, 0, 3));
    EXPECT_EQ(role->GetAttachedNode(), mHero.Get());
    mHero->CreateCollision();
    EXPECT_EQ(mHero->GetCollisionRole(), role) << "one role only";
    mHero->RemoveCollision();
    EXPECT_FALSE(mHero->GetCollisionRole());
    // The test's own pointer keeps the role alive after its removal, which is how the cut link
    // back to the node can be seen.
    EXPECT_EQ(role->GetAttachedNode(), nullptr);
}

TEST_F(SpriteNodes, ACollisionFileBesideTheModelGivesTheRoleAndHitBoxesThatFollowTheNode) {
    // A role of its own size, and a box from the pelvis (0.95 up at rest) to the head (1.60 up).
    mWorld.WriteAll(RunSpriteFormats(R"(
from formats.collision import *
emit("/model/hero/hero.col", collision_file(SPRITE_ROLE, role((0.0, 0.0, 0.0), (0.5, 1.7, 0.5), (1.0, 0.0, 0.0)) +
     hit_boxes([("run", (-1.0, 0.0, -1.0), (1.0, 2.0, 1.0))], [("pelvis", "head", 0.3)])))
emit("/model/hat.col", collision_file(STATIC_OBJECT, box((1.0, 1.0, 1.0))))
)"));
    mHero->SetLocalTrans(MVector3(2, 0, 3));
    mHero->UpdateNodeByElapseTime(0, true);
    // The hero was loaded before its collision file was written, so the file has to be looked up
    // now, beside the model, and not at load time.
    mHero->CreateCollision();
    const RolePtr role = mHero->GetCollisionRole();
    ASSERT_TRUE(role);
    EXPECT_EQ(role->GetSize(), MVector3(0.5f, 1.7f, 0.5f)) << "the file's role, not a capsule of the box";
    EXPECT_EQ(role->GetFaceDirection(), MVector3(1, 0, 0));
    EXPECT_EQ(role->GetPosition(), MVector3(2, 0, 3));
    EXPECT_EQ(role->GetAttachedNode(), mHero.Get());
    const HitBoxPtr boxes = mHero->GetHitBox();
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->GetSpriteNode(), mHero.Get());
    ASSERT_TRUE(boxes->GetAnimBox("run"));
    // The boxes follow the bones only when this is called, so it has to come before their
    // transforms are read.
    boxes->UpdateHitBoxes();
    const ShapePtr& spine = boxes->GetHitBoxes()[0].mBox;
    ASSERT_TRUE(spine);
    EXPECT_NEAR(spine->GetTransform().m[3][0], 2, 1e-4);
    // Halfway between the two bones is (0.95 + 1.60) / 2 = 1.275. The node adds nothing to the
    // height, while x and z come from its position (2, 0, 3).
    EXPECT_NEAR(spine->GetTransform().m[3][1], (0.95f + 1.60f) / 2, 1e-4) << "between the bones, where the hero is";
    EXPECT_NEAR(spine->GetTransform().m[3][2], 3, 1e-4);
    mHero->RemoveCollision();
    EXPECT_FALSE(mHero->GetCollisionRole());

    const auto hat = StaticPointerCast<MSpriteNode>(IMAssetData::SCreateModelNode("/model/hat.amd", "hat2"));
    // The file was written as a STATIC_OBJECT. It is refused with an assertion, and the node does
    // not fall back to the capsule.
    EXPECT_THROW(hat->CreateCollision(), MAssertException) << "a level piece's file beside a character";
    const MSpriteNodePtr bare = MSpriteNode::Create("bare", mHero->GetSkeleton());
    bare->CreateCollision();
    EXPECT_TRUE(bare->GetCollisionRole()) << "a node without a model file takes the capsule";
    EXPECT_FALSE(bare->GetHitBox());
}

TEST_F(SpriteNodes, AttackSettersPrepareTheCastersInformation) {
    mHero->SetLocalTrans(MVector3(1, 2, 3));
    mHero->SetCurrentAttackEvent(7, MVector<SAttackTargetDesc>{{MVector3(5, 0, 0), 2.0f}});
    // A reference to the node's own record, so each setter below shows through it. Every new
    // attack has to clear what the one before left behind.
    const SAttackEventInfo& info = mHero->GetAttackInfo();
    EXPECT_EQ(info.mExternalId, 7);
    EXPECT_EQ(info.mEmitUnitName, MCString("h"));
    // No update has run since the node was moved, so the setter must take the position from the
    // node's current placement.
    EXPECT_EQ(info.mCasterPosition, MVector3(1, 2, 3));
    EXPECT_TRUE(info.mTargetsAreDescriptors);
    ASSERT_EQ(info.mTargetDescs.size(), 1u);
    mHero->SetCurrentAttackEvent(8, MVector<MString>{"orc"});
    EXPECT_TRUE(info.mTargetDescs.empty());
    EXPECT_EQ(info.mTargetUnitNames, MVector<MString>{"orc"});
    EXPECT_FALSE(info.mTargetsAreDescriptors);
    // Aims at a point instead of units, with a speed of 12 and an acceleration of 3 of its own.
    // The unit names of the previous attack must go.
    mHero->SetFPSAttackcInfo(9, MVector3(0, 0, 9), 12, 3);
    EXPECT_TRUE(info.mTargetUnitNames.empty());
    EXPECT_TRUE(info.mVirtualTarget && info.mCustomFlightVelocity);
    EXPECT_EQ(info.mFlightVelocity, 12);
    EXPECT_EQ(info.mFlightAcceleration, 3);
    mHero->SetVirtualAttackPoint(10, MVector3(0, 0, 4));
    EXPECT_TRUE(info.mVirtualTarget);
    // The flight values of the attack before must not carry over, so the flag is cleared although
    // the target is again a point.
    EXPECT_FALSE(info.mCustomFlightVelocity);
    EXPECT_EQ(info.mVirtualTargetPoint, MVector3(0, 0, 4));
    EXPECT_FALSE(info.mEmitFromPosition);
}

TEST_F(SpriteNodes, ABareSkeletonMakesACharacterOfItsOwnActions) {
    const MSpriteNodePtr bare = MSpriteNodeFactory::CreateSpriteNode("bare", "/model/hero/hero.skel");
    ASSERT_TRUE(bare);
    MVector<MCString> names;
    bare->GetActionNames(names);
    // The names are sorted because the test does not rely on the order in which the skeleton lists
    // its actions.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (MVector<MCString>{"kick", "run", "stand", "swing"}));
    float t = 0;
    ASSERT_TRUE(bare->GetCombinActionTimeByName("kick", t));
    EXPECT_FLOAT_EQ(t, 0.5f) << "one step, played once";
    EXPECT_TRUE(bare->SelectAction("swing"));
}

// A character's box is its skins' boxes, which move after its own update has reported: an octree finds it wherever
// it goes all the same.
TEST_F(SpriteNodes, AnOctreeFindsTheCharacterWhereverItsSkinsTakeIt) {
    gSAppSettings.mViewDistanceFading = false;
    mWorld.mScene.reset();  // one scene manager at a time
    MOctreeSceneManager manager(MBox(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384)), 9);
    // Handed to the shared check, which uses it to bring the hero to each new spot. It updates
    // twice, so the box is that of the skins at the new place.
    const auto place = [&](const MVector3& at) {
        mHero->SetLocalTrans(at);
        for (int update = 0; update < 2; ++update) mHero->UpdateNodeByElapseTime(0.1f, true);
    };
    const MVector3 start(100, 0, 100);
    place(start);
    ASSERT_TRUE(manager.AddSceneNode(mHero, 0));
    ExpectFoundWhereverItGoes(manager, *mHero, start, place);
    // Taken out while the manager still exists: the manager ends with this function, the hero only
    // with the fixture.
    manager.RmvSceneNode(mHero);
}
