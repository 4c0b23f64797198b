#pragma once

#include <cstdint>

#include "engine/geometry/Transform.h"

namespace Zandrel {

/// A colour as the word 0xAARRGGBB, to and from which it converts freely.
struct QVCOLOR {
    uint32_t data = 0;

    constexpr QVCOLOR() = default;
    constexpr QVCOLOR(uint32_t argb) : data(argb) {}
    constexpr QVCOLOR(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : data(uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b) {}
    /// From blue, green, red and alpha in 0..1. A component above 1 wraps; one below 0 counts as 0.
    constexpr explicit QVCOLOR(const QVVECTOR4& v) : QVCOLOR(ToByte(v.w), ToByte(v.z), ToByte(v.y), ToByte(v.x)) {}

    constexpr operator uint32_t() const { return data; }

    constexpr uint8_t A() const { return static_cast<uint8_t>(data >> 24); }
    constexpr uint8_t R() const { return static_cast<uint8_t>(data >> 16); }
    constexpr uint8_t G() const { return static_cast<uint8_t>(data >> 8); }
    constexpr uint8_t B() const { return static_cast<uint8_t>(data); }
    constexpr QVCOLOR WithAlpha(uint8_t alpha) const { return {alpha, R(), G(), B()}; }

private:
    static constexpr uint8_t ToByte(float component) {
        return static_cast<uint8_t>(std::max(0, TruncateToInt(component * 255)));
    }
};

inline constexpr QVCOLOR kOpaqueWhite = 0xFFFFFFFF;
inline constexpr QVCOLOR kOpaqueBlack = 0xFF000000;

/// A vertex of untextured triangles.
struct VERTEX_PC {
    float x = 0;
    float y = 0;
    float z = 0;
    QVCOLOR color;
};

/// A vertex of pictures and particles.
struct VERTEX_PCT {
    float x = 0;
    float y = 0;
    float z = 0;
    QVCOLOR color;
    float u = 0;
    float v = 0;
};

}  // namespace Zandrel
