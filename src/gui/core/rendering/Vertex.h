#pragma once

#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

/// One corner of a triangle in a geometry buffer.
struct Vertex {
    Vector3 position;    ///< Pixels, relative to the buffer's translation.
    Vector2 tex_coords;  ///< 0..1 over the active texture.
    colour colour_val;
};

}  // namespace Gui
