#pragma once

#include <cstdint>

#include "render/VertexElement.h"

namespace Fennibar {

/// The vertex of effects and of the full-screen quad: 24 bytes.
struct SVertexEffect {
    float mX = 0, mY = 0, mZ = 0;
    float mU = 0, mV = 0;
    uint32_t mColor = 0xFFFFFFFF;  ///< 0xAARRGGBB

    /// Position, texture coordinates 0 and colour, in stream 0.
    static const MVertexElementList& GetDeclaration();
};
static_assert(sizeof(SVertexEffect) == 24);

}  // namespace Fennibar
