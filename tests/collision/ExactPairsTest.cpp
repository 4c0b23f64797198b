// Distances and depths of seeded random spheres, boxes and capsules against closed-form geometry.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "support/collision/RandomSolids.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

// The minimum counts at the end of the tests are fractions of this number: more than 250 of 1000
// pairs must be apart, or more than 200 must overlap. Pairs that a test skips therefore can't
// leave it passing with hardly anything compared.
constexpr int kPairsOfEachKind = 1000;

/// EPA's answer for a pair of kinds `a` and `b`, beside the depth by which they overlap in closed form (negative when
/// apart). Solids that stand clearly apart must have no depth.
struct Penetration {
    // Opposite in sign to SignedDistance: spheres of radius 1 with centres 1.5 apart give 0.5, and
    // with centres 3 apart they give -1.
    double exact;
    bool found;
    // The checks on overlapping pairs fix how these relate: v equals pA - pB, and moving the first
    // solid by slightly more than -v parts the two.
    MVector3 v, pA, pB;
};

// Runs the closed form and EPA on the same pair and leaves the judging of overlaps to the caller.
// It returns a value, so it can use EXPECT but not ASSERT, which gtest allows only in functions
// that return void.
Penetration Penetrate(const Pair& pair, Kind a, Kind b) {
    Penetration p;
    p.exact = -SignedDistance(pair.a, pair.b);
    p.found = MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, p.v, p.pA, p.pB);
    // Between -1e-3 and 1e-3 rounding may tip the answer, so neither outcome is a failure there;
    // the callers skip that band as well. A pair apart by 0.01 must not be found, while one apart
    // by 0.0005 may be.
    if (p.exact <= -1e-3) {
        EXPECT_FALSE(p.found) << Name(a) << "-" << Name(b) << " apart by " << -p.exact;
    }
    return p;
}

TEST(ExactPairs, DistancesOfSpheresBoxesAndCapsules) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Sphere},   {Kind::Sphere, Kind::Box},     {Kind::Box, Kind::Sphere},
                 {Kind::Box, Kind::Box},         {Kind::Sphere, Kind::Capsule}, {Kind::Capsule, Kind::Box},
                 {Kind::Capsule, Kind::Capsule}, {Kind::Capsule, Kind::Sphere}, {Kind::Box, Kind::Capsule}};
    // Raised before each use, so the nine rows draw from seeds 4501 to 4509. A row added at the
    // end leaves the pairs of the others as they are, while one put in the middle shifts the seeds
    // of those after it.
    uint32_t seed = 4500;
    for (const auto& k : kinds) {
        int separated = 0;
        for (const Pair& pair : MakePairs(++seed, k.a, k.b, kPairsOfEachKind, 3)) {
            const double exact = SignedDistance(pair.a, pair.b);
            // Overlapping pairs and those nearly touching have no distance to compare; the depth
            // tests take up the overlapping ones.
            if (exact < 1e-3) continue;
            MVector3 pA, pB;
            // GetClosestPoints returns the square of the distance, so the root is taken before it
            // is set against the closed form.
            const float ours = MSqrt(MConvexShape::GetClosestPoints(*pair.a.shape, *pair.b.shape, pA, pB));
            EXPECT_NEAR(ours, exact, 1e-5) << Name(k.a) << "-" << Name(k.b) << " pair " << separated;
            // The two points are held against the engine's own distance, so a right distance
            // returned with points that don't span it still fails.
            EXPECT_NEAR((pB - pA).Size(), ours, 1e-5) << Name(k.a) << "-" << Name(k.b) << " pair " << separated;
            ++separated;
        }
        EXPECT_GT(separated, kPairsOfEachKind / 4) << Name(k.a) << "-" << Name(k.b);
    }
}

