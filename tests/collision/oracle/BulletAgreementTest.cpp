// Distances, penetrations, ray casts and hulls agree with those of another physics library, its margins set to 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>

#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

/// One convex body in both libraries, at the same placement.
struct Body {
    // Both hulls are built from the same unplaced points and get the placement separately, so a
    // difference in results comes from the algorithms and not from the input.
    Body(const std::vector<MVector3>& points, const MMatrix& placement)
        : ours(points.data(), static_cast<unsigned>(points.size()), sizeof(MVector3), 0, 0) {
        ours.SetTransform(placement);
        // Passing false puts off the bounds update for each point; the single recalculation after
        // the loop makes up for it.
        for (const MVector3& p : points) theirs.addPoint({p.x, p.y, p.z}, false);
        theirs.recalcLocalAabb();
        // Any margin would grow this hull beyond its points and shift the distances compared
        // below.
        theirs.setMargin(0);
        btMatrix3x3 basis;
        // The matrix is handed over transposed. Ours multiplies row vectors, so x' = x * m[0][0] +
        // y * m[1][0] + z * m[2][0] and the translation sits in row 3, while Bullet multiplies
        // column vectors and takes its basis row by row.
        basis.setValue(placement.m[0][0], placement.m[1][0], placement.m[2][0], placement.m[0][1], placement.m[1][1],
                       placement.m[2][1], placement.m[0][2], placement.m[1][2], placement.m[2][2]);
        transform = btTransform(basis, {placement.m[3][0], placement.m[3][1], placement.m[3][2]});
    }

    MHullShape ours;
    btConvexHullShape theirs;
    // Bullet's queries take the placement beside the shape, whereas ours carries it inside, so
    // this must stay equal to the transform set on `ours`.
    btTransform transform;
};

// Turns by up to half a revolution either way about a random axis and shifts by up to `reach`
// along each axis. The reach therefore decides how often two bodies overlap.
MMatrix RandomPlacement(std::mt19937& random, float reach) {
    std::uniform_real_distribution<float> unit(-1, 1);
    return Turned(Normalized({unit(random), unit(random), unit(random)}), unit(random) * kMathPi,
                  {unit(random) * reach, unit(random) * reach, unit(random) * reach});
}

float Relative(float ours, float theirs) {
    return std::fabs(ours - theirs) / std::fmax(std::fabs(theirs), 1.0f);
}

