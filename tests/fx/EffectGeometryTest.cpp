/*
 * Exercises the helpers that turn effect descriptions into vertices, indices and points: quads,
 * rings, paraboloids, ribbons and trails, together with the number conversions that bound them.
 * Expected values are worked by hand or, for the bowl, computed by a separate Python build. The
 * tests call the helpers directly, without assets or rendering, and reuse output vectors between
 * calls, which also shows that a build replaces earlier contents. Extreme counts, NaN and
 * degenerate vectors check that results stay bounded or that an assertion stops the call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/log/MAssert.h"
#include "fx/kinds/EffectGeometry.h"
#include "support/base/FloatsNear.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;
using namespace Fennibar::effectgeometry;

namespace {

MVector3 Position(const SVertexEffect& v) {
    return {v.mX, v.mY, v.mZ};
}

// Copies the raw bytes, since reading them through a cast pointer could break alignment and
// aliasing rules.
std::vector<float> Floats(const Bytes& bytes) {
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

MSafeRefCountPtr<IMCurve> Line(std::initializer_list<MVector3> points) {
    auto curve = IMCurve::Create(IMCurve::kLerp);
    for (const MVector3& p : points) curve->GetKeyPoints().push_back(p);
    return curve;
}

}  // namespace

TEST(EffectGeometry, QuadsPutTheirPivotOnTheOrigin) {
    SVertexEffect quad[4];
    BuildQuad(1, 1, 0.5f, 0.5f, quad);
    const MVector3 centred[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    // V runs against y: the low edge has 1, the high edge 0.
    const float uv[][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(FloatsNear(Position(quad[i]), centred[i])) << i;
        EXPECT_EQ(quad[i].mU, uv[i][0]);
        EXPECT_EQ(quad[i].mV, uv[i][1]);
        EXPECT_EQ(quad[i].mColor, 0xFFFFFFFFu);
    }
    BuildQuad(4, 2, 0, 0, quad);
    EXPECT_TRUE(FloatsNear(Position(quad[0]), {0, 0, 0}));
    EXPECT_TRUE(FloatsNear(Position(quad[3]), {4, 2, 0}));
    // An adapted axis spans -1 .. 1 around the pivot's centre.
    BuildQuad(200, 100, 0.5f, 0.5f, quad, 1, 1);
    EXPECT_TRUE(FloatsNear(Position(quad[0]), {-1, -1, 0}));
}

TEST(EffectGeometry, RingsCloseTheirBandAndBoundTheirSegments) {
    MVector<SVertexEffect> band;
    const MBox box = BuildRing(36, 2, 1, 1, band);
    // 36 segments have 37 boundaries, since the first is repeated to close the ring, and each has
    // two vertices: 2 x 37 = 74.
    ASSERT_EQ(band.size(), 74u);
    EXPECT_TRUE(FloatsNear(Position(band[0]), {1, 0, 0}));
    EXPECT_TRUE(FloatsNear(Position(band[1]), {2, 1, 0}));
    // The tenth segment boundary lies at 100 degrees.
    const float c = std::cos(100 * 3.14159265f / 180), s = std::sin(100 * 3.14159265f / 180);
    // Index 21 is 2 x 10 + 1, the odd vertex of boundary 10. Odd vertices carry the radius 2 and
    // the height, even ones the radius 1 at y = 0.
    EXPECT_TRUE(FloatsNear(Position(band[21]), {2 * c, 1, 2 * s}));
    EXPECT_FLOAT_EQ(band[21].mU, 10.0f / 36);
    EXPECT_EQ(band[21].mV, 0);
    EXPECT_EQ(band[20].mV, 1);
    // The closing pair repeats the first position but has U = 1, so the texture runs on through
    // the last segment instead of back.
    EXPECT_TRUE(FloatsNear(Position(band[72]), Position(band[0]), 1e-5f));
    EXPECT_EQ(band[72].mU, 1);
    EXPECT_TRUE(FloatsNear(box.mMin, {-2, 0, -2}));
    EXPECT_TRUE(FloatsNear(box.mMax, {2, 1, 2}));

    // Here the radius of 3 belongs to the other edge of the band, and the box must still take the
    // larger one; the negative height lowers its minimum.
    EXPECT_TRUE(FloatsNear(BuildRing(8, 1, 3, -2, band).mMin, {-3, -2, -3}));
    // Counts are 64 bits wide so that 0xFFFFFFFF arrives as 4294967295 and meets the upper bound;
    // as a 32-bit int it would be -1 and shrink to one segment, which has 2 x 2 = 4 vertices.
    const struct {
        int64_t stored;
        size_t vertices;
    } counts[] = {{0, 4}, {-5, 4}, {1, 4}, {uint32_t(0xFFFFFFFF), 2 * (kMaxSegments + 1)}};
    for (const auto& c : counts) {
        BuildRing(c.stored, 2, 1, 0, band);
        EXPECT_EQ(band.size(), c.vertices) << c.stored;
        for (const SVertexEffect& v : band) ASSERT_TRUE(std::isfinite(v.mX) && std::isfinite(v.mZ)) << c.stored;
    }
}

TEST(EffectGeometry, ParaboloidsMatchAnIndependentBuild) {
    // The bowl as Python builds it from the same description.
    const NamedBytes built = RunFormats(R"(
import math
R, S, p, H = 3, 5, 1.0, 5.0
rmax = math.sqrt(H * p)
vertices = [(0, 0, 0, 0.5, 0.5)]
for i in range(R):
    z = (i + 1) * H / R
    r = math.sqrt(z * p)
    for j in range(S):
        t = j * 2 * math.pi / S
        x, y = r * math.cos(t), r * math.sin(t)
        vertices.append((x, y, z, x * 0.5 / rmax + 0.5, -y * 0.5 / rmax + 0.5))
indices = []
for k in range(1, S + 1):
    indices += [0, 1 if k == S else k + 1, k]
for i in range(R - 1):
    for j in range(S):
        a = 1 + i * S + j
        b = a + 1 if j < S - 1 else a - S + 1
        indices += [a, b, a + S] if j < S - 1 else [a, b, a + S]
        indices += [a + 1, a + S + 1, a + S] if j < S - 1 else [b, a + 1, a + S]
emit("vertices", b"".join(f32(*v) for v in vertices))
emit("indices", u16(*indices))
)");
    MVector<SVertexEffect> vertices;
    MVector<uint16_t> indices;
    BuildParaboloid(3, 5, 1, 5, vertices, indices);
    const std::vector<float> want = Floats(built.at("vertices"));
    ASSERT_EQ(vertices.size() * 5, want.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const SVertexEffect& v = vertices[i];
        const float have[] = {v.mX, v.mY, v.mZ, v.mU, v.mV};
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(have[k], want[i * 5 + k], 1e-5f) << i << " " << k;
    }
    const Bytes& wantIndices = built.at("indices");
    ASSERT_EQ(indices.size() * 2, wantIndices.size());
    // Exact comparison fixes the order and winding of the triangles too, including the seam where
    // the last slice meets the first.
    EXPECT_EQ(std::memcmp(indices.data(), wantIndices.data(), wantIndices.size()), 0);

    BuildParaboloid(10, 36, 1, 5, vertices, indices);
    EXPECT_EQ(vertices.size(), 361u);
    // The apex fan has 36 x 3 = 108 indices, and nine bands of 36 x 6 add 1944.
    EXPECT_EQ(indices.size(), 2052u);
    EXPECT_NEAR(vertices[1 + 9 * 36].mU, 1, 1e-6f) << "the rim at angle 0";
    EXPECT_NEAR(vertices[1 + 9 * 36].mV, 0.5f, 1e-6f);
    BuildParaboloid(1, 4, 1, 5, vertices, indices);
    EXPECT_EQ(indices.size(), 12u) << "one ring is the apex fan alone";

    // 256 x 256 + 1 = 65537 vertices are more than 16-bit indices can address, while 255 x 256 + 1
    // = 65281 fit. The product of the INT_MAX pair does not fit an int.
    for (const auto& [rings, slices] : {std::pair{0, 4}, {4, -1}, {256, 256}, {INT_MAX, INT_MAX}}) {
        EXPECT_FALSE(IsParaboloidDrawable(rings, slices));
        EXPECT_THROW(BuildParaboloid(rings, slices, 1, 5, vertices, indices), MAssertException);
    }
    EXPECT_TRUE(IsParaboloidDrawable(255, 256));
}

TEST(EffectGeometry, RibbonProfilesBlendThroughTheMiddle) {
    SRibbonProfile profile;
    profile.mSegments = 4;
    profile.mWidthStart = 1, profile.mWidthMiddle = 3, profile.mWidthEnd = 1;
    // Five key points put the middle at 2.5. Point 1 gets 1 + 2 x 1 / 2.5 = 1.8, point 3 gets 3 -
    // 2 x 0.5 / 2.5 = 2.6; the end width lies one step past the last point.
    const float widths[] = {1, 1.8f, 2.6f, 2.6f, 1.8f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(profile.GetWidth(i), widths[i]) << i;

    // Alpha runs on i + 1 over n = 5, h = 2.5: start 0, middle 1, end 0.
    profile.mAlphaStart = 0, profile.mAlphaMiddle = 1, profile.mAlphaEnd = 0;
    const int alphas[] = {102, 204, 204, 102, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(profile.GetAlpha(i), alphas[i], 1) << i << ", truncated from floats";
    profile.mAlphaByIndex = true;
    EXPECT_EQ(profile.GetAlpha(0), 20);  // 255 x 1/5 x 0.4
    profile.mAlphaStart = 9, profile.mAlphaMiddle = 9;
    EXPECT_EQ(profile.GetAlpha(1), 255) << "saturated";
    // NaN passes through the blend and must be caught before the conversion to an integer, which
    // is undefined for it.
    profile.mAlphaMiddle = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(profile.GetAlpha(1), 0);
}

TEST(EffectGeometry, RibbonPathsBendOntoTheirTargetAndStayFinite) {
    const auto curve = Line({{0, 0, 0}, {0, 0, 2}});
    MVector<MVector3> path;
    BendRibbonPath(*curve, 3, nullptr, 0, path);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(FloatsNear(path[1], {0, 0, 1}));

    const MVector3 target(4, 0, 0);
    BendRibbonPath(*curve, 3, &target, 0, path);
    // The path is turned from +z to +x and stretched by 4 / 2, so the middle point moves from (0,
    // 0, 1) to (2, 0, 0).
    EXPECT_TRUE(FloatsNear(path[2], {4, 0, 0})) << "the last key point lands on the target";
    EXPECT_TRUE(FloatsNear(path[1], {2, 0, 0}));

    const MVector3 along(0, 0, 6);  // angle 0: only stretched
    BendRibbonPath(*curve, 3, &along, 0, path);
    EXPECT_TRUE(FloatsNear(path[2], {0, 0, 6}));
    // Opposite vectors have a zero cross product, so it cannot supply the axis of the turn.
    const MVector3 behind(0, 0, -1);  // angle pi: turned about some perpendicular
    BendRibbonPath(*curve, 3, &behind, 0, path);
    EXPECT_TRUE(FloatsNear(path[2], {0, 0, -1}));
    // Nearly parallel vectors whose cosine rounds past 1 still give a path, not NaN.
    const MVector3 close(1e-7f, 0, 2.0000002f);
    BendRibbonPath(*curve, 3, &close, 0, path);
    for (const MVector3& p : path) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));

    // With a single point, spacing by count - 1 would divide by zero.
    BendRibbonPath(*Line({{1, 2, 3}}), 1, &target, 0, path);
    ASSERT_EQ(path.size(), 1u) << "one key point";
    for (const float v : {path[0].x, path[0].y, path[0].z}) EXPECT_TRUE(std::isfinite(v));
    BendRibbonPath(*Line({{0, 0, 0}, {0, 0, 0}}), 3, &target, 0, path);
    EXPECT_TRUE(FloatsNear(path[2], {0, 0, 0})) << "a last key point at the origin cannot be turned";
}

TEST(EffectGeometry, JitterMovesInnerPointsAcrossThePathByTheSeededRandoms) {
    const auto curve = Line({{0, 0, 0}, {0, 0, 2}});
    MVector<MVector3> path;
    // Fixes the C library's process-wide random sequence. The test depends on the order of the
    // draws: distance first, turn second.
    srand48(0);
    BendRibbonPath(*curve, 2, nullptr, 1, path);
    // After srand48(0): 366850414 sets the distance, 1610402240 the turn about the path.
    const double r1 = 366850414 / 2147483648.0 - 0.5, turn = 1610402240 / 2147483648.0 * 2 * 3.14159265358979;
    // The perpendicular of (0, 0, 2) is +y; a left-handed turn about +z takes it to (-sin, cos, 0).
    EXPECT_TRUE(FloatsNear(path[1] - MVector3(0, 0, 2), MVector3(-std::sin(turn), std::cos(turn), 0) * float(r1)));
}

TEST(EffectGeometry, ProgressiveRibbonsRevealAndEatTheirBand) {
    const struct {
        float time;
        int first, primitives;
    } cases[] = {{0, 0, 2}, {0.5f, 0, 4}, {1, 0, 8}, {9.9f, 0, 8}, {10, 2, 6}, {35, 6, 2}, {40, 8, 0}, {1e30f, 8, 0}};
    for (const auto& c : cases) {
        // Four segments make 8 primitives over 10 vertices. At 0.5 half of them show; at 35 three
        // segments are gone, so drawing starts at vertex 6 with 2 primitives left. From time 1 on,
        // first vertex and primitives add up to 8.
        const SRibbonWindow w = GetRibbonWindow(c.time, 1, 10, 3.4e38f, 4);
        EXPECT_EQ(w.mFirstVertex, c.first) << c.time;
        EXPECT_EQ(w.mPrimitives, c.primitives) << c.time;
    }
    const SRibbonWindow nan = GetRibbonWindow(std::numeric_limits<float>::quiet_NaN(), 1, 10, 3.4e38f, 4);
    EXPECT_EQ(nan.mPrimitives, 2);
    EXPECT_THROW(GetRibbonWindow(0, 0, 1, 1, 4), MAssertException);

    SVertexEffect band[10];
    // The window starts at vertex 2 and its 4 strip primitives reach vertex 7. V grows from the
    // head back over two segments, 0, 0.5, 1, times the scale of 2.
    ApplyRibbonUV(band, {2, 4}, 1, 2);
    EXPECT_EQ(band[6].mV, 0) << "the head";
    EXPECT_EQ(band[4].mV, 1);
    EXPECT_EQ(band[2].mV, 2) << "the tail, scaled";
    EXPECT_EQ(band[3].mU, 1);
    EXPECT_EQ(band[2].mU, 0);
}

TEST(EffectGeometry, RibbonsSpreadAcrossTheirAxisWithTheirProfile) {
    const MVector3 points[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    SRibbonProfile profile;
    profile.mWidthStart = profile.mWidthMiddle = profile.mWidthEnd = 2;
    SVertexEffect band[6];
    SpreadRibbon(points, {0, 1, 0}, profile, MMatrix::Identity, band);
    // Tangent +z crossed with +y: the side is -x, 2 wide, and the first edge lies half a side back.
    EXPECT_TRUE(FloatsNear(Position(band[0]), {1, 0, 0}));
    EXPECT_TRUE(FloatsNear(Position(band[1]), {-1, 0, 0}));
    EXPECT_TRUE(FloatsNear(Position(band[5]), {-1, 0, 2}));
    EXPECT_EQ(band[5].mColor >> 24, 255u);
    // An axis along the path falls back to a perpendicular of the axis.
    SpreadRibbon(points, {0, 0, 1}, profile, MMatrix::Identity, band);
    EXPECT_NEAR((Position(band[1]) - Position(band[0])).Size(), 2, 1e-5f);
}

TEST(EffectGeometry, TrailsBlendTheirSamples) {
    MVector3 start(9, 9, 9), end(9, 9, 9);
    const STrailSample one[] = {{0, {1, 0, 0}, {1, 1, 0}}};
    InterpolateTrail(one, 0.5f, start, end);
    EXPECT_TRUE(FloatsNear(start, {9, 9, 9})) << "one sample changes nothing";
    const STrailSample two[] = {{0, {0, 0, 0}, {0, 1, 0}}, {1, {2, 0, 0}, {2, 1, 0}}};
    InterpolateTrail(two, 0.25f, start, end);
    EXPECT_TRUE(FloatsNear(start, {0.5f, 0, 0}));
    EXPECT_TRUE(FloatsNear(end, {0.5f, 1, 0}));
    InterpolateTrail(two, 7, start, end);
    EXPECT_TRUE(FloatsNear(start, {2, 0, 0}));
    const STrailSample three[] = {{0, {0, 0, 0}, {}}, {1, {1, 0, 0}, {}}, {2, {3, 0, 0}, {}}};
    InterpolateTrail(three, 0.25f, start, end);
    // 0.25 of two segments is the middle of the first. The first sample stands in for its missing
    // neighbour, and the Catmull-Rom weights give (0.5 + 0.25) / 2 = 0.375, where a straight line
    // would give 0.5.
    EXPECT_TRUE(FloatsNear(start, {0.375f, 0, 0})) << "the spline of 0, 0, 1, 3 at 0.5, worked by hand";
    InterpolateTrail(three, 1, start, end);
    EXPECT_TRUE(FloatsNear(start, {3, 0, 0}));
}

TEST(EffectGeometry, FloatsBecomeSaturatedIntegers) {
    EXPECT_EQ(SaturatingInt(2.9), 2);
    EXPECT_EQ(SaturatingInt(-1.7), -1);
    EXPECT_EQ(SaturatingInt(1e30), INT_MAX);
    EXPECT_EQ(SaturatingInt(-1e30), INT_MIN);
    EXPECT_EQ(SaturatingInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(BoundSegments(0), 1);
    // The low 32 bits of 2^40 are zero, so narrowing before bounding would give 1 segment.
    EXPECT_EQ(BoundSegments(int64_t(1) << 40), kMaxSegments);
}