// Checks three things for an overlap: the depth, that the witness points span it, and that its
// direction leads out. The last needs the first solid moved, which is why the loop takes the pairs
// by non-const reference.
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
            // The names bind by position to the members of Penetration. The last three share a
            // type, so reordering them in the struct would still compile and swap their meaning
            // here.
            auto [exact, found, v, pA, pB] = Penetrate(pair, k.a, k.b);
            if (exact < 1e-3) continue;
            ASSERT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            const float depth = v.Size();
            EXPECT_NEAR(depth, exact, 1e-4) << Name(k.a) << "-" << Name(k.b) << " pair " << overlapping;
            EXPECT_NEAR((pA - pB - v).Size(), 0, 1e-4) << "the witnesses span the depth";
            // Moves the first solid against v by the depth and 1e-4 more. With a depth of 0.5 the
            // factor is -0.5001 / 0.5 = -1.0002, a move 0.5001 long. The surplus matches the
            // tolerance on the depth, so that a strictly positive distance can be asked for
            // afterwards.
            pair.a.MoveBy(v * (-(depth + 1e-4f) / depth));
            EXPECT_GT(SignedDistance(pair.a, pair.b), 0) << Name(k.a) << "-" << Name(k.b) << " pair " << overlapping;
            ++overlapping;
        }
        EXPECT_GT(overlapping, kPairsOfEachKind / 5) << Name(k.a) << "-" << Name(k.b);
    }
}

// Asks only that both EPA and the plain overlap test see the overlap; the depth itself isn't
// compared for these kinds here. Nothing is moved, so the pairs stay const.
TEST(ExactPairs, OverlapsAreNeverTakenForSeparation) {
    const struct {
        Kind a, b;
    } kinds[] = {
        {Kind::Capsule, Kind::Box}, {Kind::Box, Kind::Capsule}, {Kind::Box, Kind::Box}, {Kind::Sphere, Kind::Capsule}};
    uint32_t seed = 4520;
    for (const auto& k : kinds) {
        int overlapping = 0;
        for (const Pair& pair : MakePairs(++seed, k.a, k.b, kPairsOfEachKind, 1.5f)) {
            auto [exact, found, v, pA, pB] = Penetrate(pair, k.a, k.b);
            if (exact < 1e-3) continue;
            EXPECT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            // v goes in as EPA left it, unlike in the test of shallow overlaps below, which clears
            // it first.
            EXPECT_TRUE(MConvexShape::Intersect(*pair.a.shape, *pair.b.shape, v))
                << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact;
            ++overlapping;
        }
        EXPECT_GT(overlapping, kPairsOfEachKind / 5) << Name(k.a) << "-" << Name(k.b);
    }
}

// Pairs of the table as another machine rounds its rotations, whose distance loop meets a support in the plane of the
// nearest triangle before it reaches the nearest face.
TEST(ExactPairs, ASupportInThePlaneOfTheSimplexStillLeadsToTheNearestFace) {
    // The numbers are hexadecimal floats, which keep each value to its last bit. Rounded to a few
    // decimal digits, they could send the distance loop down another path, and the test would pass
    // without meeting its case. Each matrix holds its rotation in the first three rows and its
    // position in the fourth.
    const Solid pairs[][2] = {
        {Placed({-0x1.75b64cp-1, -0x1.c31eeep-3, -0x1.4b4e6ep-1, 0, -0x1.514b7cp-1, -0x1.a735cp-6, 0x1.80f82p-1, 0,
                 -0x1.756d1ap-3, 0x1.f33fccp-1, -0x1.02936p-3, 0, -0x1.076b96p-2, 0x1.534798p-3, -0x1.09a77cp-2, 1},
                {0x1.fdf5d2p-3, 0x1.b6ae6cp-2, 0x1.c04204p-1}, 0, 0),
         Placed({0x1.5e8eecp-3, 0x1.6863bp-6, -0x1.f8516p-1, 0, -0x1.1242acp-2, 0x1.ed20b8p-1, -0x1.9a2d08p-6, 0,
                 0x1.e57264p-1, 0x1.128896p-2, 0x1.5db3c8p-3, 0, 0x1.a11d88p-1, -0x1.f0e738p-3, 0x1.10f268p+0, 1},
                {0x1.a4c598p-1, 0x1.481272p-1, 0x1.7a7d9ap-2}, 0, 0)},
        {Placed({0x1.fca0ccp-1, -0x1.65ede4p-6, 0x1.ccb306p-4, 0, 0x1.a0b278p-6, 0x1.ff9862p-1, -0x1.f49c7cp-6, 0,
                 -0x1.c999dap-4, 0x1.101762p-5, 0x1.fc82b2p-1, 0, 0x1.40ee4ep-7, -0x1.6e8d1ep-4, -0x1.d4610ap-3, 1},
                {}, 0x1.31606cp-1, 0x1.f2c52ap-2),
         Placed({-0x1.bf092cp-1, 0x1.35f94p-5, 0x1.f1b494p-2, 0, -0x1.2fed3ap-2, -0x1.aa133cp-1, -0x1.dfa12ep-2, 0,
                 0x1.8c07ecp-2, -0x1.1b3f26p-1, 0x1.79c37p-1, 0, -0x1.3fd654p+1, 0x1.54f56p-3, 0x1.7fb1ap-1, 1},
                {0x1.fa2cdap-3, 0x1.4844cap-1, 0x1.3b0e56p-2}, 0, 0)},
    };
    for (const auto& pair : pairs) {
        MVector3 pA, pB;
        EXPECT_NEAR(MSqrt(MConvexShape::GetClosestPoints(*pair[0].shape, *pair[1].shape, pA, pB)),
                    SignedDistance(pair[0], pair[1]), 1e-5)
            << Name(pair[0].kind) << "-box";
    }
}

