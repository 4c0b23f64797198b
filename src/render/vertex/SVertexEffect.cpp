/*
 * Describes the effect vertex to the renderer: the element list takes its offsets from the
 * struct's own members, is built on the first call and is shared by later ones.
 */
#include "render/vertex/SVertexEffect.h"

#include <cstddef>

namespace Fennibar {

const MVertexElementList& SVertexEffect::GetDeclaration() {
    static const MVertexElementList declaration = MakeVertexElementList({
        {.mOffset = offsetof(SVertexEffect, mX), .mType = VET_Float3, .mUsage = VEU_Position, .mSize = 12},
        {.mOffset = offsetof(SVertexEffect, mU), .mType = VET_Float2, .mUsage = VEU_TextureCoordinate, .mSize = 8},
        {.mOffset = offsetof(SVertexEffect, mColor), .mType = VET_Color, .mUsage = VEU_Color, .mSize = 4},
    });
    return declaration;
}

}  // namespace Fennibar
