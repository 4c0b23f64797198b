/*
 * Checks the overlap, distance and penetration queries on a few shapes whose answers can be worked
 * out by hand. Most tests place two shapes, run one query and compare the vector or points it
 * fills in; one drives the simplex directly, vertex by vertex. The vector v points from the second
 * shape towards the first when they are apart, and is zero once an overlap is found.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "collision/gjk/MGJK.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

TEST(Gjk, SeparatedSpheresGiveTheirGapAndNearestPoints) {
    MSphereShape a(1), b(1);
    b.SetTransform(At(3, 0, 0));
    MVector3 v;
    EXPECT_FALSE(MConvexShape::Intersect(a, b, v));
    EXPECT_LT(v.x, 0) << "v points from b towards a";
    MVector3 pA, pB;
    // This is the squared gap: 3 less two radii of 1 leaves 1, whose square is also 1.
    EXPECT_NEAR(MConvexShape::GetClosestPoints(a, b, pA, pB), 1.0f, 1e-3f);
    EXPECT_TRUE(FloatsNear(pA, {1, 0, 0}, 2e-3f));
    EXPECT_TRUE(FloatsNear(pB, {2, 0, 0}, 2e-3f));
}

TEST(Gjk, OverlapsAreFoundAndEndInAZeroDirection) {
    MSphereShape a(1), b(1);
    b.SetTransform(At(1.5f, 0, 0));
    const MPointShape inside({0.2f, 0.3f, 0.1f});
    const MBoxShape box = Box(1, 1, 1);
    const MBoxShape beside = Box(1, 1, 1, At(1, 0, 0));
    const struct {
        const char* what;
        const MConvexShape &a, &b;
        bool overlap;
    } cases[] = {
        {"spheres 1.5 apart", a, b, true},
        {"a point inside a box", inside, box, true},
    };
    for (const auto& c : cases) {
        MVector3 v;
        EXPECT_EQ(MConvexShape::Intersect(c.a, c.b, v), c.overlap) << c.what;
        if (c.overlap) {
            EXPECT_TRUE(FloatsNear(v, {0, 0, 0})) << c.what;
        }
    }
}

TEST(Gjk, TouchingFacesEndTheLoop) {
    const MBoxShape box = Box(1, 1, 1), beside = Box(1, 1, 1, At(1, 0, 0));
    MVector3 v;
    MConvexShape::Intersect(box, beside, v);  // either answer; it must return
    SUCCEED();
}

TEST(Gjk, AFullSimplexTakesNoFifthVertex) {
    MGJK gjk;
    // The origin is the centre of these four points, and each of them is needed for the nearest
    // point when it is added, so the simplex is full before the fifth.
    for (const MVector3& w : {MVector3(1, 0, 0), MVector3(0, 1, 0), MVector3(0, 0, 1), MVector3(-1, -1, -1)}) {
        gjk.AddVertex(w);
        MVector3 v;
        gjk.GetClosest(v);
    }
    EXPECT_THROW(gjk.AddVertex({2, 2, 2}), MAssertException);
}

TEST(Epa, PenetrationIsTheShortestWayOut) {
    MSphereShape a(1), b(1);
    b.SetTransform(At(1.5f, 0, 0));
    MVector3 v, pA, pB;
    ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(a, b, v, pA, pB));
    EXPECT_NEAR(v.Size(), 0.5f, 2e-3f);
    EXPECT_NEAR(std::fabs(v.x), v.Size(), 1e-3f);

    const MPointShape point({0.3f, 0.1f, -0.2f});
    const MBoxShape box = Box(2, 2, 2);
    ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(point, box, v, pA, pB));
    // The nearest face is 0.7 away, at x = 1; v is the opposite of the way out, hence -0.7.
    EXPECT_TRUE(FloatsNear(v, {-0.7f, 0, 0}, 1e-4f)) << "out through the nearest face, +x";

    const MBoxShape slab = Box(2, 2, 2, At(0, 1.99f, 0));
    ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(box, slab, v, pA, pB));
    EXPECT_NEAR(v.Size(), 0.01f, 1e-4f);
}

TEST(Epa, MarginsOverlapBeforeTheShapesDo) {
    // The gaps are 0.15 and 0.25 against margins that add up to 0.2, so only the nearer box
    // overlaps. Its widened face lies at 0.65 - 0.1 = 0.55.
    const MBoxShape a = Box(1, 1, 1), near = Box(1, 1, 1, At(1.15f, 0, 0)), far = Box(1, 1, 1, At(1.25f, 0, 0));
    MVector3 v(1, 0, 0), pA, pB;
    ASSERT_TRUE(MConvexShape::GetPenetrationDepthWithMargin(a, near, 0.1f, 0.1f, v, pA, pB));
    EXPECT_NEAR(pA.x, 0.6f, 1e-4f);
    EXPECT_NEAR(pB.x, 0.55f, 1e-4f);
    v = {1, 0, 0};
    EXPECT_FALSE(MConvexShape::GetPenetrationDepthWithMargin(a, far, 0.1f, 0.1f, v, pA, pB));
}

}  // namespace
