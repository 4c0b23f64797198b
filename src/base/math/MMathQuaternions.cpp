// The MMath library: quaternions.
#include <algorithm>
#include <functional>

#include "base/math/Components.h"
#include "base/math/MMath.h"
#include "base/math/MVector3.h"

namespace Fennibar {

using namespace Components;

namespace {

/// Above this cosine two rotations are so close that a straight blend is more exact than dividing by the sine.
constexpr float kNearlyParallel = 0.9999f;

// Applies p first and then q, like the product of their matrices in that order; common algebraic
// notation would write it q * p.
SVector4 Product(const SVector4& p, const SVector4& q) {
    return {q.w * p.x + q.x * p.w + q.y * p.z - q.z * p.y, q.w * p.y - q.x * p.z + q.y * p.w + q.z * p.x,
            q.w * p.z + q.x * p.y - q.y * p.x + q.z * p.w, q.w * p.w - q.x * p.x - q.y * p.y - q.z * p.z};
}

// Negating the vector part reverses the rotation, and dividing by the squared length makes this a
// true inverse for lengths other than 1 too. A zero quaternion has none.
SVector4 Inverse(const SVector4& q) {
    return Divided(SVector4{-q.x, -q.y, -q.z, q.w}, Dot(q, q));
}

// Reads a unit q as (axis * sin(angle), cos(angle)) and returns axis * angle, where `angle` is
// half the angle of rotation. A half turn about z, (0, 0, 1, 0), gives (0, 0, pi / 2, 0).
SVector4 Ln(const MVector4& q) {
    const float angle = std::acos(q.w);
    return MVector4(q.XYZ() * (angle / std::sin(angle)), 0);
}

// The reverse of Ln: the length of the vector part is the angle, and the w passed in is ignored.
SVector4 Exp(const MVector4& q) {
    const float angle = q.XYZ().Size();
    return MVector4(q.XYZ() * (std::sin(angle) / angle), std::cos(angle));
}

SVector4 Slerp(const SVector4& from, SVector4 to, float t) {
    // At either end the input comes back untouched, so at t = 1 `to` keeps its own sign even where
    // the flip below would have changed it.
    if (std::abs(t) < kMathEpsilon) return from;
    if (std::abs(t - 1) < kMathEpsilon) return to;
    float cosine = Dot(from, to);
    // `to` and -to are the same rotation, and a negative cosine means that -to is the nearer one.
    // Without the flip the blend would take the long way round.
    if (cosine < 0) {
        to = Scaled(to, -1);
        cosine = -cosine;
    }
    float fromWeight = 1 - t, toWeight = t;
    if (cosine <= kNearlyParallel) {
        // Holds for unit quaternions. Halfway at cosine 0, the angle is pi / 2 and both weights
        // are sin(pi / 4) = 0.707, so the result has unit length again.
        const float sine = std::sqrt(1 - cosine * cosine);
        // Not atan(sine / cosine): a cosine of -0 would turn the angle round.
        const float angle = std::atan2(sine, cosine);
        fromWeight = std::sin((1 - t) * angle) / sine;
        toWeight = std::sin(t * angle) / sine;
    }
    return Each([=](float a, float b) { return fromWeight * a + toWeight * b; }, from, to);
}

/// q or -q (the same rotation), whichever lies nearer to the neighbour.
SVector4 NearestTo(const SVector4& neighbour, const SVector4& q) {
    const SVector4 sum = Each(std::plus(), neighbour, q), difference = Each(std::minus(), neighbour, q);
    return Dot(sum, sum) < Dot(difference, difference) ? Scaled(q, -1) : q;
}

// Multiplying by the inverse expresses both neighbours relative to `key`, where their logarithms
// can be added like vectors. The final product carries the result back.
SVector4 SquadControlPoint(const SVector4& previous, const SVector4& key, const SVector4& next) {
    const SVector4 inverse = Inverse(key);
    const SVector4 sum = Each(std::plus(), Ln(Product(next, inverse)), Ln(Product(previous, inverse)));
    return Product(Exp(Scaled(sum, -0.25f)), key);
}

}  // namespace

float MMathQuaternionLengthSq(const SVector4* q) {
    return Dot(*q, *q);
}

// Either output may be null. The axis is not normalised: its length is sin(angle / 2), so a turn
// of 60 degrees gives 0.5.
void MMathQuaternionToAxisAngle(const SVector4* q, SVector3* axis, float* angle) {
    // Rounding can leave the w of a unit quaternion just outside acos's domain.
    if (angle) *angle = 2 * std::acos(std::clamp(q->w, -1.0f, 1.0f));
    if (axis) *axis = {q->x, q->y, q->z};
}

SVector4* MMathQuaternionRotationMatrix(SVector4* out, const SMatrix* matrix) {
    const auto& m = matrix->m;
    // Solving for the largest component first keeps the division well away from zero.
    enum Largest { kW, kX, kY, kZ };
    // For a pure rotation these equal 4 * c * c - 1 with c = w, x, y and z. Their order must match
    // the enum, as the index picks the case below.
    const float candidates[] = {m[0][0] + m[1][1] + m[2][2], m[0][0] - m[1][1] - m[2][2], m[1][1] - m[0][0] - m[2][2],
                                m[2][2] - m[0][0] - m[1][1]};
    const float* largest = std::max_element(std::begin(candidates), std::end(candidates));
    // The largest component itself, at least 0.5 for a pure rotation. The identity gives a
    // candidate of 3, so s = 1 and f = 0.25.
    const auto s = float(std::sqrt(double(*largest + 1)) / 2);
    const float f = 0.25f / s;
    // Each sum or difference is four times a product of two components. Multiplying by f removes
    // the 4 and the factor s, so the three values that involve the largest component become the
    // other three components.
    const float wx = (m[1][2] - m[2][1]) * f, wy = (m[2][0] - m[0][2]) * f, wz = (m[0][1] - m[1][0]) * f;
    const float xy = (m[0][1] + m[1][0]) * f, xz = (m[2][0] + m[0][2]) * f, yz = (m[1][2] + m[2][1]) * f;
    switch (largest - candidates) {
        case kW: return Store(out, {wx, wy, wz, s});
        case kX: return Store(out, {s, xy, xz, wx});
        case kY: return Store(out, {xy, s, yz, wy});
        default: return Store(out, {xz, yz, s, wz});
    }
}

SVector4* MMathQuaternionRotationAxis(SVector4* out, const SVector3* axis, float angle) {
    return Store<SVector4>(out, MVector4(Scaled(Normalized(*axis), std::sin(angle / 2)), std::cos(angle / 2)));
}

// Same order of turns as MMathMatrixRotationYawPitchRoll: roll, pitch, yaw.
SVector4* MMathQuaternionRotationYawPitchRoll(SVector4* out, float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw / 2), cp = std::cos(pitch / 2), cr = std::cos(roll / 2);
    const float sy = std::sin(yaw / 2), sp = std::sin(pitch / 2), sr = std::sin(roll / 2);
    return Store(out, {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
                       cy * cp * cr + sy * sp * sr});
}

