/*
 * Checks the basic convex shapes through their supporting vertex, the point farthest along a
 * direction, and through their bounding boxes and placements. Many cases look at ties, margins and
 * tolerances, where more than one answer would seem reasonable and the code has to keep to one.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

TEST(ConvexShape, SupportsAreTheFarthestPointsOfEachKind) {
    MSphereShape sphere(1);
    sphere.SetMargin(0.5f);
    MHemiSphereShape hemisphere(2);
    MCapsuleShape capsule(2, 1);
    const MBoxShape box = Box(2, 4, 6);
    const MTriangleShape triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const MLineSegShape segment({1, 2, 3}, {-1, 0, 0});
    // The table holds references to the shapes, so they are declared before it and have to live as
    // long as it does.
    const struct {
        const char* what;
        const MConvexShape& shape;
        MVector3 direction, support;
    } cases[] = {
        {"sphere with margin", sphere, {0, 0, 3}, {0, 0, 1.5f}},
        {"sphere, no direction", sphere, {0, 0, 0}, {1.5f, 0, 0}},
        {"hemisphere, flat side", hemisphere, {0, 1, 0}, {2, 0, 0}},
        {"hemisphere, round side", hemisphere, {0, -1, 0}, {0, -2, 0}},
        {"capsule tie: the upper end", capsule, {1, 0, 0}, {1, 1, 0}},
        {"capsule, down", capsule, {0, -1, 0}, {0, -2, 0}},
        {"box", box, {-1, 0, 1}, {-1, 2, 3}},
        {"triangle tie: the first corner", triangle, {0, 0, 1}, {0, 0, 0}},
        {"triangle", triangle, {1, 0.5f, 0}, {1, 0, 0}},
        {"segment", segment, {1, 0, 0}, {1, 2, 3}},
    };
    // The length of the direction plays no part: (0, 0, 3) still gives 1 + 0.5 = 1.5 for the
    // sphere. Where a box has no preference along an axis, as with y here, it takes the positive
    // side.
    for (const auto& c : cases) {
        EXPECT_TRUE(FloatsNear(c.shape.GetSupportingVertex(c.direction), c.support)) << c.what;
    }
}

TEST(ConvexShape, APlacedShapeSupportsInTheWorld) {
    const MBoxShape box = Box(2, 2, 2, Turned({0, 0, 1}, kMathPi / 4, {5, 0, 0}));
    // Turned by 45 degrees, the box points an edge along +x. That edge is sqrt(2) from the centre,
    // and with z undecided the upper end at 1 is taken.
    EXPECT_TRUE(FloatsNear(box.GetSupportingVertex({1, 0, 0}), {5 + std::sqrt(2.0f), 0, 1}, 1e-5f));
    EXPECT_FALSE(box.IsAxisAligned());
    MBoxShape turnedBack = box;
    turnedBack.SetTransform(At(0, 0, 0));
    EXPECT_FALSE(turnedBack.IsAxisAligned()) << "once rotated, for good";
}

TEST(ConvexShape, TriangleNormalsFollowTheCornerOrder) {
    EXPECT_TRUE(FloatsNear(MTriangleShape({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).GetWorldNormal(), {0, 0, 1}));
    // Swapping the last two corners flips the normal; corners on one line give a zero vector,
    // which callers must not take for a direction.
    EXPECT_TRUE(FloatsNear(MTriangleShape({0, 0, 0}, {0, 1, 0}, {1, 0, 0}).GetWorldNormal(), {0, 0, -1}));
    EXPECT_TRUE(FloatsNear(MTriangleShape({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).GetWorldNormal(), {0, 0, 0}))
        << "a degenerate triangle has no normal";
}

TEST(ConvexShape, CapsuleBoxesIgnoreTheMarginOnlyWhenUpright) {
    MCapsuleShape capsule(2, 1);
    capsule.SetMargin(0.5f);
    capsule.SetTransform(At(1, 2, 3));
    // Upright, the box holds just the capsule: 1 to the sides and 2 up and down around (1, 2, 3).
    // Lying along x, the margin of 0.5 is added, giving 2 + 0.5 and 1 + 0.5.
    EXPECT_TRUE(FloatsNear(capsule.GetAABB(), {{0, 0, 2}, {2, 4, 4}}));
    capsule.SetTransform(Turned({0, 0, 1}, kMathPi / 2, {0, 0, 0}));
    EXPECT_TRUE(FloatsNear(capsule.GetAABB(), {{-2.5f, -1.5f, -1.5f}, {2.5f, 1.5f, 1.5f}}, 1e-5f));
}

TEST(ConvexShape, AStaticHullMovesOnlyBeyondItsTolerance) {
    const auto cube = Cloud(1, 50);
    MStaticHullShape hull(cube.data(), static_cast<unsigned>(cube.size()), sizeof(MVector3), 0, 0);
    const _SAABB before = hull.GetAABB();
    MMatrix nudged;
    for (auto& row : nudged.m) {
        // Each element changes by 0.00001, too little to count as a move, so the box must stay
        // exactly equal.
        for (float& element : row) element += 1e-5f;
    }
    hull.SetTransform(nudged);
    EXPECT_TRUE(FloatsNear(hull.GetAABB(), before, 0));
    hull.SetTransform(At(10, 0, 0));
    EXPECT_NEAR(hull.GetAABB().mMin.x, before.mMin.x + 10, 1e-5f);
    EXPECT_TRUE(FloatsNear(hull.GetTransform(), At(10, 0, 0))) << "the placement shows, so the scene can follow it";
    hull.SetTransform(At(10, 5, 0));
    EXPECT_NEAR(hull.GetAABB().mMin.y, before.mMin.y + 5, 1e-5f);
    // A move is applied to the original points and not on top of the last one; otherwise x would
    // now be off by 20 instead of 10.
    EXPECT_NEAR(hull.GetAABB().mMin.x, before.mMin.x + 10, 1e-5f);
}

TEST(ConvexShape, TheInverseOfARigidTransformUndoesIt) {
    MMatrix scaled = Turned(Normalized({1, 2, 3}), 0.7f, {4, -5, 6});
    for (int row = 0; row < 3; ++row) {
        // Just the rotation part is doubled, and the offset stays. Transposing it would do as an
        // inverse for a pure rotation, but here it would leave a factor of 4.
        for (int column = 0; column < 3; ++column) scaled.m[row][column] *= 2;
    }
    for (const MMatrix& m : {Turned(Normalized({1, 2, 3}), 0.7f, {4, -5, 6}), scaled}) {
        const MVector3 p(1, 2, 3);
        EXPECT_TRUE(FloatsNear(TransformPoint(GetInvMatrix(m), TransformPoint(m, p)), p, 1e-4f));
    }
}

TEST(ConvexShape, AMinkowskiSumIsNeverPlacedNorStored) {
    const MSphereShape a(1), b(2);
    MMinkowskiShape sum(a, b);
    // The supports of the two spheres add up: 1 + 2 = 3 along the direction.
    EXPECT_TRUE(FloatsNear(sum.GetSupportingVertex({0, 1, 0}), {0, 3, 0}));
    EXPECT_THROW(sum.SetTransform({}), MAssertException);
}

}  // namespace
