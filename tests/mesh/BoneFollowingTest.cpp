/*
 * Checks how a scene node hangs from a bone. Its world matrix is its local one, then the bone's,
 * then its parent's, worked out when the parent is updated, so a moved bone shows on the next
 * update. The bone lists its hanging nodes and each of them refers back to it, so detaching a node
 * or ending the bone has to clear both sides. RegisterBoneLink must run before a node is attached,
 * as attaching asserts without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/nodes/MSceneNode.h"

using namespace Fennibar;

namespace {

MBoneTmpl Hand() {
    MBoneTmpl hand;
    hand.mName = "hand";
    hand.mScale = {1, 1, 1};
    hand.mTranslation = {0, 2, 0};
    return hand;
}

// The local matrix is rebuilt first, since UpdateMatrix builds on it. A rotation set before the
// call is kept and takes effect here.
void Pose(MBone& bone, const MVector3& translation) {
    bone.SetLocalTrans(translation);
    bone.UpdateLocalTransformMatrix();
    bone.UpdateMatrix();
}

/// A node of any kind that has one bone.
class BoneLender final : public MSceneNode {
public:
    BoneLender(ESceneNodeType type, MBone& bone) : MSceneNode("lender", type, SNMT_Model), mBone(bone) {}
    MBone* GetBoneByName(const MCString& name) override { return name == mBone.GetName() ? &mBone : nullptr; }

private:
    MBone& mBone;
};

}  // namespace

TEST(BoneFollowing, ANodeHangingFromABoneFollowsItUnderItsParent) {
    RegisterBoneLink();
    // On the heap so that the test can end the bone while its nodes still live.
    auto bone = std::make_unique<MBone>(Hand());
    Pose(*bone, {0, 2, 0});
    const auto body = MakeRefCounted<MSceneNode>("body", SNT_Asset, SNMT_Model);
    const auto sword = MakeRefCounted<MSceneNode>("sword", SNT_Asset, SNMT_Model);
    body->SetLocalTrans({10, 0, 0});
    sword->SetLocalTrans({0, 0, 1});
    sword->_SetParent(body.Get(), false, bone.get(), MMatrix::Identity);
    // _SetParent tells the sword its parent and bone; the body takes it as a child only here, and
    // its update reaches the sword through that.
    body->_AddChild(sword);
    EXPECT_EQ(bone->GetHangingNodes().size(), 1u);
    EXPECT_EQ(sword->GetAttachBoneName(), "hand");
    body->UpdateNodeByElapseTime(0, false);
    // local x bone x parent, with row vectors: the offsets add up.
    EXPECT_EQ(sword->GetWorldPosition(), MVector3(10, 2, 1));

    // The bone moves and the node follows on the next update, though nothing else changed.
    Pose(*bone, {0, 5, 0});
    body->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(sword->GetWorldPosition(), MVector3(10, 5, 1));

    // A turned bone turns what hangs from it: a quarter about z takes the node's +z offset nowhere, +x to +y.
    sword->SetLocalTrans({1, 0, 0});
    MMatrix quarter;
    MatrixRotationAxis(quarter, {0, 0, 1}, 1.5707963f);
    bone->SetLocalRotate(quarter);
    Pose(*bone, {0, 5, 0});
    body->UpdateNodeByElapseTime(0, false);
    // The offset (1, 0, 0) turns to (0, 1, 0); the bone adds 5 in y and the body 10 in x, which
    // gives (10, 6, 0).
    EXPECT_NEAR(sword->GetWorldPosition().x, 10, 1e-5);
    EXPECT_NEAR(sword->GetWorldPosition().y, 6, 1e-5);

    // A node that takes over the sword's placement follows the bone too.
    const auto copy = MakeRefCounted<MSceneNode>("copy", SNT_Asset, SNMT_Model);
    SynchronizeTransformation(copy.Get(), sword.Get());
    EXPECT_EQ(bone->GetHangingNodes().size(), 2u);

    // A bone that goes lets its nodes go first.
    bone.reset();
    for (const auto& node : {sword, copy}) {
        EXPECT_EQ(node->GetAttachBone(), nullptr) << node->GetName();
        EXPECT_EQ(node->GetAttachBoneName(), "") << node->GetName();
    }
}

TEST(BoneFollowing, WithoutBonesNoNodeCanFollowOne) {
    MBone bone(Hand());
    const auto node = MakeRefCounted<MSceneNode>("n", SNT_Asset, SNMT_Model);
    // The link is static and shared by all nodes, so it is registered again below before anything
    // attaches.
    MSceneNode::SetBoneLink({});
    EXPECT_THROW(node->AttachToBone(&bone), MAssertException);
    RegisterBoneLink();
    EXPECT_TRUE(node->AttachToBone(&bone));
    EXPECT_THROW(node->AttachToBone(&bone), MAssertException) << "one bone at a time";
    // The node is still attached, so it must detach first. A failed detach would skip the null
    // attach, and then nothing would throw.
    EXPECT_THROW(node->DetachFromBone() && node->AttachToBone(nullptr), MAssertException);
    EXPECT_TRUE(bone.GetHangingNodes().empty());
}

TEST(BoneFollowing, TheSceneHangsNodesOnlyFromTheBonesOfSkeletalKinds) {
    RegisterBoneLink();
    MDefaultSceneManager scene;
    MBone bone(Hand());
    // The lender has the bone "hand" whatever its type, so the last case is refused for the type
    // alone. A refused link leaves the sword without a parent as well.
    const struct {
        ESceneNodeType parentType;
        const char* boneName;
        bool linked;
    } cases[] = {
        {SNT_Sprite, "hand", true},
        {SNT_AnimationMesh, "hand", true},
        {SNT_AnimationMesh, "foot", false},
        {SNT_Asset, "hand", false},
    };
    for (const auto& c : cases) {
        const auto parent = MakeRefCounted<BoneLender>(c.parentType, bone);
        const auto sword = MakeRefCounted<MSceneNode>("sword", SNT_Asset, SNMT_Model);
        EXPECT_EQ(scene.LinkSceneNodeToBone(sword, parent.Get(), false, c.boneName, MMatrix::Identity), c.linked)
            << c.parentType << " " << c.boneName;
        EXPECT_EQ(sword->GetParent(), c.linked ? parent.Get() : nullptr) << c.parentType << " " << c.boneName;
        EXPECT_EQ(sword->GetAttachBone(), c.linked ? &bone : nullptr) << c.parentType << " " << c.boneName;
        // The rounds share one bone, so each link is undone before the next and the list must end
        // empty.
        if (c.linked) {
            EXPECT_TRUE(scene.UnlinkSceneNodeFromBone(sword));
        }
    }
    EXPECT_TRUE(bone.GetHangingNodes().empty());
    EXPECT_THROW(scene.LinkSceneNodeToBone({}, nullptr, false, "hand", MMatrix::Identity), MAssertException);
}
