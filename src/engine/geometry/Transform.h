#pragma once

#include "engine/geometry/Geometry.h"

namespace Zandrel {

struct QVVECTOR3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr QVVECTOR3() = default;
    constexpr QVVECTOR3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    constexpr bool operator==(const QVVECTOR3&) const = default;

    float Length() const;
};

/// As a colour, its components are blue, green, red and alpha, each from 0 to 1.
struct QVVECTOR4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr QVVECTOR4() = default;
    constexpr QVVECTOR4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    constexpr bool operator==(const QVVECTOR4&) const = default;
};

/// A transform of the plane, all zero at first. Points are the row vectors (x, y, 1), so
/// `a * b` applies `a` first.
struct QVMATRIX3 {
    float m[3][3] = {};

    QVMATRIX3 operator*(const QVMATRIX3& other) const;

    /// Sets `out`, which may be this matrix, to a translation by (x, y) followed by this transform.
    void Translation(QVMATRIX3& out, float x, float y) const;
};

QVMATRIX3* QVMatrixIdentity(QVMATRIX3* out);

/// A rotation by `angle` radians about `centre`, or about the origin without one. Answers `out`.
QVMATRIX3* QVMatrixRotationPoint(QVMATRIX3* out, const FPOINT* centre, float angle);

/// Transforms a point and divides by the third component. `out` may be `in`. Answers `out`.
inline FPOINT* QVVec3TransformCoord(FPOINT* out, const FPOINT* in, const QVMATRIX3* matrix) {
    const auto& m = matrix->m;
    const float w = in->x * m[0][2] + in->y * m[1][2] + m[2][2];
    *out = {(in->x * m[0][0] + in->y * m[1][0] + m[2][0]) / w, (in->x * m[0][1] + in->y * m[1][1] + m[2][1]) / w};
    return out;
}

}  // namespace Zandrel
