#pragma once

#include "imaging/dds/PixelFormats.h"

namespace Dds {

struct ByteColourValue {
    uint8_t r, g, b, a;

    friend bool operator==(const ByteColourValue&, const ByteColourValue&) = default;
};

/// A colour with channels from 0 to 1; the floating-point formats may exceed that range.
struct ColourValue {
    float r, g, b, a;

    static const ColourValue ZERO;

    friend bool operator==(const ColourValue&, const ColourValue&) = default;
};

inline constexpr ColourValue ColourValue::ZERO{0, 0, 0, 0};

/// Widens an R5G6B5 value to an opaque colour. The low bits stay 0, so white is (248, 252, 248).
constexpr ByteColourValue unpackColour(uint16_t r5g6b5) {
    return {static_cast<uint8_t>(r5g6b5 >> 11 << 3), static_cast<uint8_t>((r5g6b5 >> 5 & 63) << 2),
            static_cast<uint8_t>((r5g6b5 & 31) << 3), 255};
}

/// Reads one element. A missing alpha reads 1, a missing colour channel 0, and luminance goes to all three.
/// Formats without elements of colour (unknown, compressed, depth) give ColourValue::ZERO.
ColourValue unpackColour(PixelFormat format, const uint8_t* element);

/// Writes one element, taking luminance from red; nothing for the formats without elements of colour.
void packColour(const ColourValue& colour, PixelFormat format, uint8_t* element);

/// Conversions of unsigned fixed-point values of 1 to 32 bits, in which all bits set stands for 1.
uint32_t fixedToFixed(uint32_t value, uint32_t fromBits, uint32_t toBits);
uint32_t floatToFixed(float value, uint32_t bits);
float fixedToFloat(uint32_t value, uint32_t bits);

/// Conversions of IEEE 754 half-precision numbers; narrowing rounds to the nearest.
uint16_t floatToHalf(float value);
float halfToFloat(uint16_t half);

}  // namespace Dds
