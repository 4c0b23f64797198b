#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/IMShape.h"
#include "mesh/collision/IMCollisionWrapper.h"
#include "mesh/nodes/MAnimationMeshNode.h"
#include "mesh/nodes/MAssetAnimationMeshData.h"
#include "mesh/nodes/MModel.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "render/AppSettings.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "support/base/MemoryStream.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

namespace {

/// The sample walker's mesh, with its skeleton as drawn and once more with its run loop named "default".
class AnimationMeshNodes : public RenderTest {
protected:
    AnimationMeshNodes() {
        const NamedBytes files = RunSkeletonFormats(R"(
sys.path.insert(0, sys.argv[1] + "/../sample/art")
import character
emit("walker", character.walker_skeleton().encode())
emit("default", character.Skeleton("walker", character.skeleton_bones(),
                                   [character.action("default", 0.8, character.run_pose)]).encode())
emit("mdl", character.walker_mesh().encode())
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot
skin = Pass(flags=DIFFUSE_MAP, slots={0: Slot("/model/walker/walker.png", uv=0)})
emit("mat", Material([Level(0.0, {0: skin})], textures_in_dir=0).encode())
)");
        mFiles.Write("/model/walker/walker.mat", std::string(files.at("mat").begin(), files.at("mat").end()));
        mFiles.Write("/model/walker/walker.png", PngFile(2, 2, GradientPixels(2, 2)));
        mFiles.Write("/model/walker/walker.mdl", std::string(files.at("mdl").begin(), files.at("mdl").end()));
        mFiles.Write("/model/walker/walker.skel", std::string(files.at("default").begin(), files.at("default").end()));
        mWalker = ReadSkeleton(files.at("walker"));
        mDefault = ReadSkeleton(files.at("default"));
    }
    ~AnimationMeshNodes() override { IMCollisionScene::GetInstance().RemoveAll(); }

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

TEST_F(AnimationMeshNodes, ACollidableNodeStandsInTheCollisionSceneWhereItIs) {
    const auto node = Make(mWalker);
    SRenderPolicy policy = node->GetRenderPolicy();
    policy.Set(MAnimationMeshNode::kCollidable, true);
    node->SetRenderPolicy(policy);
    node->SetLocalTrans({50, 0, 0});
    node->UpdateNodeByElapseTime(0, true);
    const MBox& box = node->GetWorldBoundingBox();
    EXPECT_GT(box.mMin.x, 49) << "the box stands where the node does";
    node->CreateCollision();
    node->CreateCollision();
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
    EXPECT_FALSE(
        IMCollisionScene::GetInstance().RayCast({middle.x, box.mMax.y + 1, middle.z}, {0, -1, 0}, 100, hit, 1));
}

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
    EXPECT_NEAR(object->GetAABB().mMin.x, 48, 1e-4) << "the 4 wide box stands at the node";
    EXPECT_NEAR(object->GetAABB().mMax.z, 1, 1e-4);
    MVector3 hit;
    EXPECT_TRUE(IMCollisionScene::GetInstance().RayCast({50, 5, 0}, {0, -1, 0}, 100, hit, 1));
    EXPECT_NEAR(hit.y, 0.5f, 1e-4) << "the file's box, not the figure";
    crate->RemoveCollision();
    EXPECT_FALSE(IMCollisionScene::GetInstance().RayCast({50, 5, 0}, {0, -1, 0}, 100, hit, 1));

    mFiles.Write("/model/cart/cart.col", std::string(files.at("moving").begin(), files.at("moving").end()));
    EXPECT_THROW(collidable("cart", "/model/cart/cart.amd")->CreateCollision(), MAssertException)
        << "a moving object is not a level piece";
    const auto bare = collidable("bare", "/model/bare/bare.amd");
    bare->CreateCollision();
    ASSERT_TRUE(bare->GetCollisionObject());
    EXPECT_EQ(bare->GetCollisionObject()->GetCollisionShape()->GetConvexType(), IMShape::BOX) << "no file: a box";
    EXPECT_GT(bare->GetCollisionObject()->GetAABB().mMax.y, 1.5f) << "around the figure";
}

TEST_F(AnimationMeshNodes, AnAnimatedModelAssetMakesItsNodeWithItsShadowFlags) {
    RegisterAnimationMeshAssetData();
    const NamedBytes files = RunSkeletonFormats(R"(
from formats.asset import Asset, ANIMATION_MESH
from formats.mesh import HangingObject, animation_mesh_asset
emit("cast", Asset(ANIMATION_MESH, body=animation_mesh_asset("/model/walker/walker.skel", "/model/walker", 1, 0)).encode())
emit("hung", Asset(ANIMATION_MESH, body=animation_mesh_asset("/model/walker/walker.skel", "/model/walker", 1, 1, [
    HangingObject("/model/a.amd", "hand", "grip", "sword", (1, 2, 3), (0.1, 0.2, 0.3), "swing", 2.0, 1),
    HangingObject("/model/b.amd", name="sword"),
    HangingObject("/model/c.amd", name="shield")])).encode())
)");
    const auto read = [](const Bytes& file) {
        MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
        MAssetDataPtr asset;
        in << asset;
        EXPECT_EQ(in.GetBytesLeft(), 0u);
        return asset;
    };
    const MAssetDataPtr cast = read(files.at("cast"));
    auto& data = dynamic_cast<MAssetAnimationMeshData&>(*cast);
    EXPECT_TRUE(data.GetCastShadow());
    EXPECT_FALSE(data.GetReceiveShadow());
    EXPECT_TRUE(data.GetFixedHangingObjs().empty());
    MDefaultSceneManager scene;
    const MModelNodePtr node = cast->CreateModelNode("walker");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), SNT_AnimationMesh);
    EXPECT_TRUE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    EXPECT_FALSE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    EXPECT_TRUE(node->IsPlaying()) << "its skeleton has a default action";

    const MAssetDataPtr hung = read(files.at("hung"));
    auto& list = dynamic_cast<MAssetAnimationMeshData&>(*hung);
    ASSERT_EQ(list.GetFixedHangingObjs().size(), 3u);
    const SFixedHangingObject& sword = list.GetFixedHangingObjs()[0];
    EXPECT_EQ(sword.mFile, "/model/a.amd");
    EXPECT_EQ(sword.mHostSocket, "hand");
    EXPECT_EQ(sword.mClientSocket, "grip");
    EXPECT_EQ(sword.mRotation, MVector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sword.mAction, "swing");
    EXPECT_EQ(sword.mPlaySpeed, 2);
    EXPECT_EQ(sword.mAutoplay, 1);
    EXPECT_FALSE(list.RmvFixedHangingObj(3u));
    EXPECT_TRUE(list.RmvFixedHangingObj(MCString("sword")));
    ASSERT_EQ(list.GetFixedHangingObjs().size(), 2u);
    EXPECT_EQ(list.GetFixedHangingObjs()[0].mFile, "/model/b.amd") << "only the first of that name";
    EXPECT_FALSE(list.RmvFixedHangingObj(MCString("none")));
    EXPECT_THROW(hung->CreateModelNode("walker2"), MAssertException) << "a hung asset that does not exist";

    MemoryStream out;
    MAssetDataPtr written = cast;
    EXPECT_THROW(out << written, MAssertException);
    const Bytes& file = files.at("hung");
    for (size_t size = 0; size < file.size(); size += 5) {
        MMemoryInputStream cut(
            MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.begin() + static_cast<long>(size)));
        MAssetDataPtr partial;
        EXPECT_ANY_THROW(cut << partial) << size;
    }
}
