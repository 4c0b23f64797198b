/*
 * Computes how many bytes a picture takes in each format, counting the padding that
 * block-compressed formats store.
 */
#include "imaging/PixelFormat.h"

#include <algorithm>

namespace Imaging {
namespace {

constexpr uint32_t kEtcBlockSide = 4;
constexpr uint32_t kMinPvrtcSide = 8;

uint32_t storedSide(PixelFormat format, uint32_t side) {
    switch (format) {
        // Rounds up to whole blocks: a side of 5 gives 8 / 4 * 4 = 8, and 4 stays 4.
        case PixelFormat::ETC1: return (side + kEtcBlockSide - 1) / kEtcBlockSide * kEtcBlockSide;
        case PixelFormat::PVRTC4: return std::max(side, kMinPvrtcSide);
        default: return side;
    }
}

}  // namespace

int bitsPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA5551: return 16;
        case PixelFormat::RGB8: return 24;
        case PixelFormat::RGBA8: return 32;
        case PixelFormat::PVRTC4:
        case PixelFormat::ETC1: return 4;
        default: return 0;
    }
}

size_t imageDataSize(PixelFormat format, uint32_t width, uint32_t height) {
    // An ETC1 picture of 5 x 3 is stored as 8 x 4, so 32 pixels of 4 bits give 16 bytes. The
    // product is taken in 64 bits because two 32-bit sides can overflow 32.
    const uint64_t pixels = uint64_t{storedSide(format, width)} * storedSide(format, height);
    return static_cast<size_t>(pixels * bitsPerPixel(format) / 8);
}

}  // namespace Imaging