// A pair of the table whose cores overlap by 2e-4, which stalls the overlap loop of the cores and ends their distance
// loop on a face of a simplex that holds the origin.
TEST(ExactPairs, CoresThatOverlapByAHairGiveTheirWholeDepthTheRightWay) {
    // Not const, since the solid that comes first is moved and put back in each of the two passes.
    Solid pair[] = {
        Placed({0x1.7f1f44p-2, -0x1.daaa1cp-1, 0x1.7d532p-6, 0, -0x1.2374c8p-1, -0x1.fec5e8p-3, -0x1.911cf8p-1, 0,
                0x1.76d5e8p-1, 0x1.1e948ap-2, -0x1.3dfa78p-1, 0, -0x1.f13a02p-8, -0x1.7447a6p-3, -0x1.4c41ecp-3, 1},
               {0x1.c0b678p-1, 0x1.1ab666p-1, 0x1.be18acp-1}, 0, 0),
        Placed({0x1.d9f8fp-2, -0x1.ad7a34p-1, -0x1.25779cp-2, 0, 0x1.3b7e72p-2, 0x1.d2518p-2, -0x1.abaa0cp-1, 0,
                0x1.a98e32p-1, 0x1.317bcp-2, 0x1.e07c44p-2, 0, 0x1.151474p-4, 0x1.e5a512p-2, 0x1.1fada8p-2, 1},
               {}, 0x1.96da6ap-2, 0x1.28a148p-7),
    };
    // Both orders run on the same two solids, picked by index: the box is moved in the first pass
    // and the capsule in the second.
    for (const bool boxFirst : {true, false}) {
        Solid& a = pair[boxFirst ? 0 : 1];
        const Solid& b = pair[boxFirst ? 1 : 0];
        const double exact = -*ExactSignedDistance(a, b);
        MVector3 v, pA, pB;
        ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(*a.shape, *b.shape, v, pA, pB));
        EXPECT_NEAR(v.Size(), exact, 1e-4) << (boxFirst ? "box first" : "capsule first");
        // The way out lengthened by 1e-4, and kept so that the same vector serves for leaving and
        // for coming back.
        const MVector3 way = v * ((v.Size() + 1e-4f) / v.Size());
        a.MoveBy(-way);
        EXPECT_GT(*ExactSignedDistance(a, b), 0) << (boxFirst ? "box first" : "capsule first");
        // Without the way back, the second pass would start with the solids already apart and its
        // ASSERT would fail.
        a.MoveBy(way);
    }
}

