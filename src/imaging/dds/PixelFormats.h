#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Dds {

/// The pixel layouts that a DDS file can describe. Packed formats name their channels from the high bits down.
enum PixelFormat {
    PF_UNKNOWN,
    PF_L8,
    PF_L16,
    PF_A8,
    PF_A4L4,
    PF_BYTE_LA,
    PF_R5G6B5,
    PF_B5G6R5,
    PF_A4R4G4B4,
    PF_A1R5G5B5,
    PF_R8G8B8,
    PF_B8G8R8,
    PF_A8R8G8B8,
    PF_A8B8G8R8,
    PF_B8G8R8A8,
    PF_A2R10G10B10,
    PF_A2B10G10R10,
    PF_DXT1,
    PF_DXT2,
    PF_DXT3,
    PF_DXT4,
    PF_DXT5,
    PF_FLOAT16_RGB,
    PF_FLOAT16_RGBA,
    PF_FLOAT32_RGB,
    PF_FLOAT32_RGBA,
    PF_X8R8G8B8,
    PF_X8B8G8R8,
    PF_R8G8B8A8,
    PF_DEPTH,
    PF_SHORT_RGBA,
    PF_R3G3B2,
    PF_FLOAT16_R,
    PF_FLOAT32_R,
    PF_SHORT_GR,
    PF_FLOAT16_GR,
    PF_FLOAT32_GR,
    PF_SHORT_RGB,
    PF_PVRTC_RGB2,
    PF_PVRTC_RGBA2,
    PF_PVRTC_RGB4,
    PF_PVRTC_RGBA4,
    PF_R8,
    PF_RG8,
    PF_COUNT
};

enum PixelFormatFlags : uint32_t {
    kHasAlpha = 1,
    kCompressed = 2,
    kFloat = 4,
    kDepth = 8,
    kPacked = 16,  ///< The channels share one little-endian integer and are found by their masks.
    kLuminance = 32,
};

enum class ComponentType { Byte, Short, HalfFloat, Float };

/// One number for each of red, green, blue and alpha.
using Channels = std::array<uint32_t, 4>;
inline constexpr size_t kAlphaChannel = 3;

struct PixelFormatDescription {
    std::string_view mName;
    uint32_t mElementBytes = 0;  ///< 0 for the compressed formats.
    uint32_t mFlags = 0;
    ComponentType mComponentType = ComponentType::Byte;
    uint32_t mComponentCount = 0;
    Channels mBits{};
    Channels mMasks{};
    Channels mShifts{};
};

/// Indexed by PixelFormat.
extern const std::array<PixelFormatDescription, PF_COUNT> _pixelFormats;

inline bool isCompressed(PixelFormat format) {
    return (_pixelFormats[format].mFlags & kCompressed) != 0;
}
inline uint32_t getNumElemBytes(PixelFormat format) {
    return _pixelFormats[format].mElementBytes;
}
inline uint32_t getNumElemBits(PixelFormat format) {
    return getNumElemBytes(format) * 8;
}
inline const Channels& getBitMasks(PixelFormat format) {
    return _pixelFormats[format].mMasks;
}
inline const Channels& getBitDepths(PixelFormat format) {
    return _pixelFormats[format].mBits;
}

/// The length of a side at a mip level: halved per level, never below 1.
constexpr uint32_t sideAtLevel(uint32_t side, uint32_t level) {
    return level < 32 && (side >> level) != 0 ? side >> level : 1;
}

/// The bytes of one level of one face.
uint64_t getMemorySize(uint32_t width, uint32_t height, uint32_t depth, PixelFormat format);

/// The bytes of all faces with their top level and `extraLevels` smaller ones.
uint64_t calculateSize(uint32_t extraLevels, uint32_t faces, uint32_t width, uint32_t height, uint32_t depth,
                       PixelFormat format);

}  // namespace Dds
