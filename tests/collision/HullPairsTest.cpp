// Depths of seeded random pairs with hulls, or of polytopes that overlap, against separating axes and closed forms.
#include <gtest/gtest.h>

#include "support/collision/RandomSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

double RadiusOf(const Solid& solid) {
    return solid.kind == Kind::Sphere || solid.kind == Kind::Capsule ? solid.radius : 0;
}

/// The signed distance: less the depth where the cores overlap, which separating axes give exactly; else the gap
/// between the cores less the radii, where the radii are not both 0 (only the sign holds for two polytopes apart).
double Exact(const Solid& a, const Solid& b) {
    const double reach = RadiusOf(a) + RadiusOf(b), core = CoreDepth(a, b);
    if (core > 0) return -(core + reach);
    if (HasClosedForm(a, b)) return SignedDistance(a, b);
    if (reach == 0) return -core;
    const bool hullFirst = a.kind == Kind::Hull;
    const Solid& round = hullFirst ? b : a;
    const Features hull = FeaturesOf(hullFirst ? a : b);
    const auto ends = round.Ends();
    return MinimumOverUnit([&](double s) { return PointHullSignedDistance(ends[0] + (ends[1] - ends[0]) * s, hull); }) -
           reach;
}

TEST(HullPairs, DepthsOfHullsAndOverlappingPolytopesAndTheWayOut) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Hull}, {Kind::Hull, Kind::Capsule}, {Kind::Capsule, Kind::Box},
                 {Kind::Box, Kind::Box},     {Kind::Box, Kind::Hull},     {Kind::Hull, Kind::Hull}};
    uint32_t seed = 4530;
    for (const auto& k : kinds) {
        int compared = 0;
        for (Pair& pair : MakePairs(++seed, k.a, k.b, 400, 1.2f)) {
            const double exact = Exact(pair.a, pair.b);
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
            EXPECT_GT(Exact(pair.a, pair.b), 0) << Name(k.a) << "-" << Name(k.b) << " pair " << compared;
            ++compared;
        }
        EXPECT_GT(compared, 80) << Name(k.a) << "-" << Name(k.b);
    }
}

}  // namespace