TEST(BulletAgreement, GjkDistancesOfRandomConvexPairs) {
    std::mt19937 random(1031);
    int compared = 0;
    for (int pair = 0; pair < 200; ++pair) {
        const Body a(Cloud(random(), 20), RandomPlacement(random, 0.5f));
        const Body b(Cloud(random(), 20), RandomPlacement(random, 4));
        btGjkEpaSolver2::sResults result;
        // Distance returns false for overlapping bodies, which have no gap to compare. The wide
        // reach of 4 for the second body keeps many pairs apart, and the count at the end stops
        // the test from passing on skipped pairs alone.
        if (!btGjkEpaSolver2::Distance(&a.theirs, a.transform, &b.theirs, b.transform, {1, 0, 0}, result)) continue;
        MVector3 pA, pB;
        // GetClosestPoints returns the squared distance, hence the root.
        const float ours = std::sqrt(MConvexShape::GetClosestPoints(a.ours, b.ours, pA, pB));
        EXPECT_LE(Relative(ours, result.distance), 1e-3f) << "pair " << pair;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(BulletAgreement, EpaDepthsAndNormalsOfRandomOverlappingPairs) {
    std::mt19937 random(1032);
    int compared = 0;
    for (int pair = 0; pair < 200; ++pair) {
        const Body a(Cloud(random(), 20), RandomPlacement(random, 0.5f));
        const Body b(Cloud(random(), 20), RandomPlacement(random, 1.2f));
        btGjkEpaSolver2::sResults result;
        if (!btGjkEpaSolver2::Penetration(&a.theirs, a.transform, &b.theirs, b.transform, {1, 0, 0}, result, false)) {
            continue;
        }
        MVector3 v, pA, pB;
        ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(a.ours, b.ours, v, pA, pB)) << "pair " << pair;
        const float depth = v.Size();
        // Bullet reports penetration as a negative distance, so -0.3 stands for a depth of 0.3.
        EXPECT_LE(Relative(depth, -result.distance), 1e-3f) << "pair " << pair;
        // The other library answers in the frame of the first body.
        const btVector3 world = a.transform.getBasis() * result.normal;
        const MVector3 normal(world.x(), world.y(), world.z());
        // The absolute value accepts either sign of the normal, as only the axis is compared. A
        // dot product of 0.999 allows about 2.6 degrees between the two.
        EXPECT_GE(std::fabs(Normalized(v) | normal), 1 - 1e-3f) << "pair " << pair;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

/// Where a ray enters the other library's hull of the points, clipped plane by plane in the hull's frame; -1 for a
/// miss.
float EntryDistance(const std::vector<MVector3>& points, const MMatrix& placement, const MVector3& origin,
                    const MVector3& direction, float length) {
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(MVector3), static_cast<int>(points.size()), 0, 0);
    // The hull is computed from unplaced points, so the ray is brought into its frame. A placement
    // only turns and shifts, so distances along the ray stay the same.
    const MMatrix inverse = placement.InverseSafe();
    const MVector3 o = TransformPoint(inverse, origin), d = TransformNormal(inverse, direction);
    // The part of the ray inside the hull starts as the whole ray and shrinks with each face. A
    // ray that starts inside thus enters at 0, and a hull beyond `length` is a miss.
    float enter = 0, leave = length;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* edge = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[edge->getSourceVertex()];
        const btVector3 b = hull.vertices[edge->getTargetVertex()];
        const btVector3 c = hull.vertices[edge->getNextEdgeOfFace()->getTargetVertex()];
        // The first three corners of a face fix its plane. The clipping counts on n pointing
        // outward, so that a positive distance means outside.
        const btVector3 n = (b - a).cross(c - a).normalized();
        const float distance = n.dot(btVector3(o.x, o.y, o.z) - a), along = n.dot(btVector3(d.x, d.y, d.z));
        // A ray parallel to the face never crosses it: outside the plane it misses the whole hull,
        // inside it this face sets no limit.
        if (along == 0) {
            if (distance > 0) return -1;
            continue;
        }
        // Solves distance + along * t = 0. With distance 4 and along -0.8 the ray goes inward
        // through the plane at t = 5; with a positive along it goes out there.
        const float t = -distance / along;
        if (along < 0) {
            enter = std::fmax(enter, t);
        } else {
            leave = std::fmin(leave, t);
        }
    }
    return enter <= leave ? enter : -1;
}

TEST(BulletAgreement, RayCastsOfRandomConvexBodies) {
    std::mt19937 random(1033);
    std::uniform_real_distribution<float> unit(-1, 1);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const auto cloud = Cloud(random(), 20);
        const MMatrix placement = RandomPlacement(random, 0.5f);
        const Body body(cloud, placement);
        const MVector3 origin = Normalized({unit(random), unit(random), unit(random)}) * 5;
        // Rays start 5 away from the world origin and aim at a random point within 0.6 of it on
        // each axis, so both hits and near misses can occur. A length of 10 reaches well past that
        // point.
        const MVector3 direction = Normalized(MVector3(unit(random), unit(random), unit(random)) * 0.6f - origin);
        const float length = 10;
        const float theirs = EntryDistance(cloud, placement, origin, direction, length);
        MVector3 hit;
        const bool ours = body.ours.RayCast(origin, direction, length, hit);
        ASSERT_EQ(ours, theirs >= 0) << "trial " << trial;
        if (!ours) continue;
        EXPECT_LE(Relative((hit - origin).Size(), theirs), 1e-3f) << "trial " << trial;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(BulletAgreement, HullsOfSeededCloudsHaveTheSameVertices) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const auto cloud = Cloud(seed, 40 * static_cast<int>(seed));
        const HullPtr ours =
            MConvexHull::CreateConvexHull(cloud.data(), static_cast<unsigned>(cloud.size()), sizeof(MVector3), 0, 0);
        btConvexHullComputer theirs;
        theirs.compute(&cloud[0].x, sizeof(MVector3), static_cast<int>(cloud.size()), 0, 0);
        ASSERT_TRUE(ours);
        // The other library rounds its vertices to a grid, so each side is taken as the input points it stands on.
        const auto nearestPoint = [&](const MVector3& v) {
            size_t best = 0;
            for (size_t i = 1; i < cloud.size(); ++i) {
                if ((cloud[i] - v).SizeSquared() < (cloud[best] - v).SizeSquared()) best = i;
            }
            // A hull vertex must be one of the input points, so a vertex with none close by is an
            // error in itself.
            EXPECT_LT((cloud[best] - v).Size(), 1e-3f);
            return best;
        };
        // Sets of point indices make the two vertex lists comparable whatever their order, and
        // keep them sorted as set_symmetric_difference needs.
        std::set<size_t> ourPoints, theirPoints;
        for (const MVector3& v : ours->mVertices) ourPoints.insert(nearestPoint(v));
        for (int i = 0; i < theirs.vertices.size(); ++i) {
            const btVector3& w = theirs.vertices[i];
            theirPoints.insert(nearestPoint({w.x(), w.y(), w.z()}));
        }
        // The other library's rounding may keep or drop a point that lies on its hull within that rounding.
        std::vector<size_t> different;
        std::set_symmetric_difference(ourPoints.begin(), ourPoints.end(), theirPoints.begin(), theirPoints.end(),
                                      std::back_inserter(different));
        for (const size_t i : different) {
            // The largest signed distance to the face planes is negative inside the hull, 0 on its
            // surface and positive outside. Distances of -0.4, -0.0002 and -0.9 give -0.0002, near
            // enough to the surface to be a matter of rounding.
            float height = -1e30f;
            for (int f = 0; f < theirs.faces.size(); ++f) {
                const btConvexHullComputer::Edge* edge = &theirs.edges[theirs.faces[f]];
                const btVector3 a = theirs.vertices[edge->getSourceVertex()];
                const btVector3 b = theirs.vertices[edge->getTargetVertex()];
                const btVector3 c = theirs.vertices[edge->getNextEdgeOfFace()->getTargetVertex()];
                const btVector3 n = (b - a).cross(c - a).normalized();
                height = std::fmax(height, n.dot(btVector3(cloud[i].x, cloud[i].y, cloud[i].z) - a));
            }
            EXPECT_LT(std::fabs(height), 1e-3f) << "seed " << seed << ": point " << i << " is no rounding case";
        }
        // Even with each difference explained by rounding, more than one in a cloud fails.
        EXPECT_LE(different.size(), 1u) << "seed " << seed;
    }
}

}  // namespace
