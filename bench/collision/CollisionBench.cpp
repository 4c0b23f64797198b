/*
 * Times collision queries on convex hulls, the building of a hull, ray casts into the scene and
 * the update of a walking role. Hull work is compared with Bullet on identical geometry, and the
 * ray casts with a plain loop over the same boxes; the role benchmark has no yardstick and instead
 * runs at three terrain sizes. Random input comes from fixed seeds, so runs are repeatable. The
 * last two benchmarks share one scene singleton, so each must remove what it added before it ends.
 */
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/support/Yardstick.h"
#include "collision/roles/IMCollisionRole.h"
#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/ShapeMath.h"

using namespace Fennibar;

namespace {

// Points lie uniformly in a cube from -extent to extent. Braced initialisation draws x, y and z in
// that order, so a seed gives the same cloud each time.
std::vector<MVector3> Cloud(std::mt19937& random, int count, float extent = 1) {
    std::uniform_real_distribution<float> coordinate(-extent, extent);
    std::vector<MVector3> points(count);
    for (auto& p : points) p = {coordinate(random), coordinate(random), coordinate(random)};
    return points;
}

/// A convex body of 20 points in both libraries, at the same placement.
struct Body {
    Body(std::mt19937& random, float reach) {
        const auto points = Cloud(random, 20);
        ours = std::make_unique<MHullShape>(points.data(), 20, sizeof(MVector3), 0, 0);
        std::uniform_real_distribution<float> unit(-1, 1);
        MMatrix placement;
        MatrixRotationAxis(placement, Normalized({unit(random), unit(random), unit(random)}), unit(random) * 3);
        SetTranslation(placement, {unit(random) * reach, unit(random) * reach, unit(random) * reach});
        ours->SetTransform(placement);
        // The false puts off the bounding box, which would otherwise be recomputed for each point;
        // recalcLocalAabb then does it once for all 20.
        for (const MVector3& p : points) theirs.addPoint({p.x, p.y, p.z}, false);
        theirs.recalcLocalAabb();
        // Bullet pads shapes with a collision margin by default. Left in place, it would make
        // their body larger than ours and the queries unequal.
        theirs.setMargin(0);
        btMatrix3x3 basis;
        // Our matrix keeps its translation in row 3 and so transforms row vectors, while Bullet
        // uses column vectors. The rotation is therefore transposed: m[0][1], in row 0 and column
        // 1 here, goes to row 1 and column 0 there.
        basis.setValue(placement.m[0][0], placement.m[1][0], placement.m[2][0], placement.m[0][1], placement.m[1][1],
                       placement.m[2][1], placement.m[0][2], placement.m[1][2], placement.m[2][2]);
        transform = btTransform(basis, {placement.m[3][0], placement.m[3][1], placement.m[3][2]});
    }

