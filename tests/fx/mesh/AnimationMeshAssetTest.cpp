/*
 * Takes an animated mesh from its stored asset record to a live scene node, using a sample walker
 * whose files the fixture writes into a mounted folder before each test body runs. Python scripts
 * produce the asset and collision bytes, the engine's own readers load them, and the tests then
 * query the resulting objects. The tests that read asset records or collision files register the
 * asset data types first. Collision objects go into one shared scene, so the collision test
 * removes its objects and clears that scene before it ends.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/IMShape.h"
#include "fx/mesh/MAssetAnimationMeshData.h"
#include "mesh/nodes/MAnimationMeshNode.h"
#include "mesh/nodes/MMeshNodeFactory.h"
#include "mesh/skeleton/MSkeleton.h"
#include "render/textures/MImageTextureManager.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/nodes/MModelNode.h"
#include "support/base/MemoryStream.h"
#include "support/imaging/ImageFiles.h"
#include "support/mesh/SkeletonFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/StreamedFiles.h"

using namespace Fennibar;

namespace {

/// The sample walker in its folder, with a material and its run loop named "default".
class AnimationMeshAsset : public RenderTest {
protected:
    AnimationMeshAsset() {
        const NamedBytes files = WalkerFiles();
        // Copies the bytes into a string because Write takes its content that way. A name missing
        // from the sample set makes at() throw, so the fixture fails before any test body runs.
        const auto write = [&](const char* file, const char* name) {
            mFiles.Write(file, std::string(files.at(name).begin(), files.at(name).end()));
        };
        write("/model/walker/walker.skel", "default");
        write("/model/walker/walker.mdl", "mdl");
        write("/model/walker/walker.mat", "mat");
        mFiles.Write("/model/walker/walker.png", PngFile(2, 2, GradientPixels(2, 2)));
        RegisterBoneLink();
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
};

}  // namespace

TEST_F(AnimationMeshAsset, AnAnimatedModelAssetMakesItsNodeWithItsShadowFlags) {
    RegisterAnimationMeshAssetData();
    // The first record carries the shadow flags 1 and 0 and hangs nothing. The second has both
    // flags set and three hung objects, two of them named "sword", so that removal by name has a
    // duplicate to choose from.
    const NamedBytes files = RunSkeletonFormats(R"(
from formats.asset import Asset, ANIMATION_MESH
from formats.mesh import HangingObject, animation_mesh_asset
emit("cast", Asset(ANIMATION_MESH, body=animation_mesh_asset("/model/walker/walker.skel", "/model/walker", 1, 0)).encode())
emit("hung", Asset(ANIMATION_MESH, body=animation_mesh_asset("/model/walker/walker.skel", "/model/walker", 1, 1, [
    HangingObject("/model/a.amd", "hand", "grip", "sword", (1, 2, 3), (0.1, 0.2, 0.3), "swing", 2.0, 1),
    HangingObject("/model/b.amd", name="sword"),
    HangingObject("/model/c.amd", name="shield")])).encode())
)");
    const auto read = ReadWholeFile<MAssetDataPtr>;
    const MAssetDataPtr cast = read(files.at("cast"));
    // Casting to a reference throws when the reader built another asset type, so a wrong type ends
    // the test here.
    auto& data = dynamic_cast<MAssetAnimationMeshData&>(*cast);
    EXPECT_TRUE(data.GetCastShadow());
    EXPECT_FALSE(data.GetReceiveShadow());
    EXPECT_TRUE(data.GetFixedHangingObjs().empty());
    MDefaultSceneManager scene;
    // The flags 1 and 0 of the record must arrive as two separate policy bits; different values
    // show up a swap of the two.
    const MModelNodePtr node = cast->CreateModelNode("walker");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetNodeType(), SNT_AnimationMesh);
    EXPECT_TRUE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowCaster));
    EXPECT_FALSE(node->GetRenderPolicy().Has(SRenderPolicy::kShadowReceiver));
    EXPECT_TRUE(node->IsPlaying()) << "its skeleton has a default action";

    const MAssetDataPtr hung = read(files.at("hung"));
    auto& list = dynamic_cast<MAssetAnimationMeshData&>(*hung);
    // Has to stop the test on failure, because the entries are indexed right after it.
    ASSERT_EQ(list.GetFixedHangingObjs().size(), 3u);
    const SFixedHangingObject& sword = list.GetFixedHangingObjs()[0];
    EXPECT_EQ(sword.mAsset, "/model/a.amd");
    EXPECT_EQ(sword.mFirstName, "hand");
    EXPECT_EQ(sword.mSecondName, "grip");
    EXPECT_EQ(sword.mRotation, MVector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sword.mAction, "swing");
    EXPECT_EQ(sword.mSpeed, 2);
    EXPECT_EQ(sword.mAnimate, 1);
    // The unsigned 3 selects removal by index and lies one past the last of three entries. It must
    // be refused without touching the list, which is why the next removal leaves exactly two.
    EXPECT_FALSE(list.RmvFixedHangingObj(3u));
    EXPECT_TRUE(list.RmvFixedHangingObj(MCString("sword")));
    ASSERT_EQ(list.GetFixedHangingObjs().size(), 2u);
    EXPECT_EQ(list.GetFixedHangingObjs()[0].mAsset, "/model/b.amd") << "only the first of that name";
    EXPECT_FALSE(list.RmvFixedHangingObj(MCString("none")));
    // The list still names /model/b.amd and /model/c.amd, and neither was written into the mount.
    // Hung objects are therefore resolved when the node is made, not when the record is read.
    EXPECT_THROW(hung->CreateModelNode("walker2"), MAssertException) << "a hung asset that does not exist";

    MemoryStream out;
    MAssetDataPtr written = cast;
    // This asset kind can be read but not written: streaming it out asserts.
    EXPECT_THROW(out << written, MAssertException);
    const Bytes& file = files.at("hung");
    // Cuts the record after 0, 5, 10 and so on bytes. The bound leaves out the full size, so each
    // prefix lacks at least one byte and must throw instead of giving a half-filled asset.
    for (size_t size = 0; size < file.size(); size += 5) {
        EXPECT_ANY_THROW(ReadStreamed<MAssetDataPtr>(Bytes(file.begin(), file.begin() + static_cast<long>(size))))
            << size;
    }
}

// A node starts without a reflection map. Replacing it on the node must change the skin's map, and
// the node's getter must report the same texture.
TEST_F(AnimationMeshAsset, TheReflectionMapIsTheSkins) {
    const auto node =
        MMeshNodeFactory::CreateAnimMeshNode("walker", "/model/walker/walker.skel", "/model/walker", false, false);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->GetReflectMap());
    const MTexturePtr shine =
        MImageTextureManager::GetInstance()->CreateOrRetrieveTex("/model/walker/walker.png", 0, true);
    ASSERT_TRUE(shine);
    node->ReplaceReflectMap(shine);
    EXPECT_EQ(node->GetSkin()->GetReflectMap(), shine);
    EXPECT_EQ(node->GetReflectMap(), shine);
}

// Covers three outcomes of CreateCollision: a fitting collision file, no file at all, and a file
// of the wrong kind.
TEST_F(AnimationMeshAsset, ACollisionFileBesideTheModelGivesTheNodeItsObject) {
    RegisterAnimationMeshAssetData();
    // The soup is a single triangle in the plane y = 0 with the origin inside it, so a vertical
    // ray through x = 0, z = 0 is sure to cross it.
    const NamedBytes files = RunSkeletonFormats(R"(
from formats.collision import STATIC_OBJECT, SPRITE_ROLE, collision_file, soup, role, hit_boxes
ground = soup([((-5, 0, -5), (0, 0, 5), (5, 0, -5))])
emit("col", collision_file(STATIC_OBJECT, ground))
emit("role", collision_file(SPRITE_ROLE, role((0, 0, 0), (1, 2, 1), (0, 0, 1)) + hit_boxes()))
)");
    mFiles.Write("/model/walker/walker.col", std::string(files.at("col").begin(), files.at("col").end()));
    MDefaultSceneManager scene;
    const auto node =
        MMeshNodeFactory::CreateAnimMeshNode("walker", "/model/walker/walker.skel", "/model/walker", false, false);
    ASSERT_TRUE(node);
    // The collision file is found through this name with its ending changed: walker.mdl leads to
    // walker.col. It must be set before CreateCollision.
    node->SetResFileName("/model/walker/walker.mdl");
    // This is a copy, so the changed bit takes effect only once SetRenderPolicy hands it back. The
    // same copy makes the second node collidable later.
    SRenderPolicy policy = node->GetRenderPolicy();
    policy.Set(MAnimationMeshNode::kCollidable, true);
    node->SetRenderPolicy(policy);
    node->SetLocalTrans({0, 1, 0});
    // Runs an update of zero seconds after the move and before the collision object is made, whose
    // height is measured below.
    node->UpdateNodeByElapseTime(0, true);
    node->CreateCollision();
    ASSERT_TRUE(node->GetCollisionObject());
    EXPECT_EQ(node->GetCollisionObject()->GetCollisionShape()->GetShapeType(), IMShape::TRIANGLES) << "the file's soup";
    MVector3 hit;
    // The ray starts at y = 10 and points down. The triangle lies at y = 0 in the file and the
    // node is raised by 1, so the hit is at y = 1; a hit at 0 would mean the node's place was
    // ignored.
    ASSERT_TRUE(IMCollisionScene::GetInstance().RayCast({0, 10, 0}, {0, -1, 0}, 100, hit, 1));
    EXPECT_NEAR(hit.y, 1, 1e-4) << "placed with the node";
    node->RemoveCollision();

    // Puts the character file beside the walker's model. The next node uses the same skeleton but
    // the name other.mdl, for which there is no collision file, so it must fall back to a box and
    // not pick up this one.
    mFiles.Write("/model/walker/walker.col", std::string(files.at("role").begin(), files.at("role").end()));
    const auto other =
        MMeshNodeFactory::CreateAnimMeshNode("other", "/model/walker/walker.skel", "/model/walker", false, false);
    other->SetResFileName("/model/walker/other.mdl");
    other->SetRenderPolicy(policy);
    other->CreateCollision();
    EXPECT_EQ(other->GetCollisionObject()->GetCollisionShape()->GetConvexType(), IMShape::BOX) << "no file: a box";
    other->RemoveCollision();
    // Now a file does match the node's name, but it holds a character's role. It must be refused,
    // not replaced by the box used when no file exists.
    mFiles.Write("/model/walker/role.col", std::string(files.at("role").begin(), files.at("role").end()));
    other->SetResFileName("/model/walker/role.mdl");
    EXPECT_THROW(other->CreateCollision(), MAssertException) << "a character's file is no level piece's";
    // The scene is a singleton that outlives the test, so anything left in it could be hit by
    // later ray casts.
    IMCollisionScene::GetInstance().RemoveAll();
}
