/*
 * Checks which spaces and nodes an observer sees through portals, and how observers and nodes
 * change space by passing through a door. The clip manager is one shared instance, so the fixture
 * rebuilds its spaces, door and viewport before a test and releases them afterwards. Nodes enter a
 * space through the scene manager, while a camera becomes the observer through the clip manager.
 * Visibility is asked for after UpdateObserver has run for that camera.
 */
#include <gtest/gtest.h>

#include "collision/shapes/MConvexShape.h"
#include "scene/clip/MClipManager.h"
#include "scene/manager/MDefaultSceneManager.h"
#include "scene/viewport/MViewport.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

// Two rooms: space 0 where z < 0 and space 1 where z > 0, joined by a door in the plane z = 0 from (-1, 0) to (1, 2).
class Rooms : public ::testing::Test {
protected:
    void SetUp() override {
        // Space 0 is not added here, yet ConnectSpaces(0, 1) must succeed, so the manager supplies
        // that space itself even after ReleaseRes. Space 2 gets no door, which leaves it
        // unreachable.
        MClipManager& clip = MClipManager::GetInstance();
        clip.ReleaseRes();
        ASSERT_TRUE(clip.AddSpace(1, MakeRefCounted<MSpace>()));
        ASSERT_TRUE(clip.AddSpace(2, MakeRefCounted<MSpace>()));
        mDoor = clip.ConnectSpaces(0, 1);
        ASSERT_TRUE(mDoor);
        const MVector3 a[3] = {{-1, 0, 0}, {-1, 2, 0}, {1, 2, 0}};
        const MVector3 b[3] = {{-1, 0, 0}, {1, 2, 0}, {1, 0, 0}};
        // The flag hands the triangle on, reversed, to the opposite portal, so both sides share
        // one opening.
        mDoor->AddTriangle(a, true);
        mDoor->AddTriangle(b, true);
        mViewport = MViewportPtr(new MViewport(640, 480, 0, false, SProjectInfo{0, 0.5f, 500, 1.0f, 1, 100, 100}));
        clip.SetObserverViewport(mViewport);
    }
    void TearDown() override {
        // Nodes go first, while the spaces that list them still exist.
        mManager.RemoveAllNodes();
        MClipManager::GetInstance().ReleaseRes();
    }

    bool Sees(const MCameraNodePtr& camera, const MRefCountPtr<BoxNode>& node) {
        // The camera must be set and the update run before IsVisible can answer for it. It stays
        // the observer after the call, and later checks in a test build on that.
        MClipManager::GetInstance().SetObserverCamera(camera);
        MClipManager::GetInstance().UpdateObserver();
        return MClipManager::GetInstance().IsVisible(node.Get());
    }

    MDefaultSceneManager mManager;
    MPortalPtr mDoor;
    MViewportPtr mViewport;
};

TEST_F(Rooms, SpacesAreSeenOnlyThroughThePortalsThatLeadToThem) {
    auto beyondTheDoor = MakeRefCounted<BoxNode>("beyond", MVector3(0, 1, 10), 1);
    // The line from the camera at z = -5 to this centre meets the door's plane at x = 8 * 5 / 25 =
    // 1.6, past the door's edge at x = 1.
    auto besideTheDoor = MakeRefCounted<BoxNode>("beside", MVector3(8, 1, 20), 1);
    auto unreachable = MakeRefCounted<BoxNode>("unreachable", MVector3(0, 1, 10), 1);
    auto here = MakeRefCounted<BoxNode>("here", MVector3(0, 1, -2), 1);
    mManager.AddSceneNode(beyondTheDoor, 1);
    mManager.AddSceneNode(besideTheDoor, 1);
    mManager.AddSceneNode(unreachable, 2);
    mManager.AddSceneNode(here, 0);

    const auto camera = MakeCamera({0, 1, -5}, {0, 1, 0});
    EXPECT_TRUE(Sees(camera, beyondTheDoor));
    MMatrix vp;
    MatrixMultiply(vp, camera->GetViewMatrix(), mViewport->GetProjMatrix());
    // Shows that the frustum alone would accept the box, so the refusal below comes from the door.
    ASSERT_EQ(ClassifyByCorners(vp, besideTheDoor->GetWorldBoundingBox()), 1);
    EXPECT_FALSE(Sees(camera, besideTheDoor));  // in the frustum, but not through the door
    EXPECT_FALSE(Sees(camera, unreachable));
    EXPECT_TRUE(Sees(camera, here));
    EXPECT_EQ(MClipManager::GetInstance().GetPossibleVisibleSpaces().count(1), 1u);

    // The scene managers cull by it.
    MVector<MModelNodePtr> visible;
    // Relies on the observer left by the last Sees call, which used this same camera.
    mManager.GetVisibleSceneNode(camera->GetViewMatrix(), mViewport->GetProjMatrix(), visible);
    std::set<const MModelNode*> got;
    for (const auto& n : visible) got.insert(n.Get());
    EXPECT_EQ(got, (std::set<const MModelNode*>{beyondTheDoor.Get(), here.Get()}));

    // Looking away from the door, nothing of space 1 shows.
    EXPECT_FALSE(Sees(MakeCamera({0, 1, -5}, {0, 1, -10}), beyondTheDoor));
}

