#include <gtest/gtest.h>

#include <functional>

#include "render/AppSettings.h"
#include "render/EngineSettings.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

const MBox kWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));
constexpr unsigned kDepth = 9;
const MVector3 kStart(100, 0, 100);
// Far beyond the loose box of the start's octant, and out of a view of the start.
const MVector3 kAway(700, 40, 100);

/// A box that shapes its world box itself, as effects shape theirs around what they draw, and tells no one.
class ShapedBox : public BoxNode {
public:
    using BoxNode::BoxNode;
    void ShapeAround(const MVector3& centre) {
        const MVector3 half(1, 1, 1);
        SetWorldBoundingBox(MBox(centre - half, centre + half));
    }
};

/// Keeps every node, but is not the manager's own filter that does so.
class KeepAll : public IMSceneManager::INodeFilter {
public:
    bool IsOK(const MModelNodePtr&) const override { return true; }
};

void Link(const MSceneNodePtr& child, MSceneNode* parent) {
    child->_SetParent(parent, false, nullptr, MMatrix::Identity);
    parent->_AddChild(child);
}

MMatrix Translation(const MVector3& at) {
    MMatrix m;
    MatrixTranslation(m, at.x, at.y, at.z);
    return m;
}

class OctreeFiling : public ::testing::Test {
protected:
    void SetUp() override {
        gSAppSettings.mViewDistanceFading = false;
        MEngineSettings::ReleaseAll();
        for (const auto& box : mCrowd) mManager.AddSceneNode(box, 0);
    }
    void TearDown() override { mManager.RemoveAllNodes(); }

    /// Whether both ways of querying (the manager's own filter, and a filter of the caller's) see `node` at `at`.
    bool Seen(const MModelNode& node, const MVector3& at) {
        // Near enough to see a few units around `at`: a step of a few units takes the node out of view.
        constexpr float kDistance = 30;
        const bool plain = SeenAt(mManager, node, at, kDistance);
        EXPECT_EQ(plain, SeenAt(mManager, node, at, kDistance, &mKeepAll)) << "the two queries disagree";
        return plain;
    }

    MOctreeSceneManager mManager{kWorld, kDepth};
    // Other nodes around, so that the octants the moving node passes through hold entries of their own.
    MVector<BoxNodePtr> mCrowd = SeededBoxes(23, 400, 800);
    KeepAll mKeepAll;
};

