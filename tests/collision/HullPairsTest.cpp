// Depths of seeded random pairs of every kind, against separating axes and closed forms.
#include <gtest/gtest.h>

#include "support/collision/RandomSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

// Covers each mixed pair of kinds in both orders, since the engine may treat its first and second
// shape differently. For an overlap it checks the depth and then, by moving the first solid, that
// the direction leads out.
TEST(HullPairs, DepthsOfHullsAndOverlappingPolytopesAndTheWayOut) {
    const struct {
        Kind a, b;
    } kinds[] = {{Kind::Sphere, Kind::Hull},    {Kind::Hull, Kind::Capsule},   {Kind::Capsule, Kind::Box},
                 {Kind::Box, Kind::Box},        {Kind::Box, Kind::Hull},       {Kind::Hull, Kind::Hull},
                 {Kind::Hull, Kind::Sphere},    {Kind::Capsule, Kind::Hull},   {Kind::Box, Kind::Capsule},
                 {Kind::Sphere, Kind::Capsule}, {Kind::Capsule, Kind::Sphere}, {Kind::Hull, Kind::Box}};
    // Raised before each use, so the twelve rows draw from seeds 4531 to 4542 in the order they
    // are listed. Moving a row gives it other pairs.
    uint32_t seed = 4530;
    for (const auto& k : kinds) {
        int compared = 0;
        for (Pair& pair : MakePairs(++seed, k.a, k.b, 400, 1.2f)) {
            // Here a positive value means apart and a negative one overlapping, the reverse of the
            // depths in Penetration; hence the minus signs where it is compared with a depth.
            const double exact = SignedDistanceOrItsSign(pair.a, pair.b);
            MVector3 v, pA, pB;
            const bool found = MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, v, pA, pB);
            // A pair closer to touching than 1e-3, on either side, passes with either answer: this
            // check starts at 1e-3 apart, and the line after it skips what doesn't overlap by more
            // than 1e-3.
            if (exact >= 1e-3) {
                EXPECT_FALSE(found) << Name(k.a) << "-" << Name(k.b) << " apart by " << exact;
            }
            if (exact > -1e-3) continue;
            // Ends the whole test at the first missed overlap, because the lines below divide by
            // the length of v, which means nothing without an answer.
            ASSERT_TRUE(found) << Name(k.a) << "-" << Name(k.b) << " overlapping by " << -exact;
            const float depth = v.Size();
            EXPECT_NEAR(depth, -exact, 1e-4) << Name(k.a) << "-" << Name(k.b) << " pair " << compared;
            // The factor lengthens the way out by 1e-4 and turns it round: a depth of 0.25 gives
            // -0.2501 / 0.25 = -1.0004. Without the surplus the solids would end up touching, and
            // rounding would decide the check below.
            pair.a.MoveBy(v * (-(depth + 1e-4f) / depth));
            // Only the sign counts here, as the solids should now be apart by no more than a hair.
            EXPECT_GT(SignedDistanceOrItsSign(pair.a, pair.b), 0)
                << Name(k.a) << "-" << Name(k.b) << " pair " << compared;
            // The number in the messages counts the overlapping pairs compared so far and is not
            // the index within the generated list.
            ++compared;
        }
        // A fifth of the 400 pairs has to overlap clearly, so that a row can't pass on skipped
        // pairs alone.
        EXPECT_GT(compared, 80) << Name(k.a) << "-" << Name(k.b);
    }
}

