/*
 * Checks the scene's small value types with exact numbers: conversions between the two vector
 * families, direction interpolation and axis rotation, box and plane intersections, and the tagged
 * variant. Most geometry tests run a table of cases against one shared unit box or plane, so a new
 * case is a new row. The expected values also fix conventions that callers depend on, such as
 * touching boxes counting as intersecting while a point on a face is not inside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/log/MAssert.h"
#include "scene/values/GValueTypes.h"

using namespace Fennibar;

namespace {

void ExpectNear(const _GVector3& actual, const _GVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

const GAABox kUnitBox{{0, 0, 0}, {1, 1, 1}};

}  // namespace

TEST(ValueTypes, ConversionsPutTwoDimensionsOnTheGround) {
    // The second component of a 2D vector lands in z and y becomes 0, so (2, 3) gives (2, 0, 3).
    // The way back drops y, so (4, 5, 6) gives (4, 6).
    const MVector3 ground = G2M(_GVector2{2, 3});
    EXPECT_EQ(ground, MVector3(2, 0, 3));
    const _GVector2 back = M2G2({4, 5, 6});
    EXPECT_EQ(std::pair(back.x, back.y), std::pair(4.0f, 6.0f));
    EXPECT_EQ(M2G(G2M(_GVector3{1, 2, 3})), (_GVector3{1, 2, 3}));
    const _GMatrix44 identity;
    EXPECT_EQ(identity.m[3][3], 1.0f);
    EXPECT_EQ(identity.m[3][0], 0.0f);
}

TEST(ValueTypes, DirectionsTurnAlongTheRotationBetweenThem) {
    // Sine and cosine of 45 degrees, the components halfway between two perpendicular unit
    // directions.
    const float half = std::numbers::sqrt2_v<float> / 2;
    const struct {
        _GVector3 a, b;
        float t;
        _GVector3 expected;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0.5f, {half, 0, half}},
        {{1, 0, 0}, {0, 0, 1}, 0.0f, {1, 0, 0}},
        {{0, 0, 5}, {0, 0, -3}, 0.5f, {1, 0, 0}},  // a half turn about the up axis; the length does not count
        {{0, 0, 1}, {0, 1, 0}, 0.5f, {0, half, half}},
    };
    for (const auto& c : cases) {
        const _GVector3 turned = _GVector3::SLerp(c.a, c.b, c.t);
        const float length = std::hypot(turned.x, turned.y, turned.z);
        EXPECT_NEAR(length, 1.0f, 1e-5f);
        // This exception is tied to the row's position, so the opposite-directions case must stay
        // third. Its halfway point may be +x or -x.
        if (&c == &cases[2]) {
            EXPECT_NEAR(std::fabs(turned.x), 1.0f, 1e-5f);  // either way round is the shortest
        } else {
            ExpectNear(turned, c.expected, "slerp");
        }
    }

    _GMatrix44 rotation;
    // The axis has length 2 on purpose: the rotation must come out the same as for a unit axis.
    // Row i of the matrix holds the image of axis i, so row 0 reads (0, 1, 0) after a quarter turn
    // about z.
    rotation.FromAxisAngle({0, 0, 2}, std::numbers::pi_v<float> / 2);
    ExpectNear({rotation.m[0][0], rotation.m[0][1], rotation.m[0][2]}, {0, 1, 0}, "x turns to y");
    ExpectNear({rotation.m[1][0], rotation.m[1][1], rotation.m[1][2]}, {-1, 0, 0}, "y turns to -x");
    EXPECT_EQ(rotation.m[3][3], 1.0f);
}

TEST(ValueTypes, BoxesTellInsideFromOnTheFace) {
    const struct {
        _GVector3 point;
        bool inside;
    } points[] = {{{0.5f, 0.5f, 0.5f}, true}, {{0, 0, 0}, false}, {{1, 0.5f, 0.5f}, false}, {{0.5f, 2, 0.5f}, false}};
    for (const auto& p : points) EXPECT_EQ(kUnitBox.PointInside(p.point), p.inside) << p.point.x;

    EXPECT_TRUE(kUnitBox.IntersectAABox({{1, 1, 1}, {2, 2, 2}}));  // touching
    EXPECT_FALSE(kUnitBox.IntersectAABox({{1.5f, 0, 0}, {2, 1, 1}}));
    // The minimum x of 1 exceeds the maximum x of 0, and such an inverted box raises instead of
    // answering false.
    EXPECT_THROW(kUnitBox.IntersectAABox({{1, 1, 1}, {0, 2, 2}}), MAssertException);
}

TEST(ValueTypes, ASegmentHitsABoxWithinItsLengthAndRadius) {
    // A radius widens the test and also moves the reported hit. At height 1.01 with radius 0.02,
    // the hit lies at 1.01 - 0.02 = 0.99, inside the face's range, while 1.5 - 0.02 = 1.48 still
    // misses.
    const struct {
        const char* what;
        _GVector3 start, end;
        float radius;
        bool hits;
        _GVector3 hit;
    } cases[] = {
        {"through", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 0, true, {0, 0.5f, 0.5f}},
        {"short of it", {-1, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, 0, false, {}},
        {"pointing away", {-1, 0.5f, 0.5f}, {-2, 0.5f, 0.5f}, 0, false, {}},
        {"just above, thin", {-1, 1.01f, 0.5f}, {2, 1.01f, 0.5f}, 0, false, {}},
        {"just above, thick", {-1, 1.01f, 0.5f}, {2, 1.01f, 0.5f}, 0.02f, true, {0, 0.99f, 0.5f}},
        {"far above, thick", {-1, 1.5f, 0.5f}, {2, 1.5f, 0.5f}, 0.02f, false, {}},
    };
    for (const auto& c : cases) {
        _GVector3 hit{9, 9, 9};
        EXPECT_EQ(kUnitBox.IntersectSeg(c.start, c.end, c.radius, &hit), c.hits) << c.what;
        if (c.hits) ExpectNear(hit, c.hit, c.what);
        // The hit point is optional, and leaving it out must not change the answer.
        EXPECT_EQ(kUnitBox.IntersectSeg(c.start, c.end, c.radius), c.hits) << c.what;
    }
}

TEST(ValueTypes, LinesCrossPlanesUnlessAlmostParallel) {
    const GPlane plane({0, 0, 5}, {0, 0, 2});
    // d is the point's dot product with the normal as given: 5 x 2 = 10.
    EXPECT_EQ(plane.d, 10.0f);  // the normal is not normalised
    const GPlane unit({0, 0, 5}, {0, 0, 1});

    _GVector3 point;
    float t = 0;
    EXPECT_TRUE((GLine{{1, 2, 0}, {0, 0, 4}}).CrossPoint(unit, point, &t));
    ExpectNear(point, {1, 2, 5}, "straight on");
    // t is a distance, not a multiple of the given direction: a direction of length 4 would
    // otherwise give 1.25.
    EXPECT_FLOAT_EQ(t, 5.0f);

    // The cosine to the normal is about 0.00017 at 89.99 degrees and 0.0017 at 89.9, so the cutoff
    // for parallel lies between them.
    const auto at = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return GLine{{0, 0, 0}, {static_cast<float>(std::sin(radians)), 0, static_cast<float>(std::cos(radians))}};
    };
    EXPECT_FALSE(at(89.99).CrossPoint(unit, point));
    EXPECT_TRUE(at(89.9).CrossPoint(unit, point));
    EXPECT_FALSE((GLine{{0, 0, 0}, {1, 0, 0}}).CrossPoint(unit, point, &t));
}

TEST(ValueTypes, AVariantHoldsOneKindAndOwnsItsText) {
    _SVariant value;
    EXPECT_EQ(value.GetTag(), _SVariant::kEmpty);
    value.SetString("first");
    value.SetString("second");  // the first copy is freed
    EXPECT_STREQ(value.ToString(), "second");
    // Reading a kind the variant does not hold gives zero, false or null; nothing is converted.
    EXPECT_EQ(value.ToNumber(), 0.0);
    EXPECT_FALSE(value.ToBoolean());
    EXPECT_EQ(value.ToPointer(), nullptr);

    _SVariant copy = value;
    // The argument points into the variant's own text, so that text has to be copied before it is
    // freed.
    value.SetString(value.ToString());  // its own text
    EXPECT_STREQ(value.ToString(), "second");
    value.SetNumber(2.5);
    EXPECT_STREQ(copy.ToString(), "second");
    EXPECT_EQ(value.ToNumber(), 2.5);
    EXPECT_EQ(value.ToString(), nullptr);

    int target = 0;
    value.SetPointer(&target);
    EXPECT_EQ(value.ToPointer(), &target);
    value.SetBoolean(true);
    EXPECT_TRUE(value.ToBoolean());
    EXPECT_EQ(value.GetTag(), _SVariant::kBoolean);
    value.ClearVal();
    EXPECT_EQ(value.GetTag(), _SVariant::kEmpty);
    EXPECT_FALSE(value.ToBoolean());
}
