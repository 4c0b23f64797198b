#pragma once

#include <vector>

#include "base/math/MMatrix.h"
#include "mesh/simple/MSimpleVertexFormats.h"

/// Draws the corners, three to a triangle, in their own colours through the projection, with neither light nor
/// texture, onto the bound target: the reference that a test computes on the CPU, drawn.
void DrawFlatTriangles(const std::vector<Fennibar::PositionColor>& corners, const Fennibar::MMatrix& projection);