// Pairs of the table, one as 32-bit ARM rounds it and two of a longer run here, on which the overlap loop stalls
// with four vertices around the origin: the overlap is found all the same.
TEST(HullPairs, AnOverlapOnWhichTheLoopStallsIsStillFound) {
    // Each row is a hull followed by a box. The hull has an empty size, two zeros and then its own
    // list of points; the box has a size and no points. The hexadecimal floats keep every bit,
    // which matters because the stall depends on how these very values round: shortened digits
    // could give a pair that overlaps just as much but on which the loop runs through.
    const Solid pairs[][2] = {
        {Placed({-0x1.e831ap-2, 0x1.42c026p-1, -0x1.39ad1ap-1, 0, 0x1.9883fep-1, 0x1.24258p-6, -0x1.348168p-1, 0,
                 -0x1.79c29ap-2, -0x1.8d5b7p-1, -0x1.05de94p-1, 0, -0x1.09c9a6p-2, -0x1.031008p-5, -0x1.b22aaap-5, 1},
                {}, 0, 0,
                {{0x1.9c8f28p-2, 0x1.be5cf8p-2, -0x1.f43d3p-4},    {-0x1.0f3f8p-1, 0x1.d2efe8p-2, 0x1.8054d8p-1},
                 {0x1.e51dfcp-1, -0x1.8ae6ap-3, 0x1.937dp-2},      {0x1.359f9p-1, -0x1.5f042cp-1, 0x1.cb3388p-2},
                 {0x1.9b892p-4, -0x1.bd7c8cp-1, -0x1.75d5f8p-1},   {-0x1.57fd9cp-2, 0x1.24bd48p-1, 0x1.198aep-2},
                 {0x1.b90e3cp-1, 0x1.4f29f8p-1, 0x1.3d1678p-2},    {0x1.3cefcp-5, -0x1.3ea1fcp-2, -0x1.dde05ap-1},
                 {0x1.69fdb8p-1, -0x1.b25b5p-3, -0x1.553624p-1},   {-0x1.ad1eccp-2, 0x1.3c73ap-2, 0x1.12d68cp-1},
                 {0x1.fc4c3p-1, -0x1.2c17ep-1, -0x1.fe204p-4},     {-0x1.a81aa8p-2, 0x1.bcaeb8p-1, -0x1.012794p-2},
                 {-0x1.a3ad58p-2, -0x1.9bffcep-1, -0x1.0c7658p-1}, {-0x1.a0546ap-1, -0x1.0b3f18p-2, -0x1.de6f78p-1},
                 {-0x1.4bc5d4p-2, -0x1.6e40ep-2, -0x1.16817p-1},   {-0x1.b74b6p-2, 0x1.2fa65p-3, -0x1.5a63f8p-3},
                 {0x1.8e6c7p-1, -0x1.f98214p-2, 0x1.deb0d4p-1},    {-0x1.436a4p-4, 0x1.ec02ap-2, -0x1.6af344p-1},
                 {0x1.ca90bcp-1, 0x1.c181fp-1, 0x1.e46c2p-4},      {-0x1.4cb774p-1, 0x1.bc1c6p-3, 0x1.c48cbp-3}}),
         Placed({-0x1.95eef8p-3, -0x1.f37c98p-1, -0x1.847e6p-4, 0, -0x1.885194p-3, -0x1.cd934p-5, 0x1.f5b078p-1, 0,
                 -0x1.ec2a08p-1, 0x1.b2f81cp-3, -0x1.67dbap-3, 0, 0x1.6ab274p-2, -0x1.0ae3cep+0, -0x1.b99412p-1, 1},
                {0x1.2be3fcp-2, 0x1.80fa38p-2, 0x1.dc8354p-1}, 0, 0)},
        {Placed({0x1.108798p-1, 0x1.a83472p-1, 0x1.64049ep-3, 0, -0x1.2d649ap-1, 0x1.b7a034p-3, 0x1.8f0848p-1, 0,
                 0x1.3780a6p-1, -0x1.08cacp-1, 0x1.343692p-1, 0, 0x1.7e0078p-4, -0x1.26b4aep-3, -0x1.fd9932p-3, 1},
                {}, 0, 0,
                {{0x1.4243d8p-1, -0x1.0bbd2p-1, 0x1.0a94f8p-1},  {-0x1.fab4f4p-1, -0x1.813648p-2, -0x1.120e8cp-1},
                 {0x1.fa76cp-5, 0x1.29d96p-1, 0x1.7f211p-1},     {0x1.b3f1fp-2, 0x1.78ed7p-3, -0x1.429358p-3},
                 {0x1.b266p-4, -0x1.2714ap-3, -0x1.0c2158p-1},   {-0x1.a67db8p-1, -0x1.4afd9p-2, 0x1.9399ep-3},
                 {0x1.24cc44p-1, -0x1.97ad3p-4, -0x1.699ecp-3},  {0x1.cc8dp-7, -0x1.4a78fcp-1, 0x1.b9e5ap-4},
                 {-0x1.5fbc5p-2, 0x1.b4baf8p-1, 0x1.2c3e68p-1},  {-0x1.6558bp-4, 0x1.08b894p-1, -0x1.4219acp-2},
                 {-0x1.7ca5bp-1, 0x1.a635e8p-1, -0x1.7b996cp-2}, {0x1.67ce3p-1, 0x1.9b68bp-1, 0x1.9582d4p-1},
                 {-0x1.46d258p-1, 0x1.070d9p-2, -0x1.7c144cp-2}, {-0x1.b02a16p-1, -0x1.df1438p-1, 0x1.2db24p-4},
                 {-0x1.d24892p-1, -0x1.5000dp-3, -0x1.9243fp-1}, {0x1.e0d54p-3, 0x1.453968p-2, 0x1.79b54cp-1},
                 {-0x1.5e0584p-1, -0x1.9c1afp-4, -0x1.bfb6ep-4}, {-0x1.fe853ep-1, -0x1.5a22cp-1, 0x1.e7472p-3},
                 {-0x1.a0a854p-1, 0x1.309dbcp-1, -0x1.855c4p-2}, {-0x1.3ddf5p-2, 0x1.7d96cp-4, -0x1.18acp-9}}),
         Placed({0x1.72b858p-3, -0x1.28a8f4p-1, -0x1.96e006p-1, 0, -0x1.b8402cp-1, 0x1.3220bcp-2, -0x1.a7c4a4p-2, 0,
                 0x1.e8cf64p-2, 0x1.843636p-1, -0x1.c6c2c2p-2, 0, 0x1.667b6ep-1, 0x1.d7261ap-1, -0x1.73302p-2, 1},
                {0x1.a85ebap-2, 0x1.bb0b84p-2, 0x1.288fe8p-1}, 0, 0)},
        {Placed({0x1.de9d42p-1, 0x1.6b42c8p-2, 0x1.231588p-6, 0, -0x1.59462p-2, 0x1.bdb9ep-1, 0x1.6efb2p-2, 0,
                 0x1.c963dep-4, -0x1.5d2f88p-2, 0x1.dde78p-1, 0, 0x1.d6fc84p-4, -0x1.66de9p-3, -0x1.7bbec8p-3, 1},
                {}, 0, 0,
                {{-0x1.1b72f8p-2, -0x1.a52e22p-1, 0x1.b7cb6p-1},   {-0x1.46f63cp-1, 0x1.62dc68p-1, -0x1.8f7b7cp-2},
                 {0x1.1a9ccp-1, -0x1.17264cp-1, -0x1.13a574p-1},   {0x1.42c18cp-1, 0x1.70d0c8p-1, -0x1.bfe9ap-1},
                 {-0x1.4edef4p-1, 0x1.983c1cp-1, 0x1.f14e84p-1},   {-0x1.5d52bp-3, -0x1.4a526ep-1, 0x1.78d6b8p-1},
                 {0x1.18125p-2, -0x1.9e599p-2, 0x1.87fbbp-1},      {0x1.a5c9a4p-1, 0x1.e58b1p-3, 0x1.adc0dcp-1},
                 {-0x1.8ce6e8p-3, -0x1.3ba76cp-2, -0x1.f3e63cp-1}, {0x1.3f492p-3, 0x1.5578dp-2, 0x1.2c3e24p-1},
                 {0x1.e930b8p-2, -0x1.723068p-2, -0x1.d7879p-3},   {-0x1.06ad38p-2, -0x1.efe3c2p-1, 0x1.2f1534p-1},
                 {-0x1.36ed98p-2, -0x1.f442a2p-1, -0x1.e1d5cp-4},  {-0x1.baa748p-3, -0x1.7ca8c8p-3, -0x1.e0f0cp-5},
                 {0x1.9c82cp-3, 0x1.bac348p-2, -0x1.1ffbep-2},     {0x1.21c7e4p-1, -0x1.b3d1e8p-2, -0x1.42ba4cp-1},
                 {0x1.45b6p-5, 0x1.d1d45p-1, 0x1.58309cp-1},       {0x1.09852p-2, 0x1.40cfa4p-1, 0x1.5e7af8p-2},
                 {-0x1.78fp-2, -0x1.d4e63p-4, 0x1.ad203p-3},       {0x1.59381p-2, -0x1.9d8072p-1, -0x1.fd8ec8p-3}}),
         Placed({0x1.fffbc2p-1, 0x1.0451c8p-7, 0x1.54ccecp-10, 0, -0x1.047facp-7, 0x1.fffaacp-1, 0x1.172b04p-8, 0,
                 -0x1.4beafcp-10, -0x1.17d60cp-8, 0x1.fffeb4p-1, 0, -0x1.2703e4p-1, -0x1.67eafcp-1, 0x1.c4f14ep-1, 1},
                {0x1.d70256p-3, 0x1.d1edf4p-3, 0x1.611bb8p-1}, 0, 0)},
    };
    // Serves only to name the failing row in the messages.
    int row = 0;
    for (const auto& pair : pairs) {
        // Positive for an overlap, so it can be compared with the length of v without a change of
        // sign.
        const double depth = CoreDepth(pair[0], pair[1]);
        // Makes sure that the row itself overlaps by more than 1e-3. Should an edit to the table
        // push a pair apart, the test stops here instead of blaming the search for not finding it.
        ASSERT_GT(depth, 1e-3) << "pair " << row;
        MVector3 v;
        // The plain overlap test comes first and with EXPECT, so a failure here still lets the
        // depth of the same pair be checked.
        EXPECT_TRUE(MConvexShape::Intersect(*pair[0].shape, *pair[1].shape, v)) << "pair " << row;
        MVector3 pA, pB;
        // EPA has to find the same overlap, and it is handed v as the overlap test left it.
        ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(*pair[0].shape, *pair[1].shape, v, pA, pB)) << "pair " << row;
        EXPECT_NEAR(v.Size(), depth, 1e-4) << "pair " << row;
        ++row;
    }
}

}  // namespace