TEST_F(Rooms, ADoorHiddenByAnOccluderOfTheObserversSpaceOpensNoView) {
    MClipManager& clip = MClipManager::GetInstance();
    const auto camera = MakeCamera({0, 1, -5}, {0, 1, 0});
    auto wall = MakeRefCounted<MBoxShape>();
    // The wall covers x from -5 to 5, y from -4 to 6 and z from -3 to -2, so it stands between the
    // eye and the whole door.
    wall->SetSize({10, 10, 1});
    MMatrix at;
    MatrixTranslation(at, 0, 1, -2.5f);
    wall->SetTransform(at);
    clip.GetSpace(0)->AddOccluder(ShapePtr(wall));
    clip.SetObserverCamera(camera);
    clip.UpdateObserver();
    // The set holds spaces reached through portals; the observer's own space 0 is not in it.
    EXPECT_TRUE(clip.GetPossibleVisibleSpaces().empty());

    // Moved aside, the wall no longer hides the door.
    MatrixTranslation(at, 20, 1, -2.5f);
    // The wall is not added again: the space refers to the same shape, so the new transform
    // counts. It now spans x from 15 to 25.
    wall->SetTransform(at);
    const auto elsewhere = MakeCamera({0, 1, -5.5f}, {0, 1, 0});
    clip.SetObserverCamera(elsewhere);
    clip.UpdateObserver();
    EXPECT_EQ(clip.GetPossibleVisibleSpaces().count(1), 1u);
}

TEST_F(Rooms, ObserversAndNodesWalkThroughDoorsIntoTheNextSpace) {
    const auto camera = MakeCamera({0, 1, -5}, {0, 1, 0});
    MClipManager& clip = MClipManager::GetInstance();
    clip.SetObserverCamera(camera);
    clip.UpdateObserver();
    EXPECT_EQ(clip.GetObserverSpaceId(), 0);
    // The step from z = -5 to z = 5 passes the door's plane at (0, 1, 0), inside the opening.
    camera->Init(CT_Free, {0, 0, 1}, {1, 0, 0}, {0, 1, 5});
    camera->UpdateNodeByElapseTime(0, true);
    clip.UpdateObserver();
    EXPECT_EQ(clip.GetObserverSpaceId(), 1);

    auto walker = MakeRefCounted<BoxNode>("walker", MVector3(0, 1, -3), 0.5f);
    mManager.AddSceneNode(walker, 0);
    walker->MoveTo({0, 1, 3});
    EXPECT_EQ(walker->GetSpaceId(), 1);
    EXPECT_EQ(clip.GetSpace(1)->GetNodes().size(), 1u);
    EXPECT_TRUE(clip.GetSpace(0)->GetNodes().empty());
    // This line meets z = 0 at x = 1.5, beyond the edge at 1. The node therefore stays in space 1
    // although its position is now on the side of space 0.
    walker->MoveTo({3, 1, -3});  // back round the door, not through it
    EXPECT_EQ(walker->GetSpaceId(), 1);
    EXPECT_TRUE(mManager.RmvSceneNode(walker));
    EXPECT_TRUE(clip.GetSpace(1)->GetNodes().empty());
}

TEST_F(Rooms, SpacesAreRegisteredOnceUnderOneId) {
    MClipManager& clip = MClipManager::GetInstance();
    const auto space = MakeRefCounted<MSpace>();
    EXPECT_FALSE(clip.AddSpace(-1, space));
    EXPECT_FALSE(clip.AddSpace(1, space));  // id taken
    EXPECT_TRUE(clip.AddSpace(7, space));
    EXPECT_FALSE(clip.AddSpace(8, space));  // registered already
    EXPECT_EQ(clip.GetSpaceId(space), 7);
    EXPECT_FALSE(clip.GetSpace(-1));
    // An id without a space leaves the observer in space 0.
    clip.SetObserverSpaceId(42);
    EXPECT_EQ(clip.GetObserverSpaceId(), 0);
    EXPECT_FALSE(clip.ConnectSpaces(0, 42));
    EXPECT_FALSE(clip.CreateSinglePortal(42));
    // A single portal has no target yet, which -1 stands for.
    EXPECT_EQ(clip.CreateSinglePortal(7)->GetTargetSpaceId(), -1);

    // Given one side's portal, this takes both sides out of their spaces.
    clip.DisconnectSpaces(mDoor);
    EXPECT_TRUE(clip.GetSpace(0)->GetPortals().empty());
    EXPECT_TRUE(clip.GetSpace(1)->GetPortals().empty());
}

}  // namespace
}  // namespace Fennibar
