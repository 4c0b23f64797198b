/*
 * Covers model groups, assets that place other models under one node, together with the data
 * classes for groups and skin meshes. The first test goes the whole way from generated files to
 * live nodes and checks the order, names, placement and playback of the members. The others work
 * directly on the data objects and need neither files nor a renderer. They settle what happens at
 * the edges: indices out of range and paths without a folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log/MAssert.h"
#include "fx/sprite/MAssetModelGroupData.h"
#include "fx/sprite/MAssetSkinMeshData.h"
#include "fx/sprite/MSpriteNode.h"
#include "scene/nodes/MGroupNode.h"
#include "support/fx/SpriteFiles.h"
#include "support/render/RenderTest.h"

using namespace Fennibar;

class ModelGroups : public RenderTest {
protected:
    SpriteWorld mWorld;
};

TEST_F(ModelGroups, MembersHangUnderTheGroupInOrderWithTheirActionsAndLooping) {
    std::string script = kWalkerRig;
    script += R"(
walker_files(emit)
combo = CombineAction("combo", steps=[Step("swing"), Step("kick")])
emit("/model/hero/hero.amd", Asset(SPRITE_MODEL, body=SpriteModel("/model/hero/hero.skel", actions=[combo]).encode()).encode())
emit("/model/empty.amd", Asset(MODEL_GROUP, body=model_group([])).encode())
moved = (1, 0, 0, 0,  0, 0, 1, 0,  0, -1, 0, 0,  4, 5, 6, 1)
emit("/model/g.amd", Asset(MODEL_GROUP, body=model_group([
    GroupMember("/model/hero/hero.amd", moved, loop=1, action="combo"),
    GroupMember("/model/empty.amd", loop=1, action="combo"),
    GroupMember("/model/hero/hero.amd", loop=0, action="combo")])).encode())
emit("/model/self.amd", Asset(MODEL_GROUP, body=model_group([GroupMember("/model/self.amd")])).encode())
)";
    mWorld.WriteAll(RunSpriteFormats(script));
    // Loading the group also loads its members, so the character and the inner group must already
    // have been written.
    const MModelNodePtr node = IMAssetData::SCreateModelNode("/model/g.amd", "g");
    ASSERT_EQ(node->GetNodeType(), SNT_ModelGroup);
    auto& group = static_cast<MGroupNode&>(*node);
    MVector<MModelNodePtr> members;
    group.GetAllChildNodes(members);
    // The empty inner group still counts as a member and keeps its place, so the third member is
    // named after index 2.
    ASSERT_EQ(members.size(), 3u);
    const char* names[] = {"g_child_0", "g_child_1", "g_child_2"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(members[i]->GetName(), MString(names[i]));

    const auto& looping = static_cast<MSpriteNode&>(*members[0]);
    EXPECT_EQ(looping.GetCurActionName(), MCString("combo"));
    EXPECT_TRUE(looping.IsPlaying());
    // The member's loop=1 becomes endless repetition, and its action is already playing without
    // any call to Play here.
    EXPECT_EQ(looping.GetRepeatTime(), IMAnimationController::kEndless);
    EXPECT_EQ(looping.GetLocalTrans(), MVector3(4, 5, 6));
    // This 1 comes from the second row of the matrix in the script. Its last row, 4, 5, 6, must go
    // to the translation alone, otherwise element [3][0] would be 4.
    EXPECT_EQ(looping.GetLocalRotation().m[1][2], 1.0f);
    EXPECT_EQ(looping.GetLocalRotation().m[3][0], 0.0f) << "only the rotation part";
    EXPECT_EQ(members[1]->GetRepeatTime(), IMAnimationController::kEndless) << "a plain model loops too";
    const auto& still = static_cast<MSpriteNode&>(*members[2]);
    EXPECT_EQ(still.GetCurActionName(), MCString("combo"));
    // With loop=0 the action is selected, so the node knows its name, but it is not started.
    EXPECT_FALSE(still.IsPlaying());

    // The group lists itself as a member. Loading has to stop with an assertion, since following
    // the reference would never end.
    EXPECT_THROW(IMAssetData::SCreateModelNode("/model/self.amd", "s"), MAssertException);
}

TEST(ModelGroupData, MembersAreEditedByIndexWithinRange) {
    MAssetModelGroupData group;
    MAssetModelGroupData::_SChildModel a, b, c;
    a.mAssetFile = "a", b.mAssetFile = "b", c.mAssetFile = "c";
    group.AddChild(a);
    // From here the list goes from a to a, b, then stays the same for index 3, and finally becomes
    // c, a, b.
    group.InsertChild(b, 1);  // at the count: appends
    group.InsertChild(c, 3);  // past it: nothing
    group.InsertChild(c, 0);
    ASSERT_EQ(group.GetChildCount(), 3);
    EXPECT_EQ(group.GetChild(0).mAssetFile, MString("c"));
    EXPECT_EQ(group.GetChild(2).mAssetFile, MString("b"));
    // With three members, 3 is one past the end. Removing ignores a bad index, as inserting does,
    // while GetChild asserts on one.
    group.RmvChild(3);
    group.RmvChild(-1);
    EXPECT_EQ(group.GetChildCount(), 3);
    group.RmvChild(0);
    EXPECT_EQ(group.GetChild(0).mAssetFile, MString("a"));
    EXPECT_THROW(group.GetChild(2), MAssertException);
    // The cast selects the const overload, which needs its own check because the call above uses
    // the other one.
    EXPECT_THROW(static_cast<const MAssetModelGroupData&>(group).GetChild(-1), MAssertException);
    EXPECT_EQ(MAssetModelGroupData::GenerateChildName("g", 2), MString("g_child_2"));
}

TEST(SkinMeshData, TakesItsMaterialFromTheFolderOfItsOwnFile) {
    const struct {
        const char* file;
        const char* folder;
    } cases[] = {{"a/b/skin", "a/b"}, {"skin", "skin"}, {"a\\b\\skin", "a\\b"}, {"a/b\\skin", "a/b"}};
    // The path is cut at its last separator, whichever kind that is, so a/b\skin gives a/b.
    // Without any separator the whole string comes back, as with skin.
    for (const auto& c : cases) EXPECT_EQ(MAssetSkinMeshData::MaterialDirOf(c.file), MString(c.folder)) << c.file;
    MAssetSkinMeshData skin;
    EXPECT_THROW(skin.SetMeshDir(""), MAssertException);
}
