// Depths of seeded random pairs of every kind, against separating axes and closed forms.
#include <gtest/gtest.h>

#include "support/collision/RandomSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

TEST(HullPairs, DepthsOfHullsAndOverlappingPolytopesAndTheWayOut) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Hull},    {Kind::Hull, Kind::Capsule},   {Kind::Capsule, Kind::Box},
                 {Kind::Box, Kind::Box},        {Kind::Box, Kind::Hull},       {Kind::Hull, Kind::Hull},
                 {Kind::Hull, Kind::Sphere},    {Kind::Capsule, Kind::Hull},   {Kind::Box, Kind::Capsule},
                 {Kind::Sphere, Kind::Capsule}, {Kind::Capsule, Kind::Sphere}, {Kind::Hull, Kind::Box}};
    uint32_t seed = 4530;
    for (const auto& k : kinds) {
        int compared = 0;
        for (Pair& pair : MakePairs(++seed, k.a, k.b, 400, 1.2f)) {
            const double exact = SignedDistanceOrItsSign(pair.a, pair.b);
            MVector3 v, pA, pB;
            const bool found = MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, v, pA, pB);
            if (exact >= 1e-3) {
                EXPECT_FALSE(found) << Name(k.a) << "-" << Name(k.b) << " apart by " << exact;
            }
            if (exact > -1e-3) continue;
            ASSERT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << -exact;
            const float depth = v.Size();
            EXPECT_NEAR(depth, -exact, 1e-4) << Name(k.a) << "-" << Name(k.b) << " pair " << compared;
            pair.a.MoveBy(v * (-(depth + 1e-4f) / depth));
            EXPECT_GT(SignedDistanceOrItsSign(pair.a, pair.b), 0)
                << Name(k.a) << "-" << Name(k.b) << " pair " << compared;
            ++compared;
        }
        EXPECT_GT(compared, 80) << Name(k.a) << "-" << Name(k.b);
    }
}

}  // namespace