    std::unique_ptr<MHullShape> ours;
    btConvexHullShape theirs;
    btTransform transform;
};

struct Pairs {
    Pairs(uint32_t seed, float reach) {
        std::mt19937 random(seed);
        for (int i = 0; i < 128; ++i) {
            a.push_back(std::make_unique<Body>(random, 0.3f));
            b.push_back(std::make_unique<Body>(random, reach));
        }
    }
    std::vector<std::unique_ptr<Body>> a, b;
};

void GjkDistancePerQuery(benchmark::State& state) {
    const Pairs pairs(1, 4);
    float sink = 0;
    CompareWithYardstick(
        state,
        [&] {
            for (size_t i = 0; i < pairs.a.size(); ++i) {
                MVector3 pA, pB;
                // Our call returns a squared distance and Bullet's a plain one, so the two sums
                // are not comparable. The sink is there to keep the compiler from dropping the
                // work.
                sink += MConvexShape::GetClosestPoints(*pairs.a[i]->ours, *pairs.b[i]->ours, pA, pB);
            }
        },
        [&] {
            for (size_t i = 0; i < pairs.a.size(); ++i) {
                btGjkEpaSolver2::sResults result;
                // The vector {1, 0, 0} is the direction from which Bullet's solver starts its
                // search.
                btGjkEpaSolver2::Distance(&pairs.a[i]->theirs, pairs.a[i]->transform, &pairs.b[i]->theirs,
                                          pairs.b[i]->transform, {1, 0, 0}, result);
                sink += result.distance;
            }
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(GjkDistancePerQuery);

void EpaDepthPerQuery(benchmark::State& state) {
    const Pairs pairs(2, 0.8f);
    float sink = 0;
    CompareWithYardstick(
        state,
        [&] {
            for (size_t i = 0; i < pairs.a.size(); ++i) {
                MVector3 v, pA, pB;
                if (MConvexShape::GetPenetrationDepthEPA(*pairs.a[i]->ours, *pairs.b[i]->ours, v, pA, pB)) {
                    sink += v.x;
                }
            }
        },
        [&] {
            for (size_t i = 0; i < pairs.a.size(); ++i) {
                btGjkEpaSolver2::sResults result;
                // The final false leaves margins out, in keeping with the zero margin set in Body.
                btGjkEpaSolver2::Penetration(&pairs.a[i]->theirs, pairs.a[i]->transform, &pairs.b[i]->theirs,
                                             pairs.b[i]->transform, {1, 0, 0}, result, false);
                sink += result.distance;
            }
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(EpaDepthPerQuery);

void HullOfTenThousandPoints(benchmark::State& state) {
    std::mt19937 random(3);
    const auto points = Cloud(random, 10000);
    CompareWithYardstick(
        state,
        [&] {
            auto hull = MConvexHull::CreateConvexHull(points.data(), 10000, sizeof(MVector3), 0, 0);
            benchmark::DoNotOptimize(hull);
        },
        [&] {
            btConvexHullComputer hull;
            // Bullet reads three floats at each stride, starting from the first x, so the points
            // need no conversion. The two zeros ask for no shrinking of the hull.
            hull.compute(&points[0].x, sizeof(MVector3), 10000, 0, 0);
            benchmark::DoNotOptimize(hull.vertices.size());
        });
}
BENCHMARK(HullOfTenThousandPoints)->Unit(benchmark::kMillisecond);

/// 10,000 static boxes scattered over a square kilometre; the yardstick asks each of them in turn.
void OctreeRayCastAgainstALinearScan(benchmark::State& state) {
    IMCollisionScene& scene = IMCollisionScene::GetInstance();
    std::mt19937 random(4);
    std::uniform_real_distribution<float> place(-500, 500), size(0.5f, 5), unit(-1, 1);
    std::vector<ObjectPtr> objects;
    for (int i = 0; i < 10000; ++i) {
        const float s = size(random);
        ObjectPtr box = IMCollisionObjectFactory::GetInstance().CreateBox({s, s, s});
        // Scaling the height by 0.05 keeps box centres within 25 units of the ground plane, while
        // they spread 500 units each way horizontally. The rays start at height 1 and dip only
        // slightly, so they run along this layer.
        box->SetTransform(TranslationMatrix({place(random), place(random) * 0.05f, place(random)}));
        scene.AddStaticObject(MString::Printf("bench%d", i), box);
        objects.push_back(box);
    }
    std::vector<std::pair<MVector3, MVector3>> rays;
    for (int i = 0; i < 64; ++i) {
        rays.push_back({{place(random), 1, place(random)}, Normalized({unit(random), -0.05f, unit(random)})});
    }
    float sink = 0;
    CompareWithYardstick(
        state,
        [&] {
            for (const auto& [origin, direction] : rays) {
                MVector3 hit;
                if (scene.RayCast(origin, direction, 50, hit, 1)) sink += hit.x;
            }
        },
        [&] {
            for (const auto& [origin, direction] : rays) {
                // A scan has to visit every box to find the nearest hit, which makes 64 * 10000 =
                // 640000 object queries per run. Squared distances are enough for the comparison,
                // and a ray that hits nothing contributes kFar.
                float best = kFar;
                for (const ObjectPtr& object : objects) {
                    MVector3 hit, normal;
                    if (object->RayCast(origin, direction, 50, 1, hit, normal)) {
                        best = std::fmin(best, (hit - origin).SizeSquared());
                    }
                }
                sink += best;
            }
        });
    benchmark::DoNotOptimize(sink);
    // The scene outlives this benchmark, so boxes left behind would load whatever uses it next.
    for (int i = 0; i < 10000; ++i) scene.RemoveStaticObjectByName(MString::Printf("bench%d", i));
}
BENCHMARK(OctreeRayCastAgainstALinearScan)->Unit(benchmark::kMillisecond);

float gFrame = 1.0f / 30;
// Stands in for a real clock, so that each role update sees the same 1/30 s step however fast the
// loop runs.
float FrameSeconds() {
    return gFrame;
}

/// One role walking over a soup of `range(0)` triangles: a rough terrain of squares, two triangles each.
void RoleUpdateOnASoup(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    // Rounds down to a whole square grid: 12500 asks for 79 * 79 cells, which gives 12482
    // triangles. The counter at the end reports the number actually built.
    const int cells = static_cast<int>(std::sqrt(triangles / 2.0));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> bump(0, 0.05f);
    std::vector<float> heights((cells + 1) * (cells + 1));
    for (float& h : heights) h = bump(random);
    // Corner (i, k) of a grid of unit squares centred on the origin. Neighbouring squares read the
    // same stored height, so the terrain has no cracks.
    const auto at = [&](int i, int k) {
        return MVector3(i - cells / 2.0f, heights[i * (cells + 1) + k], k - cells / 2.0f);
    };
    std::vector<MVector3> corners;
    for (int i = 0; i < cells; ++i) {
        for (int k = 0; k < cells; ++k) {
            // Both triangles of a square are wound so that the cross product of their edges points
            // up. Reordering the corners of one would flip its normal.
            corners.insert(corners.end(), {at(i, k), at(i, k + 1), at(i + 1, k)});
            corners.insert(corners.end(), {at(i + 1, k), at(i, k + 1), at(i + 1, k + 1)});
        }
    }
    IMCollisionScene& scene = IMCollisionScene::GetInstance();
    scene.AddStaticObject("terrain",
                          IMCollisionObjectFactory::GetInstance().CreateTriangles(
                              corners.data(), static_cast<unsigned>(corners.size() / 3), 3 * sizeof(MVector3)));
    scene.SetGravity(-9.8f);
    SetRoleFrameClock(FrameSeconds);
    RolePtr role = IMCollisionRoleFactory::GetInstance().CreateRole({}, {0.6f, 1.8f, 0.6f}, {0, 0, 1});
    role->Displace({0, 0.5f, 0}, true);
    // Thirty updates make one second of the role's clock, enough for a fall of 0.5 at 9.8 to end
    // (about 0.32 s), so the start is not timed.
    for (int i = 0; i < 30; ++i) role->Update();
    int step = 0;
    for (auto _ : state) {
        // The heading turns by 0.05 radians per iteration, a full circle in about 126, so the role
        // keeps circling and does not walk off the terrain however many iterations run.
        const float angle = step++ * 0.05f;
        role->Move({std::cos(angle), 0, std::sin(angle)}, 3);
        role->Update();
    }
    state.counters["triangles"] = static_cast<double>(corners.size() / 3);
    // The clock, gravity and terrain are shared state, so they are put back for whatever runs
    // next.
    SetRoleFrameClock(nullptr);
    scene.SetGravity(0);
    scene.RemoveStaticObjectByName("terrain");
}
BENCHMARK(RoleUpdateOnASoup)->Arg(12500)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
