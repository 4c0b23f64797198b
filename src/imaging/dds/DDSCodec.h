#pragma once

#include <vector>

#include "imaging/dds/DXTBlock.h"

namespace Dds {

enum class TextureType { Plain = 0, Cube = 2, Volume = 4 };

/// A decoded DDS file.
struct CDDSImage {
    /// Tightly packed rows: slice after slice, level after level, face after face. Empty after decodeHeader.
    std::vector<uint8_t> mPixels;
    uint32_t mDepth = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint16_t mExtraLevels = 0;  ///< Mip levels below the top one.
    TextureType mType = TextureType::Plain;
    /// PF_A8B8G8R8 or PF_B8G8R8 for DXT sources, else the source's own format. Pixels said to be PF_A8R8G8B8 or
    /// PF_A4R4G4B4 are delivered as the four bytes red, green, blue, alpha.
    PixelFormat mFormat = PF_UNKNOWN;
    size_t mSize = 0;  ///< Bytes that mPixels needs.
    uint32_t mHeaderFlags = 0;
    uint32_t mPitchOrLinearSize = 0;
    PixelFormat mSourceFormat = PF_UNKNOWN;
    uint32_t mFaces = 0;
};

/// Reads DDS files, unpacking DXT data. Stateless.
class DDSCodec {
public:
    /// Describes the file and leaves `in` at its first surface. False when it is no DDS file, is too large, or is
    /// shorter than its header announces.
    static bool decodeHeader(MemStream& in, CDDSImage& image);

    /// Reads the header from the start of `in`, then every surface.
    static bool decode(MemStream& in, CDDSImage& image);

    /// Decodes the next slice, which is of mip level `level`, straight into `out`.
    static bool decodeSurface(MemStream& in, const CDDSImage& image, uint32_t level, uint8_t* out);

    /// PF_UNKNOWN when no format matches.
    static PixelFormat convertFourCCFormat(uint32_t code);
    static PixelFormat convertPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                          uint32_t alphaMask);
};

}  // namespace Dds
