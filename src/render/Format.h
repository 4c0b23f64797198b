#pragma once

#include <cstdint>

#include "base/containers/MArray.h"

namespace Fennibar {

/// Pixel, index and depth formats. The numbers are stored in pre-decoded images.
enum EFormat : uint32_t {
    EF_None = 0,
    EF_HalfFloat,
    EF_RGBA8,
    EF_RGB10A2,
    EF_Reserved4,
    EF_Reserved5,
    EF_RGB8,
    EF_RGBA5551,
    EF_RGBA4444,
    EF_RGB565,
    EF_Reserved10,
    EF_LuminanceAlpha8,
    EF_Alpha8,
    EF_Luminance8,
    EF_Index16,
    EF_Index32,
    EF_Stencil8,
    EF_Depth16,
    EF_Depth24,
    EF_Depth32,
    EF_Depth24Stencil8,
    EF_Reserved21,
    EF_DXT1,
    EF_Reserved23,
    EF_Reserved24,
    EF_Reserved25,
    EF_PVRTC_RGBA2,
    EF_PVRTC_RGB2,
    EF_Reserved28,
    EF_PVRTC_RGBA4,
    EF_PVRTC_RGB4,
    EF_ETC1,
    EF_Reserved32,
    EF_Reserved33,
    EF_AlphaHalfFloat,
    EF_Reserved35,
};
inline constexpr uint32_t kFormatCount = EF_Reserved35 + 1;

/// What the running device makes of one format.
struct SRenderSystemFormat {
    uint32_t mPlatformFormat = 0;  ///< The GL enum, 0 when there is none.
    bool mSupported = true;
};

/// Indexed by EFormat; filled by the driver each time it starts.
extern MArray<SRenderSystemFormat, kFormatCount> gRenderSystemFormats;

constexpr bool IsCompressedFormat(EFormat format) {
    return format >= EF_DXT1 && format <= EF_ETC1;
}
constexpr bool IsDepthFormat(EFormat format) {
    return format >= EF_Depth16 && format <= EF_Reserved21;
}

/// Bytes per texel, a fraction for block-compressed formats; 4 for an unknown format.
float GetSizeOfFormat(EFormat format);
bool Is32bitFormat(EFormat format);

/// The bytes that one level of an image takes, at least 1. Compressed levels are padded to whole blocks.
/// Saturates at UINT32_MAX, so a size from a hostile header never looks small.
uint32_t GetMipLevelSize(EFormat format, uint32_t width, uint32_t height, uint32_t level);

/// The width or height of a level: halved `level` times, but never 0.
constexpr uint32_t GetMipLevelExtent(uint32_t extent, uint32_t level) {
    return level < 32 && (extent >> level) != 0 ? extent >> level : 1;
}

}  // namespace Fennibar
