/*
 * Exercises MAnimationMeshNode on a sample walker: playback, settings handed to the skin, bones
 * and sockets, collision and octree lookups. The fixture writes the model into a mounted root, and
 * Make joins a skin holding that model with a skeleton instance made from one of two templates.
 * Collision tests mark the node collidable in its render policy, place it and update it before a
 * collision object is made, because the object has to stand where the node does. The collision
 * scene and the mesh cache are singletons, so the fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/IMShape.h"
#include "mesh/IMBaseMesh.h"
#include "mesh/collision/IMCollisionWrapper.h"
#include "mesh/nodes/MAnimationMeshNode.h"
#include "mesh/nodes/MModel.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/AppSettings.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

using namespace Fennibar;

namespace {

/// The sample walker's mesh, with its skeleton as drawn and once more with its run loop named "default".
class AnimationMeshNodes : public RenderTest {
protected:
    AnimationMeshNodes() {
        const NamedBytes files = WalkerFiles();
        mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
        mWalker = ReadSkeleton(files.at("walker"));
        mDefault = ReadSkeleton(files.at("default"));
    }
    // Runs before the members and the RenderTest base are destroyed, so the mounted files and the
    // device still exist while the singletons are emptied.
    ~AnimationMeshNodes() override {
        IMCollisionScene::GetInstance().RemoveAll();
        // The cached mesh holds buffers of this test's device, which ends with it.
        MMeshResManager::GetInstance()->RemoveAll();
    }

    // Each call makes its own skeleton instance from the template it is given. The attach check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value.
    MRefCountPtr<MAnimationMeshNode> Make(const MSkeletonTmplPtr& tmpl, const char* name = "walker") {
        auto skin = MakeRefCounted<MSkinMeshNode>(MString(name) + "_skin");
        EXPECT_TRUE(skin->AttachModel(MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr)));
        return MakeRefCounted<MAnimationMeshNode>(name, MSkeletonTmpl::SCreateSkeletonInstance(tmpl), skin);
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    MSkeletonTmplPtr mWalker;
    MSkeletonTmplPtr mDefault;
};

}  // namespace

TEST_F(AnimationMeshNodes, TheDefaultActionPlaysForEverAndOnlyIt) {
    // The count is global, so it is compared with its value before the node and not with zero. The
    // inner block ends the node's life, which must give the bones back.
    const uint32_t bonesBefore = gSAppStats.mBoneCount;
    {
        const auto node = Make(mDefault);
        EXPECT_EQ(node->GetNodeType(), SNT_AnimationMesh);
        EXPECT_EQ(node->GetDPG(), MModelNode::DPG_AnimationMesh);
        ASSERT_EQ(node->GetMeshAnimCtrls().size(), 1u);
        EXPECT_TRUE(node->IsPlaying());
        EXPECT_EQ(node->GetAnimCtrl()->GetRepeatTime(), IMAnimationController::kEndless);
        EXPECT_EQ(node->GetSkin()->GetParentNode(), node.Get());
        EXPECT_EQ(node->GetLocalBoundingBox().mSize, node->GetSkin()->GetModel()->GetMesh()->GetBoundingBox().mSize);
        EXPECT_EQ(gSAppStats.mBoneCount, bonesBefore + node->GetSkeleton()->GetBones().size());
    }
    EXPECT_EQ(gSAppStats.mBoneCount, bonesBefore);
    const auto plain = Make(mWalker);
    EXPECT_TRUE(plain->GetMeshAnimCtrls().empty()) << "no action named default";
    EXPECT_FALSE(plain->IsPlaying());
    EXPECT_THROW(MAnimationMeshNode("dead", {}, {}), MAssertException);
}

TEST_F(AnimationMeshNodes, TimeIsCollectedUntilTheAnimationIsApplied) {
    const auto node = Make(mDefault);
    // With applying switched off an update just adds its time to the delayed total: three of 0.1 s
    // make 0.3. ApplyDelayedAnimation then advances the controller by the total and clears it, and
    // the later update advances it directly, to 0.4.
    node->SetApplyAnimation(false);
    for (int i = 0; i < 3; ++i) node->UpdateNodeByElapseTime(0.1f, false);
    EXPECT_NEAR(node->GetDelayedTime(), 0.3f, 1e-6);
    EXPECT_EQ(node->GetAnimCtrl()->GetCurrentTime(), 0) << "nothing applied yet";
    node->ApplyDelayedAnimation();
    EXPECT_NEAR(node->GetAnimCtrl()->GetCurrentTime(), 0.3f, 1e-6) << "0.3 s once";
    EXPECT_EQ(node->GetDelayedTime(), 0);
    EXPECT_TRUE(node->GetApplyAnimation()) << "a playing node asks for updates from now on";
    node->UpdateNodeByElapseTime(0.1f, false);
    EXPECT_NEAR(node->GetAnimCtrl()->GetCurrentTime(), 0.4f, 1e-6);
}

TEST_F(AnimationMeshNodes, TheSkinFollowsSettingsThatChangeAValue) {
    const auto node = Make(mWalker);
    const auto& skin = node->GetSkin();
    // The skin is set apart from the node, whose own value is still 1. Only that makes it visible
    // whether the node passes a value on.
    skin->UpdateViewAlpha(0.5f, false);
    node->UpdateViewAlpha(1, false);
    EXPECT_EQ(skin->GetViewAlpha(), 0.5f) << "the node's value already: nothing changes";
    node->UpdateViewAlpha(0.25f, false);
    EXPECT_EQ(skin->GetViewAlpha(), 0.25f);
    node->SetAsShadowCaster(true);
    EXPECT_TRUE(skin->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    node->SetAsTree();
    EXPECT_TRUE(skin->GetRenderPolicy().Has(1u << 2));
    SClientSocket socket;
    EXPECT_FALSE(node->GetClientSocket("no such socket", socket));
}

TEST_F(AnimationMeshNodes, LendTheirSkeletonsBonesByName) {
    const auto node = Make(mWalker);
    // An empty skeleton would let the loop below pass without a check.
    ASSERT_FALSE(node->GetSkeleton()->GetBones().empty());
    for (const auto& [id, bone] : node->GetSkeleton()->GetBones()) {
        EXPECT_EQ(node->GetBoneByName(bone->GetName()), bone.Get()) << bone->GetName().c_str();
    }
    EXPECT_EQ(node->GetBoneByName("no such bone"), nullptr);
}

TEST_F(AnimationMeshNodes, ThingsHangFromTheBoneOfAHostSocket) {
    // Attaching to a bone asserts until the link is registered.
    RegisterBoneLink();
    MDefaultSceneManager scene;
    const auto node = Make(mWalker);
    const auto sword = MakeRefCounted<MSceneNode>("sword", SNT_Asset, SNMT_Model);
    // The host's socket "hand" leads to the bone "r_hand", so the sword's bone has another name
    // than the socket asked for.
    ASSERT_TRUE(scene.LinkSocket(sword, "", node.Get(), "hand", MMatrix::Identity));
    EXPECT_EQ(sword->GetParent(), node.Get());
    EXPECT_EQ(sword->GetAttachBoneName(), "r_hand");
    EXPECT_TRUE(scene.UnlinkSceneNodeFromBone(sword));
    EXPECT_EQ(sword->GetAttachBone(), nullptr);
}

TEST_F(AnimationMeshNodes, ACollidableNodeStandsInTheCollisionSceneWhereItIs) {
    const auto node = Make(mWalker);
    SRenderPolicy policy = node->GetRenderPolicy();
    policy.Set(MAnimationMeshNode::kCollidable, true);
    node->SetRenderPolicy(policy);
    node->SetLocalTrans({50, 0, 0});
    // No time passes, but the update carries the new translation into the world box that is read
    // below.
    node->UpdateNodeByElapseTime(0, true);
    const MBox& box = node->GetWorldBoundingBox();
    EXPECT_GT(box.mMin.x, 49) << "the box stands where the node does";
    node->CreateCollision();
    node->CreateCollision();
    // This copy of the pointer keeps the first object, and extent below with it, alive until the
    // test ends, whatever SetCarrier does to the node's own pointer.
    const ObjectPtr first = node->GetCollisionObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, node->GetCollisionObject()) << "one object";
    EXPECT_EQ(first->GetAttachedNode(), node.Get());
    EXPECT_EQ(first->mFlags & IMCollisionObject::RAY_CAST, 0) << "boxes are not ray-cast";
    EXPECT_EQ(first->GetCollisionShape()->GetConvexType(), IMShape::BOX);
    const _SAABB& extent = first->GetAABB();
    EXPECT_NEAR(extent.mMin.x, box.mMin.x, 1e-4);
    EXPECT_NEAR(extent.mMax.y, box.mMax.y, 1e-4);

    // A carrier is the skinned mesh's triangles: a ray straight down through the middle of the figure meets it.
    node->SetCarrier(true);
    ASSERT_TRUE(node->GetCollisionObject());
    EXPECT_EQ(node->GetCollisionObject()->GetCollisionShape()->GetShapeType(), IMShape::TRIANGLES);
    const MVector3 middle = (box.mMin + box.mMax) * 0.5f;
    MVector3 hit;
    EXPECT_TRUE(IMCollisionScene::GetInstance().RayCast({middle.x, box.mMax.y + 1, middle.z}, {0, -1, 0}, 100, hit, 1));
    node->RemoveCollision();
    EXPECT_FALSE(node->GetCollisionObject());
    // The same ray must now miss, which shows that the object has left the scene and not just the
    // node.
    EXPECT_FALSE(
        IMCollisionScene::GetInstance().RayCast({middle.x, box.mMax.y + 1, middle.z}, {0, -1, 0}, 100, hit, 1));
}

// The result is the folder, a backslash and the file name with its last extension replaced:
// "oak.v2.mdl" keeps ".v2". A name without an extension is refused by an assertion, and a dot in
// the folder, as in "hero.v2/hero", does not count as one.
TEST(CollisionFiles, LieBesideTheirModelJoinedByABackslash) {
    const struct {
        const char* model;
        const char* collision;
    } cases[] = {
        {"/model/hero/hero.mdl", "/model/hero\\hero.col"},
        {"model\\tree\\oak.v2.mdl", "model\\tree\\oak.v2.col"},
        {"hero.v2.amd", "hero.v2.amd\\hero.v2.col"},  // without a folder the whole name stands for it
    };
    for (const auto& c : cases) EXPECT_EQ(IMCollisionWrapper::CollisionFileOf(c.model), c.collision) << c.model;
    EXPECT_THROW(IMCollisionWrapper::CollisionFileOf("/model/hero/hero"), MAssertException);
    EXPECT_THROW(IMCollisionWrapper::CollisionFileOf("/model/hero.v2/hero"), MAssertException);
}

TEST_F(AnimationMeshNodes, ACollisionFileBesideTheModelGivesTheStaticObjectPlacedAtTheNode) {
    const NamedBytes files = RunSkeletonFormats(R"(
from formats.collision import *
emit("box", collision_file(STATIC_OBJECT, box((4.0, 1.0, 2.0))))
emit("moving", collision_file(ANIMATED_OBJECT, box((4.0, 1.0, 2.0))))
)");
    // Makes a walker node under another resource name, so the collision file is looked for beside
    // that name and not beside the walker's model. The mesh stays the walker's, which is how the
    // file's box can be told from the figure.
    const auto collidable = [this](const char* name, const char* file) {
        auto node = Make(mWalker, name);
        node->SetResFileName(file);
        SRenderPolicy policy = node->GetRenderPolicy();
        policy.Set(MAnimationMeshNode::kCollidable, true);
        node->SetRenderPolicy(policy);
        node->SetLocalTrans({50, 0, 0});
        node->UpdateNodeByElapseTime(0, true);
        return node;
    };
    mFiles.Write("/model/crate/crate.col", std::string(files.at("box").begin(), files.at("box").end()));
    const auto crate = collidable("crate", "/model/crate/crate.amd");
    crate->SetCarrier(true);  // the file comes before the mesh's triangles
    const ObjectPtr& object = crate->GetCollisionObject();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetCollisionShape()->GetConvexType(), IMShape::BOX);
    EXPECT_EQ(object->GetAttachedNode(), crate.Get());
    // The 4 x 1 x 2 box is centred on the node at x = 50: its low x side is at 50 - 2 = 48, its
    // high z side at 0 + 1, and the ray meets the top at 0.5.
    EXPECT_NEAR(object->GetAABB().mMin.x, 48, 1e-4) << "the 4 wide box stands at the node";
    EXPECT_NEAR(object->GetAABB().mMax.z, 1, 1e-4);
    MVector3 hit;
    EXPECT_TRUE(IMCollisionScene::GetInstance().RayCast({50, 5, 0}, {0, -1, 0}, 100, hit, 1));
    EXPECT_NEAR(hit.y, 0.5f, 1e-4) << "the file's box, not the figure";
    crate->RemoveCollision();
    EXPECT_FALSE(IMCollisionScene::GetInstance().RayCast({50, 5, 0}, {0, -1, 0}, 100, hit, 1));

    mFiles.Write("/model/cart/cart.col", std::string(files.at("moving").begin(), files.at("moving").end()));
    // This file holds the same box but as an animated object, and creating a collision from it
    // asserts.
    EXPECT_THROW(collidable("cart", "/model/cart/cart.amd")->CreateCollision(), MAssertException)
        << "a moving object is not a level piece";
}

// The figure's box follows its root bone and its node: an octree finds it wherever it goes.
TEST_F(AnimationMeshNodes, AnOctreeFindsTheFigureWhereverItGoes) {
    gSAppSettings.mViewDistanceFading = false;
    MOctreeSceneManager manager(MBox(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384)), 9);
    const auto node = Make(mWalker);
    const auto place = [&](const MVector3& at) {
        node->SetLocalTrans(at);
        node->UpdateNodeByElapseTime(0.1f, false);
    };
    const MVector3 start(100, 0, 100);
    // Placed and updated before it is added, so that it enters the octree with its world box
    // already at the start.
    node->SetLocalTrans(start);
    node->UpdateNodeByElapseTime(0, true);
    ASSERT_TRUE(manager.AddSceneNode(node, 0));
    ExpectFoundWhereverItGoes(manager, *node, start, place);
    manager.RmvSceneNode(node);
}
