/*
 * Checks how an asset file becomes a tree of model nodes. SCreateModelNode takes a path, gets the
 * asset loaded and lets it build its node; MemberGroup does the same for each file it names, which
 * makes nesting and self-reference testable. The fixture registers that kind and writes scripted
 * files to a mounted root. It empties the asset manager before and after, so that no test sees
 * assets cached by another.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/nodes/MModelNode.h"
#include "scene/resources/MAssetResManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/TestKinds.h"

namespace Fennibar {
namespace {

/// A group whose body names its member files; its node holds a node of each member.
class MemberGroup : public IMAssetData {
public:
    static constexpr Type kType = kAssetModelGroup;
    explicit MemberGroup(Type type) : IMAssetData(type) {}
    // The stored form is a count and then the names, as group() in the script below writes it.
    void Serialize(MStream& stream) override { stream << mMembers; }
    MModelNodePtr CreateModelNode(const MString& nodeName) override {
        auto group = MakeRefCounted<MModelNode>(nodeName, SNT_ModelGroup);
        for (const MString& member : mMembers) {
            // Goes back into the loader for each member. A group that names itself would recurse
            // here without end if the loader did not refuse it. The generated name keeps two nodes
            // of the same file apart.
            const MModelNodePtr node = SCreateModelNode(member, MSceneNode::NextName());
            // The parent link and the child list are separate, so both calls are needed.
            node->_SetParent(group.Get(), true, nullptr, MMatrix::Identity);
            group->_AddChild(MSceneNodePtr(node));
        }
        return group;
    }

    MVector<MString> mMembers;
};

class AssetNodes : public testing::Test {
protected:
    AssetNodes() {
        // The kind must be known before a file of it is loaded.
        MAssetDataFactory::SetCreator(MemberGroup::kType,
                                      [](IMAssetData::Type type) -> IMAssetData* { return new MemberGroup(type); });
        MAssetResManager::GetInstance()->RemoveAll();
        for (const auto& [name, bytes] : RunFormats(R"(
def group(*members):
    return Asset(MODEL_GROUP, body=u32(len(members)) + b"".join(text(m) for m in members)).encode()
track = Record(0x101A, float_map({0.0: 1.0, 3.0: 5.0}, f32))
emit("/a/leaf.amd", Asset(AUDIO, translation=(1, 2, 3), scale=(2, 2, 2), mesh_animations=[track],
                          body=text("leaf") + u32(0)).encode())
emit("/a/pair.amd", group("/a/leaf.amd", "/a/leaf.amd"))
emit("/a/self.amd", group("/a/leaf.amd", "/a/self.amd"))
emit("/a/none.amd", Asset(0, body=u32(0)).encode())
)")) {
            mRoot.Write(name, std::string(bytes.begin(), bytes.end()));
        }
    }
    ~AssetNodes() override {
        // Cached groups go first, and then the creator is withdrawn, so later tests do not find
        // this kind.
        MAssetResManager::GetInstance()->RemoveAll();
        MAssetDataFactory::SetCreator(MemberGroup::kType, nullptr);
    }

    TestKinds mKinds;
    MountedRoot mRoot;
};

TEST_F(AssetNodes, ANodeFromAFileStartsAtTheAssetsTransform) {
    const MModelNodePtr node = IMAssetData::SCreateModelNode("/a/leaf.amd", "leaf");
    EXPECT_EQ(node->GetName(), "leaf");
    EXPECT_EQ(node->GetResFileName(), "/a/leaf.amd");
    ASSERT_TRUE(node->GetAssetData());
    EXPECT_EQ(node->GetAssetData()->GetName(), "/a/leaf.amd");
    // The translation from the file therefore sits in the model stage, leaving the local one at
    // zero.
    EXPECT_EQ(node->GetLocalTrans().SizeSquared(), 0) << "the local stage is the owner's";
    // An update is needed to compute the world transform; no time has to pass for it.
    node->UpdateNodeByElapseTime(0, false);
    // model = S(2) with the translation row (1, 2, 3)
    EXPECT_EQ(node->GetWorldPosition().y, 2);
    EXPECT_EQ(node->GetModelMatrix().m[0][0], 2);
}

TEST_F(AssetNodes, AGroupMakesItsMembersAndFailsWhenItHoldsItself) {
    const MModelNodePtr pair = IMAssetData::SCreateModelNode("/a/pair.amd", "pair");
    EXPECT_EQ(pair->GetChildCount(), 2u);

    const LogCapture log;
    // The first member loads normally and the second is the group itself, so the failure comes
    // halfway through building.
    EXPECT_THROW(IMAssetData::SCreateModelNode("/a/self.amd", "self"), MAssertException);
    EXPECT_THROW(IMAssetData::SCreateModelNode("/a/missing.amd", "missing"), MAssertException);
    EXPECT_THROW(IMAssetData::SCreateModelNode("/a/none.amd", "none"), MAssertException) << "a kind without nodes";
    const MModelNodePtr after = IMAssetData::SCreateModelNode("/a/pair.amd", "again");
    EXPECT_EQ(after->GetChildCount(), 2u) << "a failure leaves the load path clean";
}

TEST_F(AssetNodes, TheAssetsAnimationsBecomeTheNodesControllers) {
    MAssetDataPtr asset;
    ASSERT_TRUE(MAssetResManager::GetInstance()->CreateOrRetrieve("/a/leaf.amd", asset));
    const auto node = MakeRefCounted<MModelNode>("n", SNT_Asset);
    // Returns the length of the longest animation; the only track has its last key at 3.0.
    EXPECT_EQ(asset->CreateAnimationCtrl(node.Get()), 3);
    ASSERT_EQ(node->GetMeshAnimCtrls().size(), 1u);
    EXPECT_THROW(asset->CreateAnimationCtrl(nullptr), MAssertException);

    MAssetDataPtr group;
    ASSERT_TRUE(MAssetResManager::GetInstance()->CreateOrRetrieve("/a/pair.amd", group));
    // The group has no animations of its own, so it returns 0 and the controller from the leaf
    // stays the only one.
    EXPECT_EQ(group->CreateAnimationCtrl(node.Get()), 0);
    EXPECT_EQ(node->GetMeshAnimCtrls().size(), 1u);
}

}  // namespace
}  // namespace Fennibar
