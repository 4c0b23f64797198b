/*
 * Turns draws from one shared lrand48 sequence into directions, angles and ranged values, and
 * converts floats to integers without undefined casts. The random functions all draw through
 * MFrand, so adding, dropping or reordering a draw changes the values that later callers get. The
 * conversions draw nothing.
 */
#include "fx/particles/MParticleRandom.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "base/math/MMatrix.h"

namespace Fennibar {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kDirectionTolerance = 1e-8f;

}  // namespace

float MFrand() {
    return static_cast<float>(lrand48()) * 0x1p-31f;
}

float _RandomHalf() {
    return MFrand() - 0.5f;
}

MVector3 _RandomDirection() {
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // would be unspecified.
    const float a = kTwoPi * MFrand();
    const float b = kTwoPi * MFrand();
    return MVector3(std::sin(a), std::cos(a), std::cos(a) * std::tan(b)).SafeNormal(kDirectionTolerance);
}

MVector3 _FixeDirectionWithRandomAngle(const MVector3& direction, float minAngle, float maxAngle) {
    MMatrix turn;
    MatrixRotationAxis(turn, direction, kTwoPi * MFrand());
    const MVector3 side = turn.TransformNormal(direction.GetPerpendicular()).XYZ().SafeNormal(kDirectionTolerance);
    // The side is perpendicular to the direction, so the turn about it equals the tilt.
    MatrixRotationAxis(turn, side, minAngle + MFrand() * (maxAngle - minAngle));
    return turn.TransformNormal(direction).XYZ().SafeNormal(kDirectionTolerance);
}

MVector3 _FixeDirectionWithRandomAngle(const MVector3& direction, float maxAngle) {
    return _FixeDirectionWithRandomAngle(direction, 0, maxAngle);
}

float RandomBetween(float min, float max) {
    return min + MFrand() * (max - min);
}

int TruncateSaturated(float x) {
    if (std::isnan(x)) return 0;
    // The int maximum becomes 2147483648 as a float, so >= also stops that value, which the cast
    // cannot hold.
    if (x >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// 2.5 gives ceil(2.0) = 2, 2.6 gives 3 and -2.5 gives -3.
int RoundHalfDown(float x) {
    return TruncateSaturated(std::ceil(x - 0.5f));
}

uint8_t UnitToByte(float x) {
    const float scaled = x * 255;
    // The negated test also catches NaN, for which each comparison is false.
    if (!(scaled > 0)) return 0;
    if (scaled >= 255) return 255;
    return static_cast<uint8_t>(scaled);
}

}  // namespace Fennibar
