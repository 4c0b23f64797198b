#pragma once

#include <cmath>

#include "base/math/MMatrix.h"

// Small vector and matrix helpers of the collision code.
namespace Fennibar {

inline constexpr float kFar = 3.4028235e38f;
inline constexpr float kFloatEpsilon = 1.1920929e-7f;
/// The tolerance under which a direction counts as having no length.
inline constexpr float kNormalTolerance = 1e-8f;

/// (p, 1) x m.
inline MVector3 TransformPoint(const MMatrix& m, const MVector3& p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

/// (d, 0) x m.
inline MVector3 TransformNormal(const MMatrix& m, const MVector3& d) {
    return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
            d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

inline MVector3 Translation(const MMatrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

inline void SetTranslation(MMatrix& m, const MVector3& t) {
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
}

/// The identity rotation with a translation.
inline MMatrix TranslationMatrix(const MVector3& t) {
    MMatrix m;
    SetTranslation(m, t);
    return m;
}

/// Whether the first three rows equal those of the identity, compared exactly.
inline bool HasIdentityRotation(const MMatrix& m) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m.m[row][column] != (row == column ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

/// The square root, taken in double precision.
inline float MSqrt(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

/// The unit vector, or the vector unchanged when it has no length.
inline MVector3 Normalized(MVector3 v) {
    v.Normalize(kNormalTolerance);
    return v;
}

inline MVector3 ComponentMin(const MVector3& a, const MVector3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}

inline MVector3 ComponentMax(const MVector3& a, const MVector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

/// The inverse of a transform made of a rotation, a uniform scale and a translation.
MMatrix GetInvMatrix(const MMatrix& m);

/// Whether some element of a differs from that of b by more than the tolerance.
bool DiffersBeyond(const MMatrix& a, const MMatrix& b, float tolerance);

}  // namespace Fennibar
