/*
 * Inverts scaled rigid transforms without a general matrix inverse, and compares matrices element
 * by element.
 */
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {

MMatrix GetInvMatrix(const MMatrix& m) {
    // The squared scale. A transpose keeps the scale, so dividing by its square inverts it: for 2,
    // 2 / 4 = 0.5.
    float scale = m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2];
    if (scale < 1e-8f) scale = 1;
    MMatrix result;
    const bool scaled = std::fabs(scale - 1) > 1e-8f;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            result.m[row][column] = scaled ? m.m[column][row] / scale : m.m[column][row];
        }
        result.m[row][3] = 0;
    }
    result.m[3][3] = scaled ? 1 : m.m[3][3];
    // Needs the finished upper rows: the inverse of p x A + t moves by -t taken through the
    // inverse of A.
    const MVector3 back = TransformNormal(result, -Translation(m));
    SetTranslation(result, back);
    return result;
}

bool DiffersBeyond(const MMatrix& a, const MMatrix& b, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (std::fabs(a.m[row][column] - b.m[row][column]) > tolerance) return true;
        }
    }
    return false;
}

}  // namespace Fennibar
