/*
 * Checks rays and swept shapes against contacts known in advance: worked out by hand for simple
 * placements, built backwards from a chosen contact for sweeps onto an edge, and found by stepping
 * for random capsules and triangles. In ShapeCast the shape called is the target and the one
 * passed is the mover, and the result is how far the mover travels before it touches. The distance
 * helpers lower down work on squares and build on each other, from point and segment up to axis
 * and triangle; the random test compares them with the squared radius.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "collision/shapes/MCapsuleTriIntersector.h"
#include "support/base/FloatsNear.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

// Bounds a million units each way, far beyond the placements and sweeps used here, so that they
// shut out none of the contacts.
_SAABB Everything() {
    return {{-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}};
}

TEST(RayCast, EachKindReportsItsFirstContact) {
    const MBoxShape box = Box(2, 2, 2);
    const MBoxShape turnedBox = Box(2, 2, 2, Turned({0, 1, 0}, kMathPi / 4, {0, 0, 0}));
    MSphereShape sphere(1);
    sphere.SetTransform(At(0, 0, 5));
    MCapsuleShape capsule(2, 0.5f);
    capsule.SetTransform(At(3, 0, 0));
    MHemiSphereShape hemisphere(1);
    hemisphere.SetTransform(At(0, 0, 5));
    const MTriangleShape triangle({-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
    // Directions needn't have length 1: the box is hit at the same face with (2, 0, 0), and the
    // sphere at z = 4 with (0, 0, 3). From inside, a box and a hemisphere give back the ray's
    // origin, which is why their tolerance is 0, while a sphere and a capsule report no hit. The
    // capsule's end lies at half its height plus its radius, 1 + 0.5 = 1.5.
    const struct {
        const char* what;
        const IMShape& shape;
        MVector3 origin, direction;
        float length;
        bool hits;
        MVector3 hit;
        float tolerance;
    } cases[] = {
        {"box face", box, {-5, 0.5f, 0}, {2, 0, 0}, 10, true, {-1, 0.5f, 0}, 1e-5f},
        {"box edge, bounds inclusive", box, {-5, 1, 1}, {1, 0, 0}, 10, true, {-1, 1, 1}, 1e-5f},
        {"box out of reach", box, {-5, 0, 0}, {1, 0, 0}, 3, false, {}, 0},
        {"turned box corner", turnedBox, {-5, 0, 0}, {1, 0, 0}, 10, true, {-std::sqrt(2.0f), 0, 0}, 1e-5f},
        {"box from inside: the origin", box, {0.5f, 0, 0}, {1, 0, 0}, 10, true, {0.5f, 0, 0}, 0},
        {"sphere", sphere, {0, 0, 0}, {0, 0, 3}, 10, true, {0, 0, 4}, 1e-5f},
        {"sphere beyond the length", sphere, {0, 0, 0}, {0, 0, 1}, 1, false, {}, 0},
        {"sphere from inside", sphere, {0, 0, 5}, {0, 0, 1}, 10, false, {}, 0},
        {"capsule side", capsule, {0, 0.5f, 0}, {1, 0, 0}, 10, true, {2.5f, 0.5f, 0}, 1e-5f},
        {"capsule end", capsule, {3, 5, 0}, {0, -1, 0}, 10, true, {3, 1.5f, 0}, 1e-5f},
        {"capsule from inside", capsule, {3, 0, 0}, {1, 0, 0}, 10, false, {}, 0},
        {"hemisphere by halving", hemisphere, {0, 0, 0}, {0, 0, 1}, 10, true, {0, 0, 4}, 1e-2f},
        {"hemisphere from inside: the origin", hemisphere, {0, -0.5f, 5}, {0, 0, 1}, 10, true, {0, -0.5f, 5}, 0},
        {"triangle front", triangle, {0, 0, 5}, {0, 0, -1}, 10, true, {0, 0, 0}, 1e-5f},
        {"triangle back", triangle, {0, 0, -5}, {0, 0, 1}, 10, false, {}, 0},
    };
    for (const auto& c : cases) {
        // None of the cases expects a hit at (9, 9, 9), so a miss that wrote to the output would
        // show.
        MVector3 hit(9, 9, 9);
        const bool hits = c.shape.RayCast(c.origin, c.direction, c.length, hit);
        EXPECT_EQ(hits, c.hits) << c.what;
        if (c.hits) {
            EXPECT_TRUE(FloatsNear(hit, c.hit, c.tolerance)) << c.what;
        } else {
            EXPECT_TRUE(FloatsNear(hit, {9, 9, 9})) << c.what << ": a miss writes nothing";
        }
    }
}

// The overload without a hit point answers differently in two cases that miss in the table above:
// a ray that starts inside a sphere, and one that meets a triangle from behind.
TEST(RayCast, WithoutAHitPointASegmentOverlapDecides) {
    MSphereShape sphere(1);
    sphere.SetTransform(At(0, 0, 5));
    const MTriangleShape triangle({-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
    EXPECT_TRUE(sphere.RayCast({0, 0, 5}, {0, 0, 1}, 10)) << "from inside";
    // The surface begins at z = 4, so a ray of 3.9 ends 0.1 short of it.
    EXPECT_FALSE(sphere.RayCast({0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_TRUE(triangle.RayCast({0, 0, -5}, {0, 0, 1}, 10)) << "from behind too";
    EXPECT_TRUE(Box(2, 2, 2).RayCast({-5, 0, 0}, {1, 0, 0}, 10));
}

TEST(Sweep, ConvexShapesStopAtTheirGap) {
    const MBoxShape box = Box(2, 2, 2);
    MSphereShape sphere(0.5f);
    sphere.SetTransform(At(-4, 0, 0));
    float distance = -1;
    ASSERT_TRUE(box.ShapeCast(sphere, {1, 0, 0}, 10, Everything(), distance));
    // The centre starts 4 away, and the box's half size of 1 and the radius of 0.5 come off: 4 - 1
    // - 0.5 = 2.5. The ball and target below give the same sum.
    EXPECT_NEAR(distance, 2.5f, 1e-3f);

    MSphereShape ball(0.5f);
    ball.SetTransform(At(0, 0, -4));
    MSphereShape target(1);
    ASSERT_TRUE(target.ShapeCast(ball, {0, 0, 1}, 10, Everything(), distance));
    EXPECT_NEAR(distance, 2.5f, 1e-3f);
    EXPECT_FALSE(target.ShapeCast(ball, {0, 0, -1}, 10, Everything(), distance));
}

// A sphere or a capsule swept onto the edge where a box's side (-x) meets its top (+y), both of which it first touches
// at once: the face reported is the one that opposes the sweep more, at every size, however each face's own search
// rounds the distance.
TEST(Sweep, ABoxReportsTheFaceThatOpposesTheSweepMost) {
    const MVector3 side(-1, 0, 0), top(0, 1, 0);
    {
        const MBoxShape box = Box(2, 2, 2);
        MSphereShape sphere(0.25f);
        // The centre is level with neither face, and the direction has a product of -1 with the
        // side's normal and -0.9 with the top's, so the side wins by a little.
        sphere.SetTransform(At(-3, 3, 0));
        float distance = 0;
        _STriangle face;
        ASSERT_TRUE(box.ShapeCast(sphere, {1, -0.9f, 0}, 10, Everything(), distance, face));
        EXPECT_TRUE(FloatsNear(face.mNormal, side, 1e-5f)) << "the side faces the sweep more than the top";
    }
    // A sphere and a capsule of the radius, from `outwards` degrees off the edge at the contact, sweeping `down`
    // degrees below the horizontal from `travel` away.
    const auto sweep = [&](float size, float radius, float outwards, float down, float travel) {
        const MBoxShape box = Box(2 * size, 2 * size, 2 * size);
        const MVector3 edge = MVector3(-1, 1, 0.3f) * size;
        const float a = outwards * kMathPi / 180, b = down * kMathPi / 180;
        // `out` points from the edge to the sphere's centre at the moment of contact, and `way` is
        // the direction of travel.
        const MVector3 out(-std::cos(a), std::sin(a), 0), way(std::cos(b), -std::sin(b), 0);
        // Leaves out sweeps that would barely graze the edge or move away from it. The product is
        // minus the cosine of the difference of the two angles, so the limit lies at about 78
        // degrees. The angles used below differ by at most 77, which gives -0.23, so they all run.
        if ((way | out) > -0.2f) return;
        // Worked backwards from the contact: the centre sits one radius off the edge and is then
        // pulled back by `travel`, which makes `travel` the distance to expect.
        const MVector3 start = edge + out * radius - way * travel;
        MSphereShape sphere(radius);
        sphere.SetTransform(At(start.x, start.y, start.z));
        // Upright, with its lower end where the sphere is.
        MCapsuleShape capsule(0.5f, radius);
        // Raised by half the height of 0.5, so that the lower end meets the edge just as the
        // sphere does and the same distance holds for both.
        capsule.SetTransform(At(start.x, start.y + 0.25f, start.z));
        // The products with the two normals are -cos(b) and -sin(b), so the larger of cosine and
        // sine names the face. At 35 degrees it is the side, 0.82 against 0.57, and at 55 the top.
        // An angle of 45 would be a tie with no face to expect.
        const MVector3 expected = std::cos(b) > std::sin(b) ? side : top;
        // The casts give both pointers one type, without which the braced list has no element type
        // to deduce.
        for (const MConvexShape* mover :
             {static_cast<const MConvexShape*>(&sphere), static_cast<const MConvexShape*>(&capsule)}) {
            float distance = 0;
            _STriangle face;
            // The reach is twice the travel, so the contact lies midway and the end of the sweep
            // has no say in the result.
            ASSERT_TRUE(box.ShapeCast(*mover, way, 2 * travel, Everything(), distance, face));
            EXPECT_TRUE(FloatsNear(face.mNormal, expected, 1e-5f))
                << (mover == &sphere ? "sphere" : "capsule") << " of radius " << radius << " onto a box of " << 2 * size
                << ", " << outwards << " degrees out, sweep " << down << " degrees down from " << travel;
            // The search stops short by up to the overlap test's tolerance, which grows with the sweep.
            EXPECT_NEAR(distance, travel, 1e-3f * (size + travel));
        }
    };
    for (const float size : {1.0f, 5.0f, 20.0f}) {
        // The radii scale with the box, so the proportions repeat at each size and only the
        // magnitude of the numbers changes.
        for (const float radius : {0.1f * size, 0.5f * size}) {
            for (const float outwards : {15.0f, 45.0f, 75.0f}) {
                for (const float down : {10.0f, 35.0f, 55.0f, 80.0f}) sweep(size, radius, outwards, down, 2);
            }
        }
    }
    // Long sweeps, where the tolerance of the faces' searches is that of the whole swept length.
    const struct {
        float size, radius, outwards, down, travel;
    } far[] = {
        {1, 0.1f, 77.55f, 27.84f, 30}, {1, 0.1f, 77.55f, 34.05f, 30}, {1, 0.1f, 81.81f, 29.91f, 30},
        {1, 0.5f, 83.94f, 7.14f, 30},  {1, 0.5f, 81.81f, 9.21f, 20},  {1, 0.1f, 77.55f, 3, 20},
        {5, 0.5f, 77.55f, 7.14f, 30},  {5, 2.5f, 86.07f, 9.21f, 10},
    };
    for (const auto& f : far) sweep(f.size, f.radius, f.outwards, f.down, f.travel);
}

// A sphere of radius 2 swept 10 along onto the edge of a side of a box of 40, and each sum of it with a little more
// of its way: where the points of the sum lie far from the face, the overlap loop stalls short of an overlap deeper
// than its tolerance (about 0.009 here), which must be found all the same.
TEST(Sweep, ASweptSphereOverlapsAnEdgeOnceItReachesIt) {
    const float half = 20, radius = 2, travel = 10;
    const float out = 84.5f * kMathPi / 180, down = 14.2f * kMathPi / 180;
    const MVector3 edge(-half, half, 0.3f * half);
    const MVector3 way(std::cos(down), -std::sin(down), 0);
    // Built backwards from the contact as in the sweeps above, so the sphere touches the edge
    // exactly at `travel`.
    const MVector3 start = edge + MVector3(-std::cos(out), std::sin(out), 0) * radius - way * travel;
    MSphereShape sphere(radius);
    sphere.SetTransform(At(start.x, start.y, start.z));
    // The edge of the box runs between the second and third corners, at x = -20 and y = 20.
    const MTriangleShape side({-half, -half, half}, {-half, half, half}, {-half, half, -half});
    for (int i = 0; i <= 60; ++i) {
        // Sixty steps of 0.001 past the first contact. The sweep meets the edge at a slant, so the
        // depth grows by only about a third of each step and ends near 0.019, which takes it from
        // below the loop's tolerance to well above it.
        const float t = travel + i * 1e-3f;
        // The nearest of the face to the centre lies on the edge, which the sphere first touches after travel.
        const double x = double(start.x) + double(way.x) * t - edge.x, y = double(start.y) + double(way.y) * t - edge.y;
        // The centre keeps the z of the contact point, so the distance to the edge needs x and y
        // alone. It is worked out in double because the depth is a small difference of much larger
        // numbers.
        const double depth = radius - std::sqrt(x * x + y * y);
        const MLineSegShape path({}, way * t);
        // The sum of the sphere and a segment from the origin to way * t is all the space the
        // sphere passes through up to t.
        const MMinkowskiShape swept(sphere, path);
        MVector3 v;
        // Depths below 1e-3 pass without running the overlap test at all.
        EXPECT_TRUE(depth < 1e-3 || MConvexShape::Intersect(swept, side, v))
            << "after " << t << ", overlapping by " << depth;
    }
}

TEST(CapsuleTriangle, ClosedFormContacts) {
    auto& intersector = MCapsuleTriIntersector::GetInstance();
    // The corners wind so that the face points up, towards the capsules placed above it.
    const MTriangleShape floor({-2, 0, -2}, {-2, 0, 2}, {2, 0, 0});
    // From its centre the capsule reaches down by half its height plus its radius, 0.5 + 0.5 = 1.
    // At y = 1 it therefore rests on the floor, and at 0.99 it sinks in by 0.01.
    const auto capsuleAt = [](float x, float y, float z) {
        MCapsuleShape capsule(1, 0.5f);
        capsule.SetTransform(At(x, y, z));
        return capsule;
    };
    EXPECT_TRUE(intersector.FindCollision(capsuleAt(0, 0.5f, 0), floor)) << "the axis pierces the face";
    EXPECT_FALSE(intersector.FindCollision(capsuleAt(0, 1.0f, 0), floor)) << "resting exactly on the face";
    EXPECT_TRUE(intersector.FindCollision(capsuleAt(0, 0.99f, 0), floor));

    float distance = 0;
    ASSERT_TRUE(intersector.FindCollision(capsuleAt(0, 3, 0), floor, {0, -1, 0}, 10, distance));
    EXPECT_NEAR(distance, 2.0f, 1e-5f) << "the lower end sphere touches";

    MCapsuleShape tilted(1, 0.5f);
    // Turned by a quarter about x, the capsule would lie flat and touch after 3 - 0.5 = 2.5; the 2
    // expected below is the answer for an upright one.
    tilted.SetTransform(Turned({1, 0, 0}, kMathPi / 2, {0, 3, 0}));
    ASSERT_TRUE(intersector.FindCollision(tilted, floor, {0, -1, 0}, 10, distance));
    EXPECT_NEAR(distance, 2.0f, 1e-5f) << "a rotated capsule is taken as upright";

    // The corners wind so that the face points along +x and the capsule comes at its back. The
    // contact still counts, unlike for a ray that asks for its hit point.
    const MTriangleShape wall({1, -2, -2}, {1, 2, 0}, {1, -2, 2});
    ASSERT_TRUE(intersector.FindCollision(capsuleAt(-3, 0, 0), wall, {1, 0, 0}, 10, distance));
    EXPECT_NEAR(distance, 3.5f, 1e-5f);
}

// --- Random capsule sweeps against brute-force stepping -------------------------------------------------------------

float PointSegment2(const MVector3& p, const MVector3& a, const MVector3& b) {
    const MVector3 ab = b - a;
    // The place along the segment nearest to p, held between its ends. For a segment from x = 0 to
    // 2 and p at (3, 1, 0) it is 6 / 4 = 1.5, cut to 1, and the squared distance is 2. The segment
    // must have a length, or this divides by zero.
    const float s = std::clamp(((p - a) | ab) / (ab | ab), 0.0f, 1.0f);
    return (p - (a + ab * s)).SizeSquared();
}

// Takes the smallest of the refined pair of points and the four distances from an end to the other
// segment. Each candidate is a real distance between the two, so a poor first guess can only be
// too large and is then beaten by another. Both segments need a length, since a and e are
// divisors.
float SegmentSegment2(const MVector3& p0, const MVector3& p1, const MVector3& q0, const MVector3& q1) {
    // The closest parameters of the two lines, clamped, then each refined against the other segment.
    const MVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = d1 | d1, e = d2 | d2, f = d2 | r, c = d1 | r, b = d1 | d2, den = a * e - b * b;
    // For parallel segments den is about 0 and s starts at 0; the distances from the ends then
    // settle the result.
    float s = den > 1e-12f ? std::clamp((b * f - c * e) / den, 0.0f, 1.0f) : 0;
    float t = std::clamp((b * s + f) / e, 0.0f, 1.0f);
    s = std::clamp((b * t - c) / a, 0.0f, 1.0f);
    const float best = (p0 + d1 * s - (q0 + d2 * t)).SizeSquared();
    return std::min({best, PointSegment2(p0, q0, q1), PointSegment2(p1, q0, q1), PointSegment2(q0, p0, p1),
                     PointSegment2(q1, p0, p1)});
}

// Projects p onto the triangle's plane. If the projection is on the inner side of all three edges,
// the answer is the height above the plane, and otherwise the nearest point is on an edge. The
// corners must not lie on one line, as the normal would have no direction.
float PointTriangle2(const MVector3& p, const MVector3& a, const MVector3& b, const MVector3& c) {
    const MVector3 n = Normalized((b - a) ^ (c - a));
    const MVector3 q = p - n * (n | (p - a));
    const bool inside =
        (((b - a) ^ (q - a)) | n) >= 0 && (((c - b) ^ (q - b)) | n) >= 0 && (((a - c) ^ (q - c)) | n) >= 0;
    if (inside) return (p - q).SizeSquared();
    return std::min({PointSegment2(p, a, b), PointSegment2(p, b, c), PointSegment2(p, c, a)});
}

/// The distance between a capsule's axis and a triangle, squared.
float AxisTriangle2(const MVector3& top, const MVector3& bottom, const MVector3* t) {
    const MVector3 n = (t[1] - t[0]) ^ (t[2] - t[0]);
    const float st = n | (top - t[0]), sb = n | (bottom - t[0]);
    // With its ends on opposite sides, the axis crosses the plane at st / (st - sb) of the way
    // down: for heights of 3 and -1 that is 3 / 4. The distance is 0 if the crossing lies within
    // the triangle, where the small limit allows for rounding.
    if ((st > 0) != (sb > 0)) {
        const MVector3 x = top + (bottom - top) * (st / (st - sb));
        if (PointTriangle2(x, t[0], t[1], t[2]) < 1e-12f) return 0;
    }
    // An axis that doesn't pierce the triangle is nearest to it either at one of its own ends or
    // at one of the triangle's edges, so these five distances cover what is left.
    return std::min({PointTriangle2(top, t[0], t[1], t[2]), PointTriangle2(bottom, t[0], t[1], t[2]),
                     SegmentSegment2(top, bottom, t[0], t[1]), SegmentSegment2(top, bottom, t[1], t[2]),
                     SegmentSegment2(top, bottom, t[2], t[0])});
}

TEST(CapsuleTriangle, RandomSweepsAgreeWithBruteForceStepping) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-1, 1);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const MVector3 corners[3] = {{unit(random) * 2, unit(random) * 2, unit(random) * 2},
                                     {unit(random) * 2, unit(random) * 2, unit(random) * 2},
                                     {unit(random) * 2, unit(random) * 2, unit(random) * 2}};
        const MTriangleShape triangle(corners[0], corners[1], corners[2]);
        // Heights run from 0.1 to 0.9 and radii from 0.1 to 0.5, so the axis keeps the length that
        // SegmentSegment2 needs.
        const float height = 0.5f + unit(random) * 0.4f, radius = 0.3f + unit(random) * 0.2f;
        const MVector3 start(unit(random) * 4, unit(random) * 4, unit(random) * 4);
        // Aims roughly at the origin, around which the corners are drawn, so that a good share of
        // the sweeps hit.
        const MVector3 direction = Normalized(MVector3(0, 0, 0) - start + MVector3(unit(random), unit(random), 0));
        const float length = 6;
        const MVector3 half(0, height / 2, 0);
        // The squared distance from the triangle to an upright axis after travelling t. The
        // capsule below is only moved and not turned, so it matches.
        const auto gap2 = [&](float t) {
            const MVector3 centre = start + direction * t;
            return AxisTriangle2(centre + half, centre - half, corners);
        };
        // A capsule that already touches at the start has no first contact to compare. The skip
        // also means the loop below can't stop at i = 0, where i - 1 would give a place before the
        // start.
        if (gap2(0) <= radius * radius) continue;
        float closest = 1e30f, contact = -1;
        constexpr int kSteps = 3000;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = length * i / kSteps, g2 = gap2(t);
            closest = std::min(closest, g2);
            if (g2 <= radius * radius) {
                // The last step was still apart and this one touches, so the contact lies within
                // one step of 6 / 3000 = 0.002. Each halving keeps `low` apart and `high`
                // touching, and thirty of them narrow the gap to the limit of float.
                float low = length * (i - 1) / kSteps, high = t;
                for (int k = 0; k < 30; ++k) {
                    const float mid = (low + high) / 2;
                    (gap2(mid) <= radius * radius ? high : low) = mid;
                }
                contact = high;
                break;
            }
        }
        // When the nearest approach is within 2e-3 of the radius, the steps could pass over a
        // brief touch or rounding could decide it, so the trial is dropped.
        if (contact < 0 && std::fabs(std::sqrt(closest) - radius) < 2e-3f) continue;  // grazing: either answer
        MCapsuleShape capsule(height, radius);
        capsule.SetTransform(TranslationMatrix(start));
        float distance = -1;
        const bool hit = triangle.ShapeCast(capsule, direction, length, Everything(), distance);
        // A contact still at -1 means that the stepping found none, and the sweep must then miss
        // as well.
        ASSERT_EQ(hit, contact >= 0) << "trial " << trial;
        if (hit) {
            EXPECT_NEAR(distance, contact, 2e-3f) << "trial " << trial;
        }
        ++compared;
    }
    // More than 200 of the 300 trials have to remain after the two skips.
    EXPECT_GT(compared, 200);
}

}  // namespace
