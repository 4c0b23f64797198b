#pragma once

#include <cstddef>
#include <cstdint>

namespace Imaging {

/// The layout in which a loader delivers pixels. The library never converts between them.
enum class PixelFormat : int {
    Unset = -1,  ///< No header was read, or it describes pixels that the library cannot deliver.
    RGBA5551 = 0,
    RGB8 = 1,
    RGBA8 = 2,
    PVRTC4 = 3,
    ETC1 = 4,
};

/// Which row of the picture comes first in the destination.
enum class PixelOrigin : int { Top = 0, Bottom = 1 };

/// The kind of encoded file.
enum class ImageType : int { Unknown = 0, PNG = 1, JPG = 2, TGA = 3, DDS = 4, ETC = 5, PVR = 6 };

/// Larger pictures are refused from their header on, which bounds what a file can make its reader allocate.
inline constexpr uint32_t kMaxImageSide = 65535;
inline constexpr uint64_t kMaxImagePixels = 8192 * 8192;

/// Whether a picture of this size is neither empty nor beyond the limits above.
constexpr bool isAcceptedSize(uint32_t width, uint32_t height) {
    const uint64_t pixels = uint64_t{width} * height;
    return pixels != 0 && pixels <= kMaxImagePixels && width <= kMaxImageSide && height <= kMaxImageSide;
}

/// 0 for PixelFormat::Unset.
int bitsPerPixel(PixelFormat format);

/// The bytes of a picture of an accepted size: width x height x bits / 8, with the sides of the compressed formats
/// rounded up to what a GPU reads (whole 4 x 4 blocks for ETC1, at least 8 x 8 for PVRTC).
size_t imageDataSize(PixelFormat format, uint32_t width, uint32_t height);

}  // namespace Imaging
