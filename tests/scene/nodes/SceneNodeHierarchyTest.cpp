#include <gtest/gtest.h>

#include "scene/nodes/MSceneNode.h"

namespace Fennibar {
namespace {

MSceneNodePtr Node(const char* name) {
    return MakeRefCounted<MSceneNode>(name, SNT_Asset, SNMT_Model);
}

void Link(const MSceneNodePtr& child, const MSceneNodePtr& parent) {
    child->_SetParent(parent.Get(), false, nullptr, MMatrix::Identity);
    parent->_AddChild(child);
}

TEST(SceneNodeHierarchy, MovingTheRootMovesEveryDescendant) {
    const auto root = Node("root");
    const auto child = Node("child");
    const auto grandchild = Node("grandchild");
    Link(child, root);
    Link(grandchild, child);
    child->SetLocalTrans({1, 0, 0});
    grandchild->SetLocalTrans({0, 2, 0});
    root->UpdateNodeByElapseTime(0, false);

    root->SetLocalTrans({10, 0, 0});
    root->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(grandchild->GetWorldPosition().x, 11);
    EXPECT_EQ(grandchild->GetWorldPosition().y, 2);
}

}  // namespace
}  // namespace Fennibar
