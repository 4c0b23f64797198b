// Distances, depths and sweeps per kind of pair, against another physics library asked the same questions in the
// same run; each benchmark also counts the pairs on which the two answers differ.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <random>
#include <vector>

#include "bench/support/Yardstick.h"
#include "collision/shapes/MTrianglesShape.h"
#include "tests/collision/oracle/BulletSolids.h"

using namespace Fennibar;
using namespace RandomSolids;

namespace {

constexpr int kPairs = 256;

// The benchmark argument indexes this list. It also enters the random seed in Table, so reordering
// the entries changes the solids that a kind of pair is tested with.
const struct {
    Kind a, b;
} kKinds[] = {{Kind::Sphere, Kind::Sphere},   {Kind::Sphere, Kind::Box},  {Kind::Sphere, Kind::Hull},
              {Kind::Capsule, Kind::Capsule}, {Kind::Capsule, Kind::Box}, {Kind::Capsule, Kind::Hull},
              {Kind::Box, Kind::Box},         {Kind::Hull, Kind::Hull}};

// The input of one benchmark, built before timing starts. For pair i, Bullet's versions of the two
// solids sit at 2 * i and 2 * i + 1 in theirs, so the order of the two push_back calls matters to
// the loops that read them.
struct Table {
    Table(benchmark::State& state, float reach) {
        const auto& kind = kKinds[state.range(0)];
        pairs = MakePairs(static_cast<uint32_t>(4600 + state.range(0)), kind.a, kind.b, kPairs, reach);
        for (const Pair& pair : pairs) {
            theirs.push_back(BulletSolids::Make(pair.a));
            theirs.push_back(BulletSolids::Make(pair.b));
        }
        state.SetLabel(std::string(Name(kind.a)) + "-" + Name(kind.b));
    }
    std::vector<Pair> pairs;
    std::vector<BulletSolids::Theirs> theirs;
};

void GjkDistanceOfPairs(benchmark::State& state) {
    const Table table(state, 3);
    // Each run overwrites the same slots with answers to the same questions, so after timing the
    // arrays hold one full set of answers to compare.
    std::vector<float> ours(kPairs), theirs(kPairs);
    CompareWithYardstick(
        state,
        [&] {
            for (int i = 0; i < kPairs; ++i) {
                MVector3 pA, pB;
                // GetClosestPoints returns a squared distance; the root makes it comparable with
                // Bullet's and with the exact one.
                ours[i] =
                    MSqrt(MConvexShape::GetClosestPoints(*table.pairs[i].a.shape, *table.pairs[i].b.shape, pA, pB));
            }
        },
        [&] {
            // Without margins a sphere or a capsule is its centre or axis; the radii come off afterwards.
            for (int i = 0; i < kPairs; ++i) {
                const BulletSolids::Theirs &a = table.theirs[2 * i], &b = table.theirs[2 * i + 1];
                btGjkEpaSolver2::sResults result;
                const bool apart = btGjkEpaSolver2::Distance(a.shape.get(), a.transform, b.shape.get(), b.transform,
                                                             {1, 0, 0}, result);
                // Cores can be apart while the full solids overlap: a core distance of 1.5 with
                // radii 1 and 0.8 gives -0.3, which is clamped to 0. The value -1 marks
                // overlapping cores, and the comparison below skips those pairs.
                theirs[i] = apart ? std::fmax(result.distance - a.radius - b.radius, 0.0f) : -1;
            }
        });
    // Against closed-form geometry, where there is one: how many answers of each are more than 1e-5 off.
    int differ = 0, oursOff = 0, theirsOff = 0;
    for (int i = 0; i < kPairs; ++i) {
        // They tell no distance for cores that overlap.
        if (theirs[i] < 0) continue;
        differ += std::fabs(ours[i] - theirs[i]) > 1e-3f;
        const auto exact = ExactSignedDistance(table.pairs[i].a, table.pairs[i].b);
        // Pairs without a closed form are left out of the exactness counts, as are those that
        // overlap or lie closer than 1e-3. They still count towards differ.
        if (!exact || *exact < 1e-3) continue;
        oursOff += std::fabs(ours[i] - *exact) > 1e-5;
        theirsOff += std::fabs(theirs[i] - *exact) > 1e-5;
    }
    state.counters["differ"] = differ;
    state.counters["ours_off"] = oursOff;
    state.counters["theirs_off"] = theirsOff;
}
// DenseRange includes its upper end, so size - 1 covers each entry of kKinds, and a new entry is
// picked up without a change here.
BENCHMARK(GjkDistanceOfPairs)->DenseRange(0, std::size(kKinds) - 1);

void EpaDepthOfPairs(benchmark::State& state) {
    const Table table(state, 1.2f);
    std::vector<float> ours(kPairs), theirs(kPairs);
    CompareWithYardstick(
        state,
        [&] {
            for (int i = 0; i < kPairs; ++i) {
                MVector3 v, pA, pB;
                // The vector v spans the penetration, so its length is the depth. A pair that does
                // not overlap is recorded as 0 on both sides.
                ours[i] =
                    MConvexShape::GetPenetrationDepthEPA(*table.pairs[i].a.shape, *table.pairs[i].b.shape, v, pA, pB)
                        ? v.Size()
                        : 0;
            }
        },
        [&] {
            for (int i = 0; i < kPairs; ++i) {
                const BulletSolids::Theirs &a = table.theirs[2 * i], &b = table.theirs[2 * i + 1];
                btGjkEpaSolver2::sResults result;
                // Here the final argument brings the margins in, so spheres and capsules take part
                // with their radii and nothing is subtracted afterwards. Bullet reports an overlap
                // as a negative distance, hence the change of sign.
                theirs[i] = btGjkEpaSolver2::Penetration(a.shape.get(), a.transform, b.shape.get(), b.transform,
                                                         {1, 0, 0}, result, true)
                                ? -result.distance
                                : 0;
            }
        });
    // Against separating axes and closed forms: how many depths of each are more than 1e-4 off.
    int overlapping = 0, differ = 0, oursOff = 0, theirsOff = 0;
    for (int i = 0; i < kPairs; ++i) {
        differ += std::fabs(ours[i] - theirs[i]) > 1e-3f;
        const auto exact = ExactSignedDistance(table.pairs[i].a, table.pairs[i].b);
        // The exact distance is negative for overlapping solids, so this keeps pairs at least 1e-3
        // deep. The overlapping counter tells how many pairs the two off counts are drawn from.
        if (!exact || *exact > -1e-3) continue;
        ++overlapping;
        // Depth is positive and the exact distance negative, so adding them gives the error: 0.25
        // against -0.25 leaves 0.
        oursOff += std::fabs(ours[i] + *exact) > 1e-4;
        theirsOff += std::fabs(theirs[i] + *exact) > 1e-4;
    }
    state.counters["overlapping"] = overlapping;
    state.counters["differ"] = differ;
    state.counters["ours_off"] = oursOff;
    state.counters["theirs_off"] = theirsOff;
}
BENCHMARK(EpaDepthOfPairs)->DenseRange(0, std::size(kKinds) - 1);

/// 64 upright capsules swept along random ways over a rough terrain of 10,000 triangles.
void CapsuleSweepsOverASoup(benchmark::State& state) {
    // Makes 70 * 70 * 2 = 9800 triangles, on a square that reaches 35 units from the origin each
    // way.
    constexpr int kCells = 70;
    std::mt19937 random(4700);
    std::uniform_real_distribution<float> bump(0, 0.3f), unit(-1, 1);
    std::vector<float> heights((kCells + 1) * (kCells + 1));
    for (float& h : heights) h = bump(random);
    const auto at = [&](int i, int k) {
        return MVector3(i - kCells / 2.0f, heights[i * (kCells + 1) + k], k - kCells / 2.0f);
    };
    std::vector<MVector3> corners;
    btTriangleMesh mesh;
    for (int i = 0; i < kCells; ++i) {
        for (int k = 0; k < kCells; ++k) {
            // Both libraries receive the same two triangles per square, from the same corner
            // values, so differing answers do not come from differing terrain.
            for (const auto& t : {std::array{at(i, k), at(i, k + 1), at(i + 1, k)},
                                  std::array{at(i + 1, k), at(i, k + 1), at(i + 1, k + 1)}}) {
                corners.insert(corners.end(), t.begin(), t.end());
                mesh.addTriangle({t[0].x, t[0].y, t[0].z}, {t[1].x, t[1].y, t[1].z}, {t[2].x, t[2].y, t[2].z});
            }
        }
    }
    const MTrianglesShape soup(corners.data(), static_cast<unsigned>(corners.size() / 3), 3 * sizeof(MVector3));
    // Bullet's shape refers to the mesh without copying it, so mesh must outlive it. The tree over
    // the triangles is built here, outside the timed part.
    btBvhTriangleMeshShape theirSoup(&mesh, true);
    btCollisionObject theirObject;
    theirObject.setCollisionShape(&theirSoup);

    constexpr float kHeight = 1.2f, kRadius = 0.4f, kLength = 6;
    struct Sweep {
        MVector3 from, direction;
    };
    std::vector<Sweep> sweeps;
    for (int i = 0; i < 64; ++i) {
        // A capsule reaches 0.6 + 0.4 = 1 below its centre, so from height 1.5 its lowest point is
        // at 0.5, above bumps of at most 0.3, and no sweep starts in contact. Before normalising,
        // the vertical part lies between -0.5 and -0.1, so the ways lead down.
        sweeps.push_back({{unit(random) * 30, 1.5f, unit(random) * 30},
                          Normalized({unit(random), -0.3f + 0.2f * unit(random), unit(random)})});
    }
    std::vector<MCapsuleShape> capsules;
    for (const Sweep& s : sweeps) {
        capsules.emplace_back(kHeight, kRadius);
        capsules.back().SetTransform(TranslationMatrix(s.from));
    }
    // Bullet takes the radius first and our capsule the height first. In both, the height excludes
    // the round caps, and Bullet's capsule stands along y by default.
    btCapsuleShape theirCapsule(kRadius, kHeight);
    std::vector<float> ours(sweeps.size()), theirs(sweeps.size());
    CompareWithYardstick(
        state,
        [&] {
            for (size_t i = 0; i < sweeps.size(); ++i) {
                const MVector3 to = sweeps[i].from + sweeps[i].direction * kLength;
                const MVector3 reach(kRadius, kHeight / 2 + kRadius, kRadius);
                // The box encloses the capsule over its whole way: a sweep from height 1.5 to 0.5
                // needs y from -0.5 to 2.5. Working it out is part of our timed cost.
                const _SAABB box{ComponentMin(sweeps[i].from, to) - reach, ComponentMax(sweeps[i].from, to) + reach};
                float distance = kLength;
                ours[i] = soup.ShapeCast(capsules[i], sweeps[i].direction, kLength, box, distance) ? distance : kLength;
            }
        },
        [&] {
            for (size_t i = 0; i < sweeps.size(); ++i) {
                const MVector3 to = sweeps[i].from + sweeps[i].direction * kLength;
                btCollisionWorld::ClosestConvexResultCallback result({}, {});
                btTransform start, end;
                start.setIdentity();
                end.setIdentity();
                start.setOrigin({sweeps[i].from.x, sweeps[i].from.y, sweeps[i].from.z});
                end.setOrigin({to.x, to.y, to.z});
                btCollisionWorld::objectQuerySingle(&theirCapsule, start, end, &theirObject, &theirSoup,
                                                    theirObject.getWorldTransform(), result, 0);
                // Bullet reports a hit as a fraction of the way, so 0.5 becomes 3 units. A miss
                // counts as the full length on both sides, which lets the comparison treat it like
                // any other answer.
                theirs[i] = result.hasHit() ? result.m_closestHitFraction * kLength : kLength;
            }
        });
    int differ = 0;
    for (size_t i = 0; i < sweeps.size(); ++i) differ += std::fabs(ours[i] - theirs[i]) > 1e-2f;
    state.counters["differ"] = differ;
}
BENCHMARK(CapsuleSweepsOverASoup)->Unit(benchmark::kMicrosecond);

}  // namespace
