/*
 * Converts colours between bytes, floats and a packing with a shared exponent, and makes colours
 * from a hue. Every float that becomes a channel byte passes through ToByte. ToRGBE and FromRGBE
 * mirror each other and must keep the same exponent bias and byte scale. MakeRandomColor runs
 * through FGetHSV, which blends a pure hue with white and then dims it.
 */
#include "base/math/MColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/math/MVector3.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

constexpr float kByteMax = 255;
constexpr int kExponentBias = 128;

/// Truncated and clamped; not a number gives 0.
uint8_t ToByte(float value) {
    // The comparison is false for not a number, and the clamp precedes the cast because converting
    // an out-of-range float is undefined.
    return value > 0 ? uint8_t(std::min(value, kByteMax)) : 0;
}

/// Red to green to blue and back, a third of the byte's range each.
MVector3 PureHue(int hue) {
    constexpr int kGreen = 85, kBlue = 170, kRedAgain = 255;
    constexpr float kThird = 85, kBlueFade = 84;
    if (hue <= kGreen) return {float(kGreen - hue) / kThird, float(hue) / kThird, 0};
    if (hue <= kBlue) return {0, float(kBlue - hue) / kThird, float(hue - kGreen) / kThird};
    // This third starts at 171, so dividing by 84 lets blue begin at exactly 1: hue 171 gives
    // (1/85, 0, 1) and 255 gives pure red.
    return {float(hue - kBlue) / kThird, 0, float(kRedAgain - hue) / kBlueFade};
}

/// Roughly a square root, so that the dark values are lifted.
float Brightness(uint8_t value) {
    constexpr float kBoost = 1.4f, kGain = 0.7f, kSoftening = 0.01f;
    const float boosted = value * kBoost / kByteMax;
    // The softening term avoids 0/0 at value 0. Full value stays below 1: 255 gives 0.98 / 1.193,
    // about 0.82, while 64 gives about 0.41.
    return std::clamp(boosted * kGain / (std::sqrt(boosted) + kSoftening), 0.0f, 1.0f);
}

}  // namespace

MColor::MColor(const MLinearColor& color)
    : b(ToByte(color.b * kByteMax)),
      g(ToByte(color.g * kByteMax)),
      r(ToByte(color.r * kByteMax)),
      a(ToByte(color.a * kByteMax)) {}

MLinearColor MColor::FromRGBE() const {
    // Exponent byte 0 stands for black, which is what ToRGBE returns for colours too dark to
    // scale.
    if (a == 0) return MLinearColor::Black;
    const float scale = std::ldexp(1 / kByteMax, a - kExponentBias);
    return {r * scale, g * scale, b * scale, 1};
}

uint32_t MColor::MakeRandomColor() {
    constexpr double kToUnitRange = 0x1p-31;
    // lrand48 stays below 2^31, so the hue runs from 0 to 254.
    const auto hue = uint8_t(double(lrand48()) * kToUnitRange * kByteMax);
    return MLinearColor::FGetHSV(hue, 0, UINT8_MAX).Quantize();
}

MLinearColor& MLinearColor::operator+=(const MLinearColor& other) {
    return *this = {r + other.r, g + other.g, b + other.b, a + other.a};
}

MLinearColor& MLinearColor::operator/=(float divisor) {
    const float k = 1 / divisor;
    return *this = {r * k, g * k, b * k, a * k};
}

MColor MLinearColor::ToRGBE() const {
    constexpr double kDarkest = 1e-32;
    const double brightest = std::max({r, g, b});
    MColor packed;
    if (brightest < kDarkest) return packed;

    int exponent = 0;
    // Equals 255 / 2^exponent, which puts the brightest channel between half and full range. For
    // (1, 0.5, 0) the exponent is 1 and the scale 127.5, giving bytes 127, 63, 0 and 129.
    const auto scale = float(std::frexp(brightest, &exponent) / brightest * kByteMax);
    packed.r = ToByte(r * scale);
    packed.g = ToByte(g * scale);
    packed.b = ToByte(b * scale);
    packed.a = uint8_t(std::clamp(exponent, -kExponentBias, kExponentBias - 1) + kExponentBias);
    return packed;
}

MLinearColor MLinearColor::Desaturate(float amount) const {
    // The weights add up to 1, so a grey keeps its brightness.
    constexpr MVector3 kLuminance{0.3f, 0.59f, 0.11f};
    const float grey = kLuminance | MVector3(r, g, b);
    const auto blend = [amount](float from, float to) { return from + (to - from) * amount; };
    return {blend(r, grey), blend(g, grey), blend(b, grey), blend(a, 0)};
}

MString MLinearColor::ToString() const {
    return MString::Printf("R:%f G:%f B:%f A:%f", r, g, b, a);
}

MLinearColor MLinearColor::FGetHSV(uint8_t hue, uint8_t saturation, uint8_t value) {
    MVector3 color;
    color.Lerp(PureHue(hue), {1, 1, 1}, saturation / kByteMax);
    color *= Brightness(value);
    return {color.x, color.y, color.z, 1};
}

MStream& operator<<(MStream& stream, MLinearColor& color) {
    return stream << color.r << color.g << color.b << color.a;
}

}  // namespace Fennibar
