#pragma once

#include "engine/geometry/Transform.h"

// By reference, so that a script cannot pass nil.
namespace Zandrel {

inline void SetIdentity(QVMATRIX3& out) {
    QVMatrixIdentity(&out);
}

inline void SetRotation(QVMATRIX3& out, const FPOINT* centre, float radians) {
    QVMatrixRotationPoint(&out, centre, radians);
}

}  // namespace Zandrel
