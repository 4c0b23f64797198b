#pragma once

#include <cstdint>

#include "base/geometry/Primitives.h"
#include "base/math/MMatrix.h"

namespace Fennibar {

/// A point on the screen in pixels, from the top left.
struct SVector2I {
    int32_t x = 0;
    int32_t y = 0;
};

/// Turns screen points into world-space lines for picking.
class MScreenPicker {
public:
    /// The line through the cursor: from the eye along the pixel's ray in a perspective, along the look axis from
    /// the pixel's place on the view plane in an orthographic projection. The direction is unit length.
    static bool ConvertToWorldLine(const SVector2I& cursor, const SVector2I& screen, const MMatrix& projection,
                                   const MMatrix& view, MMathLine& out);
};

}  // namespace Fennibar
