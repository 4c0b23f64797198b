/*
 * Checks vector arithmetic, splines, strided arrays, the Fresnel term and colour conversion
 * against values worked out by hand. The tests share no state. Several of them pin down
 * conventions a caller depends on, such as what a tolerance is compared with, how ties are
 * resolved, and that floats are truncated to bytes instead of rounded.
 */
#include <gtest/gtest.h>

#include "base/math/MColor.h"
#include "base/math/MMath.h"
#include "base/math/MMatrix.h"
#include "support/base/FloatsNear.h"

using namespace Fennibar;

TEST(Vector, ProductsAndLengths) {
    const MVector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a ^ b, MVector3(27, 6, -13));
    EXPECT_EQ(a | b, 12);
    EXPECT_EQ(MVector3(2, 3, 6).Size(), 7);

    const SVector4 u{1, 2, 3, 4}, v{0, 1, -1, 2}, w{3, 0, 1, 1};
    SVector4 cross;
    // The result is perpendicular to all three inputs; with u, for example, -5 - 54 + 3 + 56 = 0.
    MMathVec4Cross(&cross, &u, &v, &w);
    EXPECT_EQ(cross, (SVector4{-5, -27, 1, 14}));
}

TEST(Vector, NormalisingRefusesWhatIsTooShort) {
    MVector3 v(0, 3, 4), zero;
    EXPECT_TRUE(v.Normalize());
    EXPECT_TRUE(FloatsNear(v, {0, 0.6f, 0.8f}));
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero, MVector3());

    // One tolerance is of the length, the other of its square.
    MVector3 shortOne(0.25f, 0, 0);
    // SafeNormal compares the squared length, 0.0625, with 0.1 and gives the zero vector.
    // Normalize compares the length, 0.25, and succeeds.
    EXPECT_EQ(shortOne.SafeNormal(0.1f), MVector3());
    EXPECT_EQ(shortOne.SafeNormal(), MVector3::UNIT_X);
    EXPECT_TRUE(shortOne.Normalize(0.1f));
}

