/*
 * Checks portals and the spaces that own them: crossing by a segment, sharing triangles with a
 * twin, seeing boxes through the opening, and hiding boxes behind occluders. A portal works from
 * its front face, so direction matters for both crossing and seeing. A space asks its portals in
 * turn where a movement leads, and asks its occluders whether a box is hidden from an eye point.
 */
#include <gtest/gtest.h>

#include "collision/shapes/MConvexShape.h"
#include "scene/clip/MPortal.h"
#include "scene/clip/MSpace.h"

namespace Fennibar {
namespace {

// A square door in the plane z = 0 from (-1, 0) to (1, 2), its front facing -z (the side a walker comes from when
// heading towards +z).
MPortalPtr Door() {
    auto portal = MakeRefCounted<MPortal>();
    // The corner order sets the facing: the edges (0, 2, 0) and (2, 2, 0) have the cross product
    // (0, 0, -4), hence a front towards -z. The second triangle must wind the same way.
    const MVector3 a[3] = {{-1, 0, 0}, {-1, 2, 0}, {1, 2, 0}};
    const MVector3 b[3] = {{-1, 0, 0}, {1, 2, 0}, {1, 0, 0}};
    portal->AddTriangle(a, false);
    portal->AddTriangle(b, false);
    return portal;
}

TEST(Portal, SegmentsCrossOnlyThroughTheFrontFaceInsideTheDoor) {
    const MPortalPtr door = Door();
    // The cases below depend on this facing, so a change of winding stops the test here.
    ASSERT_LT(door->GetTriangles()[0].GetWorldNormal().z, 0);
    const struct {
        const char* what;
        MVector3 from, to;
        bool crosses;
    } cases[] = {
        {"through the front", {0, 1, -1}, {0, 1, 1}, true}, {"through the back", {0, 1, 1}, {0, 1, -1}, false},
        {"beside the door", {3, 1, -1}, {3, 1, 1}, false},  {"stopping short", {0, 1, -1}, {0, 1, -0.1f}, false},
        {"not moving", {0, 1, 0}, {0, 1, 0.00001f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(door->Cross(c.from, c.to), c.crosses) << c.what;
}

TEST(Portal, TwinGetsTheTrianglesReversedAndTheSameBox) {
    const MPortalPtr door = Door();
    const auto twin = MakeRefCounted<MPortal>();
    // The twin is empty at this point. It receives the two existing triangles on being linked and
    // the third through the flag of AddTriangle, which makes three.
    door->SetOppositePortal(twin);
    const MVector3 more[3] = {{1, 0, 0}, {1, 2, 0}, {2, 2, 0}};
    door->AddTriangle(more, true);
    ASSERT_EQ(twin->GetTriangles().size(), 3u);
    EXPECT_GT(twin->GetTriangles()[0].GetWorldNormal().z, 0);
    EXPECT_EQ(twin->GetBox().mMax.x, 2);
    EXPECT_TRUE(twin->Cross({0, 1, 1}, {0, 1, -1}));

    // Indices out of range are ignored on both sides.
    door->RemoveTriangle(5, true);
    door->RemoveTriangle(-1, true);
    EXPECT_EQ(twin->GetTriangles().size(), 3u);
    // Removing the triangle that reached x = 2 must also shrink the twin's box back to x = 1.
    door->RemoveTriangle(2, true);
    EXPECT_EQ(twin->GetTriangles().size(), 2u);
    EXPECT_EQ(twin->GetBox().mMax.x, 1);
}

TEST(Portal, SeesBoxesWhoseScreenRectangleOverlapsWhileFacingTheViewer) {
    MMatrix view, projection, vp;
    MatrixLookAtLH(view, {0, 1, -5}, {0, 1, 0}, {0, 1, 0});
    MatrixPerspectiveFovLH(projection, 1.0f, 1.0f, 0.5f, 100);
    MatrixMultiply(vp, view, projection);
    const MPortalPtr door = Door();
    EXPECT_TRUE(door->CanSee(vp, MBox(MVector3(0, 1, 10), 1, 1, 1)));
    // From the eye at z = -5, the door's edge at x = 1 projects to x = 3 at z = 10, so a box at x
    // = 20 lies far outside the opening.
    EXPECT_FALSE(door->CanSee(vp, MBox(MVector3(20, 1, 10), 1, 1, 1)));

    // This box is straight behind the door as seen from z = 5. It is refused because the viewer
    // faces the door's back.
    MMatrix behind;
    MatrixLookAtLH(view, {0, 1, 5}, {0, 1, 0}, {0, 1, 0});
    MatrixMultiply(behind, view, projection);
    EXPECT_FALSE(door->CanSee(behind, MBox(MVector3(0, 1, -10), 1, 1, 1)));
}

TEST(Space, CrossesIntoTheTargetOfTheFirstPortalPassed) {
    MSpace space;
    // Both doors fill the same opening, but the first has no target. The search must go on past it
    // and report the 4 of the second.
    const MPortalPtr nowhere = Door(), door = Door();
    door->SetTargetSpaceId(4);
    space.AddPortal(nowhere);
    space.AddPortal(MPortalPtr());
    space.AddPortal(door);
    int target = -7;
    EXPECT_FALSE(space.CrossPortal({0, 1, 1}, {0, 1, -1}, target));
    EXPECT_TRUE(space.CrossPortal({0, 1, -1}, {0, 1, 1}, target));
    EXPECT_EQ(target, 4);
    // The null portal was not stored.
    EXPECT_EQ(space.GetPortals().size(), 2u);
}

TEST(Space, OccludersHideBoxesOnlyWhenTheyStopEveryCornerRay) {
    MSpace space;
    const MVector3 eye(0, 0, 0);
    const MBox small(MVector3(0, 0, 20), 1, 1, 1);
    EXPECT_FALSE(space.IsOccluded(eye, small));

    auto wall = MakeRefCounted<MBoxShape>();
    wall->SetSize({10, 10, 1});
    MMatrix at;
    MatrixTranslation(at, 0, 0, 5);
    // The wall's front is at z = 4.5 and reaches x = 5, so its shadow at z = 20 ends near x = 5 *
    // 20 / 4.5 = 22.2. The box centred at x = 22 straddles that edge.
    wall->SetTransform(at);
    space.AddOccluder(ShapePtr(wall));
    space.AddOccluder(ShapePtr());
    EXPECT_EQ(space.GetOccluders().size(), 1u);

    const struct {
        const char* what;
        MBox box;
        bool occluded;
    } cases[] = {
        {"small, behind the wall", small, true},
        {"wider than the wall's shadow", MBox(MVector3(0, 0, 20), 60, 1, 1), false},
        {"some corners out past the edge", MBox(MVector3(22, 0, 20), 1, 1, 1), false},
        {"in front of the wall", MBox(MVector3(0, 0, 2), 1, 1, 1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(space.IsOccluded(eye, c.box), c.occluded) << c.what;

    // A fresh pointer to the same shape is enough to find the occluder.
    space.RemoveOccluder(ShapePtr(wall));
    EXPECT_FALSE(space.IsOccluded(eye, small));
}

}  // namespace
}  // namespace Fennibar
