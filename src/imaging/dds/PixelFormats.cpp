/*
 * Holds the table that describes each pixel format, and computes from it how many bytes surfaces
 * take. Each row is built at compile time by describe, which derives the shifts, the component
 * type and the component count from the flags, bit depths and masks. The lookups in the header
 * index this table directly, and calculateSize adds up getMemorySize over the mip levels. The
 * codec relies on these sums both to check a file's length and to size its output.
 */
#include "imaging/dds/PixelFormats.h"

#include <algorithm>
#include <bit>

namespace Dds {
namespace {

// Judges by red alone, so a format without red, such as PF_A8, counts as Byte. Byte also stands
// for the other fixed-point depths, such as 4, 5 or 10 bits; the real width is in mBits.
constexpr ComponentType componentTypeOf(uint32_t flags, uint32_t redBits) {
    if (flags & kFloat) return redBits == 16 ? ComponentType::HalfFloat : ComponentType::Float;
    if (flags & kDepth) return ComponentType::Float;
    return redBits == 16 ? ComponentType::Short : ComponentType::Byte;
}

/// A table row; the component type and count and the shifts follow from the rest.
constexpr PixelFormatDescription describe(std::string_view name, uint32_t bytes, uint32_t flags, Channels bits = {},
                                          Channels masks = {}) {
    PixelFormatDescription row{name, bytes, flags, componentTypeOf(flags, bits[0]), 0, bits, masks, {}};
    for (size_t channel = 0; channel < bits.size(); ++channel) {
        // Counts depths rather than masks, so the filler of PF_X8R8G8B8, which has a mask but no
        // bits, is no component.
        if (bits[channel] != 0) ++row.mComponentCount;
        // The shift is the position of the mask's lowest set bit: 0x7E0 gives 5. An empty mask is
        // left out because countr_zero would answer 32 for it.
        if (masks[channel] != 0) row.mShifts[channel] = std::countr_zero(masks[channel]);
    }
    // Compressed and depth rows state no bit depths, so the loop has counted 0 for them.
    if (flags & kCompressed) row.mComponentCount = (flags & kHasAlpha) ? 4 : 3;
    if (flags & kDepth) row.mComponentCount = 1;
    return row;
}

}  // namespace

// The rows must stand in the order of the PixelFormat enum, because the enum value is the index. A
// row left out would shift the ones after it and leave an empty one at the end, without a compile
// error. Where masks are given they refer to the element as one little-endian integer. constinit
// guarantees that the table is ready before any dynamic initialisation uses it.
constinit const std::array<PixelFormatDescription, PF_COUNT> _pixelFormats{
    describe("PF_UNKNOWN", 0, 0),
    describe("PF_L8", 1, kPacked | kLuminance, {8, 0, 0, 0}, {0xFF, 0, 0, 0}),
    describe("PF_L16", 2, kPacked | kLuminance, {16, 0, 0, 0}, {0xFFFF, 0, 0, 0}),
    describe("PF_A8", 1, kHasAlpha | kPacked, {0, 0, 0, 8}, {0, 0, 0, 0xFF}),
    describe("PF_A4L4", 1, kHasAlpha | kPacked | kLuminance, {4, 0, 0, 4}, {0xF, 0, 0, 0xF0}),
    describe("PF_BYTE_LA", 2, kHasAlpha | kLuminance, {8, 0, 0, 8}),
    describe("PF_R5G6B5", 2, kPacked, {5, 6, 5, 0}, {0xF800, 0x7E0, 0x1F, 0}),
    describe("PF_B5G6R5", 2, kPacked, {5, 6, 5, 0}, {0x1F, 0x7E0, 0xF800, 0}),
    describe("PF_A4R4G4B4", 2, kHasAlpha | kPacked, {4, 4, 4, 4}, {0xF00, 0xF0, 0xF, 0xF000}),
    describe("PF_A1R5G5B5", 2, kHasAlpha | kPacked, {5, 5, 5, 1}, {0x7C00, 0x3E0, 0x1F, 0x8000}),
    describe("PF_R8G8B8", 3, kPacked, {8, 8, 8, 0}, {0xFF0000, 0xFF00, 0xFF, 0}),
    describe("PF_B8G8R8", 3, kPacked, {8, 8, 8, 0}, {0xFF, 0xFF00, 0xFF0000, 0}),
    describe("PF_A8R8G8B8", 4, kHasAlpha | kPacked, {8, 8, 8, 8}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
    describe("PF_A8B8G8R8", 4, kHasAlpha | kPacked, {8, 8, 8, 8}, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
    describe("PF_B8G8R8A8", 4, kHasAlpha | kPacked, {8, 8, 8, 8}, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}),
    describe("PF_A2R10G10B10", 4, kHasAlpha | kPacked, {10, 10, 10, 2}, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}),
    describe("PF_A2B10G10R10", 4, kHasAlpha | kPacked, {10, 10, 10, 2}, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}),
    describe("PF_DXT1", 0, kHasAlpha | kCompressed),
    describe("PF_DXT2", 0, kHasAlpha | kCompressed),
    describe("PF_DXT3", 0, kHasAlpha | kCompressed),
    describe("PF_DXT4", 0, kHasAlpha | kCompressed),
    describe("PF_DXT5", 0, kHasAlpha | kCompressed),
    describe("PF_FLOAT16_RGB", 6, kFloat, {16, 16, 16, 0}),
    describe("PF_FLOAT16_RGBA", 8, kHasAlpha | kFloat, {16, 16, 16, 16}),
    describe("PF_FLOAT32_RGB", 12, kFloat, {32, 32, 32, 0}),
    describe("PF_FLOAT32_RGBA", 16, kHasAlpha | kFloat, {32, 32, 32, 32}),
    describe("PF_X8R8G8B8", 4, kPacked, {8, 8, 8, 0}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
    describe("PF_X8B8G8R8", 4, kPacked, {8, 8, 8, 0}, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
    describe("PF_R8G8B8A8", 4, kHasAlpha | kPacked, {8, 8, 8, 8}, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}),
    describe("PF_DEPTH", 4, kDepth),
    describe("PF_SHORT_RGBA", 8, kHasAlpha, {16, 16, 16, 16}),
    describe("PF_R3G3B2", 1, kPacked, {3, 3, 2, 0}, {0xE0, 0x1C, 0x3, 0}),
    describe("PF_FLOAT16_R", 2, kFloat, {16, 0, 0, 0}),
    describe("PF_FLOAT32_R", 4, kFloat, {32, 0, 0, 0}),
    describe("PF_SHORT_GR", 4, kPacked, {16, 16, 0, 0}, {0xFFFF, 0xFFFF0000, 0, 0}),
    describe("PF_FLOAT16_GR", 4, kFloat, {16, 16, 0, 0}),
    describe("PF_FLOAT32_GR", 8, kFloat, {32, 32, 0, 0}),
    describe("PF_SHORT_RGB", 6, 0, {16, 16, 16, 0}),
    describe("PF_PVRTC_RGB2", 0, kCompressed),
    describe("PF_PVRTC_RGBA2", 0, kHasAlpha | kCompressed),
    describe("PF_PVRTC_RGB4", 0, kCompressed),
    describe("PF_PVRTC_RGBA4", 0, kHasAlpha | kCompressed),
    describe("PF_R8", 1, kPacked, {8, 0, 0, 0}, {0xFF0000, 0, 0, 0}),
    describe("PF_RG8", 2, kPacked, {8, 8, 0, 0}, {0xFF0000, 0xFF00, 0, 0}),
};

uint64_t getMemorySize(uint32_t width, uint32_t height, uint32_t depth, PixelFormat format) {
    // A started block counts in full: 5 x 5 pixels take 2 x 2 blocks, which is 32 bytes in DXT1
    // and 64 in DXT5.
    const uint64_t blocks = ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4) * depth;
    // Small pictures are raised to a minimum of 8 rows and 16 or 8 columns, so 4 x 4 pixels take
    // 32 bytes at either bit rate. Adding 7 rounds up to whole bytes. The depth plays no part
    // here.
    const auto pvrtcSize = [&](uint32_t minWidth, uint32_t bitsPerPixel) {
        return (uint64_t{std::max(width, minWidth)} * std::max(height, 8u) * bitsPerPixel + 7) / 8;
    };
    switch (format) {
        case PF_DXT1: return blocks * 8;
        case PF_DXT2:
        case PF_DXT3:
        case PF_DXT4:
        case PF_DXT5: return blocks * 16;
        case PF_PVRTC_RGB2:
        case PF_PVRTC_RGBA2: return pvrtcSize(16, 2);
        case PF_PVRTC_RGB4:
        case PF_PVRTC_RGBA4: return pvrtcSize(8, 4);
        // PF_UNKNOWN has elements of 0 bytes and so gives 0.
        default: return uint64_t{width} * height * depth * getNumElemBytes(format);
    }
}

// Halves all three sides per level, so a volume loses slices as it shrinks. With two extra levels,
// one 4 x 4 face takes 64 + 16 + 4 = 84 bytes at 4 bytes per pixel, but 3 x 8 = 24 in DXT1, where
// even a single pixel needs a whole block.
uint64_t calculateSize(uint32_t extraLevels, uint32_t faces, uint32_t width, uint32_t height, uint32_t depth,
                       PixelFormat format) {
    uint64_t size = 0;
    for (uint32_t level = 0; level <= extraLevels; ++level) {
        // The size function returns 64 bits, so the multiplication by faces is done in 64 bits
        // too.
        size += faces *
                getMemorySize(sideAtLevel(width, level), sideAtLevel(height, level), sideAtLevel(depth, level), format);
    }
    return size;
}

}  // namespace Dds