TEST_F(OctreeFiling, ANodeIsFoundWhereverEachKindOfBoxChangeTakesIt) {
    const struct {
        const char* what;
        std::function<void(ShapedBox& node, MModelNode& parent, const MVector3& at)> place;
        bool child;  // the node moves as a child of `parent`
    } cases[] = {
        {"moved by an update", [](ShapedBox& node, MModelNode&, const MVector3& at) { node.MoveTo(at); }, false},
        {"placed by a custom world",
         [](ShapedBox& node, MModelNode&, const MVector3& at) { node.CustomizeWorldTransform(Translation(at)); },
         false},
        {"carried by its parent's custom world",
         [](ShapedBox&, MModelNode& parent, const MVector3& at) { parent.CustomizeWorldTransform(Translation(at)); },
         true},
        {"box shaped without telling anyone",
         [](ShapedBox& node, MModelNode&, const MVector3& at) { node.ShapeAround(at); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto node = MakeRefCounted<ShapedBox>("mover", c.child ? MVector3(0, 0, 0) : kStart, 2);
        const auto parent = MakeRefCounted<BoxNode>("parent", MVector3(0, 0, 0), 2);
        if (c.child) {
            Link(node, parent.Get());
            parent->MoveTo(kStart);
        }
        ASSERT_TRUE(mManager.AddSceneNode(c.child ? MSceneNodePtr(parent) : MSceneNodePtr(node), 0));
        ASSERT_TRUE(Seen(*node, kStart));

        // Out of its octant, a step that keeps to the new one, and back.
        MVector3 from = kStart;
        for (const MVector3& to : {kAway, kAway + MVector3(6, 0, 0), kStart}) {
            c.place(*node, *parent, to);
            EXPECT_TRUE(HeldByItsOctant(mManager, *node));
            EXPECT_TRUE(Seen(*node, to));
            EXPECT_FALSE(Seen(*node, from));
            from = to;
        }
        mManager.RmvSceneNode(c.child ? MSceneNodePtr(parent) : MSceneNodePtr(node));
    }
}

TEST_F(OctreeFiling, ANodeThatStopsClippingIsReturnedOutOfViewUntilItClipsAgain) {
    // A view of the node's octant that misses the node itself.
    const MVector3 beside = kStart + MVector3(6, 0, 0);
    const struct {
        const char* what;
        std::function<void(BoxNode& node, bool clips)> set;
    } cases[] = {
        {"its own bit", [](BoxNode& node, bool clips) { node.SetForceNoClipping(!clips, false); }},
        {"its whole policy",
         [](BoxNode& node, bool clips) {
             SRenderPolicy policy = node.GetRenderPolicy();
             policy.Set(SRenderPolicy::kForceNoClipping, !clips);
             node.SetRenderPolicy(policy);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto node = MakeRefCounted<BoxNode>("unclipped", kStart, 2);
        ASSERT_TRUE(mManager.AddSceneNode(node, 0));
        EXPECT_FALSE(Seen(*node, beside));
        c.set(*node, false);
        EXPECT_TRUE(Seen(*node, beside));
        c.set(*node, true);
        EXPECT_FALSE(Seen(*node, beside));
        EXPECT_TRUE(Seen(*node, kStart));
        mManager.RmvSceneNode(node);
    }
}

TEST(OctreeFilingLifetime, ANodeOutlivesTheManagerThatHeldIt) {
    const auto node = MakeRefCounted<ShapedBox>("survivor", kStart, 2);
    {
        MOctreeSceneManager manager(kWorld, kDepth);
        ASSERT_TRUE(manager.AddSceneNode(node, 0));
        node->ShapeAround(kAway);
        EXPECT_TRUE(SeenAt(manager, *node, kAway));
        manager.RmvSceneNode(node);
        EXPECT_FALSE(HeldByItsOctant(manager, *node));
        node->ShapeAround(kStart);  // reaches no manager now
        EXPECT_FALSE(SeenAt(manager, *node, kStart));
        ASSERT_TRUE(manager.AddSceneNode(node, 0));
        EXPECT_TRUE(SeenAt(manager, *node, kStart));
    }
    node->ShapeAround(kAway);  // the manager that held it is gone
    MOctreeSceneManager next(kWorld, kDepth);
    ASSERT_TRUE(next.AddSceneNode(node, 0));
    EXPECT_TRUE(SeenAt(next, *node, kAway));
    next.RmvSceneNode(node);
}

/// Places another node where the node it hears of now is, as a follower keeps to its leader.
class PlaceBeside : public MSceneNode::IMTransformListener {
public:
    explicit PlaceBeside(BoxNodePtr follower) : mFollower(std::move(follower)) {}
    void OnTransformChanged(MSceneNode* node) override {
        mFollower->CustomizeWorldTransform(Translation(node->GetWorldPosition()));
    }
    BoxNodePtr mFollower;
};

TEST(OctreeFilingOrder, ANodeMovedByTheListenerOfAMovingNodeIsFiledBeforeIt) {
    gSAppSettings.mViewDistanceFading = false;
    MOctreeSceneManager manager(kWorld, kDepth);
    const auto leader = MakeRefCounted<BoxNode>("leader", kStart, 2);
    const auto follower = MakeRefCounted<BoxNode>("follower", kAway, 2);
    ASSERT_TRUE(manager.AddSceneNode(leader, 0));
    ASSERT_TRUE(manager.AddSceneNode(follower, 0));
    const auto listener = MakeRefCounted<PlaceBeside>(follower);
    leader->RegisterTransfromChangeListener(
        MRefCountWPtr<MSceneNode::IMTransformListener>(MRefCountPtr<MSceneNode::IMTransformListener>(listener)));
    // Both leave their octants for one far away: the follower, reported while the leader's listeners are told, is filed
    // first, and the leader when its own move is reported after them.
    leader->MoveTo(MVector3(-600, 0, -600));
    const MSubOctree* octant = OctantHolding(manager, leader.Get());
    ASSERT_TRUE(octant);
    MVector<const MModelNode*> order;
    for (const auto& entry : octant->GetEntries()) {
        order.push_back(static_cast<const MModelOctreeNode&>(*entry).GetNode().Get());
    }
    EXPECT_EQ(order, (MVector<const MModelNode*>{follower.Get(), leader.Get()}));
    // The visible set keeps that order within their group.
    const MCameraNodePtr camera =
        MakeCamera(leader->GetWorldPosition() - MVector3(0, 0, 30), leader->GetWorldPosition());
    MMatrix projection;
    MatrixPerspectiveFovLH(projection, 0.5f, 1, 1, 200);
    MVector<MModelNodePtr> visible;
    manager.GetVisibleSceneNode(camera->GetViewMatrix(), projection, visible);
    MVector<const MModelNode*> seen;
    for (const MModelNodePtr& node : visible) seen.push_back(node.Get());
    EXPECT_EQ(seen, (MVector<const MModelNode*>{follower.Get(), leader.Get()}));
    manager.RemoveAllNodes();
}

TEST(OctreeFilingKinds, APlainNodeOfTheModelKindMovesWithoutBeingTakenForAModelNode) {
    // A plain node may carry the model macro type (a movement's carrier does): while a manager exists, its rebuild
    // must neither report it as a model node nor write to one.
    MOctreeSceneManager manager(kWorld, kDepth);
    const auto carrier = MakeRefCounted<MSceneNode>("carrier", SNT_SimpleMesh, SNMT_Model);
    const auto child = MakeRefCounted<MSceneNode>("child", SNT_SimpleMesh, SNMT_Model);
    child->_SetParent(carrier.Get(), false, nullptr, MMatrix::Identity);
    carrier->_AddChild(child);
    for (const float x : {3.0f, -5.0f}) {
        carrier->SetLocalTrans(MVector3(x, 1, 2));
        carrier->UpdateNodeByElapseTime(0.1f, false);
        EXPECT_EQ(child->GetWorldPosition(), MVector3(x, 1, 2));
    }
    EXPECT_EQ(carrier->AsModelNode(), nullptr);
}

}  // namespace
}  // namespace Fennibar