// Spheres and capsules inside a sum with a point, which no centre or axis stands in for, so that the overlap loop
// itself meets their round surfaces, in pairs that overlap or stand apart by a hair.
TEST(ExactPairs, ShallowOverlapsOfRoundShapesWithoutACoreAreFound) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Capsule, Kind::Box}, {Kind::Sphere, Kind::Box}, {Kind::Capsule, Kind::Hull}};
    // Raised after each use here, so the three rows draw from seeds 4550, 4551 and 4552.
    uint32_t seed = 4550;
    for (const auto& k : kinds) {
        int overlapping = 0;
        // Far more pairs than in the other tests, because only those within 3e-3 of touching
        // survive the filter below.
        for (const Pair& pair : MakePairs(seed++, k.a, k.b, 4000, 1.2f)) {
            const double exact = -SignedDistanceOrItsSign(pair.a, pair.b);
            // What remains falls into three bands: apart by 1e-3 to 3e-3, where nothing may be
            // found; within 1e-3 of touching, where either answer passes; and overlapping by 1e-3
            // to 3e-3, where the overlap and its depth must be found.
            if (std::fabs(exact) > 3e-3) continue;
            const MPointShape origin;
            // Adding a point at the origin leaves the solid's set of points unchanged, so the
            // closed form of the pair still holds while the engine is handed a sum instead of a
            // sphere or capsule.
            const MMinkowskiShape round(*pair.a.shape, origin);
            const MConvexShape& other = *pair.b.shape;
            for (const bool roundFirst : {true, false}) {
                const MConvexShape& a = roundFirst ? static_cast<const MConvexShape&>(round) : other;
                const MConvexShape& b = roundFirst ? other : static_cast<const MConvexShape&>(round);
                MVector3 v, pA, pB;
                const bool found = MConvexShape::GetPenetrationDepthEPA(a, b, v, pA, pB);
                if (exact <= -1e-3) {
                    EXPECT_FALSE(found) << Name(k.a) << "-" << Name(k.b) << " apart by " << -exact;
                }
                if (exact < 1e-3) continue;
                const char* const order = roundFirst ? "" : ", the round one second";
                ASSERT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact << order;
                EXPECT_NEAR(v.Size(), exact, 1e-4) << Name(k.a) << "-" << Name(k.b) << order;
                // Cleared so that the overlap test gets a zero vector and not the result EPA has
                // just written.
                v = {};
                EXPECT_TRUE(MConvexShape::Intersect(a, b, v))
                    << Name(k.a) << "-" << Name(k.b) << " overlapping by " << exact << order;
            }
            // Counts a pair once, outside the loop over the two orders; the comparison adds 1 or
            // 0.
            overlapping += exact >= 1e-3;
        }
        EXPECT_GE(overlapping, 5) << Name(k.a) << "-" << Name(k.b);
    }
}

/// A sphere, or a capsule when it has a height, at the placement.
Solid Round(const MMatrix& placement, float radius, float height = -1) {
    Solid solid;
    solid.placement = placement;
    solid.radius = radius;
    // A negative height stands for a sphere, so a height of 0 still makes a capsule. The solid
    // itself stores 0 for a sphere, not the marker.
    solid.kind = height < 0 ? Kind::Sphere : Kind::Capsule;
    solid.height = std::max(height, 0.0f);
    if (height < 0) {
        solid.shape = std::make_unique<MSphereShape>(radius);
    } else {
        solid.shape = std::make_unique<MCapsuleShape>(height, radius);
    }
    // The placement is held both by the solid and by its shape, and the two have to agree for the
    // closed form and the engine to describe the same thing.
    solid.shape->SetTransform(placement);
    return solid;
}

