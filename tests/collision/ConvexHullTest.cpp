/*
 * Checks the convex hull builder on cubes, random clouds, points with many ties and input too thin
 * to enclose any volume. HullOf passes a list of points to the builder, and ExpectEnclosesOutwards
 * then tests the result by its geometry, so the tests do not depend on the order of the vertices
 * or faces. Exact counts are expected only where the shape settles them.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "collision/hull/MConvexHull.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

// A limit above 0 caps the number of vertices. The default of 0 lets a cube keep its eight.
HullPtr HullOf(const std::vector<MVector3>& points, float skin = 0, unsigned limit = 0) {
    return MConvexHull::CreateConvexHull(points.data(), static_cast<unsigned>(points.size()), sizeof(MVector3), skin,
                                         limit);
}

/// Every face has all points on or below its plane, so the faces close around the cloud, outwards.
void ExpectEnclosesOutwards(const MConvexHull& hull, const std::vector<MVector3>& points, float tolerance) {
    for (uint32_t t = 0; t < hull.mTriangleCount; ++t) {
        const MVector3 &a = hull.mVertices[hull.mIndices[3 * t]], &b = hull.mVertices[hull.mIndices[3 * t + 1]],
                       &c = hull.mVertices[hull.mIndices[3 * t + 2]];
        // In these vectors ^ is the cross product and | the dot product. With the normal at unit
        // length, the dot product is the signed distance from the plane, so the tolerance is in
        // world units. A face wound inwards would have the other points in front of it and fail.
        const MVector3 n = Normalized((b - a) ^ (c - a));
        for (const MVector3& p : points) ASSERT_LE(n | (p - a), tolerance) << "face " << t;
    }
}

std::vector<MVector3> CubeCorners() {
    std::vector<MVector3> corners;
    // The three bits of i pick x, y and z: i = 5 gives (1, 0, 1).
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, i & 4 ? 1.0f : 0.0f});
    return corners;
}

TEST(ConvexHull, ACubeHasEightVerticesAndTwelveOutwardTriangles) {
    const auto corners = CubeCorners();
    const HullPtr hull = HullOf(corners);
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->mVertexCount, 8u);
    // Six square faces of two triangles each make 12, with three indices apiece.
    EXPECT_EQ(hull->mTriangleCount, 12u);
    EXPECT_EQ(hull->mIndexCount, 36u);
    ExpectEnclosesOutwards(*hull, corners, 1e-5f);
}

TEST(ConvexHull, CloudsAreEnclosedByTheirExtremePoints) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const auto cloud = Cloud(seed, 300);
        const HullPtr hull = HullOf(cloud);
        ASSERT_TRUE(hull);
        // A closed mesh of F triangles has 3F / 2 edges, so V - E + F = 2 becomes V = F / 2 + 2.
        // The cube fits: 8 = 12 / 2 + 2.
        EXPECT_EQ(hull->mVertexCount + 2, hull->mTriangleCount / 2 + 4) << "a closed hull: V - E + F = 2";
        ExpectEnclosesOutwards(*hull, cloud, 1e-4f);
    }
}

TEST(ConvexHull, LatticesAndSpheresWithManyTiesAreEnclosed) {
    std::vector<MVector3> lattice, sphere;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            for (int k = 0; k < 6; ++k) lattice.push_back({float(i), float(j), float(k)});
        }
    }
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 20; ++j) {
            // The half step keeps the rings off the poles, where the 40 points of a ring would
            // fall together.
            const float a = i * kMathPi / 20, b = (j + 0.5f) * kMathPi / 20;
            sphere.push_back({std::cos(a) * std::sin(b), std::cos(b), std::sin(a) * std::sin(b)});
        }
    }
    for (const auto* points : {&lattice, &sphere}) {
        const HullPtr hull = HullOf(*points);
        ASSERT_TRUE(hull);
        ExpectEnclosesOutwards(*hull, *points, 1e-4f);
    }
    EXPECT_EQ(HullOf(lattice)->mVertexCount, 8u) << "points on faces and edges are no vertices";
}

// A hull needs volume, so points that span none are replaced by a box around them. A direction
// without extent gets a thickness of 0.01.
TEST(ConvexHull, DegenerateCloudsBecomeSmallBoxes) {
    std::vector<MVector3> flat = Cloud(3, 20);
    for (auto& p : flat) p.z = 2;
    const struct {
        const char* what;
        std::vector<MVector3> points;
        MVector3 extent;
    } cases[] = {
        {"a plane", flat, {0, 0, 0.01f}},
        {"two points", {{0, 0, 0}, {1, 2, 3}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const HullPtr hull = HullOf(c.points);
        ASSERT_TRUE(hull) << c.what;
        EXPECT_EQ(hull->mVertexCount, 8u) << c.what;
        MVector3 low = hull->mVertices[0], high = low;
        for (const MVector3& v : hull->mVertices) {
            low = ComponentMin(low, v);
            high = ComponentMax(high, v);
        }
        // The extent of 0.01 also marks the flat case: there x and y depend on the random cloud,
        // and just the thickness is checked.
        if (c.extent.z == 0.01f) {
            EXPECT_NEAR(high.z - low.z, 0.01f, 1e-6f) << c.what;
        } else {
            EXPECT_TRUE(FloatsNear(high - low, c.extent, 1e-5f)) << c.what;
        }
    }
}

TEST(ConvexHull, DuplicatesSkinAndLimitsShapeTheHull) {
    const auto cloud = Cloud(7, 200);
    auto doubled = cloud;
    // The copies lie 0.0000001 away from their originals, close enough to be merged, so the counts
    // must not change.
    for (const MVector3& p : cloud) doubled.push_back(p + MVector3(1e-7f, 0, 0));
    const HullPtr plain = HullOf(cloud), merged = HullOf(doubled);
    EXPECT_EQ(plain->mVertexCount, merged->mVertexCount);
    EXPECT_EQ(plain->mTriangleCount, merged->mTriangleCount);

    EXPECT_LE(HullOf(cloud, 0, 5)->mVertexCount, 5u);

    const auto corners = CubeCorners();
    const HullPtr skinned = HullOf(corners, 0.1f);
    for (const MVector3& v : skinned->mVertices) {
        // A corner is sqrt(0.75), about 0.866, from the centre of the cube; a skin of 0.1 moves it
        // out to about 0.966.
        EXPECT_NEAR((v - MVector3(0.5f, 0.5f, 0.5f)).Size(), std::sqrt(0.75f) + 0.1f, 1e-5f);
    }
}

TEST(ConvexHull, NothingToBuildFromGivesNoHull) {
    // Either a missing array or a count of 0 gives an empty pointer, not an exception, so callers
    // have to test the result.
    EXPECT_FALSE(MConvexHull::CreateConvexHull(nullptr, 4, sizeof(MVector3), 0, 0));
    const MVector3 one(1, 2, 3);
    EXPECT_FALSE(MConvexHull::CreateConvexHull(&one, 0, sizeof(MVector3), 0, 0));
}

}  // namespace
