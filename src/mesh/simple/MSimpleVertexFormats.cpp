/*
 * Describes the vertex structs' memory layout to the renderer. Each list is built on the first
 * call and kept in a static, so the returned references stay valid; offsets and sizes have to
 * change together with the struct's fields.
 */
#include "mesh/simple/MSimpleVertexFormats.h"

namespace Fennibar {

const MVertexElementList& PositionColor::GetDeclaration() {
    static const MVertexElementList kElements =
        MakeVertexElementList({{0, 0, VET_Float3, VEU_Position, 0, 12}, {0, 12, VET_Color, VEU_Color, 0, 4}});
    return kElements;
}

const MVertexElementList& PositionUV::GetDeclaration() {
    // The second number is the byte offset, the last the size: 12 + 12 + 8 fills the 32 bytes.
    static const MVertexElementList kElements =
        MakeVertexElementList({{0, 0, VET_Float3, VEU_Position, 0, 12},
                               {0, 12, VET_Float3, VEU_Normal, 0, 12},
                               {0, 24, VET_Float2, VEU_TextureCoordinate, 0, 8}});
    return kElements;
}

const MVertexElementList& SPositionT::GetDeclaration() {
    // Usage 9 marks a position already transformed to the screen.
    static const MVertexElementList kElements =
        MakeVertexElementList({{0, 0, VET_Float4, 9, 0, 16},
                               {0, 16, VET_Color, VEU_Color, 0, 4},
                               {0, 20, VET_Float2, VEU_TextureCoordinate, 0, 8}});
    return kElements;
}

}  // namespace Fennibar
