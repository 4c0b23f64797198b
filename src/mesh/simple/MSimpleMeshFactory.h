#pragma once

#include "mesh/simple/MSimpleMeshData.h"

namespace Fennibar {

class MViewport;

/// Makes the code-built shapes the engine draws: grids, ground rectangles, screen quads and view pyramids. Vertex and
/// index data stay in memory; indices are 16 bits.
class MSimpleMeshFactory {
public:
    /// A grid of rows × columns points `spacing` apart, centred on the origin in the xz plane, as a line list.
    static MSimpleMeshDataPtr CreatePlane(int rows, int columns, float spacing, uint32_t color);
    /// A w × l rectangle at height h facing up, in three bands of texture.
    static MSimpleMeshDataPtr CreateRectangle(float width, float length, float height);
    /// The screen quad of a post-processing pass, its top edge shifted by (-dx, dy).
    static MSimpleMeshDataPtr CreatePostProcessPlane(float dx, float dy);
    /// A screen rectangle in pixels at depth z; `halfPixel` moves it half a pixel up and left.
    static MSimpleMeshDataPtr CreateRHWPlane(float x, float y, float width, float height, uint32_t color, float z,
                                             bool halfPixel);
    /// The whole viewport as a screen rectangle at depth z; asserts on a null viewport.
    static MSimpleMeshDataPtr CreateViewportPlane(const MViewport* viewport, uint32_t color, float z);
    /// A pyramid from the origin along +y, `length` long, opening by the angle (radians) with the aspect.
    static MSimpleMeshDataPtr CreatePyramid(float length, float fieldOfView, float aspect);
};

}  // namespace Fennibar
