/*
 * Checks that a shadow node draws a skin once per stored skeleton snapshot and that the bones get
 * their own pose back afterwards. The fixture builds one walker skin with a skeleton; AttachSkin
 * gives the shadow a skin node of its own that shares that skeleton. Drawing therefore moves the
 * shared bone, and a noting render records alpha and position while that lasts. Elapsed time
 * shortens the life of each snapshot until it is dropped.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "fx/kinds/MEnergyShadowNode.h"
#include "mesh/nodes/MModel.h"
#include "mesh/skeleton/MSkeleton.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

/// Stands in for a skin's render: notes the skin's alpha and where the first bone stands when it is drawn.
class NotingRender final : public IMNodeRender {
public:
    NotingRender(MSkinMeshNode* skin, MBone* bone) : mSkin(skin), mBone(bone) {}
    // Both values are read during the call, because the bone is back at its own pose once the
    // shadow's render returns.
    void Render() override {
        mAlphas.push_back(mSkin->GetVertexColorMask().a);
        mBoneX.push_back(mBone->GetWorldMatrix().m[3][0]);
    }

    MSkinMeshNode* mSkin;
    MBone* mBone;
    std::vector<float> mAlphas, mBoneX;
};

class EnergyShadow : public RenderTest {
protected:
    // The model file is written first, since the skin's model is named by that path.
    EnergyShadow() {
        const NamedBytes files = WalkerFiles();
        mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
        mSkeleton = MSkeletonTmpl::SCreateSkeletonInstance(ReadSkeleton(files.at("walker")));
        mSkin = MakeRefCounted<MSkinMeshNode>("walker");
        EXPECT_TRUE(mSkin->AttachModel(MakeRefCounted<MModel>("/model/walker/walker.mdl", nullptr)));
        EXPECT_TRUE(mSkin->AttachSkeleton(mSkeleton));
        mBone = mSkeleton->GetBoneByID(0).Get();
    }

    /// A snapshot that moves the first bone to x.
    MEnergyShadowNode::SSkeletonSnapshot Snapshot(float x, float lifeLeft, float life = 1) {
        MEnergyShadowNode::SSkeletonSnapshot snapshot;
        snapshot.mLifeLeft = lifeLeft;
        snapshot.mLife = life;
        MMatrix pose;
        pose.m[3][0] = x;
        snapshot.mBones.push_back({mBone, pose, {}});
        return snapshot;
    }

    // Declared first, so the mounted files are set up before the skeleton and the skin and go away
    // after them.
    const MountedRoot mFiles{MountedRoot::kWithData};
    MSkeletonPtr mSkeleton;
    MRefCountPtr<MSkinMeshNode> mSkin;
    MBone* mBone = nullptr;
};

}  // namespace

TEST_F(EnergyShadow, SnapshotsDrawOldestFirstFadingInTheLastFifthOfTheirLife) {
    MEnergyShadowNode shadow("shadow");
    shadow.AttachSkin(mSkin.Get());
    ASSERT_EQ(shadow.GetSkins().size(), 1u);
    MEnergyShadowSkinNode& skin = *shadow.GetSkins()[0];
    EXPECT_EQ(skin.GetName(), "walker");
    EXPECT_EQ(skin.GetSkeleton(), mSkeleton) << "one skeleton for both";
    EXPECT_EQ(skin.GetModel(), mSkin->GetModel());
    EXPECT_EQ(skin.GetEngergyShadowParams()[3], 2.0f);

    UsageTarget target(10);
    const auto noting = MakeRefCounted<NotingRender>(&skin, mBone);
    skin.AddNodeRender(&target, noting);
    MEnergyShadowNodeRender render(&shadow, &target);
    const MMatrix own = mBone->GetWorldMatrix();

    render.Render();
    EXPECT_TRUE(noting->mAlphas.empty()) << "nothing without a snapshot";

    // Alpha is the life left divided by a fifth of the whole life, at most 1: with a life of 1,
    // both 1.0 and 0.2 give 1, and 0.1 gives 0.1 / 0.2 = 0.5.
    shadow.AddSnapShot(Snapshot(5, 1.0f));
    shadow.AddSnapShot(Snapshot(6, 0.2f));
    shadow.AddSnapShot(Snapshot(7, 0.1f));
    render.Render();
    EXPECT_EQ(noting->mBoneX, (std::vector<float>{5, 6, 7}));
    ASSERT_EQ(noting->mAlphas.size(), 3u);
    EXPECT_FLOAT_EQ(noting->mAlphas[0], 1);
    EXPECT_FLOAT_EQ(noting->mAlphas[1], 1);
    EXPECT_FLOAT_EQ(noting->mAlphas[2], 0.5f);
    EXPECT_EQ(mBone->GetWorldMatrix(), own) << "every bone has its own transform back";

    // Lives of 1.0, 0.2 and 0.1 become 0.85, 0.05 and -0.05, so two remain.
    shadow.UpdateNodeByElapseTime(0.15f);
    ASSERT_EQ(shadow.GetSnapshots().size(), 2u) << "the third fell below 0";
    EXPECT_FLOAT_EQ(shadow.GetSnapshots().back().mLifeLeft, 0.05f);

    shadow.SetVisible(false);
    // The three alphas of the earlier draw must go, or the check below could not tell a hidden
    // shadow from a drawn one.
    noting->mAlphas.clear();
    render.Render();
    EXPECT_TRUE(noting->mAlphas.empty()) << "hidden";
}

TEST_F(EnergyShadow, SkinsAreAttachedOnceAndRendersServeThe2DTargetOnly) {
    MEnergyShadowNode shadow("shadow");
    shadow.AttachSkin(mSkin.Get());
    EXPECT_THROW(shadow.AttachSkin(mSkin.Get()), MAssertException);
    MSkinMeshNode stranger("stranger");
    shadow.RmvSkin(&stranger);
    EXPECT_EQ(shadow.GetSkins().size(), 1u);

    UsageTarget world(0);
    // Success is reported even though this target gets no render, so the render lists are what
    // tell the two targets apart.
    EXPECT_TRUE(shadow.CreateNodeRender(&world));
    EXPECT_TRUE(shadow.GetNodeRenders().empty());
    EXPECT_TRUE(shadow.GetSkins()[0]->GetNodeRenders().empty());
    UsageTarget screen(10);
    screen.BuildRenderTarget();
    EXPECT_TRUE(shadow.CreateNodeRender(&screen));
    EXPECT_EQ(shadow.GetNodeRenders().size(), 1u);
    EXPECT_EQ(shadow.GetSkins()[0]->GetNodeRenders().size(), 1u) << "a skinned mesh render of its own";
    EXPECT_THROW(shadow.CreateNodeRender(nullptr), MAssertException);

    // Removal goes by the original skin, not by the shadow's own node for it.
    shadow.RmvSkin(mSkin.Get());
    EXPECT_TRUE(shadow.GetSkins().empty());
}
