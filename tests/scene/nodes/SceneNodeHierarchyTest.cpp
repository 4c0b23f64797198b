/*
 * Builds small trees of scene nodes, changes them through their setters and updates them from the
 * root, then reads back world positions, clocks and rebuild counts. Tree, Recorder and Link supply
 * the common frame: a listener on each named node counts the transform rebuilds it is told of and
 * can change the tree in the middle of an update. A setter's effect on the world placement is read
 * only after UpdateNodeByElapseTime has run, so tests settle a tree, clear the counts, make one
 * change and update again. The stillness tests check that subtrees passed over because nothing
 * moves still react in time, and that one update pass gives a node a single turn. The remaining
 * tests cover controllers, behaviours, ownership and the reuse of node memory blocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/log/MAssert.h"
#include "scene/nodes/MModelNode.h"
#include "scene/nodes/MSceneNode.h"
#include "support/base/Allocations.h"

namespace Fennibar {
namespace {

// The counted pointer returned here is the only hold on the node until a parent takes it as a
// child. A test that drops it without linking destroys the node.
MSceneNodePtr Node(const MString& name) {
    return MakeRefCounted<MSceneNode>(name, SNT_Asset, SNMT_Model);
}

// A link has two halves: the child learns its parent, and the parent takes a counted hold on the
// child. The parent is not kept alive by the child, so a test must hold it for as long as the link
// matters.
void Link(const MSceneNodePtr& child, MSceneNode* parent, bool keepWorld = false,
          const MMatrix& offset = MMatrix::Identity) {
    child->_SetParent(parent, keepWorld, nullptr, offset);
    parent->_AddChild(child);
}

MMatrix Translation(float x, float y, float z) {
    MMatrix m;
    MatrixTranslation(m, x, y, z);
    return m;
}

/// Counts the rebuilds of every node it hears of, and may act on the tree while it is told.
class Recorder : public MSceneNode::IMTransformListener {
public:
    // The count goes up before the action runs, so an action that sets off a nested update finds
    // the current call already counted.
    void OnTransformChanged(MSceneNode* node) override {
        ++mRebuilds[node->GetName()];
        if (mAction) mAction(node);
    }

    std::map<MString, int> mRebuilds;
    std::function<void(MSceneNode*)> mAction;
};

/// A tree of named nodes that all report to one recorder.
class Tree {
public:
    Tree() : mRecorder(MakeRefCounted<Recorder>()) {}

    // A parent has to be added before its children, since at() throws for an unknown name. Adding
    // a name again replaces the entry in the map but not the node in the tree, so the caller must
    // first remove the old child, or the parent refuses the second one of that name.
    MSceneNodePtr Add(const MString& name, const char* parent = nullptr) {
        MSceneNodePtr node = Node(name);
        // The node gets only a weak pointer, so registering does not keep the recorder alive. The
        // inner conversion makes a counted pointer to the listener base, from which the weak one
        // is built.
        node->RegisterTransfromChangeListener(
            MRefCountWPtr<MSceneNode::IMTransformListener>(MRefCountPtr<MSceneNode::IMTransformListener>(mRecorder)));
        if (parent) Link(node, mNodes.at(parent).Get());
        mNodes[name] = node;
        return node;
    }
    MSceneNode& operator[](const char* name) { return *mNodes.at(name); }
    // A node that was never rebuilt has no entry and reads as 0. Looking it up with find leaves
    // the map as it was, which matters where a test compares the whole map.
    int Rebuilds(const char* name) const {
        const auto found = mRecorder->mRebuilds.find(name);
        return found == mRecorder->mRebuilds.end() ? 0 : found->second;
    }
    // Call this after the settling updates, so that later counts cover only the step under test.
    void Forget() { mRecorder->mRebuilds.clear(); }

    // The hold that keeps the recorder alive for the nodes, which know it weakly. Tests also set
    // its action and read its counts through this member.
    MRefCountPtr<Recorder> mRecorder;
    std::map<MString, MSceneNodePtr> mNodes;
};

/// Records the time steps it is given.
class StepRecorder : public IMAnimationController {
public:
    // The type is material whichever list of a node the controller is put in. The length of 100
    // makes cycle lengths easy to follow: a repeat time of 2 gives 200.
    StepRecorder() : IMAnimationController(kCtrlMaterial) { mMaxAnimTime = 100; }
    void AdvanceTime(float dt) override { mSteps.push_back(dt); }
    void SeekToTime(float time) override { mSeeks.push_back(time); }
    // Null unless a test sets mData, so by default the controller counts as one without data.
    IMAnimationData* GetAnimationData() override { return mData; }

    MVector<float> mSteps;
    MVector<float> mSeeks;
    IMAnimationData* mData = nullptr;
};

// The chain is root, a, a1, a11, with b beside a. One move at the top must reach all five nodes
// with a single rebuild each, and a move at a1 must leave a and b alone.
TEST(SceneNodeHierarchy, AMoveAtTheRootMovesEveryDescendantOnce) {
    Tree tree;
    tree.Add("root");
    tree.Add("a", "root")->SetLocalTrans({1, 0, 0});
    tree.Add("b", "root")->SetLocalTrans({0, 1, 0});
    tree.Add("a1", "a")->SetLocalTrans({0, 0, 2});
    tree.Add("a11", "a1")->SetLocalScale({2, 2, 2});
    // New nodes need a first rebuild. It is done here and then forgotten, or it would be mixed
    // into the counts below.
    tree["root"].UpdateNodeByElapseTime(0, false);
    tree.Forget();

    tree["root"].UpdateNodeByElapseTime(0, false);
    EXPECT_TRUE(tree.mRecorder->mRebuilds.empty()) << "nothing moved, nothing is rebuilt";

    tree["root"].SetLocalTrans({10, 0, 0});
    tree["root"].UpdateNodeByElapseTime(0, false);
    for (const char* name : {"root", "a", "b", "a1", "a11"}) EXPECT_EQ(tree.Rebuilds(name), 1) << name;
    // The x is 10 from root plus 1 from a, and the z is 2 from a1. The scale of a11 does not show,
    // because its own local translation is zero.
    const MVector3 a11 = tree["a11"].GetWorldPosition();
    EXPECT_EQ(a11.x, 11);
    EXPECT_EQ(a11.y, 0);
    EXPECT_EQ(a11.z, 2);
    EXPECT_EQ(tree["b"].GetWorldPosition().y, 1);

    tree.Forget();
    // A change part of the way down is rebuilt from that node downwards: a1 and its child a11, but
    // neither its parent a nor the sibling branch b.
    tree["a1"].SetLocalTrans({0, 0, 3});
    tree["root"].UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(tree.Rebuilds("a1"), 1);
    EXPECT_EQ(tree.Rebuilds("a11"), 1);
    EXPECT_EQ(tree.Rebuilds("a"), 0);
    EXPECT_EQ(tree.Rebuilds("b"), 0);
}

// The local setters mark the node dirty only when the new value differs from the stored one, so
// code may write the same placement each frame without causing rebuilds.
TEST(SceneNodeHierarchy, WritingTheSameLocalValueRebuildsNothing) {
    const auto node = Node("n");
    node->SetLocalTrans({1, 2, 3});
    node->SetLocalScale({2, 2, 2});
    node->UpdateNodeByElapseTime(0, false);
    EXPECT_FALSE(node->IsLocalDirty());

    node->SetLocalTrans({1, 2, 3});
    node->SetLocalScale({2, 2, 2});
    // The rotation was never set, so both the value read back and the identity equal what is
    // stored, and neither write marks the node.
    node->SetLocalRotation(node->GetLocalRotation());
    node->SetLocalRotation(MMatrix::Identity);
    EXPECT_FALSE(node->IsLocalDirty());

    node->SetModelTrans({0, 0, 0});
    EXPECT_TRUE(node->IsModelDirty()) << "the model stage is marked on every write";
}

TEST(SceneNodeHierarchy, WorldIsModelThenLocalThenParentSide) {
    const auto parent = Node("parent");
    const auto child = Node("child");
    parent->SetLocalTrans({0, 5, 0});
    // The offset passed with the link belongs to the parent side of the product, so the child's
    // local scale and rotation do not act on its 7 units of z.
    Link(child, parent.Get(), false, Translation(0, 0, 7));
    child->SetModelTrans({1, 0, 0});
    MMatrix quarterTurn;  // x goes to z about y (row vectors, left-handed): (1, 0, 0) x R = (0, 0, -1)
    MatrixRotationAxis(quarterTurn, MVector3::UNIT_Y, 3.14159265f / 2);
    child->SetLocalRotation(quarterTurn);
    child->SetLocalScale({2, 2, 2});
    parent->UpdateNodeByElapseTime(0, false);

    // The model step (1, 0, 0) is scaled by 2 and turned by the local rotation, then the offset and the parent add.
    MVector3 turned;
    // With the turn noted above, (2, 0, 0) becomes about (0, 0, -2), so the child ends near (0, 5,
    // 5). The order shows in the numbers: without the local scale z would be 6, and scaling the
    // offset too would change the 7. The sine and cosine are rounded, hence the tolerance.
    Vec3TransformNormal(turned, {2, 0, 0}, quarterTurn);
    const MVector3 world = child->GetWorldPosition();
    EXPECT_NEAR(world.x, turned.x, 1e-5);
    EXPECT_NEAR(world.y, 5 + turned.y, 1e-5);
    EXPECT_NEAR(world.z, 7 + turned.z, 1e-5);
}

TEST(SceneNodeHierarchy, LinkingKeepingTheWorldCancelsTheParent) {
    const auto parent = Node("parent");
    parent->SetLocalTrans({10, 0, 0});
    // The parent is updated before the link is made, so that its world position is already 10 when
    // the child is asked to keep its own.
    parent->UpdateNodeByElapseTime(0, false);
    const auto child = Node("child");
    child->SetLocalTrans({1, 2, 3});
    // Keeping the world makes the link cancel the parent's 10 units of x, and the offset still
    // adds 1 to z: (1, 2, 3) becomes (1, 2, 4).
    Link(child, parent.Get(), true, Translation(0, 0, 1));
    parent->UpdateNodeByElapseTime(0, true);

    const MVector3 world = child->GetWorldPosition();
    EXPECT_EQ(world.x, 1);
    EXPECT_EQ(world.y, 2);
    EXPECT_EQ(world.z, 4);

    // The cancelling part was fixed when the link was made, so it still takes off 10 after the
    // parent has moved to 20: 1 - 10 + 20 = 11.
    parent->SetLocalTrans({20, 0, 0});
    parent->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(child->GetWorldPosition().x, 11) << "from then on the child follows the parent's moves";
}

TEST(SceneNodeHierarchy, ChildrenRunOnTheirParentsScaledClock) {
    const auto root = Node("root");
    const auto mid = Node("mid");
    const auto leaf = Node("leaf");
    Link(mid, root.Get());
    Link(leaf, mid.Get());
    root->SetPlaySpeed(0.5f);
    mid->SetPlaySpeed(0.5f);
    const auto controller = MakeRefCounted<StepRecorder>();
    leaf->GetMeshAnimCtrls().push_back(MAnimationCtrlPtr(controller));
    // The controller was put straight into the list, so the node's cycle length is brought up to
    // date by this call before playing starts.
    leaf->UpdateMaxAnimTime();
    leaf->Play();

    root->UpdateNodeByElapseTime(1.0f, false);
    ASSERT_EQ(controller->mSteps.size(), 1u);
    EXPECT_EQ(controller->mSteps[0], 0.25f);
    EXPECT_EQ(leaf->GetCurrentTime(), 0.25f);
}

// A node that was never played hands no time to its controllers, yet it still applies its
// behaviours and rebuilds its transform.
TEST(SceneNodeHierarchy, AStoppedNodeStillAppliesBehavioursAndRebuilds) {
    struct Nudge : IMBehavior {
        Nudge() : IMBehavior(kBehvLocalTranslation) {}
        // The assignment inside the return both stores the node and accepts it if it is not null.
        // The pointer is a plain one, which will do because the node holds the behaviour.
        bool AttachSceneNode(MSceneNode* node) override { return (mNode = node) != nullptr; }
        bool Apply() override {
            mNode->SetLocalTrans(mNode->GetLocalTrans() + MVector3{1, 0, 0});
            return true;
        }
        MSceneNode* mNode = nullptr;
    };
    const auto node = Node("n");
    const auto controller = MakeRefCounted<StepRecorder>();
    node->GetMeshAnimCtrls().push_back(MAnimationCtrlPtr(controller));
    ASSERT_TRUE(node->AddBehavior(MakeRefCounted<Nudge>()));
    node->UpdateNodeByElapseTime(1, false);
    node->UpdateNodeByElapseTime(1, false);
    EXPECT_TRUE(controller->mSteps.empty());
    // Two updates give 2 only because each one applies the behaviour before it rebuilds. In the
    // opposite order the second step would not be in the world position yet, and x would be 1.
    EXPECT_EQ(node->GetWorldPosition().x, 2);
}

// Play goes down the tree and into the controllers below. Speed, repeat time, Pause and Stop reach
// the node's own controllers but leave its children as they are.
TEST(SceneNodeHierarchy, OnlyPlayReachesTheChildren) {
    const auto parent = Node("parent");
    const auto child = Node("child");
    Link(child, parent.Get());
    for (const auto& node : {parent, child}) node->GetMeshAnimCtrls().push_back(MakeRefCounted<StepRecorder>());
    for (const auto& node : {parent, child}) node->UpdateMaxAnimTime();
    parent->Pause();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(child->GetMeshAnimCtrls()[0]->IsPlaying());

    parent->SetPlaySpeed(3);
    parent->SetRepeatTime(4);
    // The child was started by the parent's Play above and must go on playing while the parent is
    // paused, with the speed and repeat time of 1 that it had from the start.
    parent->Pause();
    EXPECT_EQ(child->GetPlaySpeed(), 1);
    EXPECT_EQ(child->GetRepeatTime(), 1);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(parent->GetMeshAnimCtrls()[0]->GetPlaySpeed(), 3);
    EXPECT_EQ(parent->GetMeshAnimCtrls()[0]->GetRepeatTime(), 4);
    EXPECT_EQ(parent->GetMeshAnimCtrls()[0]->GetState(), IMAnimationController::kPaused);

    parent->Stop();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(parent->GetMeshAnimCtrls()[0]->GetState(), IMAnimationController::kStopped);
}

// The node multiplies the time sought by its speed for its own clock, 2 x 2 = 4, but passes the
// plain 2 on to its controllers.
TEST(SceneNodeHierarchy, SeekingScalesTheNodesTimeButNotItsControllers) {
    const auto node = Node("n");
    const auto controller = MakeRefCounted<StepRecorder>();
    node->GetMatlAnimCtrls().push_back(MAnimationCtrlPtr(controller));
    node->SetPlaySpeed(2);
    node->SeekToTime(2.0f);
    EXPECT_EQ(node->GetCurrentTime(), 4.0f);
    ASSERT_EQ(controller->mSeeks.size(), 1u);
    EXPECT_EQ(controller->mSeeks[0], 2.0f);

    // Frame 40 reaches the controller as time 1.0. Had the node's speed of 2 been applied to it,
    // it would be 2.0.
    node->SeekToFrame(40);
    EXPECT_EQ(controller->mSeeks[1], 1.0f);
}

TEST(SceneNodeHierarchy, TheCycleIsTheLongestControllerThatPlaysData) {
    const auto node = Node("n");
    EXPECT_EQ(node->GetCtrlType(), IMAnimationController::kCtrlSceneNode);
    node->UpdateMaxAnimTime();
    EXPECT_EQ(node->GetMaxAnimTime(), 0);

    // Neither controller has data, yet the mesh one counts: the test for data applies to the
    // material list alone. Otherwise the material controller would win with 9 x 100 = 900.
    const auto mesh = MakeRefCounted<StepRecorder>();
    mesh->SetRepeatTime(2);  // 2 x 100
    const auto materialWithoutData = MakeRefCounted<StepRecorder>();
    materialWithoutData->SetRepeatTime(9);
    node->GetMeshAnimCtrls().push_back(MAnimationCtrlPtr(mesh));
    node->GetMatlAnimCtrls().push_back(MAnimationCtrlPtr(materialWithoutData));
    node->UpdateMaxAnimTime();
    EXPECT_EQ(node->GetMaxAnimTime(), 200);

    node->SetRepeatTime(3);
    EXPECT_EQ(node->GetAnimTotalTime(), 600);
    // An endless repeat has no product to compute, so the total is a fixed very large number in
    // place of 200 times the repeat count.
    node->SetRepeatTime(IMAnimationController::kEndless);
    EXPECT_EQ(node->GetAnimTotalTime(), 3.4e34f);
    // The search goes by the type the controller was made with, which is material for this one
    // although it sits in the mesh list. A type that is not there gives an empty pointer.
    EXPECT_EQ(node->GetMeshAnimCtrlByType(IMAnimationController::kCtrlMaterial), MAnimationCtrlPtr(mesh));
    EXPECT_FALSE(node->GetMeshAnimCtrlByType(IMAnimationController::kCtrlBone));
}

/// A behaviour of a chosen type that may refuse its node.
struct TypedBehavior : IMBehavior {
    TypedBehavior(EBehaviorType type, bool accepts) : IMBehavior(type), mAccepts(accepts) {}
    bool AttachSceneNode(MSceneNode*) override { return mAccepts; }
    bool Apply() override {
        ++mApplied;
        return true;
    }
    bool mAccepts;
    int mApplied = 0;
};

TEST(SceneNodeBehaviors, OneOfEachTypeInTheOrderAdded) {
    const auto node = Node("n");
    const MBehaviorPtr first = MakeRefCounted<TypedBehavior>(IMBehavior::kBehvModelTSR, true);
    const MBehaviorPtr second = MakeRefCounted<TypedBehavior>(IMBehavior::kBehvLocalTSR, true);
    const MBehaviorPtr third = MakeRefCounted<TypedBehavior>(IMBehavior::kBehvCruise, true);
    for (const auto& b : {first, second, third}) EXPECT_TRUE(node->AddBehavior(b));
    // A second behaviour of a type is refused and not swapped in, so the search below still finds
    // the one added first.
    EXPECT_FALSE(node->AddBehavior(MakeRefCounted<TypedBehavior>(IMBehavior::kBehvLocalTSR, true)));
    EXPECT_EQ(node->GetBehaviorByType(IMBehavior::kBehvLocalTSR), second);

    // The middle one of three is removed, which shows that its neighbours stay attached and are
    // each applied once. Removing a type that is no longer there returns false.
    EXPECT_TRUE(node->RmvBehavior(IMBehavior::kBehvLocalTSR));
    EXPECT_FALSE(node->RmvBehavior(IMBehavior::kBehvLocalTSR));
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvLocalTSR));
    node->ApplyBehaviors();
    EXPECT_EQ(static_cast<TypedBehavior&>(*first).mApplied, 1);
    EXPECT_EQ(static_cast<TypedBehavior&>(*third).mApplied, 1);
}

// When AttachSceneNode returns false the behaviour is not stored, so a later search finds nothing
// and the node can still be updated.
TEST(SceneNodeBehaviors, ABehaviourThatRefusesTheNodeIsNotAdded) {
    const auto node = Node("n");
    EXPECT_FALSE(node->AddBehavior(MakeRefCounted<TypedBehavior>(IMBehavior::kBehvCruise, false)));
    EXPECT_FALSE(node->GetBehaviorByType(IMBehavior::kBehvCruise));
    node->UpdateNodeByElapseTime(0, false);  // nothing is applied to a node it refused
}

// Each case changes the tree from inside a listener while root is walking its children a, b and c.
// The whole map of counts is compared, so a node missing from the expected map must not be rebuilt
// at all, and a number above 1 would mean a second turn.
TEST(SceneNodeHierarchy, ChangesMadeByListenersDuringAnUpdateAreClean) {
    const struct {
        const char* what;
        std::function<void(Tree&, MSceneNode*)> action;
        std::map<MString, int> rebuilds;
        size_t rootChildren;
    } cases[] = {
        {"a node removes its next sibling before its turn",
         [](Tree& t, MSceneNode* n) {
             if (n->GetName() == "a") t["root"]._RmvChild(MString("b"));
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"c", 1}},
         2},
        {"a node removes itself, with its subtree",
         [](Tree& t, MSceneNode* n) {
             // The tree's own pointers are dropped first, so once root lets go the node depends on
             // the update under way to stay alive. The update still finishes its subtree, which is
             // why a1 is expected once.
             if (n->GetName() != "a") return;
             t.mNodes.erase("a");
             t.mNodes.erase("a1");
             t["root"]._RmvChild(MString("a"));
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"b", 1}, {"c", 1}},
         2},
        {"a node moves to a later sibling, and is updated there once",
         [](Tree& t, MSceneNode* n) {
             // The walk reaches c after a, and so comes upon a again as a child of c. It has had
             // its turn in this pass and must be skipped there.
             if (n->GetName() != "a") return;
             const MSceneNodePtr a = t.mNodes.at("a");
             a->_SetParent(&t["c"], false, nullptr, MMatrix::Identity);
             t["c"]._AddChild(a);
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"b", 1}, {"c", 1}},
         2},
        {"a node moves an earlier sibling under itself",
         [](Tree& t, MSceneNode* n) {
             // This is the opposite direction: a was updated earlier in the walk and now turns up
             // below the node being updated, whose children come next.
             if (n->GetName() != "c") return;
             const MSceneNodePtr a = t.mNodes.at("a");
             a->_SetParent(&t["c"], false, nullptr, MMatrix::Identity);
             t["c"]._AddChild(a);
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"b", 1}, {"c", 1}},
         2},
        {"a node replaces its next sibling by another of the same name",
         [](Tree& t, MSceneNode* n) {
             if (n->GetName() != "a" || t.mNodes.contains("old b")) return;
             // The old node is held until the new one exists, so the two cannot have the same
             // address. Both report under the name b, so a count of 1 means that just one of them
             // was updated.
             t.mNodes["old b"] = t.mNodes.at("b");
             t["root"]._RmvChild(MString("b"));
             t.Add("b", "root");
             t.mNodes.erase("old b");
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"b", 1}, {"c", 1}},
         3},
        {"a node adds a child to the root",
         [](Tree& t, MSceneNode* n) {
             // The new child lands behind the ones already listed and still gets its turn in the
             // walk that is going on. The check of the map keeps the action from adding it twice.
             if (n->GetName() == "b" && !t.mNodes.contains("d")) t.Add("d", "root");
         },
         {{"root", 1}, {"a", 1}, {"a1", 1}, {"b", 1}, {"c", 1}, {"d", 1}},
         4},
    };
    for (const auto& c : cases) {
        Tree tree;
        tree.Add("root");
        tree.Add("a", "root");
        tree.Add("a1", "a");
        tree.Add("b", "root");
        tree.Add("c", "root");
        // The action is set only after the tree is built, and refers to the case and tree of this
        // round, which both outlive the update below.
        tree.mRecorder->mAction = [&](MSceneNode* node) { c.action(tree, node); };
        const MSceneNodePtr root = tree.mNodes.at("root");
        root->UpdateNodeByElapseTime(0, true);
        EXPECT_EQ(tree.mRecorder->mRebuilds, c.rebuilds) << c.what;
        EXPECT_EQ(root->GetChildCount(), c.rootChildren) << c.what;
        MVector<MSceneNodePtr> children;
        // The count and the list are checked separately, since places emptied during the walk must
        // be closed up by the time it ends.
        root->GetChildren(children);
        EXPECT_EQ(children.size(), c.rootChildren) << c.what << ": no gaps are left";
    }
}

// The scope object joins the updates of two separate trees into one pass. A node that had its turn
// in the first tree and was then moved is skipped in the second, even though that update is
// forced.
TEST(SceneNodeHierarchy, AnUpdatePassVisitsANodeMovedBetweenTreesOnce) {
    Tree tree;
    tree.Add("first");
    tree.Add("moved", "first");
    tree.Add("second");
    tree.mRecorder->mAction = [&](MSceneNode* node) {
        if (node->GetName() != "moved") return;
        const MSceneNodePtr moved = tree.mNodes.at("moved");
        moved->_SetParent(&tree["second"], false, nullptr, MMatrix::Identity);
        tree["second"]._AddChild(moved);
    };
    {
        const MSceneNode::UpdatePass pass;
        tree["first"].UpdateNodeByElapseTime(0, true);
        tree["second"].UpdateNodeByElapseTime(0, true);
    }
    EXPECT_EQ(tree.Rebuilds("moved"), 1);
    EXPECT_EQ(tree["moved"].GetParent(), &tree["second"]);
}

// The leaving listener stands first in the list, so its removal happens while the one behind it
// still has to be told. In two updates it hears once and the other twice.
TEST(SceneNodeHierarchy, AListenerMayUnregisterWhileItIsTold) {
    struct Leaving : MSceneNode::IMTransformListener {
        void OnTransformChanged(MSceneNode* node) override {
            ++mCalls;
            node->UnRegisterTransformChangeListener(mSelf);
        }
        // A weak pointer to itself, kept because unregistering needs the same pointer that was
        // registered. A counted one would keep the listener alive for ever.
        MRefCountWPtr<MSceneNode::IMTransformListener> mSelf;
        int mCalls = 0;
    };
    const auto node = Node("n");
    const auto leaving = MakeRefCounted<Leaving>();
    const auto staying = MakeRefCounted<Recorder>();
    leaving->mSelf = MRefCountPtr<MSceneNode::IMTransformListener>(leaving);
    node->RegisterTransfromChangeListener(leaving->mSelf);
    node->RegisterTransfromChangeListener(
        MRefCountWPtr<MSceneNode::IMTransformListener>(MRefCountPtr<MSceneNode::IMTransformListener>(staying)));
    node->UpdateNodeByElapseTime(0, true);
    node->UpdateNodeByElapseTime(0, true);
    EXPECT_EQ(leaving->mCalls, 1);
    EXPECT_EQ(staying->mRebuilds["n"], 2);
}

// The node holds its listeners weakly, so the recorder dies at the end of the inner block while
// its entry is still registered. There is nothing to count afterwards: the test is that the update
// runs through.
TEST(SceneNodeHierarchy, ADeadListenerIsSkipped) {
    const auto node = Node("n");
    {
        const auto gone = MakeRefCounted<Recorder>();
        node->RegisterTransfromChangeListener(
            MRefCountWPtr<MSceneNode::IMTransformListener>(MRefCountPtr<MSceneNode::IMTransformListener>(gone)));
    }
    node->UpdateNodeByElapseTime(0, true);
}

// Releasing the only hold destroys the parent, which must clear the parent pointer of children
// that live on. The child's x goes from 5 to 0 at its next update, because the parent's part of
// its placement is gone.
TEST(SceneNodeHierarchy, ChildrenOfADestroyedNodeKeepTheirPlace) {
    auto parent = Node("parent");
    const auto child = Node("child");
    parent->SetLocalTrans({5, 0, 0});
    Link(child, parent.Get());
    parent->UpdateNodeByElapseTime(0, false);
    parent.ReleaseRef();

    EXPECT_EQ(child->GetParent(), nullptr);
    child->UpdateNodeByElapseTime(0, true);
    EXPECT_EQ(child->GetWorldPosition().x, 0) << "without a parent the child stands at its own transform";
}

/// Children are found by name, counted and refused when their name is taken alike with few of them and with many, as
/// they come and go and a parent's count passes the point from which it keeps a table of their names.
TEST(SceneNodeHierarchy, ChildrenAreFoundByNameHoweverManyThereAre) {
    for (const int count : {3, 15, 16, 17, 40}) {
        const auto parent = Node("parent");
        std::vector<MSceneNodePtr> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(Node(MString::Printf("c%d", i)));
            Link(children.back(), parent.Get());
        }
        EXPECT_EQ(parent->GetChildCount(), size_t(count)) << count;
        // The name c1 is taken for each count here, since the smallest is 3. The refused node must
        // not change the number of children, which the count below would show.
        EXPECT_THROW(parent->_AddChild(Node("c1")), MAssertException) << count;
        // Every second child goes, beginning with c0, and one new c0 comes. With 17 children 9 go
        // and 8 stay, so the new one makes 9, which is 17 / 2 + 1.
        for (int i = 0; i < count; i += 2) parent->_RmvChild(children[size_t(i)]);
        parent->_AddChild(Node("c0"));  // the name is free again
        for (int i = 0; i < count; ++i) {
            const MSceneNodePtr found = parent->GetChildByName(MString::Printf("c%d", i));
            if (i == 0) {
                // The old c0 is still held in the vector, so it cannot share its address with the
                // new one, and comparing pointers tells them apart.
                EXPECT_TRUE(found && found != children[0]) << count;
            } else {
                EXPECT_EQ(found, i % 2 ? children[size_t(i)] : MSceneNodePtr()) << count << " " << i;
            }
        }
        EXPECT_EQ(parent->GetChildCount(), size_t(count / 2 + 1)) << count;
        EXPECT_EQ(parent->GetChildByName("missing"), MSceneNodePtr()) << count;
    }
}

TEST(SceneNodeHierarchy, NodesOfEveryKindLieOnCacheLines) {
    std::vector<MSceneNodePtr> nodes;
    for (int i = 0; i < 64; ++i) {
        // Two kinds of node alternate so that both pass through the allocator in turn. The model
        // nodes can all have one name because they have no parent to refuse a double.
        nodes.push_back(i % 2 ? Node(MString::Printf("n%d", i)) : MakeRefCounted<MModelNode>("m", SNT_SimpleMesh));
        if (i % 3 == 0) nodes.erase(nodes.begin());  // blocks come free among those in use
    }
    for (const MSceneNodePtr& node : nodes) EXPECT_EQ(reinterpret_cast<uintptr_t>(node.Get()) % 64, 0u);
}

// A scene torn down and built again takes the blocks that its nodes left rather than the system's: the second build
// allocates a block for none of its nodes.
TEST(SceneNodeHierarchy, NodesThatComeTakeTheBlocksOfNodesThatWent) {
    if (!CanCountAllocations()) GTEST_SKIP() << "under the address checker every block goes back at once";
    constexpr size_t kNodes = 200;
    // Builds 400 nodes, half of each kind. Reserving the vector keeps its share of the allocations
    // the same in each build, so a difference between two counts comes from the nodes.
    const auto build = [] {
        std::vector<MSceneNodePtr> nodes;
        nodes.reserve(2 * kNodes);
        for (size_t i = 0; i < kNodes; ++i) {
            nodes.push_back(Node(MString::Printf("n%d", static_cast<int>(i))));
            nodes.push_back(MakeRefCounted<MModelNode>("m", SNT_SimpleMesh));
        }
        return nodes;
    };
    // Builds held until two in a row allocate a block for every node: the second found no block kept from before.
    constexpr size_t kMostBuilds = 100;
    // Keeping every build alive uses up the blocks that earlier nodes left behind. The reserve
    // keeps this vector from growing, and so allocating, inside a counted call.
    std::vector<std::vector<MSceneNodePtr>> held;
    held.reserve(kMostBuilds);
    std::optional<size_t> fromNothing;
    for (size_t before = 0; !fromNothing;) {
        const size_t count = *CountAllocations([&] { held.push_back(build()); });
        // Equal counts in a row show that the number has settled, and at least 400 shows that each
        // node needed a block. The second condition also rules out a match with a low count while
        // kept blocks are still being used.
        if (count == before && count >= 2 * kNodes) fromNothing = count;
        before = count;
        ASSERT_LT(held.size(), kMostBuilds) << "no build came to allocate all its blocks";
    }
    // The addresses are noted before the build is dropped and serve only for comparison, as the
    // nodes behind them are gone afterwards.
    std::set<const void*> left;
    for (const MSceneNodePtr& node : held.back()) left.insert(node.Get());
    held.pop_back();

    std::vector<MSceneNodePtr> again;
    // All allocations other than those for the 400 node blocks, such as the vector's, happen
    // again, so the count must fall by exactly 400.
    EXPECT_EQ(*CountAllocations([&] { again = build(); }), *fromNothing - 2 * kNodes);
    for (const MSceneNodePtr& node : again) EXPECT_TRUE(left.contains(node.Get()));
}

// The second link is made without removing the child from the first parent by hand: setting a new
// parent takes it out of the old one, so it is never listed under both.
TEST(SceneNodeHierarchy, ReparentingLeavesTheOldParent) {
    const auto first = Node("first");
    const auto second = Node("second");
    const auto child = Node("child");
    Link(child, first.Get());
    Link(child, second.Get());
    EXPECT_EQ(first->GetChildCount(), 0u);
    EXPECT_EQ(second->GetChildByName("child"), child);
    EXPECT_EQ(child->GetParent(), second.Get());

    // A null parent detaches the child. There is no parent left whose world could be cancelled, so
    // the offset stays the identity although keeping the world was asked for.
    child->_SetParent(nullptr, true, nullptr, MMatrix::Identity);
    EXPECT_EQ(second->GetChildCount(), 0u);
    EXPECT_EQ(child->GetOffsetMatrix(), MMatrix::Identity);
}

// Activity is handed down at once, as the check before any update shows, whereas the 2D position
// travels down with the next update.
TEST(SceneNodeHierarchy, ActivityAndThe2DPositionReachTheWholeSubtree) {
    const auto root = Node("root");
    const auto child = Node("child");
    const auto grandchild = Node("grandchild");
    Link(child, root.Get());
    Link(grandchild, child.Get());
    root->SetActive(false);
    EXPECT_FALSE(grandchild->IsActive());
    root->Set2DPosition(3, -4);
    root->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(grandchild->Get2DPosX(), 3);
    EXPECT_EQ(grandchild->Get2DPosY(), -4);
    // The node itself is not included: the two are child and grandchild.
    EXPECT_EQ(root->GetAllChildNodeCount(), 2u);
}

// A failed assertion throws here, which lets a test check a refused call and go on using the node.
TEST(SceneNodeHierarchy, BrokenPreconditionsAssert) {
    const auto parent = Node("parent");
    Link(Node("twin"), parent.Get());
    EXPECT_THROW(parent->_AddChild(Node("twin")), MAssertException);
    EXPECT_THROW(parent->AttachToBone(nullptr), MAssertException);
    EXPECT_THROW(parent->RegisterTransfromChangeListener({}), MAssertException);
    EXPECT_THROW(parent->UnRegisterTransformChangeListener({}), MAssertException);
    // The refused attachment has left no bone name behind, and detaching a node that is attached
    // to nothing still counts as a success.
    EXPECT_EQ(parent->GetAttachBoneName(), "");
    EXPECT_TRUE(parent->DetachFromBone());
}

// The copy takes over each stage of the placement and the parent pointer, but its world matrix
// stays the identity and it is marked dirty, so its own next update has to work the world out. It
// does not become a child of that parent.
TEST(SceneNodeHierarchy, SynchronizingCopiesThePlacementButNotTheWorld) {
    const auto parent = Node("parent");
    const auto source = Node("source");
    parent->SetLocalTrans({0, 9, 0});
    parent->UpdateNodeByElapseTime(0, false);
    Link(source, parent.Get(), true);
    source->SetLocalTrans({1, 0, 0});
    source->SetModelTrans({0, 0, 1});
    parent->UpdateNodeByElapseTime(0, true);

    auto copy = Node("copy");
    SynchronizeTransformation(copy.Get(), source.Get());
    EXPECT_EQ(copy->GetParent(), parent.Get());
    EXPECT_EQ(copy->GetLocalTransMatrix(), source->GetLocalTransMatrix());
    EXPECT_EQ(copy->GetModelMatrix(), source->GetModelMatrix());
    EXPECT_EQ(copy->GetAttachMatrix(), source->GetAttachMatrix());
    EXPECT_EQ(copy->GetParentMatrix(), source->GetParentMatrix());
    EXPECT_EQ(copy->GetWorldMatrix(), MMatrix::Identity);
    EXPECT_TRUE(copy->IsLocalDirty());
    // The copy dies while it still names the parent. Its end must not disturb the parent's list,
    // in which it never stood.
    copy.ReleaseRef();
    EXPECT_EQ(parent->GetChildByName("source"), source) << "the copy was never the parent's child";
}

TEST(SceneNodeHierarchy, ACopiedPlacementOutlivesTheParentItNamesAndLeavesItsChildrenAlone) {
    // The second name equals that of the parent's real child. If the copy were taken out of the
    // parent by name when it leaves, source would be lost in that round.
    for (const char* name : {"copy", "source"}) {
        auto parent = Node("parent");
        const auto source = Node("source");
        Link(source, parent.Get());
        const auto copy = Node(name);
        SynchronizeTransformation(copy.Get(), source.Get());
        const auto other = Node("other");
        Link(copy, other.Get());
        EXPECT_EQ(parent->GetChildByName("source"), source) << "a node of its name stays, for " << name;
        // The copy now names the first parent again while other still lists it as a child. The
        // parent must therefore clear the pointer of a node that is not among its children when it
        // dies below.
        SynchronizeTransformation(copy.Get(), source.Get());

        parent.ReleaseRef();
        EXPECT_EQ(source->GetParent(), nullptr) << name;
        EXPECT_EQ(copy->GetParent(), nullptr) << name;
        copy->UpdateNodeByElapseTime(0, true);
        EXPECT_EQ(copy->GetParentMatrix(), MMatrix::Identity) << name;
    }
}

TEST(SceneNodeHierarchy, GeneratedNamesCountUp) {
    // The counter is shared by all nodes, so it is set here to make the result independent of
    // names handed out before. The number is used first and raised afterwards.
    MSceneNode::sIDGenerator = 41;
    EXPECT_EQ(MSceneNode::NextName(), "Unname_41");
    EXPECT_EQ(MSceneNode::NextName(), "Unname_42");
}

/// A node whose kind has its own update, which counts its calls.
class CountingNode : public MSceneNode {
public:
    explicit CountingNode(const MString& name) : MSceneNode(name, SNT_Asset, SNMT_Model) {}
    void UpdateNodeByElapseTime(float dt, bool force) override {
        ++mUpdates;
        MSceneNode::UpdateNodeByElapseTime(dt, force);
    }
    int mUpdates = 0;
};

/// root - a - a1 - a11 and a1 - a12, root - b: after some frames in which nothing moves, every node is still.
Tree StillTree() {
    Tree tree;
    tree.Add("root");
    tree.Add("a", "root");
    tree.Add("a1", "a");
    tree.Add("a11", "a1");
    tree.Add("a12", "a1");
    tree.Add("b", "root");
    for (int frame = 0; frame < 3; ++frame) tree["root"].UpdateNodeByElapseTime(0.5f, false);
    tree.Forget();
    return tree;
}

// Each case settles a fresh tree, stirs it at one place and runs one unforced root update. A deep
// change must make itself known further up, or the walk would pass over the branch that contains
// it.
TEST(SceneNodeStillness, WhateverStirsADeepNodeOfAStillSubtreeTakesEffectInTheNextUpdate) {
    const struct {
        const char* what;
        std::function<void(Tree&)> stir;
        std::function<void(Tree&)> check;
    } cases[] = {
        {"it moves",
         [](Tree& t) {
             t["a11"].SetLocalTrans({0, 5, 0});
         },
         [](Tree& t) {
             EXPECT_EQ(t.Rebuilds("a11"), 1);
             EXPECT_EQ(t["a11"].GetWorldPosition().y, 5);
         }},
        {"its model stage is written",
         [](Tree& t) {
             t["a12"].SetModelTrans({0, 0, 4});
         },
         [](Tree& t) { EXPECT_EQ(t["a12"].GetWorldPosition().z, 4); }},
        {"it is marked dirty", [](Tree& t) { t["a11"].SetLocalDirty(); },
         [](Tree& t) { EXPECT_EQ(t.Rebuilds("a11"), 1); }},
        {"its parent moves",
         [](Tree& t) {
             // The change is handed down to both children of a1 but not up to a, which only has to
             // let the walk through.
             t["a1"].SetLocalScale({2, 2, 2});
         },
         [](Tree& t) {
             for (const char* name : {"a1", "a11", "a12"}) EXPECT_EQ(t.Rebuilds(name), 1) << name;
             EXPECT_EQ(t.Rebuilds("a"), 0);
         }},
        {"it gets a behaviour",
         [](Tree& t) { t["a11"].AddBehavior(MakeRefCounted<TypedBehavior>(IMBehavior::kBehvCruise, true)); },
         [](Tree& t) {
             const MBehaviorPtr behavior = t["a11"].GetBehaviorByType(IMBehavior::kBehvCruise);
             EXPECT_EQ(static_cast<TypedBehavior&>(*behavior).mApplied, 1);
         }},
        {"it starts playing",
         [](Tree& t) {
             t["a12"].GetMeshAnimCtrls().push_back(MakeRefCounted<StepRecorder>());
             t["a12"].UpdateMaxAnimTime();
             t["a12"].Play();
         },
         [](Tree& t) {
             // A node that starts playing after a rest gets the full step of the coming frame,
             // 0.5, and nothing for the frames during which it stood still.
             EXPECT_EQ(static_cast<StepRecorder&>(*t["a12"].GetMeshAnimCtrls()[0]).mSteps, MVector<float>{0.5f});
             EXPECT_EQ(t["a12"].GetCurrentTime(), 0.5f);
         }},
        {"it takes over a playing clock",
         [](Tree& t) {
             // The controller is a local that is gone before the update runs, so a11 can rely only
             // on the state it took over. Its clock then advances from 0 by the frame's 0.5.
             StepRecorder playing;
             playing.Play();
             t["a11"].Synchronize(&playing);
         },
         [](Tree& t) { EXPECT_EQ(t["a11"].GetCurrentTime(), 0.5f); }},
        {"the root moves in 2D", [](Tree& t) { t["root"].Set2DPosition(7, -8); },
         [](Tree& t) {
             EXPECT_EQ(t["a11"].Get2DPosX(), 7);
             EXPECT_EQ(t["a12"].Get2DPosY(), -8);
         }},
        {"an inner node moves in 2D on its own", [](Tree& t) { t["a1"].Set2DPosition(3, 3); },
         [](Tree& t) {
             EXPECT_EQ(t["a1"].Get2DPosX(), 0) << "its parent hands its own position down";
             EXPECT_EQ(t["a11"].Get2DPosX(), 0);
         }},
        {"it gets a child",
         [](Tree& t) {
             t.Add("a111", "a11")->SetLocalTrans({0, 0, 1});
         },
         [](Tree& t) {
             EXPECT_EQ(t.Rebuilds("a111"), 1);
             EXPECT_EQ(t["a111"].GetWorldPosition().z, 1);
         }},
        {"an inner node is updated on its own first, then gets a moving child",
         [](Tree& t) {
             // This update does not start at the root, so a1 settles by itself. The child added
             // afterwards must still be found by the next walk from the top.
             t["a1"].UpdateNodeByElapseTime(0.5f, true);
             t.Add("a13", "a1");
         },
         [](Tree& t) { EXPECT_EQ(t.Rebuilds("a13"), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree = StillTree();
        c.stir(tree);
        tree["root"].UpdateNodeByElapseTime(0.5f, false);
        c.check(tree);
        EXPECT_EQ(tree.Rebuilds("b"), 0) << c.what << ": the untouched sibling stays as it was";
    }
}

// Passing over a still subtree counts as the turn of the nodes in it. When a1 is updated again
// within the same pass, its children are left alone, even if the update is forced or one of them
// has changed in between.
TEST(SceneNodeStillness, ANodeUpdatedAgainInOnePassLeavesTheChildrenPassedOverAlone) {
    const struct {
        const char* what;
        std::function<void(Tree&)> between;
        bool force;
        std::function<void(Tree&)> check;
    } cases[] = {
        {"forced", [](Tree&) {}, true, [](Tree& t) { EXPECT_EQ(t.Rebuilds("a11"), 0); }},
        {"after a child moved",
         [](Tree& t) {
             t["a11"].SetLocalTrans({0, 1, 0});
         },
         false, [](Tree& t) { EXPECT_EQ(t.Rebuilds("a11"), 0); }},
        {"after it moved in 2D", [](Tree& t) { t["a1"].Set2DPosition(5, 5); }, false,
         [](Tree& t) { EXPECT_EQ(t["a11"].Get2DPosX(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree = StillTree();
        {
            const MSceneNode::UpdatePass pass;
            // This is the walk that passes over a1 and its children. What happens after it in the
            // same pass comes too late for them and waits for a later pass.
            tree["root"].UpdateNodeByElapseTime(0, false);
            c.between(tree);
            tree["a1"].UpdateNodeByElapseTime(0, c.force);
        }
        c.check(tree);
        EXPECT_EQ(tree.Rebuilds("a12"), 0) << c.what;
    }
}

// An overriding update may do work of its own that the tree cannot know of, so such a node is
// never treated as still: four frames mean four calls, although all around it is at rest.
TEST(SceneNodeStillness, ANodeOfAKindWithItsOwnUpdateIsUpdatedEveryFrameDeepInAStillTree) {
    Tree tree = StillTree();
    const auto counting = MakeRefCounted<CountingNode>(MString("counting"));
    Link(counting, &tree["a11"]);
    for (int frame = 0; frame < 4; ++frame) tree["root"].UpdateNodeByElapseTime(0.5f, false);
    EXPECT_EQ(counting->mUpdates, 4);
}

// Being passed over in the first tree is a turn for x too, though it was never visited singly. The
// pass must still know this when x turns up below target in the second tree.
TEST(SceneNodeStillness, ANodeMovedOutOfAStillSubtreeIsNotUpdatedTwiceInOnePass) {
    Tree tree;
    tree.Add("first");
    tree.Add("still", "first");
    tree.Add("x", "still");
    tree.Add("second");
    tree.Add("mover", "second");
    tree.Add("target", "second");
    for (int frame = 0; frame < 3; ++frame) {
        tree["first"].UpdateNodeByElapseTime(0, false);
        tree["second"].UpdateNodeByElapseTime(0, false);
    }
    tree.Forget();
    tree.mRecorder->mAction = [&](MSceneNode* node) {
        if (node->GetName() != "mover") return;
        const MSceneNodePtr x = tree.mNodes.at("x");
        x->_SetParent(&tree["target"], false, nullptr, MMatrix::Identity);
        tree["target"]._AddChild(x);
    };
    // The recorder is told only of rebuilds, so mover has to move for its action to run. It was
    // added before target, and so acts before target is reached.
    tree["mover"].SetLocalTrans({1, 0, 0});
    tree["target"].SetLocalTrans({0, 1, 0});  // its children are rebuilt with it
    {
        const MSceneNode::UpdatePass pass;
        tree["first"].UpdateNodeByElapseTime(0, false);
        tree["second"].UpdateNodeByElapseTime(0, false);
    }
    EXPECT_EQ(tree.Rebuilds("target"), 1);
    EXPECT_EQ(tree.Rebuilds("x"), 0) << "x had its turn in the first tree";
    EXPECT_EQ(tree["x"].GetParent(), &tree["target"]);

    // Without this the action would run at any later rebuild of mover. In the next pass x counts
    // as not yet updated and gets its y of 2 from target.
    tree.mRecorder->mAction = nullptr;
    tree["target"].SetLocalTrans({0, 2, 0});
    tree["second"].UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(tree["x"].GetWorldPosition().y, 2) << "the next pass updates it under its new parent";
}

TEST(SceneNodeStillness, ChildrenPassedOverEarlierInTheirParentsWalkHadTheirTurn) {
    // "still" is passed over before "mover", whose listener acts while their parent's walk goes on.
    const struct {
        const char* what;
        std::function<void(Tree&)> act;
    } cases[] = {
        {"it moves a node out of the passed-over child under a later sibling",
         [](Tree& t) {
             const MSceneNodePtr x = t.mNodes.at("x");
             x->_SetParent(&t["target"], false, nullptr, MMatrix::Identity);
             t["target"]._AddChild(x);
         }},
        {"it updates the parent again, forced", [](Tree& t) { t["first"].UpdateNodeByElapseTime(0, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        tree.Add("first");
        tree.Add("still", "first");
        tree.Add("x", "still");
        tree.Add("mover", "first");
        tree.Add("target", "first");
        for (int frame = 0; frame < 3; ++frame) tree["first"].UpdateNodeByElapseTime(0, false);
        tree.Forget();
        bool acted = false;
        tree.mRecorder->mAction = [&](MSceneNode* node) {
            // The exchange returns the old value and sets the flag in one step. In the second case
            // the forced update inside the action tells mover's listener again, which without the
            // flag would start yet another one.
            if (node->GetName() != "mover" || std::exchange(acted, true)) return;
            c.act(tree);
        };
        tree["mover"].SetLocalTrans({1, 0, 0});
        tree["target"].SetLocalTrans({0, 1, 0});  // its children are rebuilt with it
        tree["first"].UpdateNodeByElapseTime(0, false);
        EXPECT_TRUE(acted);
        EXPECT_EQ(tree.Rebuilds("target"), 1);
        EXPECT_EQ(tree.Rebuilds("still"), 0) << "still had its turn";
        EXPECT_EQ(tree.Rebuilds("x"), 0) << "x had its turn under its first parent";

        tree.mRecorder->mAction = nullptr;
        tree["target"].SetLocalTrans({0, 2, 0});
        tree["still"].SetLocalTrans({0, 0, 3});
        tree["first"].UpdateNodeByElapseTime(0, false);
        // In the first case x hangs under target and must show its y of 2. In the second it stayed
        // under still and must show that node's z of 3.
        const bool moved = tree["x"].GetParent() == &tree["target"];
        EXPECT_EQ(moved ? tree["x"].GetWorldPosition().y : tree["x"].GetWorldPosition().z, moved ? 2 : 3)
            << "the next pass updates it under its parent";
    }
}

// In both cases the parent pointer of shared names second while first still lists it as a child. A
// change then has to stir first as well, although the pointer does not lead there.
TEST(SceneNodeStillness, ANodeWhoseParentPointerMissesAHolderIsStillUpdatedThereOnceItMoves) {
    const struct {
        const char* what;
        std::function<void(Tree&)> repoint;
    } cases[] = {
        {"a second parent takes it without the first letting go",
         [](Tree& t) { t["second"]._AddChild(t.mNodes.at("shared")); }},
        {"it takes over the placement of a node under another parent",
         [](Tree& t) { SynchronizeTransformation(&t["shared"], &t["source"]); }},
    };
    for (const auto& c : cases) {
        Tree tree;
        tree.Add("first");
        tree.Add("shared", "first");
        tree.Add("second");
        tree.Add("source", "second");
        for (int frame = 0; frame < 3; ++frame) tree["first"].UpdateNodeByElapseTime(0, false);
        c.repoint(tree);
        EXPECT_EQ(tree["shared"].GetParent(), &tree["second"]) << c.what;
        // More quiet frames let shared come to rest in this double position, so that the mark
        // below has to wake a branch that is being passed over.
        for (int frame = 0; frame < 3; ++frame) tree["first"].UpdateNodeByElapseTime(0, false);
        tree.Forget();
        tree["shared"].SetLocalDirty();
        tree["first"].UpdateNodeByElapseTime(0, false);
        EXPECT_EQ(tree.Rebuilds("shared"), 1) << c.what;
        // The parent pointer would outlive "second", which is destroyed first.
        tree["shared"]._SetParent(nullptr, true, nullptr, MMatrix::Identity);
    }
}

// The pass has dealt with gone by passing over its child, and then the node is destroyed while the
// pass goes on. Nothing the pass has kept about it may be used afterwards.
TEST(SceneNodeStillness, ANodeThatPassedOverItsChildrenMayDieBeforeThePassEnds) {
    auto gone = Node("gone");
    const auto kid = Node("kid");
    Link(kid, gone.Get());
    const auto other = Node("other");
    for (int frame = 0; frame < 3; ++frame) gone->UpdateNodeByElapseTime(0, false);
    {
        const MSceneNode::UpdatePass pass;
        gone->UpdateNodeByElapseTime(0, false);
        gone.ReleaseRef();
        // The new node is made right after gone was released and may be given the very block that
        // gone left. The parent is its only holder.
        Link(Node("late"), other.Get());
        other->UpdateNodeByElapseTime(0, false);
    }
    EXPECT_EQ(kid->GetParent(), nullptr);
    EXPECT_EQ(other->GetChildCount(), 1u);
}

/// A node that fails as it is made, after its base is made.
class NodeThatFailsToBeMade : public MSceneNode {
public:
    // The base is complete when the body throws, so the language destroys it and gives the block
    // back, without running the destructor of this class.
    NodeThatFailsToBeMade() : MSceneNode("failing", SNT_Asset, SNMT_Model) { throw std::runtime_error("made badly"); }
};
/// A node of the same size that is made.
class NodeOfTheSameSize : public MSceneNode {
public:
    NodeOfTheSameSize() : MSceneNode("made", SNT_Asset, SNMT_Model) {}
};
// The test compares addresses, which makes sense only if both kinds ask for blocks of one size.
static_assert(sizeof(NodeThatFailsToBeMade) == sizeof(NodeOfTheSameSize));

TEST(SceneNodeHierarchy, TheBlockOfANodeThatFailsToBeMadeIsGivenBack) {
    if (!CanCountAllocations()) GTEST_SKIP() << "under the address checker every block goes back at once";
    const void* kept = nullptr;
    {
        const auto node = MakeRefCounted<NodeOfTheSameSize>();
        // The address is kept for comparison only. The node ends with this block and its memory
        // becomes free for the next one.
        kept = node.Get();
    }
    // The failing node takes the block that went and must give it back, so that the next node finds it again.
    EXPECT_THROW(MakeRefCounted<NodeThatFailsToBeMade>(), std::runtime_error);
    const auto next = MakeRefCounted<NodeOfTheSameSize>();
    EXPECT_EQ(next.Get(), kept);
}

}  // namespace
}  // namespace Fennibar
