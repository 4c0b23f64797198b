/*
 * Computes the corners and indices of the engine's simple shapes and passes them to one helper,
 * which copies them into memory buffers and wraps them as mesh data. The screen rectangles share
 * an index list and so have to list their corners in the same order. Each call makes new,
 * independent data.
 */
#include "mesh/simple/MSimpleMeshFactory.h"

#include <cmath>
#include <vector>

#include "base/log/MAssert.h"
#include "mesh/simple/MSimpleVertexFormats.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {

namespace {

// The vertex type supplies both the stride and the declaration, so the two cannot disagree. The
// lists are copied, and callers may pass temporaries.
template <class Vertex>
MSimpleMeshDataPtr Made(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices, EPrimitiveType type,
                        int texcoordSets) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(vertices.data());
    auto vertexBytes =
        MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(bytes, bytes + vertices.size() * sizeof(Vertex));
    auto vertexData = MakeSafeRefCounted<MVertexData>(std::move(vertexBytes), Vertex::GetDeclaration(), true);
    auto indexBytes = MakeSafeRefCounted<MVectorResBuffer<uint16_t>>(indices.begin(), indices.end());
    auto indexData = MakeSafeRefCounted<MIndexData>(std::move(indexBytes), 2, 1);
    return MakeSafeRefCounted<MSimpleMeshData>(std::move(vertexData), std::move(indexData), type, texcoordSets, false);
}

// Expects bottom left, bottom right, top left, top right. The triangles are top left, top right,
// bottom right and top left, bottom right, bottom left, both clockwise on the screen.
const std::vector<uint16_t> kQuadIndices{2, 3, 1, 2, 1, 0};

}  // namespace

MSimpleMeshDataPtr MSimpleMeshFactory::CreatePlane(int rows, int columns, float spacing, uint32_t color) {
    // The product is taken in 64 bits so that it cannot overflow before the test; up to 65536
    // points, the last index still fits 16 bits.
    MAssert(rows >= 0 && columns >= 0 && int64_t{rows} * columns <= 65536, "a plane of %d × %d", rows, columns);
    std::vector<PositionColor> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const auto v = static_cast<uint16_t>(vertices.size());
            vertices.push_back(
                {{j * spacing - columns * spacing * 0.5f, 0, rows * spacing * 0.5f - i * spacing}, color});
            // Each point is joined to the one before it in its row and the one above it in the
            // previous row, so no edge is drawn twice. Two rows of three points give 4 + 3 = 7
            // lines.
            if (j > 0) indices.insert(indices.end(), {v, static_cast<uint16_t>(v - 1)});
            if (i > 0) indices.insert(indices.end(), {v, static_cast<uint16_t>(v - columns)});
        }
    }
    return Made(vertices, indices, PT_LineList, 0);
}

MSimpleMeshDataPtr MSimpleMeshFactory::CreateRectangle(float w, float l, float h) {
    const MVector3 up(0, 1, 0);
    // One corner lies at x = 0, z = 0; the rectangle is not centred. For l = 9 the pairs of points
    // stand at z = 0, 3, 6 and 9, with v falling from 1 to 0 in thirds.
    const std::vector<PositionUV> vertices{
        {{0, h, 0}, up, 0, 1},
        {{w, h, 0}, up, 1, 1},
        {{0, h, l / 3}, up, 0, 0.6666667f},
        {{w, h, l / 3}, up, 1, 0.6666667f},
        {{0, h, 2 * l / 3}, up, 0, 0.33333334f},
        {{w, h, 2 * l / 3}, up, 1, 0.33333334f},
        {{0, h, l}, up, 0, 0},
        {{w, h, l}, up, 1, 0},
    };
    return Made(vertices, {2, 3, 1, 2, 1, 0, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7}, PT_TriangleList, 1);
}

MSimpleMeshDataPtr MSimpleMeshFactory::CreatePostProcessPlane(float dx, float dy) {
    const MVector3 back(0, 0, -1);
    // With dx and dy 0 the quad spans -1 to 1 both ways. Only the top corners move, so a dx alone
    // shears it.
    const std::vector<PositionUV> vertices{
        {{-1, -1, 0}, back, 0, 1},
        {{1, -1, 0}, back, 1, 1},
        {{-1 - dx, 1 + dy, 0}, back, 0, 0},
        {{1 - dx, 1 + dy, 0}, back, 1, 0},
    };
    return Made(vertices, kQuadIndices, PT_TriangleList, 1);
}

MSimpleMeshDataPtr MSimpleMeshFactory::CreateRHWPlane(float x, float y, float width, float height, uint32_t color,
                                                      float z, bool halfPixel) {
    // Where pixel centres lie on whole coordinates, as in Direct3D 9, this lines texels up with
    // pixels: 0 to 100 becomes -0.5 to 99.5.
    if (halfPixel) x -= 0.5f, y -= 0.5f;
    const std::vector<SPositionT> vertices{
        {x, y + height, z, 1, color, 0, 1},
        {x + width, y + height, z, 1, color, 1, 1},
        {x, y, z, 1, color, 0, 0},
        {x + width, y, z, 1, color, 1, 0},
    };
    return Made(vertices, kQuadIndices, PT_TriangleList, 0);
}

MSimpleMeshDataPtr MSimpleMeshFactory::CreateViewportPlane(const MViewport* viewport, uint32_t color, float z) {
    // The size is read once, so a resized viewport needs a new plane.
    MAssert(viewport != nullptr, "no viewport for a viewport plane");
    return CreateRHWPlane(0, 0, static_cast<float>(viewport->GetWidth()), static_cast<float>(viewport->GetHeight()),
                          color, z, false);
}

MSimpleMeshDataPtr MSimpleMeshFactory::CreatePyramid(float length, float fieldOfView, float aspect) {
    constexpr uint32_t kPyramidColor = 0x7fff0000;
    // Half the base's extent along z and along x. An angle of 90 degrees, length 10 and aspect 2
    // give e = 10 and c = 20; the angle has to stay below pi, where the tangent has no bound.
    const float e = std::tan(fieldOfView / 2) * length, c = aspect * e;
    const std::vector<PositionColor> vertices{{{0, 0, 0}, kPyramidColor},
                                              {{-c, length, e}, kPyramidColor},
                                              {{c, length, e}, kPyramidColor},
                                              {{-c, length, -e}, kPyramidColor},
                                              {{c, length, -e}, kPyramidColor}};
    // Four sides from the apex, point 0, then two triangles that close the base.
    return Made(vertices, {0, 2, 1, 0, 1, 3, 0, 3, 4, 0, 4, 2, 1, 2, 3, 2, 4, 3}, PT_TriangleList, 0);
}

}  // namespace Fennibar
