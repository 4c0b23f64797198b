// Distances and depths of seeded random spheres, boxes and capsules against closed-form geometry.
#include <gtest/gtest.h>

#include "support/collision/RandomSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

constexpr int kPairsOfEachKind = 1000;

TEST(ExactPairs, DistancesOfSpheresBoxesAndCapsules) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Sphere},  {Kind::Sphere, Kind::Box},     {Kind::Box, Kind::Sphere},
                 {Kind::Box, Kind::Box},        {Kind::Sphere, Kind::Capsule}, {Kind::Capsule, Kind::Box},
                 {Kind::Capsule, Kind::Capsule}};
    uint32_t seed = 4500;
    for (const auto& k : kinds) {
        int separated = 0;
        for (const Pair& pair : MakePairs(++seed, k.a, k.b, kPairsOfEachKind, 3)) {
            const double exact = SignedDistance(pair.a, pair.b);
            if (exact < 1e-3) continue;
            MVector3 pA, pB;
            const float ours = MSqrt(MConvexShape::GetClosestPoints(*pair.a.shape, *pair.b.shape, pA, pB));
            EXPECT_NEAR(ours, exact, 1e-5) << Name(k.a) << "-" << Name(k.b) << " pair " << separated;
            EXPECT_NEAR((pB - pA).Size(), ours, 1e-5) << Name(k.a) << "-" << Name(k.b) << " pair " << separated;
            ++separated;
        }
        EXPECT_GT(separated, kPairsOfEachKind / 4) << Name(k.a) << "-" << Name(k.b);
    }
}

TEST(ExactPairs, DepthsOfSpheresAndCapsulesAndTheWayOut) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Sphere},
                 {Kind::Sphere, Kind::Box},
                 {Kind::Box, Kind::Sphere},
                 {Kind::Capsule, Kind::Capsule}};
    uint32_t seed = 4510;
    for (const auto& k : kinds) {
        int overlapping = 0;
        for (Pair& pair : MakePairs(++seed, k.a, k.b, kPairsOfEachKind, 1.2f)) {
            const double exact = -SignedDistance(pair.a, pair.b);
            MVector3 v, pA, pB;
            const bool found = MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, v, pA, pB);
            if (exact <= -1e-3) {
                EXPECT_FALSE(found) << Name(k.a) << "-" << Name(k.b) << " apart by " << -exact;
            }
            if (exact < 1e-3) continue;
            ASSERT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            const float depth = v.Size();
            EXPECT_NEAR(depth, exact, 1e-4) << Name(k.a) << "-" << Name(k.b) << " pair " << overlapping;
            EXPECT_NEAR((pA - pB - v).Size(), 0, 1e-4) << "the witnesses span the depth";
            pair.a.MoveBy(v * (-(depth + 1e-4f) / depth));
            EXPECT_GT(SignedDistance(pair.a, pair.b), 0) << Name(k.a) << "-" << Name(k.b) << " pair " << overlapping;
            ++overlapping;
        }
        EXPECT_GT(overlapping, kPairsOfEachKind / 5) << Name(k.a) << "-" << Name(k.b);
    }
}

TEST(ExactPairs, OverlapsAreNeverTakenForSeparation) {
    const struct {
        Kind a, b;
    } kinds[] = {
        {Kind::Capsule, Kind::Box}, {Kind::Box, Kind::Capsule}, {Kind::Box, Kind::Box}, {Kind::Sphere, Kind::Capsule}};
    uint32_t seed = 4520;
    for (const auto& k : kinds) {
        int overlapping = 0;
        for (const Pair& pair : MakePairs(++seed, k.a, k.b, kPairsOfEachKind, 1.5f)) {
            const double exact = -SignedDistance(pair.a, pair.b);
            MVector3 v, pA, pB;
            const bool found = MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, v, pA, pB);
            if (exact <= -1e-3) {
                EXPECT_FALSE(found) << Name(k.a) << "-" << Name(k.b) << " apart by " << -exact;
            }
            if (exact < 1e-3) continue;
            EXPECT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            EXPECT_TRUE(MConvexShape::Intersect(*pair.a.shape, *pair.b.shape, v))
                << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            ++overlapping;
        }
        EXPECT_GT(overlapping, kPairsOfEachKind / 5) << Name(k.a) << "-" << Name(k.b);
    }
}

}  // namespace
