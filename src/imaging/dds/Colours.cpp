/*
 * Converts single pixels between their stored bits and float channels. Unpacking looks up the
 * format's row in _pixelFormats, finds where each channel starts, extracts its bits and turns them
 * into a float by component type; packing runs the same steps backwards. The number conversions
 * below serve both directions and keep no state.
 */
#include "imaging/dds/Colours.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace Dds {
namespace {

constexpr uint16_t kHalfSign = 0x8000;
constexpr uint16_t kHalfInfinity = 0x7C00;
constexpr uint16_t kHalfNaN = 0x7E00;
constexpr int kHalfFractionBits = 10;
constexpr int kHalfMinExponent = -14;
// Halfway between the largest finite half, 65504, and 65536; from here on, rounding to nearest
// gives infinity.
constexpr float kHalfOverflow = 65520.0f;

// The shift is done in 64 bits because bits may be 32, which would be undefined for a 32-bit
// operand.
uint32_t allBits(uint32_t bits) {
    return static_cast<uint32_t>((uint64_t{1} << bits) - 1);
}

/// Where a channel starts, in bits from the start of the element.
uint32_t channelOffset(PixelFormat format, size_t channel) {
    const PixelFormatDescription& description = _pixelFormats[format];
    // The masks of PF_R8 and PF_RG8 lie outside their elements, whose channels simply follow each other.
    if ((description.mFlags & kPacked) && format != PF_R8 && format != PF_RG8) return description.mShifts[channel];
    // Unpacked channels lie in the order red, green, blue, alpha, and absent ones take no room:
    // alpha of PF_BYTE_LA starts at bit 8, that of PF_FLOAT16_RGBA at bit 48.
    uint32_t offset = 0;
    for (size_t before = 0; before < channel; ++before) offset += description.mBits[before];
    return offset;
}

// Goes bit by bit because a field may straddle bytes, as the green of PF_R5G6B5 does in bits 5 to
// 10. The result does not depend on the host's byte order.
uint32_t readField(const uint8_t* element, uint32_t offset, uint32_t bits) {
    uint32_t field = 0;
    for (uint32_t bit = 0; bit < bits; ++bit, ++offset) field |= (element[offset / 8] >> offset % 8 & 1u) << bit;
    return field;
}

// Only sets bits, so the element must have been zeroed beforehand.
void writeField(uint8_t* element, uint32_t offset, uint32_t bits, uint32_t field) {
    for (uint32_t bit = 0; bit < bits; ++bit, ++offset) element[offset / 8] |= (field >> bit & 1u) << offset % 8;
}

float fieldToFloat(ComponentType type, uint32_t field, uint32_t bits) {
    switch (type) {
        case ComponentType::Float: return std::bit_cast<float>(field);
        case ComponentType::HalfFloat: return halfToFloat(static_cast<uint16_t>(field));
        default: return fixedToFloat(field, bits);
    }
}

uint32_t floatToField(ComponentType type, float value, uint32_t bits) {
    switch (type) {
        case ComponentType::Float: return std::bit_cast<uint32_t>(value);
        case ComponentType::HalfFloat: return floatToHalf(value);
        default: return floatToFixed(value, bits);
    }
}

}  // namespace

ColourValue unpackColour(PixelFormat format, const uint8_t* element) {
    const PixelFormatDescription& description = _pixelFormats[format];
    if (description.mBits == Channels{}) return ColourValue::ZERO;

    std::array<float, 4> values{0, 0, 0, 1};
    for (size_t channel = 0; channel < values.size(); ++channel) {
        const uint32_t bits = description.mBits[channel];
        if (bits == 0) continue;
        const uint32_t field = readField(element, channelOffset(format, channel), bits);
        values[channel] = fieldToFloat(description.mComponentType, field, bits);
    }
    if (description.mFlags & kLuminance) values[1] = values[2] = values[0];
    return {values[0], values[1], values[2], values[3]};
}

void packColour(const ColourValue& colour, PixelFormat format, uint8_t* element) {
    const PixelFormatDescription& description = _pixelFormats[format];
    if (description.mBits == Channels{}) return;

    // Clears what writeField will OR into; the filler byte of the X8 formats thus ends up 0.
    std::fill_n(element, description.mElementBytes, 0);
    const std::array values{colour.r, colour.g, colour.b, colour.a};
    for (size_t channel = 0; channel < values.size(); ++channel) {
        const uint32_t bits = description.mBits[channel];
        if (bits == 0) continue;
        const uint32_t field = floatToField(description.mComponentType, values[channel], bits);
        writeField(element, channelOffset(format, channel), bits, field);
    }
}

// Narrowing drops the low bits. Widening scales so that full stays full: from 5 to 8 bits, 31
// becomes 255 and 16 becomes 131. The product needs 64 bits.
uint32_t fixedToFixed(uint32_t value, uint32_t fromBits, uint32_t toBits) {
    if (fromBits >= toBits) return value >> (fromBits - toBits);
    return static_cast<uint32_t>(uint64_t{value} * allBits(toBits) / allBits(fromBits));
}

uint32_t floatToFixed(float value, uint32_t bits) {
    // Written as a negation so that NaN gives 0 too, like the negative values.
    if (!(value > 0)) return 0;
    // A double holds all 32-bit values exactly, which a float cannot. With 8 bits, 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<uint32_t>(std::llround(std::min(double{value}, 1.0) * allBits(bits)));
}

float fixedToFloat(uint32_t value, uint32_t bits) {
    return static_cast<float>(value) / static_cast<float>(allBits(bits));
}

uint16_t floatToHalf(float value) {
    if (std::isnan(value)) return kHalfNaN;
    const uint16_t sign = std::signbit(value) ? kHalfSign : 0;
    const float magnitude = std::abs(value);
    if (magnitude >= kHalfOverflow) return sign | kHalfInfinity;

    // The significand's leading 1 (absent in a subnormal) and any carry from rounding add to the exponent field.
    const int exponent = std::max(std::ilogb(magnitude), kHalfMinExponent);
    // For 1.0 the exponent is 0 and the significand 1024, so the sum is 14 * 1024 + 1024 = 0x3C00.
    // Zero takes the minimum exponent and a significand of 0, leaving just the sign.
    const long significand = std::lrint(std::ldexp(magnitude, kHalfFractionBits - exponent));
    return static_cast<uint16_t>(sign | (((exponent - kHalfMinExponent) << kHalfFractionBits) + significand));
}

float halfToFloat(uint16_t half) {
    const int field = half & ~kHalfSign;
    if (field > kHalfInfinity) return std::numeric_limits<float>::quiet_NaN();

    float magnitude = std::numeric_limits<float>::infinity();
    if (field < kHalfInfinity) {
        // Undoes the sum made in floatToHalf: 0x3C00 gives 14 steps and a significand of 1024,
        // hence 1.0. Subnormals have 0 steps and keep their bare fraction.
        const int steps = std::max((field >> kHalfFractionBits) - 1, 0);
        const int significand = field - (steps << kHalfFractionBits);
        magnitude = std::ldexp(static_cast<float>(significand), steps + kHalfMinExponent - kHalfFractionBits);
    }
    return (half & kHalfSign) ? -magnitude : magnitude;
}

}  // namespace Dds
