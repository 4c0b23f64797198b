/*
 * Builds and combines 3x3 plane transforms for row-vector points, with the translation kept in the
 * third row.
 */
#include "engine/geometry/Transform.h"

#include <cmath>

namespace Zandrel {

float QVVECTOR3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

QVMATRIX3 QVMATRIX3::operator*(const QVMATRIX3& other) const {
    QVMATRIX3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Summed into a separate matrix, so `a = a * b` still reads the old `a` throughout.
            product.m[row][column] =
                m[row][0] * other.m[0][column] + m[row][1] * other.m[1][column] + m[row][2] * other.m[2][column];
        }
    }
    return product;
}

void QVMATRIX3::Translation(QVMATRIX3& out, float x, float y) const {
    out = *this;
    // Only row 2 is written and each element is read before it is replaced, which lets `out` be
    // this matrix. With a scale of 2, (3, 4) gives row 2 as (6, 8, 1).
    for (int column = 0; column < 3; ++column) out.m[2][column] = x * m[0][column] + y * m[1][column] + m[2][column];
}

QVMATRIX3* QVMatrixIdentity(QVMATRIX3* out) {
    *out = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return out;
}

QVMATRIX3* QVMatrixRotationPoint(QVMATRIX3* out, const FPOINT* centre, float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    FPOINT shift;
    if (centre) {
        // The shift is the centre minus its rotated self, so the centre stays put. For a quarter
        // turn about (1, 0) it is (1, -1), and (2, 0) goes to (1, 1).
        shift = {sine * centre->y - cosine * centre->x + centre->x, -cosine * centre->y - sine * centre->x + centre->y};
    }
    *out = {{{cosine, sine, 0}, {-sine, cosine, 0}, {shift.x, shift.y, 1}}};
    return out;
}

}  // namespace Zandrel
