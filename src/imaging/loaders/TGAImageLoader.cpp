/*
 * Unpacks true-colour TGA files. loadHeader reads the 18-byte header, picks a pixel format from
 * the bits per pixel and refuses files too short for their claimed size; loadImageData then writes
 * the pixels in stored order, directly or packet by packet, and flips the result if the file's
 * origin differs from the requested one. The context keeps a view of the source bytes, which must
 * stay alive until then.
 */
#include "imaging/MemStream.h"
#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeTrueColourRle = 10;
constexpr size_t kColourMapAndOriginSize = 9;
constexpr uint8_t kDescriptorTopFirst = 0x20;
constexpr uint8_t kPacketRepeats = 0x80;
constexpr uint8_t kPacketCountMask = 0x7F;
constexpr size_t kMaxPacketPixels = 128;

struct TGAImageContext final : ImageContext {
    // Both sides come from 16-bit fields, so the product is at most 65535 * 65535 = 4,294,836,225,
    // which still fits into 32 bits.
    size_t pixelCount() const { return size_t{mWidth} * mHeight; }

    std::span<const uint8_t> mPixelData;
    size_t mPixelSize = 0;
    bool mRunLengthEncoded = false;
    PixelOrigin mStoredOrigin = PixelOrigin::Bottom;
};

PixelFormat formatOfPixelSize(size_t size) {
    switch (size) {
        case 2: return PixelFormat::RGBA5551;
        case 3: return PixelFormat::RGB8;
        case 4: return PixelFormat::RGBA8;
        default: return PixelFormat::Unset;
    }
}

/// Whether the file is long enough for its pixels even at the best compression.
bool canHoldItsPixels(const TGAImageContext& tga) {
    // The pixel size must not be zero here, as both tests divide by it.
    const size_t size = tga.mPixelData.size();
    if (!tga.mRunLengthEncoded) return size / tga.mPixelSize >= tga.pixelCount();
    // At best a packet is one count byte and one pixel that stands for 128. With 3-byte pixels,
    // 400 bytes hold 100 such packets, so at most 12,800 pixels.
    return uint64_t{size} / (1 + tga.mPixelSize) * kMaxPacketPixels >= tga.pixelCount();
}

/// Writes `count` pixels, moving on by `step` stored bytes after each.
void writePixels(TGAImageContext& tga, const uint8_t* stored, size_t count, size_t step) {
    const size_t size = tga.mPixelSize;
    for (; count > 0; --count, stored += step) {
        if (size == 2) {
            std::copy_n(stored, size, tga.mDestination.data() + tga.mPosition);
            // Two-byte pixels are copied as stored and bypass setNextPixel, so the position has to
            // be moved here.
            tga.mPosition += size;
        } else {
            // The file stores blue first and red third; 24-bit pixels have no alpha and become
            // opaque.
            tga.setNextPixel(stored[2], stored[1], stored[0], size == 4 ? stored[3] : 0xFF);
        }
    }
}

bool writePackets(TGAImageContext& tga) {
    MemStream in(tga.mPixelData);
    for (size_t left = tga.pixelCount(); left > 0;) {
        const uint8_t packet = in.readU8();
        // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, while
        // 0x02 is followed by 3 separate pixels.
        const size_t count = (packet & kPacketCountMask) + 1;
        const bool repeats = (packet & kPacketRepeats) != 0;
        const auto stored = in.take((repeats ? 1 : count) * tga.mPixelSize);
        // Tested before anything is written: a packet may neither read past the file nor run over
        // the last pixel of the picture.
        if (!in.good() || count > left) return false;
        writePixels(tga, stored.data(), count, repeats ? 0 : tga.mPixelSize);
        left -= count;
    }
    return true;
}

}  // namespace

std::unique_ptr<ImageContext> TGAImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    MemStream in(source->bytes());
    const uint8_t identificationSize = in.readU8();
    const uint8_t colourMapType = in.readU8();
    const uint8_t imageType = in.readU8();
    if (colourMapType != 0 || (imageType != kTypeTrueColour && imageType != kTypeTrueColourRle)) return nullptr;

    auto tga = std::make_unique<TGAImageContext>();
    tga->mRunLengthEncoded = imageType == kTypeTrueColourRle;
    in.skip(kColourMapAndOriginSize);
    tga->mWidth = in.readU16();
    tga->mHeight = in.readU16();
    tga->mPixelSize = in.readU8() / 8;
    if (in.readU8() & kDescriptorTopFirst) tga->mStoredOrigin = PixelOrigin::Top;
    in.skip(identificationSize);
    tga->mPixelData = in.take(in.remaining());

    const PixelFormat stored = formatOfPixelSize(tga->mPixelSize);
    // The order matters: an unknown pixel size, which may be 0, is refused before canHoldItsPixels
    // divides by it.
    if (!in.good() || stored == PixelFormat::Unset || !canHoldItsPixels(*tga)) return nullptr;
    format = stored;
    return tga;
}

bool TGAImageLoader::loadImageData(PixelOrigin origin, const DataSource*, ImageContext* context) const {
    auto& tga = static_cast<TGAImageContext&>(*context);
    if (!tga.mRunLengthEncoded) {
        writePixels(tga, tga.mPixelData.data(), tga.pixelCount(), tga.mPixelSize);
    } else if (!writePackets(tga)) {
        return false;
    }
    return origin == tga.mStoredOrigin || tga.flipVertically();
}

}  // namespace Imaging
