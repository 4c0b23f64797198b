/*
 * Checks the two shapes that are made of many pieces: combinations, which carry other shapes along
 * at fixed offsets, and triangle soups. Grid and Soup build flat test surfaces whose hits can be
 * worked out by hand. For both shapes the tests look at how the bounding box follows a move and
 * which piece a ray reports, and for soups also at sweeps and overlaps.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "collision/shapes/MCombinationShape.h"
#include "collision/shapes/MTrianglesShape.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

/// A flat grid of unit squares at height y, two triangles each, facing up.
std::vector<MVector3> Grid(int cells, float y) {
    std::vector<MVector3> corners;
    for (int i = 0; i < cells; ++i) {
        for (int k = 0; k < cells; ++k) {
            const float x = static_cast<float>(i), z = static_cast<float>(k);
            // Both triangles wind so that their normals point to +y. They share the diagonal from
            // (x + 1, z) to (x, z + 1), which matters where a test touches both.
            corners.insert(corners.end(), {{x, y, z}, {x, y, z + 1}, {x + 1, y, z}});
            corners.insert(corners.end(), {{x + 1, y, z}, {x, y, z + 1}, {x + 1, y, z + 1}});
        }
    }
    return corners;
}

MTrianglesShape Soup(const std::vector<MVector3>& corners) {
    // The corners lie one after another, so a triangle starts every three vectors.
    return {corners.data(), static_cast<unsigned>(corners.size() / 3), 3 * sizeof(MVector3)};
}

TEST(Combination, PartsFollowTheCombination) {
    MCombinationShape combination;
    const ShapePtr left(new MBoxShape), right(new MBoxShape);
    static_cast<MBoxShape&>(*left).SetSize({1, 1, 1});
    static_cast<MBoxShape&>(*right).SetSize({1, 1, 1});
    combination.AddShape(left, At(-1, 0, 0));
    combination.AddShape(right, At(1, 0, 0));
    // Placing the whole moves the parts: the offsets of -1 and 1 put them at x = 9 and x = 11.
    // With half a unit on either side the box runs from 8.5 to 11.5.
    combination.SetTransform(At(10, 0, 0));
    EXPECT_TRUE(FloatsNear(Translation(left->GetTransform()), {9, 0, 0}));
    EXPECT_TRUE(FloatsNear(Translation(right->GetTransform()), {11, 0, 0}));
    EXPECT_TRUE(FloatsNear(combination.GetAABB(), {{8.5f, -0.5f, -0.5f}, {11.5f, 0.5f, 0.5f}}));
    // An index outside the range gives an empty pointer, whereas adding an empty shape throws.
    EXPECT_FALSE(combination.GetShape(-1));
    EXPECT_FALSE(combination.GetShape(2));
    MMatrix offset;
    EXPECT_TRUE(combination.GetShapeOffset(right, offset));
    EXPECT_TRUE(FloatsNear(offset, At(1, 0, 0)));
    EXPECT_THROW(combination.AddShape({}, {}), MAssertException);

    combination.RemoveShape(left);
    // Removing a part shrinks the box to what remains. Once the last part has gone there is
    // nothing to compute it from, and the old box is kept.
    EXPECT_TRUE(FloatsNear(combination.GetAABB(), {{10.5f, -0.5f, -0.5f}, {11.5f, 0.5f, 0.5f}}));
    combination.RemoveShape(right);
    EXPECT_EQ(combination.GetShapeCount(), 0);
    EXPECT_TRUE(FloatsNear(combination.GetAABB(), {{10.5f, -0.5f, -0.5f}, {11.5f, 0.5f, 0.5f}}))
        << "with no parts the box stays";
}

TEST(Combination, ARayReportsTheNearerPart) {
    MCombinationShape combination;
    const ShapePtr box(new MBoxShape), sphere(new MSphereShape(1));
    static_cast<MBoxShape&>(*box).SetSize({2, 2, 2});
    // The farther part is added first, so stopping at the first hit would report z = 9 instead of
    // the sphere's front at 5 - 1 = 4.
    combination.AddShape(box, At(0, 0, 10));
    combination.AddShape(sphere, At(0, 0, 5));
    MVector3 hit;
    ASSERT_TRUE(combination.RayCast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_TRUE(FloatsNear(hit, {0, 0, 4}, 1e-5f));
}

TEST(TriangleSoup, IsBuiltFromCornersOrIndices) {
    const MVector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const uint16_t shortIndices[] = {0, 2, 1, 1, 2, 3};
    const uint32_t wideIndices[] = {0, 2, 1, 1, 2, 3};
    const MTrianglesShape narrow(vertices, sizeof(MVector3), shortIndices, 6, 2);
    // The index pointer is typed for 16 bits whatever the width; the last argument gives the real
    // size in bytes, hence the cast. The width must match the data, and 1 is refused.
    const MTrianglesShape wide(vertices, sizeof(MVector3), reinterpret_cast<const unsigned short*>(wideIndices), 6, 4);
    for (const MTrianglesShape* soup : {&narrow, &wide}) {
        ASSERT_EQ(soup->GetTriangles().size(), 2u);
        // The second triangle uses indices 1, 2 and 3, so its last corner is vertex 3.
        EXPECT_TRUE(FloatsNear(soup->GetTriangles()[1].GetWorldCorner(2), {1, 0, 1}));
        EXPECT_TRUE(FloatsNear(soup->GetTriangles()[0].GetWorldNormal(), {0, 1, 0}));
    }
    EXPECT_THROW(MTrianglesShape(vertices, sizeof(MVector3), shortIndices, 6, 1), MAssertException);
}

TEST(TriangleSoup, SmallMovesAreIgnored) {
    MTrianglesShape soup = Soup(Grid(2, 0));
    // A shift of 0.00005 is below the threshold and leaves the box exactly as it was, which the
    // tolerance of 0 checks.
    soup.SetTransform(At(5e-5f, 0, 0));
    EXPECT_TRUE(FloatsNear(soup.GetAABB(), {{0, 0, 0}, {2, 0, 2}}, 0));
    soup.SetTransform(At(1, 0, 0));
    EXPECT_TRUE(FloatsNear(soup.GetAABB(), {{1, 0, 0}, {3, 0, 2}}, 0));
}

TEST(TriangleSoup, RaysHitTheNearerFrontFace) {
    std::vector<MVector3> corners = Grid(1, 0);
    const std::vector<MVector3> upper = Grid(1, 2);
    corners.insert(corners.end(), upper.begin(), upper.end());
    const MTrianglesShape soup = Soup(corners);
    MVector3 hit;
    _STriangle face;
    // From y = 5 both grids lie ahead, and the upper one at 2 must win although it was added
    // second. From y = 1 it is behind the start, so the lower one is hit.
    ASSERT_TRUE(soup.RayCast({0.3f, 5, 0.3f}, {0, -1, 0}, 10, hit, face));
    EXPECT_TRUE(FloatsNear(hit, {0.3f, 2, 0.3f}, 1e-5f));
    EXPECT_TRUE(FloatsNear(face.mNormal, {0, 1, 0}, 1e-5f));
    ASSERT_TRUE(soup.RayCast({0.3f, 1, 0.3f}, {0, -1, 0}, 10, hit, face));
    EXPECT_TRUE(FloatsNear(hit, {0.3f, 0, 0.3f}, 1e-5f));
    EXPECT_FALSE(soup.RayCast({0.3f, -1, 0.3f}, {0, 1, 0}, 10, hit, face)) << "back faces are ignored";
}

TEST(TriangleSoup, AVerticalRayOnAGridLineHits) {
    const MTrianglesShape soup = Soup(Grid(4, 0));
    MVector3 hit;
    // The origins lie over an inner corner, an edge between two cells and two outer corners of the
    // grid. Triangles that are met just at their border must still count, or rays would slip
    // through the seams.
    for (const MVector3& origin : {MVector3(2, 5, 2), MVector3(1, 5, 0.5f), MVector3(0, 5, 0), MVector3(4, 5, 4)}) {
        EXPECT_TRUE(soup.RayCast(origin, {0, -1, 0}, 10, hit)) << origin.x << ", " << origin.z;
        EXPECT_TRUE(soup.RayCast(origin, {0, -1, 0}, 10));
    }
}

TEST(TriangleSoup, SweepsAndOverlapsFindTheTouchedTriangles) {
    const MTrianglesShape soup = Soup(Grid(4, 0));
    MCapsuleShape capsule(1, 0.5f);
    capsule.SetTransform(At(1.3f, 3, 1.6f));
    float distance = 0;
    _STriangle face;
    // The caller supplies the box of the swept path. It is the capsule's width of 1 around x = 1.3
    // and z = 1.6, from its top at y = 4 to just below the grid.
    const _SAABB sweepBox{{0.8f, -1, 1.1f}, {1.8f, 4, 2.1f}};
    ASSERT_TRUE(soup.ShapeCast(capsule, {0, -2, 0}, 10, sweepBox, distance, face));
    // The capsule's lower end starts at y = 2. Though the direction has a length of 2, the
    // distance comes out in world units and not as 1.
    EXPECT_NEAR(distance, 2, 1e-5f);
    EXPECT_TRUE(FloatsNear(face.mNormal, {0, 1, 0}, 1e-5f));

    capsule.SetTransform(At(1.5f, 0.9f, 1.5f));
    MVector<_STriangle> touched;
    // The lower round end has its centre at y = 0.4, so at y = 0 it reaches sqrt(0.25 - 0.16) =
    // 0.3 sideways. That stays inside the cell from 1 to 2, across its diagonal.
    ASSERT_TRUE(soup.Intersect(capsule, touched));
    EXPECT_EQ(touched.size(), 2u) << "the two triangles of the cell beneath";
    for (const _STriangle& t : touched) EXPECT_TRUE(FloatsNear(t.mNormal, {0, 1, 0}, 1e-6f));
}

}  // namespace
