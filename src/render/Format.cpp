#include "render/Format.h"

#include <algorithm>
#include <limits>

namespace Fennibar {

MArray<SRenderSystemFormat, kFormatCount> gRenderSystemFormats;

namespace {

constexpr float kBytesPerTexel[kFormatCount] = {
    4,     4,     4,     4,    4,    8,    3,    2, 2, 2, 2, 2, 1, 1,  // colour
    2,     4,                                                          // index
    1,     2,     3,     4,    4,    4,                                // stencil and depth
    0.5f,  1,     1,                                                   // DXT
    0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f,                       // PVRTC and ETC1
    4,     4,     4,     8,
};

struct Extent {
    double width, height;
};

/// The texels that GL expects to be given for a level: compressed formats come in blocks.
Extent StoredExtent(EFormat format, uint64_t width, uint64_t height) {
    const auto atLeast = [&](uint64_t minWidth, uint64_t minHeight) {
        return Extent{static_cast<double>(std::max(width, minWidth)), static_cast<double>(std::max(height, minHeight))};
    };
    switch (format) {
        case EF_PVRTC_RGBA2:
        case EF_PVRTC_RGB2: return atLeast(16, 8);
        case EF_Reserved28:
        case EF_PVRTC_RGBA4:
        case EF_PVRTC_RGB4: return atLeast(8, 8);
        case EF_ETC1: return atLeast((width + 3) / 4 * 4, (height + 3) / 4 * 4);
        default: return atLeast(1, 1);
    }
}

}  // namespace

float GetSizeOfFormat(EFormat format) {
    return format < kFormatCount ? kBytesPerTexel[format] : 4.0f;
}

bool Is32bitFormat(EFormat format) {
    return format >= EF_RGBA8 && format < kFormatCount && kBytesPerTexel[format] == 4.0f;
}

uint32_t GetMipLevelSize(EFormat format, uint32_t width, uint32_t height, uint32_t level) {
    double bytesPerTexel = GetSizeOfFormat(format);
    if (format == EF_AlphaHalfFloat) bytesPerTexel = gRenderSystemFormats[EF_HalfFloat].mSupported ? 2 : 1;

    const Extent stored = StoredExtent(format, GetMipLevelExtent(width, level), GetMipLevelExtent(height, level));
    constexpr double kLargest = std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(std::clamp(stored.width * stored.height * bytesPerTexel, 1.0, kLargest));
}

}  // namespace Fennibar