TEST(Vector, PerpendicularSwapsTheTwoLargestComponents) {
    // The largest component moves unchanged, the second largest moves negated, and the smallest
    // becomes 0, so the dot product cancels. Among equal components the later one counts as
    // larger, hence (0,1,-1) for (1,1,1).
    const struct {
        MVector3 v, perpendicular;
    } cases[] = {
        {{1, 2, 3}, {0, 3, -2}}, {{3, -2, 1}, {2, 3, 0}}, {{-5, 1, 2}, {-2, 0, -5}}, {{2, 3, 1}, {3, -2, 0}},
        {{1, 1, 1}, {0, 1, -1}}, {{1, 1, 0}, {1, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_TRUE(FloatsNear(c.v.GetPerpendicular(), c.perpendicular, 0));
}

TEST(Vector, HomogenousKeepsATinyWAwayFromZero) {
    // A w closer to zero than 1e-8 is replaced by 1e-8 of the same sign, which gives 1e8. Floats
    // of that size are 8 apart, hence the tolerance of 16.
    const struct {
        MVector4 v, expected;
        float tolerance;
    } cases[] = {{{2, 4, 6, 2}, {1, 2, 3, 1}, 0},
                 {{1, 0, 0, 1e-9f}, {1e8f, 0, 0, 1}, 16},
                 {{1, 0, 0, -1e-9f}, {-1e8f, 0, 0, 1}, 16}};
    for (auto c : cases) {
        c.v.Homogenous();
        EXPECT_TRUE(FloatsNear(c.v, c.expected, c.tolerance));
    }
}

TEST(Vector, SplinesReproduceThePolynomialsOfTheirDegree) {
    const auto curve = [](float s) { return MVector3(s, s * s, s * s * s); };
    MVector3 point;
    // The tangents are the derivatives (1, 2s, 3s^2) at both ends, and those fix a cubic
    // completely.
    point.Hermit(curve(0), {1, 0, 0}, curve(1), {1, 2, 3}, 0.3f);
    EXPECT_TRUE(FloatsNear(point, curve(0.3f)));

    SVector2 onParabola;
    // The curve runs between the second and third point, here from x = 0 to 1.
    onParabola.CatmullRom({-1, 1}, {0, 0}, {1, 1}, {2, 4}, 0.3f);
    EXPECT_TRUE(FloatsNear(onParabola, {0.3f, 0.09f}));

    const SVector4 p1{1, 1, 1, 1}, p2{3, 1, 1, 5}, p3{1, 5, 1, 9};
    SVector4 inside;
    EXPECT_EQ(*MMathVec4BaryCentric(&inside, &p1, &p2, &p3, 0.5f, 0.25f), (SVector4{2, 2, 1, 5}));
}

TEST(Vector, ArrayStridesAreCutToWholeElements) {
    MMatrix move;
    MatrixTranslation(move, 10, 20, 30);
    const SVector2 in[] = {{1, 2}, {-1, -1}, {3, 4}};
    SVector4 out[2];
    // The strides of 19 and 23 bytes are cut to 16 each, so the input advances by two elements and
    // skips (-1,-1).
    MMathVec2TransformArray(out, sizeof(SVector4) + 3, in, 2 * sizeof(SVector2) + 7, &move, 2);
    EXPECT_EQ(out[0], (SVector4{11, 22, 30, 1}));
    EXPECT_EQ(out[1], (SVector4{13, 24, 30, 1}));
}

TEST(Optics, FresnelTermOfGlass) {
    EXPECT_NEAR(MMathFresnelTerm(1, 1.5f), 0.04f, 1e-6);
    EXPECT_NEAR(MMathFresnelTerm(std::sqrt(0.5f), 1.5f), 0.05024f, 1e-5);
    EXPECT_NEAR(MMathFresnelTerm(0, 1.5f), 1, 1e-6);
}

TEST(Color, BytesAndFloatsConvertByTruncation) {
    const MColor packed(0x80FF4020);
    EXPECT_EQ((std::bit_cast<std::array<uint8_t, 4>>(packed)), (std::array<uint8_t, 4>{0x20, 0x40, 0xFF, 0x80}));
    EXPECT_TRUE(FloatsNear(MLinearColor(packed), {1, 0.2509804f, 0.1254902f, 0.5019608f}));
    EXPECT_EQ(MLinearColor(1.5f, -0.2f, 0.5f, 1).Quantize(), 0xFFFF007Fu);
    // NaN and large negative values give 0, and infinity gives 255.
    EXPECT_EQ(MLinearColor(NAN, INFINITY, -1e30f, 0).Quantize(), 0x0000FF00u);
    EXPECT_EQ(MLinearColor::White.ToString(), "R:1.000000 G:1.000000 B:1.000000 A:1.000000");
}

TEST(Color, SharedExponentPacking) {
    EXPECT_EQ(MLinearColor::Black.ToRGBE().ToARGB(), 0u);
    // The largest channel fixes the shared exponent: 1 = 0.5 * 2^1 is stored as 0x81, 128 + 1, and
    // 0.5 * 255 is cut to 0x7F. An exponent byte of 0 means black whatever the other bytes hold.
    EXPECT_EQ(MLinearColor(1, 0.5f, 0.25f).ToRGBE().ToARGB(), 0x817F3F1Fu);
    EXPECT_TRUE(FloatsNear(MColor(0x817F3F1F).FromRGBE(), {0.996f, 0.494f, 0.243f, 1}, 1e-3f));
    EXPECT_EQ(MColor(0x00FFFFFF).FromRGBE(), MLinearColor::Black);
}

TEST(Color, BlendsTowardsGrey) {
    const MLinearColor red(1, 0, 0, 0.5f);
    EXPECT_TRUE(FloatsNear(red.Desaturate(1), {0.3f, 0.3f, 0.3f, 0}));
    EXPECT_EQ(red.Desaturate(0), red);
    SColor out;
    EXPECT_TRUE(FloatsNear(*MMathColorAdjustSaturation(&out, &red, 0), {0.2125f, 0.2125f, 0.2125f, 0.5f}));
    // Contrast scales the distance from 0.5: the red 1 becomes 0.75 and the zeros 0.25. Alpha is
    // kept here, whereas Desaturate blends it towards 0.
    EXPECT_TRUE(FloatsNear(*MMathColorAdjustContrast(&out, &red, 0.5f), {0.75f, 0.25f, 0.25f, 0.5f}));
}

TEST(Color, HuesGoRoundFromRedThroughGreenAndBlue) {
    constexpr float kFull = 0.82131f;  // 1.4 * 0.7 / (sqrt(1.4) + 0.01)
    // A hue byte spans three sections of 85 steps, and 171 is one step past blue, hence the trace
    // of red. The second argument works as whiteness: 0 is the pure hue, 255 is white.
    EXPECT_TRUE(FloatsNear(MLinearColor::FGetHSV(0, 0, 255), {kFull, 0, 0, 1}));
    EXPECT_TRUE(FloatsNear(MLinearColor::FGetHSV(85, 0, 255), {0, kFull, 0, 1}));
    EXPECT_TRUE(FloatsNear(MLinearColor::FGetHSV(171, 0, 255), {kFull / 85, 0, kFull, 1}));
    EXPECT_TRUE(FloatsNear(MLinearColor::FGetHSV(40, 255, 255), {kFull, kFull, kFull, 1}));

    const MColor random(MColor::MakeRandomColor());
    EXPECT_EQ(random.a, 255);
    // Going round the hues moves brightness from one channel to the next, so the sum stays near
    // kFull. Truncation takes less than 1 from each channel.
    EXPECT_NEAR(random.r + random.g + random.b, kFull * 255, 3);
}