SVector4* MMathQuaternionMultiply(SVector4* out, const SVector4* q1, const SVector4* q2) {
    return Store(out, Product(*q1, *q2));
}

SVector4* MMathQuaternionNormalize(SVector4* out, const SVector4* q) {
    return MMathVec4Normalize(out, q);
}

SVector4* MMathQuaternionInverse(SVector4* out, const SVector4* q) {
    return Store(out, Inverse(*q));
}

SVector4* MMathQuaternionLn(SVector4* out, const SVector4* q) {
    return Store(out, Ln(*q));
}

SVector4* MMathQuaternionExp(SVector4* out, const SVector4* q) {
    return Store(out, Exp(*q));
}

SVector4* MMathQuaternionSlerp(SVector4* out, const SVector4* q1, const SVector4* q2, float t) {
    return Store(out, Slerp(*q1, *q2, t));
}

SVector4* MMathQuaternionSquad(SVector4* out, const SVector4* q1, const SVector4* a, const SVector4* b,
                               const SVector4* c, float t) {
    // The outer weight is 0 at t = 0 and t = 1, so the curve starts at q1 and ends at c. It peaks
    // at 0.5 halfway, where a and b pull hardest.
    return Store(out, Slerp(Slerp(*q1, *c, t), Slerp(*a, *b, t), 2 * t * (1 - t)));
}

SVector4* MMathQuaternionSquadSetup(SVector4* outA, SVector4* outB, SVector4* outC, const SVector4* q0,
                                    const SVector4* q1, const SVector4* q2, const SVector4* q3) {
    const SVector4 start = *q1;
    // All keys are read before an output is written, so outputs may overwrite them. `end` may be
    // -q2, so pass outC, not q2, to MMathQuaternionSquad along with outA and outB.
    const SVector4 before = NearestTo(start, *q0), end = NearestTo(start, *q2), after = NearestTo(*q2, *q3);
    *outB = SquadControlPoint(start, end, after);
    *outC = end;
    return Store(outA, SquadControlPoint(before, start, end));
}

SVector4* MMathQuaternionBaryCentric(SVector4* out, const SVector4* q1, const SVector4* q2, const SVector4* q3, float f,
                                     float g) {
    // f + g sets how far to go from q1, and g's share chooses between q2 and q3. With f = g = 0.25
    // both inner blends go halfway and are then mixed equally.
    return Store(out, Slerp(Slerp(*q1, *q2, f + g), Slerp(*q1, *q3, f + g), g / (f + g)));
}

}  // namespace Fennibar
