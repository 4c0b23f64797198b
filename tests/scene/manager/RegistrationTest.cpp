/*
 * Checks how scene managers register, link, update and release nodes, with the same tests run
 * against the default manager and the octree manager. Nodes are found by name within their kind,
 * and those without a parent are also kept in a map of roots, which drives the update of each
 * frame. Adding or removing a node takes its whole subtree along. The last tests change the scene
 * from inside and between updates, and use weak pointers to show when a node is really released.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "scene/lights/MLightNode.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/manager/MSpaceWrapperNode.h"
#include "scene/octree/MOctreeSceneManager.h"
#include "scene/tasks/MTaskQueue.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

const MBox kWorld(MVector3(-1024, -1024, -1024), MVector3(1024, 1024, 1024));

MSceneNodePtr Box(const char* name) {
    // The boxes share one position inside the octree's world, so the tests tell them apart by name
    // alone.
    return MakeRefCounted<BoxNode>(name, MVector3(0, 0, 10), 1);
}

MLightNodePtr Light(const char* name, uint32_t type) {
    SLightData light;
    light.mType = type;
    light.mRange = 10;
    return MakeRefCounted<MLightNode>(name, light);
}

// Both managers, one test body.
class Registration : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            // Both managers are handled through the base interface from here on, so a test may
            // rely only on behaviour they have in common.
            mManager = std::make_unique<MOctreeSceneManager>(kWorld, 6);
        } else {
            mManager = std::make_unique<MDefaultSceneManager>();
        }
    }
    void TearDown() override {
        mManager->RemoveAllNodes();
        mManager.reset();
    }
    IMSceneManager& M() { return *mManager; }
    std::unique_ptr<IMSceneManager> mManager;
};

TEST_P(Registration, NodesAreRegisteredByKindAndRefusedWhenTheyLiveInsideOthers) {
    // This kind is turned down with false, and nothing of the attempt remains: the space id stays
    // -1 although 3 was asked for.
    const MSceneNodePtr skin = MakeRefCounted<MModelNode>("skin", SNT_SkinMesh);
    EXPECT_FALSE(M().AddSceneNode(skin, 3));
    EXPECT_EQ(skin->GetSpaceId(), -1);
    EXPECT_FALSE(skin->IsInScene());
    // An unknown node type and a null node are errors of the caller and assert, unlike the
    // ordinary refusal above.
    EXPECT_THROW(M().AddSceneNode(MakeRefCounted<MModelNode>("odd", ESceneNodeType(2)), 0), MAssertException);
    EXPECT_THROW(M().AddSceneNode(MSceneNodePtr(), 0), MAssertException);

    const MSceneNodePtr model = Box("model");
    const auto camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    const auto wrapper = MakeRefCounted<MSpaceWrapperNode>("wrapper");
    EXPECT_TRUE(M().AddSceneNode(model, 0));
    EXPECT_TRUE(M().AddSceneNode(camera, 0));
    EXPECT_TRUE(M().AddSceneNode(wrapper, 0));
    EXPECT_FALSE(M().AddSceneNode(Box("model"), 0));  // the name is taken
    // The lookup still gives the first node, so the refused duplicate has not replaced it.
    EXPECT_EQ(M().GetModelNodeByName("model").Get(), model.Get());
    EXPECT_EQ(M().GetCameraNodeByName(camera->GetName()).Get(), camera.Get());
    EXPECT_EQ(M().GetSpaceWrapperNodeByName("wrapper").Get(), wrapper.Get());
    EXPECT_THROW(M().GetSpaceWrapperNodeByName(""), MAssertException);
    // The model, the camera and the wrapper; the duplicate left no entry.
    EXPECT_EQ(M().GetRootNodes().size(), 3u);
    EXPECT_TRUE(model->IsInScene());

    EXPECT_TRUE(M().RmvSceneNode(model));
    EXPECT_FALSE(model->IsInScene());
    EXPECT_FALSE(M().GetModelNodeByName("model"));
    // Removing a node that is no longer registered returns false and has no other effect.
    EXPECT_FALSE(M().RmvSceneNode(model));
    EXPECT_EQ(M().GetRootNodes().size(), 2u);
}

TEST_P(Registration, ChildrenComeAndGoWithTheirParentAndOnlyRootsAreRoots) {
    const MSceneNodePtr parent = Box("parent"), child = Box("child"), grandchild = Box("grandchild");
    // The links are made while all three nodes are outside the scene; adding the parent then
    // brings in the other two.
    M().LinkSceneNode(child, parent.Get(), false, MMatrix::Identity);
    M().LinkSceneNode(grandchild, child.Get(), false, MMatrix::Identity);
    EXPECT_TRUE(M().AddSceneNode(parent, 4));
    EXPECT_TRUE(grandchild->IsInScene());
    EXPECT_EQ(child->GetSpaceId(), 0);  // children join space 0
    EXPECT_EQ(M().GetRootNodes().size(), 1u);

    // In the scene and out of it do not link.
    const MSceneNodePtr outside = Box("outside");
    EXPECT_THROW(M().LinkSceneNode(outside, parent.Get(), false, MMatrix::Identity), MAssertException);

    // A child unlinked inside the scene stays in it and becomes a root of its own. Linking it
    // again takes it out of the root map, which would otherwise have it updated both as a root and
    // as a child.
    EXPECT_TRUE(M().UnlinkSceneNode(child));
    EXPECT_EQ(M().GetRootNodes().count("child"), 1u);
    EXPECT_TRUE(M().LinkSceneNode(child, parent.Get(), true, MMatrix::Identity));
    EXPECT_EQ(M().GetRootNodes().count("child"), 0u);

    EXPECT_TRUE(M().RmvSceneNode(parent));
    EXPECT_FALSE(child->IsInScene());
    EXPECT_FALSE(grandchild->IsInScene());
    EXPECT_FALSE(M().GetModelNodeByName("grandchild"));
    EXPECT_EQ(grandchild->GetParent(), child.Get());  // removal leaves the subtree linked
}

TEST_P(Registration, LinkingThroughSocketsWithoutNamesIsAPlainLink) {
    const MSceneNodePtr parent = Box("parent"), child = Box("child");
    MMatrix offset;
    MatrixTranslation(offset, 1, 2, 3);
    // With both socket names empty, the offset is stored on the child as given.
    EXPECT_TRUE(M().LinkSocket(child, "", parent.Get(), "", offset));
    EXPECT_EQ(child->GetParent(), parent.Get());
    EXPECT_EQ(child->GetOffsetMatrix(), offset);
    // A name on either side asks for a real socket. These boxes have none, so the link fails with
    // false, whether the name is the child's or the parent's.
    EXPECT_FALSE(M().LinkSocket(Box("other"), "grip", parent.Get(), "", offset));
    EXPECT_FALSE(M().LinkSocket(Box("other"), "", parent.Get(), "hand", offset));
}

TEST_P(Registration, LightsAreFiledUnderTheSpaceTheyAreAddedTo) {
    const MLightNodePtr lamp = Light("lamp", LT_Point), torch = Light("torch", LT_Spot), sun = Light("sun", LT_Point);
    EXPECT_TRUE(M().AddSceneNode(lamp, 3));
    EXPECT_TRUE(M().AddSceneNode(torch, 3));
    EXPECT_TRUE(M().AddSceneNode(sun, -1));
    ASSERT_EQ(M().GetAuxiliaryLight(3).size(), 2u);
    // Lights of one space keep the order in which they were added.
    EXPECT_EQ(M().GetAuxiliaryLight(3)[1].Get(), torch.Get());
    // Asking for a space that holds no lights gives an empty list and does not assert.
    EXPECT_TRUE(M().GetAuxiliaryLight(8).empty());
    MVector<MLightNodePtr> lights;
    // Collects the lights of the given space together with those added under -1. Space 5 has none
    // of its own and the two in space 3 are left out, so one remains.
    M().GetAllLights(lights, 5);
    EXPECT_EQ(lights.size(), 1u);  // only the one in no space

    EXPECT_TRUE(M().RmvSceneNode(lamp));  // removal finds it where it was filed
    ASSERT_EQ(M().GetAuxiliaryLight(3).size(), 1u);
    EXPECT_EQ(M().GetAuxiliaryLight(3)[0].Get(), torch.Get());

    // Ambient and directional lights cannot be added as nodes. The manager supplies one of each
    // itself, and both are available here although none was added.
    EXPECT_THROW(M().AddSceneNode(Light("ambient", LT_Ambient), 0), MAssertException);
    EXPECT_THROW(M().AddSceneNode(Light("directional", LT_Directional), 0), MAssertException);
    EXPECT_EQ(M().GetMainLight()->mType, uint32_t(LT_Directional));
    EXPECT_EQ(M().GetMainLight()->mDirection.y, -1);
    EXPECT_EQ(M().GetAmbientLight()->mColor.a, 1);
}

TEST_P(Registration, AsynchronousRemovalWaitsForTheQueueAndKeepsTheNodeAlive) {
    MTaskQueue queue;
    // With no queue set there is nowhere to put the task, so the call returns false instead of
    // removing the node at once.
    EXPECT_FALSE(M().AsyncRmvSceneNode(Box("unqueued")));
    // The queue is static and so shared by all managers. It is a local of this test and must be
    // taken away again before the function ends.
    IMSceneManager::SetMainThreadQueue(&queue);
    MRefCountWPtr<MSceneNode> watch;
    {
        const MSceneNodePtr node = Box("later");
        watch = node;
        M().AddSceneNode(node, 0);
        EXPECT_TRUE(M().AsyncRmvSceneNode(node));
        // Queueing alone removes nothing; the node can still be found until the task runs.
        EXPECT_TRUE(M().GetModelNodeByName("later"));
    }
    M().RmvAllModelNode();  // the scene lets go; the task still holds it
    EXPECT_TRUE(watch.IsAlive());
    IMTask* task = queue.GetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetThreadType(), MThreadPool::kMainThread);
    EXPECT_EQ(task->GetPriority(), 2u);
    // By now the node has already left the scene, so the removal must cope with finding it gone.
    // Destroying the task then drops the last reference, which the weak pointer confirms.
    task->Execute();
    task->ExecuteEndAndDestroy();
    EXPECT_FALSE(watch.IsAlive());
    IMSceneManager::SetMainThreadQueue(nullptr);
}

TEST_P(Registration, ARegisteredNodeKeepsItsDepthPriorityGroup) {
    const auto node = StaticPointerCast<MModelNode>(Box("grouped"));
    // The group can be chosen freely before registration. Afterwards a change is refused with
    // false and the old group stays.
    EXPECT_TRUE(node->SetDPG(MModelNode::DPG_Sprite));
    M().AddSceneNode(node, 0);
    EXPECT_FALSE(node->SetDPG(MModelNode::DPG_Effect));
    EXPECT_EQ(node->GetDPG(), MModelNode::DPG_Sprite);
}

TEST_P(Registration, RootUpdatesSurviveListenersThatTakeNodesOutOrHangThemElsewhere) {
    // Each root, when it moves, takes the next root out of the scene, or hangs it under itself.
    struct Meddler : MSceneNode::IMTransformListener {
        IMSceneManager* manager;
        MSceneNodePtr victim;
        MSceneNode* newParent = nullptr;
        int calls = 0;
        void OnTransformChanged(MSceneNode*) override {
            ++calls;
            // Acts on its first call only, since the victim is cleared below.
            if (!victim) return;
            if (newParent) {
                // The victim is a root in the scene, so it is unlinked before it is given its new
                // parent.
                manager->UnlinkSceneNode(victim);
                manager->LinkSceneNode(victim, newParent, false, MMatrix::Identity);
            } else {
                manager->RmvSceneNode(victim);
            }
            // Drops the listener's own reference as well, so a victim taken out of the scene can
            // be destroyed while the update is still running.
            victim = MSceneNodePtr();
        }
    };
    MVector<MSceneNodePtr> roots;
    MVector<MRefCountPtr<Meddler>> meddlers;
    for (int i = 0; i < 12; ++i) {
        roots.push_back(Box(("root" + std::to_string(i)).c_str()));
        M().AddSceneNode(roots.back(), 0);
    }
    for (int i = 0; i < 12; ++i) {
        auto meddler = MakeRefCounted<Meddler>();
        meddler->manager = &M();
        // Adding 5 modulo 12 gives each root exactly one meddler: 0 takes root 5, 7 takes root 0,
        // 11 takes root 4. Some victims therefore come before their meddler in the update and some
        // after it.
        meddler->victim = roots[(i + 5) % 12];
        // Odd meddlers hang the victim under their own root, even ones remove it. The raw pointer
        // is good during the callback because it names the node that is moving.
        if (i % 2) meddler->newParent = roots[i].Get();
        roots[i]->RegisterTransfromChangeListener(MRefCountWPtr<MSceneNode::IMTransformListener>(
            StaticPointerCast<MSceneNode::IMTransformListener>(meddler)));
        // Nodes hold their listeners weakly, so this list is what keeps the meddlers alive.
        meddlers.push_back(meddler);
        // Gives each root a pending move, without which the update would not call its listener.
        static_cast<BoxNode&>(*roots[i]).SetLocalTrans(MVector3(float(i), 0, 20));
    }
    roots.clear();  // the scene holds the last references
    M().UpdateNodesByElapseTime(0.1f);
    // At most one call, not exactly one: a root removed before its turn may never be told, while
    // one hung under another root must not be updated a second time as its child.
    for (const auto& meddler : meddlers) EXPECT_LE(meddler->calls, 1);
    // A second pass over what is left shows that the root map is still usable after the changes
    // made during the first.
    M().UpdateNodesByElapseTime(0.1f);
}

/// Frame after frame the roots are updated in the order of the root map, with the roots that came or went since the
/// frame before, and a root taken out of the scene is gone at once: the update keeps no node alive between frames.
TEST_P(Registration, RootsAreUpdatedInTheMapsOrderWithTheChangesOfEachFrame) {
    struct Recorder : MSceneNode::IMTransformListener {
        MVector<MString>* updated;
        void OnTransformChanged(MSceneNode* node) override {
            // Children also report when their parent carries them along. They are skipped, so the
            // list holds the roots alone.
            if (!node->GetParent()) updated->push_back(node->GetName());
        }
    };
    MVector<MString> updated;
    const auto recorder = MakeRefCounted<Recorder>();
    recorder->updated = &updated;
    const auto add = [&](int i) {
        const MSceneNodePtr root = Box(("root" + std::to_string(i)).c_str());
        root->RegisterTransfromChangeListener(MRefCountWPtr<MSceneNode::IMTransformListener>(
            StaticPointerCast<MSceneNode::IMTransformListener>(recorder)));
        M().AddSceneNode(root, 0);
    };
    const auto frame = [&](int number) {
        MVector<MString> expected;
        // The expected order is read from the map itself, so the test does not depend on how names
        // are sorted. Each root gets a new position, different in every frame, because only nodes
        // that move are reported.
        for (const auto& [name, root] : M().GetRootNodes()) {
            static_cast<BoxNode&>(*root).SetLocalTrans(MVector3(float(number), 0, 20));
            expected.push_back(name);
        }
        updated.clear();
        M().UpdateNodesByElapseTime(0.1f);
        EXPECT_EQ(updated, expected) << "frame " << number;
    };

    for (int i = 0; i < 40; ++i) add(i);
    // Two frames with the same roots come first, to cover an update that finds nothing changed
    // since the one before.
    frame(1);
    frame(2);
    for (int i = 40; i < 60; ++i) add(i);
    frame(3);
    // Weak, so that the test itself does not keep the node alive. If the update of frame 3 had
    // kept a reference, the check below would find it.
    MRefCountWPtr<MSceneNode> gone = M().GetRootNodes().at("root7");
    M().RmvSceneNode(M().GetRootNodes().at("root7"));
    const MSceneNodePtr child = M().GetRootNodes().at("root9");  // the link takes it out of the map
    // The local copy keeps the node alive while its entry leaves the map. With one root removed
    // and one made a child, frames 4 and 5 update 58 of the 60.
    M().LinkSceneNode(child, M().GetRootNodes().at("root8").Get(), false, MMatrix::Identity);
    EXPECT_FALSE(gone.IsAlive());
    frame(4);
    frame(5);
}

// Bool supplies false and true, so each test runs twice and its name ends in the manager it used.
INSTANTIATE_TEST_SUITE_P(Managers, Registration, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Octree" : "Default"; });

}  // namespace
}  // namespace Fennibar
