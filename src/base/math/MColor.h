#pragma once

#include <cstdint>

#include "base/math/MathTypes.h"
#include "base/text/MString.h"

namespace Fennibar {

class MLinearColor;
class MStream;

/// A colour of one byte a channel, laid out so that it reads 0xAARRGGBB as a little-endian word.
class MColor {
public:
    uint8_t b = 0, g = 0, r = 0, a = 0;

    constexpr MColor() = default;
    constexpr MColor(uint32_t argb)
        : b(uint8_t(argb)), g(uint8_t(argb >> 8)), r(uint8_t(argb >> 16)), a(uint8_t(argb >> 24)) {}
    /// Each channel times 255, truncated and clamped.
    explicit MColor(const MLinearColor& color);

    bool operator==(const MColor&) const = default;

    /// 0xAARRGGBB.
    constexpr uint32_t ToARGB() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

    /// Reads r, g and b as mantissas and a as their shared exponent plus 128.
    MLinearColor FromRGBE() const;

    /// An opaque, bright colour of a random hue, as 0xAARRGGBB.
    static uint32_t MakeRandomColor();
};

/// A colour for computation: four floats, nominally 0 to 1.
class MLinearColor : public SColor {
public:
    static const MLinearColor White, Black;

    constexpr MLinearColor() = default;
    constexpr MLinearColor(float r, float g, float b, float a = 1) : SColor{r, g, b, a} {}
    constexpr MLinearColor(MColor c) : SColor{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f} {}
    constexpr explicit MLinearColor(uint32_t argb) : MLinearColor(MColor(argb)) {}

    MLinearColor& operator+=(const MLinearColor& other);
    MLinearColor& operator/=(float divisor);

    /// 0xAARRGGBB, each channel times 255, truncated and clamped.
    uint32_t Quantize() const { return MColor(*this).ToARGB(); }
    /// The shared-exponent packing that MColor::FromRGBE reads; alpha is lost.
    MColor ToRGBE() const;
    /// Blends towards transparent grey: 0 gives this colour, 1 its luminance with alpha 0.
    MLinearColor Desaturate(float amount) const;
    MString ToString() const;

    /// An opaque colour. Saturation 0 gives the pure hue and 255 washes it out to white.
    static MLinearColor FGetHSV(uint8_t hue, uint8_t saturation, uint8_t value);
};

inline constexpr MLinearColor MLinearColor::White{1, 1, 1, 1};
inline constexpr MLinearColor MLinearColor::Black{0, 0, 0, 1};

/// Transfers r, g, b and a in the stream's direction.
MStream& operator<<(MStream& stream, MLinearColor& color);

}  // namespace Fennibar
