/*
 * Checks boxes, triangles, planes, spheres, 2D lines and curves against results worked out by
 * hand. Most cases use a box of side 1 around the origin, as it is or turned by an eighth of a
 * circle, so the distances come down to 0.5 and 0.70711. AssertionOf captures an assertion's
 * message and FloatsNear absorbs rounding where a turn or a transform is involved. The streaming
 * tests build their input with StreamBytes and also feed in bounds and counts that must be
 * refused.
 */
#include <gtest/gtest.h>

#include "base/geometry/IMCurve.h"
#include "base/geometry/MBox.h"
#include "base/stream/MIOException.h"
#include "support/base/AssertionOf.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

MBox UnitBox() {
    return {{}, 1, 1, 1};
}

MMatrix EighthTurnAboutY() {
    MMatrix m;
    MatrixRotationAxis(m, MVector3::UNIT_Y, kMathPi / 4);
    return m;
}

/// Little-endian words, then floats.
std::vector<unsigned char> StreamBytes(std::vector<uint32_t> words, std::initializer_list<float> floats) {
    // Floats are appended by their bit pattern, so one loop can split words and floats alike,
    // lowest byte first.
    for (const float value : floats) words.push_back(std::bit_cast<uint32_t>(value));
    std::vector<unsigned char> bytes;
    for (const uint32_t word : words) {
        for (const int shift : {0, 8, 16, 24}) bytes.push_back(uint8_t(word >> shift));
    }
    return bytes;
}

// Two sections of length 10 that meet at a right angle, so linear and spline interpolation differ
// between the points.
MSafeRefCountPtr<IMCurve> Elbow(int kind) {
    auto curve = IMCurve::Create(kind);
    curve->GetKeyPoints() = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    return curve;
}

}  // namespace

