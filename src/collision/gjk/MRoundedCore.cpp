#include "collision/gjk/MRoundedCore.h"

#include <algorithm>
#include <cmath>

#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

/// How far a transform's rows may stray from a rotation with a uniform scale, relative to the squared scale.
constexpr float kSimilarityTolerance = 1e-5f;

/// The scale of a transform made of a rotation, a uniform scale and a translation; 0 for any other transform, whose
/// supports then stand as they are.
float UniformScale(const MMatrix& m) {
    if (HasIdentityRotation(m)) return 1;
    const MVector3 r0(m.m[0][0], m.m[0][1], m.m[0][2]), r1(m.m[1][0], m.m[1][1], m.m[1][2]),
        r2(m.m[2][0], m.m[2][1], m.m[2][2]);
    const float s = r0.SizeSquared(), tolerance = s * kSimilarityTolerance;
    const bool similar = std::fabs(r1.SizeSquared() - s) <= tolerance && std::fabs(r2.SizeSquared() - s) <= tolerance &&
                         std::fabs(r0 | r1) <= tolerance && std::fabs(r0 | r2) <= tolerance &&
                         std::fabs(r1 | r2) <= tolerance;
    return similar ? MSqrt(s) : 0;
}

struct Vector3d {
    double x = 0, y = 0, z = 0;

    Vector3d() = default;
    explicit Vector3d(const MVector3& v) : x(v.x), y(v.y), z(v.z) {}
    Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator*(double k) const { return {x * k, y * k, z * k}; }
    double operator|(const Vector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3d operator^(const Vector3d& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    MVector3 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

/// A unit direction across both segments, for cores that meet: the normal of the plane of their directions, else
/// any direction across the one that has a length.
Vector3d AcrossBoth(const Vector3d& d1, const Vector3d& d2) {
    Vector3d across = d1 ^ d2;
    if ((across | across) == 0) {
        const Vector3d& along = (d1 | d1) > 0 ? d1 : d2;
        across = along ^ (std::fabs(along.x) <= std::fabs(along.y) ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0));
        if ((across | across) == 0) across = {1, 0, 0};
    }
    return across * (1 / std::sqrt(across | across));
}

}  // namespace

MRoundedCore::MRoundedCore(const MConvexShape& shape, float extraRadius) : mCore(&shape), mRadius(extraRadius) {
    float radius = 0, half = 0;
    switch (shape.GetConvexType()) {
        case MConvexShape::SPHERE: radius = static_cast<const MSphereShape&>(shape).GetRadius(); break;
        case MConvexShape::CAPSULE:
            radius = static_cast<const MCapsuleShape&>(shape).GetRadius();
            half = static_cast<const MCapsuleShape&>(shape).GetHeight() * 0.5f;
            break;
        default: return;
    }
    radius += shape.GetMargin();
    const float scale = UniformScale(shape.GetTransform());
    if (!(scale > 0) || !(radius >= 0)) return;
    mEnds[0] = TransformPoint(shape.GetTransform(), {0, half, 0});
    mEnds[1] = TransformPoint(shape.GetTransform(), {0, -half, 0});
    // A shape that is not made of numbers keeps to the supports, which answer for it as they always have.
    const float sum = mEnds[0].x + mEnds[0].y + mEnds[0].z + mEnds[1].x + mEnds[1].y + mEnds[1].z + radius * scale;
    if (!std::isfinite(sum)) return;
    mRadius += radius * scale;
    mCore = &mSegment.emplace(mEnds[0], mEnds[1]);
}

SCoreGap GetSegmentGap(const MRoundedCore& a, const MRoundedCore& b) {
    // Worked in double precision, so that the direction between cores that nearly meet is still sound.
    const Vector3d p1(a.GetEnd(0)), p2(b.GetEnd(0));
    const Vector3d d1 = Vector3d(a.GetEnd(1)) - p1, d2 = Vector3d(b.GetEnd(1)) - p2, r = p1 - p2;
    const double aa = d1 | d1, ee = d2 | d2, f = d2 | r;
    double s = 0, t = 0;
    if (aa == 0) {
        if (ee > 0) t = Clamp01(f / ee);
    } else {
        const double c = d1 | r;
        if (ee == 0) {
            s = Clamp01(-c / aa);
        } else {
            const double bb = d1 | d2, denominator = aa * ee - bb * bb;
            s = denominator > 0 ? Clamp01((bb * f - c * ee) / denominator) : 0;
            t = (bb * s + f) / ee;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / aa);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((bb - c) / aa);
            }
        }
    }
    const Vector3d onA = p1 + d1 * s, onB = p2 + d2 * t, between = onB - onA;
    const double distance = std::sqrt(between | between);
    const double reach = std::max({1.0, std::sqrt(onA | onA), std::sqrt(onB | onB)});
    SCoreGap gap;
    gap.distance = static_cast<float>(distance);
    gap.onA = onA.ToFloat();
    gap.onB = onB.ToFloat();
    // Below a hair of the coordinates' own rounding the cores meet, and the way between them means nothing.
    gap.direction = (distance > reach * 1e-12 ? between * (1 / distance) : AcrossBoth(d1, d2)).ToFloat();
    return gap;
}

}  // namespace Fennibar
