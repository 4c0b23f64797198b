/*
 * Parses a DDS header and turns the surfaces behind it into tightly packed pixels. decodeHeader
 * settles the source format, the delivered format and the buffer size, and leaves the stream at
 * the first surface. decode then walks faces, levels and slices in file order and hands each slice
 * to decodeSurface, which unpacks DXT blocks or converts rows. Surfaces have no index or offset of
 * their own, so they must be read in sequence from the same stream.
 */
#include "imaging/dds/DDSCodec.h"

#include <cstring>

#include "imaging/PixelFormat.h"

namespace Dds {
namespace {

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kFormatBlockSize = 32;
// The skipped parts complete the 124 bytes: 28 up to the level count, 44 here, 32 for the format
// block, 8 for the two caps fields and 12 after them.
constexpr size_t kReservedAfterLevels = 44;
constexpr size_t kReservedAfterCaps = 12;

constexpr uint32_t kHeaderHasPitch = 0x8;
constexpr uint32_t kFormatHasAlpha = 0x1;
constexpr uint32_t kFormatHasFourCC = 0x4;
constexpr uint32_t kCapsMipmaps = 0x400000;
constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

constexpr uint32_t kCubeFaces = 6;
// Bounds the loops over levels; sides of 32 bits cannot be halved more often than this anyway.
constexpr uint32_t kMaxLevels = 32;

// The first letter goes into the lowest byte, matching a little-endian read: "DXT1" becomes
// 0x31545844.
constexpr uint32_t fourCC(std::string_view code) {
    return code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24;
}

// The entries with plain numbers share the code field with the four-letter ones and select
// floating-point formats.
constexpr std::pair<uint32_t, PixelFormat> kFourCCFormats[] = {
    {fourCC("DXT1"), PF_DXT1}, {fourCC("DXT2"), PF_DXT2}, {fourCC("DXT3"), PF_DXT3}, {fourCC("DXT4"), PF_DXT4},
    {fourCC("DXT5"), PF_DXT5}, {111, PF_FLOAT16_R},       {112, PF_FLOAT16_GR},      {113, PF_FLOAT16_RGBA},
    {114, PF_FLOAT32_R},       {115, PF_FLOAT32_GR},      {116, PF_FLOAT32_RGBA},
};

/// The rest of the pixel-format block, after its size.
PixelFormat readSourceFormat(MemStream& in) {
    const uint32_t flags = in.readU32();
    const uint32_t code = in.readU32();
    const uint32_t bitCount = in.readU32();
    // A braced list is evaluated from left to right, which keeps the masks in file order. They are
    // read even if a FourCC makes them irrelevant, so that the stream ends up behind the block.
    const Channels masks{in.readU32(), in.readU32(), in.readU32(), in.readU32()};
    if (flags & kFormatHasFourCC) return DDSCodec::convertFourCCFormat(code);
    return DDSCodec::convertPixelFormat(bitCount, masks[0], masks[1], masks[2],
                                        (flags & kFormatHasAlpha) ? masks[3] : 0);
}

bool readHeaderFields(MemStream& in, CDDSImage& image) {
    if (!in.consume("DDS ") || in.readU32() != kHeaderSize) return false;
    image.mHeaderFlags = in.readU32();
    image.mHeight = in.readU32();
    image.mWidth = in.readU32();
    image.mPitchOrLinearSize = in.readU32();
    const uint32_t depth = in.readU32();
    const uint32_t levelCount = in.readU32();
    in.skip(kReservedAfterLevels);
    if (in.readU32() != kFormatBlockSize) return false;
    image.mSourceFormat = readSourceFormat(in);
    const uint32_t caps = in.readU32();
    const uint32_t caps2 = in.readU32();
    in.skip(kReservedAfterCaps);

    // The level count matters only if the caps announce mipmaps, and a count of 0 is taken as 1. A
    // count of 10 gives 9 extra levels.
    const uint32_t levels = (caps & kCapsMipmaps) ? std::max(levelCount, 1u) : 1;
    image.mExtraLevels = static_cast<uint16_t>(levels - 1);
    // Cube wins if both bits are set. The depth field is ignored for anything but a volume.
    image.mType = (caps2 & kCaps2Cube)     ? TextureType::Cube
                  : (caps2 & kCaps2Volume) ? TextureType::Volume
                                           : TextureType::Plain;
    image.mFaces = image.mType == TextureType::Cube ? kCubeFaces : 1;
    image.mDepth = image.mType == TextureType::Volume ? depth : 1;
    // Tests the full 32-bit count, since the value stored above has been cut to 16 bits.
    return in.good() && levels <= kMaxLevels;
}

// Applies the pixel limit to all faces and slices of the top level together: a cube with sides of
// 2048 passes, one with sides of 4096 has 100663296 pixels and fails. The first test keeps width x
// height within 2^26, so the 64-bit product cannot overflow.
bool hasAcceptedSize(const CDDSImage& image) {
    if (!Imaging::isAcceptedSize(image.mWidth, image.mHeight) || image.mDepth == 0) return false;
    return uint64_t{image.mWidth} * image.mHeight * image.mDepth * image.mFaces <= Imaging::kMaxImagePixels;
}

/// A DXT1 file counts as opaque when its first block is.
PixelFormat outputFormat(PixelFormat source, MemStream firstBlock) {
    if (!isCompressed(source)) return source;
    // The stream came in by value, so these reads leave the caller's stream at the first surface.
    // A first colour above the second selects the DXT1 palette without a transparent entry.
    const uint16_t first = firstBlock.readU16();
    const uint16_t second = firstBlock.readU16();
    return source == PF_DXT1 && first > second ? PF_B8G8R8 : PF_A8B8G8R8;
}

/// The format whose element size the delivered pixels have.
PixelFormat deliveredLayout(const CDDSImage& image) {
    // PF_A4R4G4B4 is stored in 2 bytes per pixel but delivered in 4, so sizing by mFormat would
    // make the buffer half as large as needed.
    return image.mFormat == PF_A4R4G4B4 ? PF_A8B8G8R8 : image.mFormat;
}

uint64_t totalSize(const CDDSImage& image, PixelFormat format) {
    return calculateSize(image.mExtraLevels, image.mFaces, image.mWidth, image.mHeight, image.mDepth, format);
}

// Reads whole blocks even where the picture ends inside one, and copies just the texels that lie
// within it: at a width of 6, the second block of a row gives 2 columns. A kPixelSize of 3 leaves
// out the alpha byte, which comes last in ByteColourValue.
template <size_t kPixelSize>
void decodeBlocks(MemStream& in, PixelFormat source, uint32_t width, uint32_t height, uint8_t* out) {
    Block<ByteColourValue> texels;
    for (uint32_t top = 0; top < height; top += kBlockSide) {
        const uint32_t rows = std::min(kBlockSide, height - top);
        for (uint32_t left = 0; left < width; left += kBlockSide) {
            const uint32_t columns = std::min(kBlockSide, width - left);
            unpackDXTBlock(source, in, texels);
            for (uint32_t y = 0; y < rows; ++y) {
                uint8_t* row = out + (size_t{top + y} * width + left) * kPixelSize;
                for (uint32_t x = 0; x < columns; ++x) {
                    std::memcpy(row + x * kPixelSize, &texels[y * kBlockSide + x], kPixelSize);
                }
            }
        }
    }
}

/// Converts one stored row and answers the end of what it wrote.
uint8_t* convertRow(PixelFormat source, std::span<const uint8_t> row, uint8_t* out) {
    // The cast to a byte drops whatever the shifts below push past bit 7.
    const auto put = [&out](int red, int green, int blue, int alpha) {
        for (const int channel : {red, green, blue, alpha}) *out++ = static_cast<uint8_t>(channel);
    };
    switch (source) {
        case PF_A8R8G8B8:
            for (size_t i = 0; i < row.size(); i += 4) put(row[i + 2], row[i + 1], row[i], row[i + 3]);
            return out;
        // The low byte holds green and blue, the high byte alpha and red. 0xF8C3 becomes 0x80,
        // 0xC0, 0x30, 0xF0: each nibble moves to the high half and the low half stays 0.
        case PF_A4R4G4B4:
            for (size_t i = 0; i < row.size(); i += 2)
                put(row[i + 1] << 4, row[i] & 0xF0, row[i] << 4, row[i + 1] & 0xF0);
            return out;
        default: return std::ranges::copy(row, out).out;
    }
}

}  // namespace

bool DDSCodec::decodeHeader(MemStream& in, CDDSImage& image) {
    if (!readHeaderFields(in, image) || !hasAcceptedSize(image)) return false;
    // Measures the surfaces in their stored format, without any row padding. An unknown format
    // counts 0 bytes and passes, so callers must look at mFormat.
    if (totalSize(image, image.mSourceFormat) > in.remaining()) return false;
    image.mFormat = outputFormat(image.mSourceFormat, in);
    image.mSize = static_cast<size_t>(totalSize(image, deliveredLayout(image)));
    return true;
}

// Rewinds first, so it also works on a stream whose header has been read already.
bool DDSCodec::decode(MemStream& in, CDDSImage& image) {
    in.rewind();
    if (!decodeHeader(in, image) || image.mFormat == PF_UNKNOWN) return false;

    image.mPixels.resize(image.mSize);
    uint8_t* out = image.mPixels.data();
    for (uint32_t face = 0; face < image.mFaces; ++face) {
        for (uint32_t level = 0; level <= image.mExtraLevels; ++level) {
            // The step uses the delivered layout, as mSize does, so the slices fill mPixels
            // exactly.
            const uint64_t sliceSize = getMemorySize(sideAtLevel(image.mWidth, level),
                                                     sideAtLevel(image.mHeight, level), 1, deliveredLayout(image));
            for (uint32_t slice = 0; slice < sideAtLevel(image.mDepth, level); ++slice, out += sliceSize) {
                if (!decodeSurface(in, image, level, out)) return false;
            }
        }
    }
    return true;
}

// Needs an image filled by decodeHeader, a stream standing at the slice, and room in out for the
// whole slice in its delivered layout.
bool DDSCodec::decodeSurface(MemStream& in, const CDDSImage& image, uint32_t level, uint8_t* out) {
    const uint32_t width = sideAtLevel(image.mWidth, level);
    const uint32_t height = sideAtLevel(image.mHeight, level);
    if (isCompressed(image.mSourceFormat)) {
        // The pixel size must agree with mFormat, from which the size of the destination was
        // derived.
        const auto decoder = image.mFormat == PF_B8G8R8 ? decodeBlocks<3> : decodeBlocks<4>;
        decoder(in, image.mSourceFormat, width, height, out);
        return in.good();
    }

    // The header's pitch describes the top level only.
    const uint32_t rowSize = width * getNumElemBytes(image.mSourceFormat);
    const bool hasPitch = level == 0 && (image.mHeaderFlags & kHeaderHasPitch);
    // A pitch below the row size is raised to it, or the subtraction in the loop would wrap
    // around. Three pixels of PF_R8G8B8 take 9 bytes; with a pitch of 12, 3 bytes are skipped
    // after each row.
    const uint32_t pitch = hasPitch ? std::max(image.mPitchOrLinearSize, rowSize) : rowSize;
    for (uint32_t y = 0; y < height && in.good(); ++y) {
        out = convertRow(image.mSourceFormat, in.take(rowSize), out);
        in.skip(pitch - rowSize);
    }
    return in.good();
}

PixelFormat DDSCodec::convertFourCCFormat(uint32_t code) {
    for (const auto& [known, format] : kFourCCFormats) {
        if (known == code) return format;
    }
    return PF_UNKNOWN;
}

// Takes the first match, so the order of the table decides between candidates. 16 bits with masks
// 0xF800, 0x7E0 and 0x1F give PF_R5G6B5.
PixelFormat DDSCodec::convertPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                         uint32_t alphaMask) {
    // A bit count of 0 would match the compressed formats, whose rows of the table are all zeros.
    if (bitCount == 0) return PF_UNKNOWN;
    for (int value = PF_UNKNOWN + 1; value < PF_COUNT; ++value) {
        const auto format = static_cast<PixelFormat>(value);
        const Channels& masks = getBitMasks(format);
        const bool coloursMatch = masks[0] == redMask && masks[1] == greenMask && masks[2] == blueMask;
        // The X8 formats keep a mask for their filler byte but have no alpha bits. The second
        // condition lets them match files that declare no alpha.
        const bool alphaMatches =
            masks[kAlphaChannel] == alphaMask || (alphaMask == 0 && getBitDepths(format)[kAlphaChannel] == 0);
        if (getNumElemBits(format) == bitCount && coloursMatch && alphaMatches) return format;
    }
    return PF_UNKNOWN;
}

}  // namespace Dds