// A centre or an axis that lies on a box's face, edge or corner, as placements on whole numbers give: the cores only
// touch, and the depth is the radius.
TEST(ExactPairs, CoresThatTouchGiveTheRadiusAsTheDepth) {
    Solid box;
    box.kind = Kind::Box;
    box.half = {1, 0.5f, 2};
    box.shape = std::make_unique<MBoxShape>();
    // SetSize takes whole lengths, hence the doubling: the box spans -1 to 1 in x, -0.5 to 0.5 in
    // y and -2 to 2 in z.
    static_cast<MBoxShape&>(*box.shape).SetSize(box.half * 2);
    // A capsule's axis runs along its own y, and the quarter turn about z lays it along x. With
    // height 1 it then covers x from -0.3 to 0.7 on the edge at y = 0.5, z = 2.
    const MMatrix across = Turned({0, 0, 1}, kMathPi / 2, {0.2f, 0.5f, 2});
    // For the upright capsules the placement is the middle of the axis: at y = 1 with height 1 the
    // lower end is at 0.5, exactly on the top face. A height of -1 asks Round for a sphere.
    const struct {
        const char* what;
        MMatrix placement;
        float height;
    } cases[] = {
        {"a centre on a face", At(0.1f, 0.5f, 0.2f), -1},
        {"a centre on an edge", At(1, 0.5f, 0.2f), -1},
        {"a centre on a corner", At(1, 0.5f, 2), -1},
        {"an end on a face", At(0.2f, 1, 0.3f), 1},
        {"an end on a corner", At(1, 1, 2), 1},
        {"an axis along an edge", across, 1},
        {"an axis through a corner", Turned({0, 0, 1}, 0.7f, {1, 0.5f, 2}), 1},
    };
    for (const auto& c : cases) {
        // Even the small radius is ten times the tolerance of 1e-4, so a depth of nearly zero
        // can't pass for it.
        for (const float radius : {0.3f, 1e-3f}) {
            for (const bool roundFirst : {true, false}) {
                Solid round = Round(c.placement, radius, c.height);
                Solid& a = roundFirst ? round : box;
                const Solid& b = roundFirst ? box : round;
                MVector3 v, pA, pB;
                ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(*a.shape, *b.shape, v, pA, pB))
                    << c.what << ", radius " << radius << (roundFirst ? "" : ", box first");
                EXPECT_NEAR(v.Size(), radius, 1e-4f) << c.what << ", radius " << radius;
                // The box outlives these loops, and in the second order it is the one moved. Its
                // saved placement is put back as it was, since moving it there and back could
                // round it off the exact contact that the later cases rely on.
                const MMatrix placed = a.placement;
                a.MoveBy(v * (-(v.Size() + 1e-4f) / v.Size()));
                EXPECT_GT(SignedDistance(a, b), 0) << c.what << ", radius " << radius;
                a.placement = placed;
                a.shape->SetTransform(placed);
            }
        }
        // Without a radius they only touch.
        const Solid point = Round(c.placement, 0, c.height);
        MVector3 v, pA, pB;
        EXPECT_FALSE(MConvexShape::GetPenetrationDepthEPA(*point.shape, *box.shape, v, pA, pB)) << c.what;
    }
}

// Spheres made sums of a point and a ball, which no centre stands in for, so that the expanding polytope itself
// meets their round surfaces.
TEST(ExactPairs, ThePolytopeFindsTheDepthOfRoundSurfacesAndTheWayOut) {
    // The generator's sequence is fixed by the standard, but the distributions are not, so another
    // standard library may draw other pairs. The count at the end therefore leaves room.
    std::mt19937 random(4540);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.2f, 1);
    int overlapping = 0;
    for (int i = 0; i < 500; ++i) {
        const MVector3 centreA = MVector3(unit(random), unit(random), unit(random)) * 0.3f;
        const MVector3 centreB = MVector3(unit(random), unit(random), unit(random)) * 1.2f;
        const MPointShape atA(centreA), atB(centreB);
        const MSphereShape ballA(size(random)), ballB(size(random));
        // The sum of a point and a ball is that ball around the point, so the depth is the radii
        // less the distance of the centres: 0.5 and 0.6 with centres 0.8 apart overlap by 0.3.
        const MMinkowskiShape a(atA, ballA), b(atB, ballB);
        const float exact = ballA.GetRadius() + ballB.GetRadius() - (centreB - centreA).Size();
        MVector3 v, pA, pB;
        const bool found = MConvexShape::GetPenetrationDepthEPA(a, b, v, pA, pB);
        if (exact < 1e-3f) continue;
        ASSERT_TRUE(found) << "pair " << i << " overlapping by " << exact;
        const float depth = v.Size();
        // The tolerance grows with depths above 1: at a depth of 1.5 it is 1.5e-4.
        EXPECT_NEAR(depth, exact, 1e-4f * std::max(1.0f, exact)) << "pair " << i;
        // Only the centre has to be moved to check the way out, as two balls are apart once their
        // centres are further apart than the sum of the radii.
        const MVector3 movedA = centreA - v * ((depth + 1e-4f) / depth);
        EXPECT_GT((centreB - movedA).Size(), ballA.GetRadius() + ballB.GetRadius()) << "pair " << i;
        ++overlapping;
    }
    EXPECT_GT(overlapping, 150);
}

}  // namespace
