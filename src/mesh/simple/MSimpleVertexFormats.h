#pragma once

#include <cstdint>

#include "base/math/MVector3.h"
#include "render/VertexElement.h"

namespace Fennibar {

/// A position and a 0xAARRGGBB colour: 16 bytes.
struct PositionColor {
    MVector3 mPosition;
    uint32_t mColor = 0;

    static const MVertexElementList& GetDeclaration();
};
static_assert(sizeof(PositionColor) == 16);

/// A position, a normal and one pair of texture coordinates: 32 bytes.
struct PositionUV {
    PositionUV() = default;
    PositionUV(const MVector3& position, const MVector3& normal, float u, float v)
        : mPosition(position), mNormal(normal), mU(u), mV(v) {}

    MVector3 mPosition;
    MVector3 mNormal;
    float mU = 0, mV = 0;

    static const MVertexElementList& GetDeclaration();
};
static_assert(sizeof(PositionUV) == 32);

/// A position already on the screen (x, y, z and the reciprocal of w), a colour and texture coordinates: 28 bytes.
struct SPositionT {
    float mX = 0, mY = 0, mZ = 0, mRHW = 1;
    uint32_t mColor = 0;
    float mU = 0, mV = 0;

    static const MVertexElementList& GetDeclaration();
};
static_assert(sizeof(SPositionT) == 28);

}  // namespace Fennibar
