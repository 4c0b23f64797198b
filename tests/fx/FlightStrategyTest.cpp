// The six flight paths, stepped by the library and by tests/support/fx/flight_paths.py in double precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "fx/attack/MAttackEffectFlightStrategy.h"
#include "fx/attack/MAttackEffectUtility.h"
#include "support/fx/AttackWorld.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

using namespace Fennibar;

namespace {

// A node's local position and the first three rows of its rotation. Row 1 is where the node's y
// axis points, which the tests below compare with the direction of flight.
struct Pose {
    MVector3 position;
    MVector3 rows[3];
};

// Runs the Python integration in its own process and reads back one pose per step, the start
// included. The JSON spec is put between single quotes for the shell, so it must not contain one
// itself. A failed run throws with the script's output as the message.
std::vector<Pose> OraclePoses(const std::string& spec) {
    const CommandResult result =
        RunCommand("python3 -B '" + SourcePath("tests/support/fx/flight_paths.py") + "' '" + spec + "'");
    if (result.status != 0) throw std::runtime_error(result.output);
    std::vector<Pose> poses;
    std::istringstream lines(result.output);
    // Each pose is twelve numbers, position first and then three rows; the loop ends when no
    // further position can be read.
    for (Pose pose; lines >> pose.position.x >> pose.position.y >> pose.position.z;) {
        for (MVector3& row : pose.rows) lines >> row.x >> row.y >> row.z;
        poses.push_back(pose);
    }
    return poses;
}

MVector3 Row(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

Pose PoseOf(const MModelNode& node) {
    const MMatrix& r = node.GetLocalRotation();
    return {node.GetLocalTrans(), {Row(r, 0), Row(r, 1), Row(r, 2)}};
}

/// Flies the strategy as its controller does: the start, then one step per dt while it has not arrived.
std::vector<Pose> Fly(MAttackEffectFlightStrategy& strategy, const MVector3& emit, const std::vector<MVector3>& targets,
                      const std::vector<float>& steps) {
    // The result holds the start pose at index 0 and then one pose per step flown, the arriving
    // step included. A flight that arrives in its third step gives 4 poses, so the size also tells
    // when it arrived.
    const MFlightEffectNodePtr node = EmptyEffectNode("flight");
    strategy.StartFlyApplyToEffect(emit, targets[0], node);
    std::vector<Pose> poses{PoseOf(*node)};
    for (size_t i = 0; i < steps.size(); ++i) {
        // Step i flies towards targets[i + 1], as targets[0] served the start. A shorter list
        // repeats its last entry: with a single target, min(1, 0) = 0 keeps it standing still.
        const MVector3& target = targets[std::min(i + 1, targets.size() - 1)];
        const bool arrived = strategy.FlyApplyToEffect(steps[i], emit, target, node);
        poses.push_back(PoseOf(*node));
        if (arrived) break;
    }
    return poses;
}

std::string Json(const MVector3& v) {
    std::ostringstream text;
    // Nine significant digits are enough to bring any float back unchanged, so the script starts
    // from the same values as the library.
    text.precision(9);
    text << "[" << v.x << "," << v.y << "," << v.z << "]";
    return text.str();
}

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(const MVector3& actual, const MVector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Makes a counted record from the given one and lets the factory choose the strategy by it, so a
// test can pass a temporary or go on using its own record.
template <class Record>
MAttackEffectFlightStrategyPtr Build(const Record& record) {
    return MAttackEffectFlightStrategy::CreateFlightStrategy(
        MFlightStrategyDataPtr(MakeSafeRefCounted<Record>(record)));
}

}  // namespace

// Flies each kind twice, once in the library and once in the script, and compares every pose. The
// setters here and the params strings below must state the same numbers. The meteor keeps its
// record's defaults, which its params spell out as 100, 10 and 40.
TEST(FlightStrategy, EveryKindFollowsTheIndependentIntegration) {
    MStraightFlightStrategyData straight;
    straight.SetInitVelocity(2.0f);
    straight.SetAcceleration(3.0f);
    MMeteorStrategyData meteor;
    MProjectileFlightStrategyData projectile;
    projectile.SetInitVelocity(4.0f);
    projectile.SetAcceleration(0.5f);
    projectile.SetProjectileHeight(5.0f);
    projectile.SetProjectileOffsetAngle(0.6f);
    MHelixFlightStrategyData helix;
    helix.SetInitVelocity(3.0f);
    helix.SetAcceleration(0.0f);
    helix.SetHelixSpeed(7.0f);
    helix.SetHelixMaxRadius(2.0f);
    MMissileFlightStrategyData missile;
    missile.SetInitVelocity(5.0f);
    missile.SetAcceleration(2.0f);
    missile.SetRandomFlightDistance(6.0f);
    // The same twenty steps twice, as text for the script and as floats for the library; a change
    // to one needs the same change to the other.
    const std::string steps = "[0.1,0.2,0.05,0.3,0.1,0.25,0.15,0.2,0.3,0.1,0.4,0.2,0.3,0.3,0.5,0.5,0.5,0.5,0.5,0.5]";
    const std::vector<float> dts{0.1f, 0.2f, 0.05f, 0.3f, 0.1f, 0.25f, 0.15f, 0.2f, 0.3f, 0.1f,
                                 0.4f, 0.2f, 0.3f,  0.3f, 0.5f, 0.5f,  0.5f,  0.5f, 0.5f, 0.5f};
    // The target walks sideways while the flights close in.
    std::vector<MVector3> targets;
    std::string targetsJson = "[";
    // Twenty steps need 21 targets, one for the start and one per step. The last stands at z =
    // 0.25 * 20 = 5.
    for (int i = 0; i <= 20; ++i) {
        targets.emplace_back(12.0f, 1.0f, 0.25f * i);
        targetsJson += (i ? "," : "") + Json(targets.back());
    }
    targetsJson += "]";
    const MVector3 emit(1, 2, 3);
    // The helix's start and end are the floats 0.4 and 0.6 written out as doubles, so that both
    // sides change phase at the same progress.
    const struct {
        const char* kind;
        MAttackEffectFlightStrategyPtr strategy;
        std::string params;
    } cases[] = {
        {"straight", Build(straight), R"({"velocity":2,"acceleration":3})"},
        {"meteor", Build(meteor), R"({"velocity":100,"acceleration":10,"height":40})"},
        {"projectile", Build(projectile), R"({"velocity":4,"acceleration":0.5,"height":5,"angle":0.6})"},
        {"helix", Build(helix),
         R"({"velocity":3,"acceleration":0,"speed":7,"radius":2,"start":0.4000000059604645,"end":0.6000000238418579})"},
        {"missile", Build(missile), R"({"velocity":5,"acceleration":2,"distance":6})"},
    };
    for (const auto& c : cases) {
        // Seeded anew for each kind with the seed given to the script, so random draws match and
        // do not depend on the kinds flown before.
        srand48(7);
        const std::vector<Pose> actual = Fly(*c.strategy, emit, targets, dts);
        const std::vector<Pose> expected =
            OraclePoses(std::string(R"({"kind":")") + c.kind + R"(","params":)" + c.params + R"(,"emit":)" +
                        Json(emit) + R"(,"targets":)" + targetsJson + R"(,"steps":)" + steps + R"(,"seed":7})");
        // Equal sizes mean that both sides arrived in the same step. The check has to stop the
        // test, because the loop below indexes both lists.
        ASSERT_EQ(actual.size(), expected.size()) << c.kind;
        // At least two steps must have been flown, so a flight that arrives at once cannot pass by
        // its end points alone.
        ASSERT_GT(actual.size(), 2u) << c.kind;
        for (size_t i = 0; i < actual.size(); ++i) {
            const std::string what = std::string(c.kind) + " pose " + std::to_string(i);
            ExpectNear(actual[i].position, expected[i].position, 2e-3f, what);
            for (int row = 0; row < 3; ++row) ExpectNear(actual[i].rows[row], expected[i].rows[row], 2e-3f, what);
        }
        // Every kind ends exactly on its target.
        EXPECT_EQ(actual.back().position, targets[std::min(actual.size() - 1, targets.size() - 1)]) << c.kind;
    }
}

// The default record fits v = 1 and a = 1 in v * t + a * t * t / 2: at 0.5, 1.0 and 1.5 s that is
// 0.625, 1.5 and 2.625. The steps themselves grow from 0.625 to 0.875 and 1.125.
TEST(FlightStrategy, StraightStepsGrowWithTheAcceleration) {
    const MAttackEffectFlightStrategyPtr straight = Build(MStraightFlightStrategyData());
    const std::vector<Pose> poses = Fly(*straight, {0, 0, 0}, {{0, 0, 10}}, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(poses.size(), 4u);
    const float expected[] = {0, 0.625f, 1.5f, 2.625f};
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works here because these distances are sums of powers of two, which a
        // float holds without rounding.
        EXPECT_EQ(poses[i].position, MVector3(0, 0, expected[i]));
        ExpectNear(poses[i].rows[1], {0, 0, 1}, 1e-6f, "faces the target");
    }
    // The closed form agrees with the steps.
    MVector3 position;
    MMatrix rotation;
    // Takes the time since the start instead of a step: 1.5 + 1.5 * 1.5 / 2 = 2.625, the same
    // place the three steps reached.
    straight->GetFlyEffectTransform(1.5f, {0, 0, 0}, {0, 0, 10}, position, rotation);
    EXPECT_EQ(position, MVector3(0, 0, 2.625f));
    ExpectNear(Row(rotation, 1), {0, 0, 1}, 1e-6f, "closed form faces the target");
}

// The flight along x would stand at 0.625, 1.5 and 2.625. The third step crosses the wall at x =
// 2, so it ends there and the fourth step is not flown.
TEST(FlightStrategy, StraightStopsWhereSomethingIsInTheWay) {
    struct Wall : IMFlightStrategyListener {
        bool IsFlightEffectHitObject(const MVector3& from, const MVector3& to, MVector3& hit) override {
            // Looking at x alone is enough, as this flight runs level along the x axis. The hit
            // point keeps the y and z of the step's start.
            if (to.x < 2) return false;
            hit = {2, from.y, from.z};
            return true;
        }
        void OnLinkEffect(const MVector3&, const MVector3&) override {}
    } wall;
    const MAttackEffectFlightStrategyPtr straight = Build(MStraightFlightStrategyData());
    // The strategy gets a plain pointer; the wall is declared before it and so outlives it.
    straight->SetUpperController(&wall);
    const std::vector<Pose> poses = Fly(*straight, {0, 0, 0}, {{10, 0, 0}}, {0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(poses.size(), 4u) << "the flight ends in the update that meets the wall";
    EXPECT_EQ(poses.back().position, MVector3(2, 0, 0));
}

// A link does not travel: its node stays at the emitting point and only turns its y axis towards
// the other end. The listener hears of the link from the hit updates, not from the start or the
// flying step, which is why two hits leave exactly two entries.
TEST(FlightStrategy, LinkArrivesAtOnceAndReportsEveryHitUpdate) {
    struct Links : IMFlightStrategyListener {
        bool IsFlightEffectHitObject(const MVector3&, const MVector3&, MVector3&) override { return false; }
        void OnLinkEffect(const MVector3& start, const MVector3& end) override { seen.push_back({start, end}); }
        std::vector<std::pair<MVector3, MVector3>> seen;
    } links;
    const MAttackEffectFlightStrategyPtr link = Build(MLinkStrategyData());
    link->SetUpperController(&links);
    const MFlightEffectNodePtr node = EmptyEffectNode("link");
    link->StartFlyApplyToEffect({1, 0, 0}, {1, 5, 0}, node);
    EXPECT_TRUE(link->FlyApplyToEffect(0.1f, {1, 0, 0}, {1, 5, 0}, node));
    EXPECT_EQ(node->GetLocalTrans(), MVector3(1, 0, 0));
    ExpectNear(Row(node->GetLocalRotation(), 1), {0, 1, 0}, 1e-6f, "along the link");
    // The end moves from straight above the start to 3 units along x, so the beam has to turn from
    // (0, 1, 0) to (1, 0, 0). The same call is made twice to show that an unchanged end is
    // reported again.
    link->HitApplyToEffect({1, 0, 0}, {4, 0, 0}, node);
    link->HitApplyToEffect({1, 0, 0}, {4, 0, 0}, node);
    ASSERT_EQ(links.seen.size(), 2u);
    EXPECT_EQ(links.seen[1].second, MVector3(4, 0, 0));
    EXPECT_EQ(node->GetLocalTrans(), MVector3(1, 0, 0)) << "the hit turns the beam without moving it";
    ExpectNear(Row(node->GetLocalRotation(), 1), {1, 0, 0}, 1e-6f, "turned to the new end");
}

// The start is 40 above the target, and the emitting point at x = 50 has no influence. The first
// step falls 100 * 0.1 + 10 * 0.01 / 2 = 10.05. After 0.4 s the fall would be 40.8, more than the
// height, so the fourth step arrives and is set on the target.
TEST(FlightStrategy, MeteorFallsStraightDownOntoTheTarget) {
    const MAttackEffectFlightStrategyPtr meteor = Build(MMeteorStrategyData());
    const std::vector<Pose> poses = Fly(*meteor, {50, 0, 0}, {{0, 0, 0}}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    EXPECT_EQ(poses[0].position, MVector3(0, 40, 0));
    EXPECT_EQ(poses[1].position, MVector3(0, 40 - 10.05f, 0));
    for (const Pose& pose : poses) ExpectNear(pose.rows[1], {0, -1, 0}, 1e-6f, "facing down");
    EXPECT_EQ(poses.back().position, MVector3(0, 0, 0));
}

// The angle turns the arc around the line of flight: for a flight along z, 0 bends it up along y
// and a quarter turn bends it along x. The tops are (0, 5, 5) and (5, 0, 5).
TEST(FlightStrategy, ProjectileArcsAsHighAsItsHeightHalfway) {
    const struct {
        float angle;
        MVector3 up;
    } cases[] = {{0, {0, 1, 0}}, {1.5707964f, {1, 0, 0}}};
    for (const auto& c : cases) {
        MProjectileFlightStrategyData record;
        // Without acceleration the default speed covers 5 of the 10 units in the 5 s step, which
        // is exactly halfway.
        record.SetAcceleration(0);
        record.SetProjectileOffsetAngle(c.angle);
        const MAttackEffectFlightStrategyPtr projectile = Build(record);
        // Equal steps of a fifth of the remaining way... the first step covers half of the way at once.
        const std::vector<Pose> poses = Fly(*projectile, {0, 0, 0}, {{0, 0, 10}}, {5.0f});
        ASSERT_EQ(poses.size(), 2u);
        ExpectNear(poses[1].position, MVector3(0, 0, 5) + c.up * 5.0f, 1e-5f, "the top of the arc");
    }
}

// The radius rises to 3 over the first 0.4 of the way, holds, and falls again over the last 0.4.
// After 2 units it is 0.2 * 3 / 0.4 = 1.5, after 5 it is 3, and after 8 it is 1.5 again.
TEST(FlightStrategy, HelixRadiusGrowsHoldsAndShrinks) {
    MHelixFlightStrategyData record;
    record.SetAcceleration(0);
    record.SetInitVelocity(1);
    record.SetHelixSpeed(0);  // The spoke stays (0, 1, 0): the offset is the radius, straight up.
    const MAttackEffectFlightStrategyPtr helix = Build(record);
    const MFlightEffectNodePtr node = EmptyEffectNode("helix");
    const MVector3 target(0, 0, 10);
    helix->StartFlyApplyToEffect({0, 0, 0}, target, node);
    // Steps of one unit: the base walks 1, 2, 3 ... while the way left shrinks, so the progress is the fraction walked.
    for (int walked = 1; walked < 10; ++walked) {
        helix->FlyApplyToEffect(1.0f, {0, 0, 0}, target, node);
        const float p = walked / 10.0f;
        // At 0.4 and 0.6 neighbouring branches both give 3, so rounding of p at these limits does
        // not matter. The loop stops at 9 because the tenth step would arrive.
        const float radius = p < 0.4f ? p * 3 / 0.4f : p > 0.6f ? (1 - p) * 3 / 0.4f : 3.0f;
        ExpectNear(node->GetLocalTrans(), {0, radius, float(walked)}, 1e-4f, "walked " + std::to_string(walked));
    }
}

TEST(FlightStrategy, MissileWaypointLiesAtItsDistanceNeverBelow) {
    MMissileFlightStrategyData record;
    const MAttackEffectFlightStrategyPtr strategy = Build(record);
    // GetWaypoint is reached through the missile's own class. The cast is unchecked and relies on
    // the factory making that class for a missile record.
    auto& missile = static_cast<MAttackEffectMissileFlightStrategy&>(*strategy);
    const MFlightEffectNodePtr node = EmptyEffectNode("missile");
    const MVector3 emit(3, 4, 5);
    // One start shows just one waypoint, so the start is repeated. No seed is set here: the
    // distance of 10 and the height not below the emitting point must hold for whatever is drawn.
    for (int i = 0; i < 50; ++i) {
        missile.StartFlyApplyToEffect(emit, {20, 0, 0}, node);
        const MVector3 offset = missile.GetWaypoint() - emit;
        EXPECT_NEAR(offset.Size(), 10.0f, 1e-4f);
        EXPECT_GE(offset.y, 0.0f);
    }
}

// With start and target in one point there is no direction to aim along and no length to divide
// by. The node must keep its identity rotation, stay in place and arrive as soon as a step has a
// length in time.
TEST(FlightStrategy, AZeroLengthPathArrivesInItsFirstStepWithoutTurning) {
    const MFlightStrategyDataPtr records[] = {
        MFlightStrategyData::CreateFlightStrategyData(AEFT_Straight),
        MFlightStrategyData::CreateFlightStrategyData(AEFT_Projectile),
        MFlightStrategyData::CreateFlightStrategyData(AEFT_Helix),
    };
    // Each record is made from its type alone and so flies with its defaults; the type in the
    // messages tells which one failed.
    for (const MFlightStrategyDataPtr& record : records) {
        const MAttackEffectFlightStrategyPtr strategy = MAttackEffectFlightStrategy::CreateFlightStrategy(record);
        const MFlightEffectNodePtr node = EmptyEffectNode("still");
        strategy->StartFlyApplyToEffect({1, 1, 1}, {1, 1, 1}, node);
        // A step of nothing makes no progress and no 0 / 0.
        EXPECT_FALSE(strategy->FlyApplyToEffect(0.0f, {1, 1, 1}, {1, 1, 1}, node)) << record->GetType();
        EXPECT_TRUE(strategy->FlyApplyToEffect(0.1f, {1, 1, 1}, {1, 1, 1}, node)) << record->GetType();
        EXPECT_EQ(node->GetLocalTrans(), MVector3(1, 1, 1)) << record->GetType();
        EXPECT_EQ(node->GetLocalRotation(), MMatrix::Identity) << record->GetType();
    }
}

TEST(AttackEffectUtility, RotationsAimTheirAxisWithUnitRows) {
    // None of these vectors has length 1, so the functions must normalise. Two of them lie along
    // the y axis, up and down, where the cross product with y is zero and gives no axis to turn
    // around.
    const MVector3 directions[] = {{3, 0, 0}, {0, 2, 0}, {0, -5, 0}, {1, 2, 3}, {-4, 0.5f, 2}};
    for (const MVector3& d : directions) {
        const MMatrix y = MAttackEffectUtility::YToVectorRotation(d);
        const MMatrix z = MAttackEffectUtility::ZToVectorRotation(d);
        ExpectNear(Row(y, 1), d.SafeNormal(), 1e-6f, "y along");
        ExpectNear(Row(z, 2), d.SafeNormal(), 1e-6f, "z along");
        // Rows of length 1 that are perpendicular in pairs, (0, 1), (0, 2) and (1, 2), show that
        // the matrix neither scales nor skews.
        for (const MMatrix* m : {&y, &z}) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(Row(*m, a).Size(), 1.0f, 1e-6f);
                for (int b = a + 1; b < 3; ++b) EXPECT_NEAR(Row(*m, a) | Row(*m, b), 0.0f, 1e-6f);
            }
            EXPECT_EQ(m->m[3][3], 1.0f);
        }
    }
    // A vector this short counts as having no direction and gives the identity instead of being
    // scaled up to length 1.
    EXPECT_EQ(MAttackEffectUtility::YToVectorRotation({5e-5f, 0, 0}), MMatrix::Identity);
}
