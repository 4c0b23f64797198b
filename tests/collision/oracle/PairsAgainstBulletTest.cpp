// Depths of seeded random pairs of every kind against those of another physics library, in the same run as the
// closed-form and separating-axis values, so that each library is held to the exact depth and to the other.
#include <gtest/gtest.h>

#include <string>

#include "BulletSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

constexpr Kind kKinds[] = {Kind::Sphere, Kind::Box, Kind::Capsule, Kind::Hull};

/// Whether moving the first solid by -way (and 1e-4 further) leaves the two apart.
bool SeparatesThem(Solid& a, const Solid& b, const MVector3& way) {
    const MVector3 move = way * ((way.Size() + 1e-4f) / way.Size());
    a.MoveBy(-move);
    const bool apart = SignedDistanceOrItsSign(a, b) > 0;
    a.MoveBy(move);
    return apart;
}

// Where the other library's depth is the exact one (within 1e-3), ours is within 1e-3 of it; where it is not, its
// answer is shown to be no shortest way out without the exact value: it leaves the shapes overlapping, or ours is
// shorter and separates them. The exact values agree with the other library on most pairs of every kind, which holds
// the closed forms and separating axes to a geometry of their own.
TEST(BulletAgreement, DepthsOfEveryKindOfPairAgreeWhereTheOtherLibraryIsExact) {
    uint32_t seed = 4800;
    for (const Kind first : kKinds) {
        for (const Kind second : kKinds) {
            const std::string kind = std::string(Name(first)) + "-" + Name(second);
            int overlapping = 0, theyAreOff = 0, theyCannotTell = 0;
            for (Pair& pair : MakePairs(++seed, first, second, 300, 1.2f)) {
                const double exact = -SignedDistanceOrItsSign(pair.a, pair.b);
                if (exact < 1e-3) continue;
                ++overlapping;
                MVector3 v, pA, pB;
                ASSERT_TRUE(MConvexShape::GetPenetrationDepthEPA(*pair.a.shape, *pair.b.shape, v, pA, pB)) << kind;
                const float ours = v.Size();
                const BulletSolids::Answer theirs =
                    BulletSolids::Ask(BulletSolids::Make(pair.a), BulletSolids::Make(pair.b));
                if (!theirs.known) {
                    ++theyCannotTell;
                    continue;
                }
                const float theirDepth = -theirs.gap;
                if (std::fabs(theirDepth - exact) <= 1e-3) {
                    EXPECT_NEAR(ours, theirDepth, 1e-3) << kind << " overlapping by " << exact;
                    continue;
                }
                ++theyAreOff;
                const bool theyLeaveAnOverlap = !SeparatesThem(pair.a, pair.b, theirs.penetration);
                const bool oursIsShorter = ours < theirDepth - 1e-3f && SeparatesThem(pair.a, pair.b, v);
                EXPECT_TRUE(theyLeaveAnOverlap || oursIsShorter)
                    << kind << ": they answer " << theirDepth << ", ours " << ours << ", exact " << exact;
            }
            EXPECT_GT(overlapping, 60) << kind;
            EXPECT_LE(theyAreOff + theyCannotTell, overlapping / 10) << kind;
            RecordProperty(kind + "-overlapping", overlapping);
            RecordProperty(kind + "-theirs-off", theyAreOff);
            RecordProperty(kind + "-theirs-unknown", theyCannotTell);
        }
    }
}

}  // namespace
