/*
 * Takes the ETC1 blocks of a PKM file and hands them on still compressed. loadHeader checks the
 * format, reads the sizes and keeps a view of the stored blocks in the context; loadImageData
 * copies that view into the destination, one row of blocks at a time, so the source bytes must
 * stay alive in between. The requested origin is ignored.
 */
#include "imaging/loaders/ETCHeader.h"
#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

constexpr size_t kSpaceAndVersionSize = 3;
constexpr uint16_t kFormatEtc1 = 0;

/// The bytes of one row of blocks.
size_t bandSize(uint32_t width) {
    return imageDataSize(PixelFormat::ETC1, width, 1);
}

struct ETCImageContext final : ImageContext {
    std::span<const uint8_t> mBands;
    size_t mStoredBandSize = 0;
};

}  // namespace

std::unique_ptr<ImageContext> ETCImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    MemStream in(source->bytes());
    if (!in.consume("PKM")) return nullptr;
    in.skip(kSpaceAndVersionSize);
    if (in.readBigEndianU16() != kFormatEtc1) return nullptr;
    const Etc::ETCHeader header(in);

    auto etc = std::make_unique<ETCImageContext>();
    etc->mWidth = header.getWidth();
    etc->mHeight = header.getHeight();
    // If the padded width were the smaller one, a stored row would be shorter than the part copied
    // from it; taking the larger rules that out.
    const uint32_t storedWidth = std::max(header.getPaddedWidth(), header.getWidth());
    etc->mStoredBandSize = bandSize(storedWidth);
    etc->mBands = in.take(imageDataSize(PixelFormat::ETC1, storedWidth, etc->mHeight));
    if (!in.good()) return nullptr;
    format = PixelFormat::ETC1;
    return etc;
}

bool ETCImageLoader::loadImageData(PixelOrigin, const DataSource*, ImageContext* context) const {
    const auto& etc = static_cast<const ETCImageContext&>(*context);
    // Blocks of pure padding are left out, or they would shear the picture.
    const size_t keptSize = bandSize(etc.mWidth);
    // A picture 5 wide, padded to 12, stores three blocks of 8 bytes per row; the first 16 of
    // those 24 bytes are kept.
    uint8_t* out = etc.mDestination.data();
    for (MemStream in(etc.mBands); in.remaining() > 0;) {
        out = std::copy_n(in.take(etc.mStoredBandSize).data(), keptSize, out);
    }
    return true;
}

}  // namespace Imaging