TEST(Box, EachFaceOfTheIndexTableLiesOnItsSide) {
    const MBox box({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(box.mCenter, MVector3(1, 2, 3));
    EXPECT_EQ(box.mSize, MVector3(2, 4, 6));
    // The 36 indices are six faces of two triangles, so i / 6 picks the face. For each face this
    // gives the axis it is perpendicular to and its coordinate there.
    const struct {
        int axis;
        float at;
    } sides[] = {{2, 0}, {2, 6}, {0, 0}, {0, 2}, {1, 4}, {1, 0}};
    for (int i = 0; i < 36; ++i) EXPECT_EQ(box.mVertices[MBox::mIndexBuf[i]][sides[i / 6].axis], sides[i / 6].at) << i;
}

TEST(Box, ImpossibleBoxesRaiseTheAssertion) {
    EXPECT_EQ(AssertionOf([] {
                  MBox({1, 0, 0}, {0, 1, 1});
              }),
              "Constructor 2: x:(1.000000,0.000000),y:(0.000000,1.000000),z:(0.000000,1.000000)");
    EXPECT_EQ(AssertionOf([] { MBox({}, 1, -1, 1); }), "");
    // NaN fails the range check as well, although it is neither above nor below anything.
    EXPECT_TRUE(AssertionOf([] { MBox({NAN, 0, 0}, 1, 1, 1); }).starts_with("Constructor 1: x:("));
    // A box that carries a transform cannot be tested against a triangle; the assertion has no
    // message.
    EXPECT_EQ(AssertionOf([] { UnitBox().GetTransformedBox({}).Intersect(MTriangle()); }), "");
}

TEST(Box, ATurnedBoxKeepsItsRangeUntilItIsAlignedAgain) {
    // The turn is kept in mTransform while size and range stay those of the unturned box. GetAABB
    // applies it, and the square's diagonal of 1.41421 becomes the extent in x and z.
    const MBox turned = UnitBox().GetTransformedBox(EighthTurnAboutY());
    EXPECT_EQ(turned.mSize, MVector3(1, 1, 1));
    EXPECT_EQ(turned.mTransform, EighthTurnAboutY());
    EXPECT_TRUE(FloatsNear(turned.GetAABB().mSize, {1.41421f, 1, 1.41421f}));
    EXPECT_EQ(turned.GetAABB().mTransform, MMatrix::Identity);
    // Scaling starts from the aligned box: half of 1.41421, doubled.
    EXPECT_TRUE(FloatsNear(turned.GetScaledBox(2).mMax, {1.41421f, 1, 1.41421f}));

    // The turned box contributes its real corners at -0.70711, not its stored range of -0.5.
    const MBox both = MBox::CreateBoundingBox(turned, MBox({0, 0, 0}, {3, 3, 3}));
    EXPECT_TRUE(FloatsNear(both.mMin, {-0.70711f, -0.5f, -0.70711f}));
    EXPECT_EQ(both.mMax, MVector3(3, 3, 3));
    // A box without any extent does not count, so the point at 9 leaves the result unchanged.
    EXPECT_EQ(MBox::CreateBoundingBox(MBox({9, 9, 9}, {9, 9, 9}), UnitBox()).mMax, UnitBox().mMax);
}

TEST(Box, BoundsInterleavedVertices) {
    const float vertices[] = {99, 1, 5, -3, 99, 4, 2, 6, 99, 2, 3, 0};
    // Three vertices, 16 bytes apart, with the position 4 bytes in. That gives (1,5,-3), (4,2,6)
    // and (2,3,0); a 99 in the result would mean a wrong offset or stride.
    const MBox box = MBox::CreateBoundingBox(vertices, 16, 3, 4);
    EXPECT_EQ(box.mMin, MVector3(1, 2, -3));
    EXPECT_EQ(box.mMax, MVector3(4, 5, 6));
    // With no vertices the pointer is not read.
    EXPECT_EQ(MBox::CreateBoundingBox(nullptr, 16, 0, 4).mMax, MVector3());
}

TEST(Box, LinesMeetTheNearestFace) {
    const MMathLine ray({0, 0, -5}, {0, 0, 1});
    float distance = 0;
    EXPECT_TRUE(UnitBox().Intersect(ray, &distance));
    EXPECT_FLOAT_EQ(distance, 4.5f);
    EXPECT_TRUE(
        UnitBox().GetTransformedBox(EighthTurnAboutY()).Intersect(MMathLine({0.6f, 0, -5}, {0, 0, 1}), &distance));
    // At x = 0.6 the slanted face lies 0.70711 - 0.6 = 0.10711 in front of the centre, so the
    // distance from -5 is about 4.893. The unturned box ends at 0.5 and is missed by the same
    // line.
    EXPECT_NEAR(distance, 5 - (0.70711f - 0.6f), 1e-4);
    EXPECT_FALSE(UnitBox().Intersect(MMathLine({0.6f, 0, -5}, {0, 0, 1}), nullptr));
    // A box that is flat in one direction is still hit through its remaining face. With two sizes
    // at zero no face is left to meet.
    EXPECT_TRUE(MBox({}, 1, 1, 0).Intersect(ray, nullptr));
    EXPECT_FALSE(MBox({}, 1, 0, 0).Intersect(ray, nullptr));
}

TEST(Box, SegmentsMustReachIt) {
    // The last two cases both pass the corner at (-0.5, 0.5). One misses it by about 0.7, the
    // other by about 0.035, which the test's tolerance still takes as a hit.
    const struct {
        const char* what;
        MVector3 from, to;
        bool hit;
    } cases[] = {
        {"through", {-2, 0, 0}, {2, 0, 0}, true},        {"back through", {0, 2, 0.2f}, {0, -2, 0}, true},
        {"from inside", {0, 0, 0}, {9, 9, 9}, true},     {"stops short", {-2, 0, 0}, {-0.6f, 0, 0}, false},
        {"past a corner", {-2, 0, 0}, {0, 2, 0}, false}, {"within the margin", {-1.05f, 0, 0}, {0, 1.05f, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(UnitBox().Intersect(c.from, c.to), c.hit) << c.what;
}

TEST(Box, OverlapsWithBoxesPlanesAndTriangles) {
    const MBox box({10, 10, 10}, 1, 1, 1);
    // The faces meet exactly at 10.5, and touching counts as overlap. In the next case there is a
    // gap of 0.1.
    EXPECT_TRUE(box.Intersect(MBox({11, 10, 10}, 1, 1, 1)));
    EXPECT_FALSE(box.Intersect(MBox({10, 10, 11.1f}, 1, 1, 1)));
    EXPECT_TRUE(box.IsBoxInside(box));
    EXPECT_FALSE(box.IsBoxInside(box.GetScaledBox(1.1f)));
    EXPECT_TRUE(box.Intersect(MPlane({0, -1, 0}, 11)));
    EXPECT_FALSE(box.Intersect(MPlane({0, -1, 0}, 11.1f)));

    const struct {
        const char* what;
        MVector3 p, q, r;
        bool hit;
    } cases[] = {
        {"cuts through", {-5, -5, 0}, {5, -5, 0}, {0, 5, 0}, true},
        {"apart on an axis", {-5, -5, 0.6f}, {5, -5, 0.6f}, {0, 5, 0.6f}, false},
        {"apart by its plane", {9, 0, 0}, {0, 9, 0}, {0, 0, 9}, false},
        {"apart by an edge", {5, 0, 0}, {0, 5, 0}, {5, 5, 0}, false},
    };
    // The triangles are given relative to the box's centre, so the box must be taken at its place
    // and not at the origin. In the edge case the bounds overlap and the triangle's plane cuts the
    // box; just the edge x + y = 5 separates them, since the box reaches no further than 1.
    const MVector3 at = box.mCenter;
    for (const auto& c : cases) EXPECT_EQ(box.Intersect(MTriangle(at + c.p, at + c.q, at + c.r)), c.hit) << c.what;
}

TEST(Primitives, ATriangleIsHitFromBothSidesAndBehind) {
    const MTriangle triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    MVector3 tuv;
    // The distance is measured in lengths of the direction: 6 units at 2 each make 3. The point
    // (1, 2) lies at 1/4 and 2/4 along the two sides of length 4.
    ASSERT_TRUE(triangle.Intersect({{1, 2, 6}, {0, 0, -2}}, tuv.x, tuv.y, tuv.z));
    EXPECT_EQ(tuv, MVector3(3, 0.25f, 0.5f));
    // Pointing away gives a negative distance and still counts as a hit.
    ASSERT_TRUE(triangle.Intersect({{1, 2, 6}, {0, 0, 2}}, tuv.x, tuv.y, tuv.z));
    EXPECT_EQ(tuv, MVector3(-3, 0.25f, 0.5f));
    // 3/4 and 2/4 add up to more than 1, so the point is past the slanted side. The last line runs
    // within the triangle's plane and is no hit.
    EXPECT_FALSE(triangle.Intersect({{3, 2, 6}, {0, 0, 1}}, tuv.x, tuv.y, tuv.z));
    EXPECT_FALSE(triangle.Intersect({{1, 1, 0}, {1, 0, 0}}, tuv.x, tuv.y, tuv.z));
}

TEST(Primitives, PlanesAndSpheresFollowATransform) {
    EXPECT_TRUE(FloatsNear(MPlane({0, 0, 2}, {3, 0, 2}, {0, 3, 2}), {{0, 0, 1}, 2}));
    MMatrix m;
    MakeTransformMatrix({3, 3, 3}, MMatrix::Identity, {0, 0, 6}, m);
    // The normal of length 3 comes back with length 1, and the offset follows scale and shift.
    EXPECT_TRUE(FloatsNear(MPlane({0, 0, 3}, -3).TransformBy(m), {{0, 0, 1}, -9}));
    EXPECT_TRUE(FloatsNear(MPlane({0, 0, 3}, -3).TransformBy(SMatrix{}), {{0, 0, 3}, -3}));
    // The centre is scaled and then moved, (1,0,0) to (3,0,6), and the radius grows from 2 to 6.
    EXPECT_TRUE(FloatsNear(MSphere({1, 0, 0}, 2).GetTransformedSphere(m), {{3, 0, 6}, 6}));
}

TEST(Primitives, OnlyTheFirstSegmentBoundsACrossing) {
    SVector2 point;
    // A line is a direction followed by a point, here y = x and the vertical x = 5. Parallel lines
    // have no crossing.
    EXPECT_TRUE(MLine2D::Line2DIntersection({{1, 1}, {0, 0}}, {{0, 2}, {5, -1}}, point));
    EXPECT_EQ(point, (SVector2{5, 5}));
    EXPECT_FALSE(MLine2D::Line2DIntersection({{1, 1}, {0, 0}}, {{2, 2}, {5, -1}}, point));
    EXPECT_FALSE(MSegement2D::Segement2DIntersection({{0, 0}, {1, 0}}, {{5, -1}, {5, 1}}, point));
    // The second segment ends well above the first, but it is extended to a full line. In the case
    // before, the crossing at x = 5 lies past the end of the first segment, which does bound it.
    EXPECT_TRUE(MSegement2D::Segement2DIntersection({{0, 0}, {1, 0}}, {{0.5f, 5}, {0.5f, 6}}, point));
    EXPECT_EQ(point, (SVector2{0.5f, 0}));
}

TEST(Primitives, BoundsStreamAsPlainFloats) {
    // The box is its two corners and the sphere its centre and radius. Centre and size of the box
    // are not stored but worked out on reading, here (1, 2, 3).
    const auto bytes = StreamBytes({}, {0, 0, 0, 2, 4, 6, 1, 2, 3, 9});
    MBox box;
    MSphere sphere;
    MemoryStream in(bytes), out;
    in << box << sphere;
    EXPECT_EQ(box.mCenter, sphere.mCenter);
    EXPECT_EQ(sphere.mRadius, 9);
    out << box << sphere;
    EXPECT_EQ(out.Bytes(), bytes);

    MemoryStream inverted(StreamBytes({}, {5, 0, 0, 2, 4, 6}));
    EXPECT_THROW(inverted << box, MAssertException);
    // Finite corners whose distance a float cannot hold would give a box of infinite size and NaN corners.
    MemoryStream unmeasurable(StreamBytes({}, {-3e38f, 0, 0, 3e38f, 1, 1}));
    EXPECT_THROW(unmeasurable << box, MIOException);
    // The y size is 0, but adding the two corners for the centre gives 6e38, beyond the largest
    // float of about 3.4e38. The widest box below spans 3.4e38 and just fits.
    MemoryStream furthest(StreamBytes({}, {0, 3e38f, 0, 1, 3e38f, 1}));
    EXPECT_THROW(furthest << box, MIOException) << "a centre beyond the floats";
    MemoryStream widest(StreamBytes({}, {-1.7e38f, 0, 0, 1.7e38f, 1, 1}));
    EXPECT_NO_THROW(widest << box);
}

TEST(Curve, IsSampledEvenlyAndClamped) {
    // With two sections, t = 0.25 is the middle of the first. The spline repeats the end point as
    // its missing neighbour, so y there is -10 / 16 = -0.625. Values outside 0 to 1 are clamped,
    // and NaN counts as the start.
    const struct {
        float t;
        MVector3 linear, spline;
    } cases[] = {
        {-1, {0, 0, 0}, {0, 0, 0}},     {NAN, {0, 0, 0}, {0, 0, 0}},   {0.25f, {5, 0, 0}, {5, -0.625f, 0}},
        {0.5f, {10, 0, 0}, {10, 0, 0}}, {1, {10, 10, 0}, {10, 10, 0}}, {7, {10, 10, 0}, {10, 10, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Elbow(IMCurve::kLerp)->Clone()->Interpolate(c.t), c.linear) << c.t;
        EXPECT_EQ(Elbow(IMCurve::kCatmullRom)->Clone()->Interpolate(c.t), c.spline) << c.t;
    }
    const auto single = IMCurve::Create(IMCurve::kCatmullRom);
    EXPECT_EQ(single->Interpolate(0.5f), MVector3());
    single->GetKeyPoints().push_back({1, 2, 3});
    // One point makes no section, and the answer is the zero vector, not that point.
    EXPECT_EQ(single->Interpolate(0.5f), MVector3());
}

TEST(Curve, StreamsAsKindCountAndPoints) {
    auto curve = Elbow(IMCurve::kCatmullRom);
    MemoryStream out;
    out << curve;
    EXPECT_EQ(out.Bytes(), StreamBytes({2, 3}, {0, 0, 0, 10, 0, 0, 10, 10, 0}));

    // Starts as the other kind, so the equal samples below show that the kind was read too and the
    // old points were replaced.
    auto loaded = Elbow(IMCurve::kLerp);
    MemoryStream in(out.Bytes());
    in << loaded;
    EXPECT_EQ(loaded->GetKeyPoints().size(), 3u);
    EXPECT_EQ(loaded->Interpolate(0.25f), curve->Interpolate(0.25f));

    // Kind 1 raises the assertion. The other input has a valid kind but a count far beyond the 12
    // bytes that follow. After both failures loaded still is the curve it was, although a
    // different kind had been read.
    MemoryStream unusedKind(StreamBytes({1, 0}, {})), hugeCount(StreamBytes({0, 0x7FFFFFFF}, {1, 2, 3}));
    EXPECT_THROW(unusedKind << loaded, MAssertException);
    EXPECT_THROW(hugeCount << loaded, MIOException);
    EXPECT_EQ(loaded->GetKind(), IMCurve::kCatmullRom);
}
