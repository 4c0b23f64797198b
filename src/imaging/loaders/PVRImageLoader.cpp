/*
 * Finds the largest level of a version 3 PVR file and hands on its PVRTC data unchanged.
 * loadHeader walks the fixed header in file order and keeps a view of the level in the context,
 * which loadImageData copies later, whatever origin is asked for.
 */
#include "imaging/MemStream.h"
#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

constexpr uint32_t kVersion3 = 0x03525650;
constexpr uint64_t kPvrtcRgb4 = 2;
constexpr uint64_t kPvrtcRgba4 = 3;

struct PVRImageContext final : ImageContext {
    std::span<const uint8_t> mTopLevel;
};

}  // namespace

std::unique_ptr<ImageContext> PVRImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    MemStream in(source->bytes());
    if (in.readU32() != kVersion3) return nullptr;

    auto pvr = std::make_unique<PVRImageContext>();
    in.skip(sizeof(uint32_t));  // flags
    const uint64_t storedFormat = in.readU64();
    in.skip(2 * sizeof(uint32_t));  // colour space, channel type
    // The file stores the height before the width.
    pvr->mHeight = in.readU32();
    pvr->mWidth = in.readU32();
    in.skip(4 * sizeof(uint32_t));  // depth and the counts of surfaces, faces and levels
    const uint32_t metadataSize = in.readU32();
    in.skip(metadataSize);

    if (storedFormat != kPvrtcRgb4 && storedFormat != kPvrtcRgba4) return nullptr;
    // The sides come straight from the file, so they are bounded before a data size is computed
    // from them.
    if (!isAcceptedSize(pvr->mWidth, pvr->mHeight)) return nullptr;
    // Levels are stored largest first, so the smaller ones simply stay unread.
    pvr->mTopLevel = in.take(imageDataSize(PixelFormat::PVRTC4, pvr->mWidth, pvr->mHeight));
    if (!in.good()) return nullptr;
    format = PixelFormat::PVRTC4;
    return pvr;
}

bool PVRImageLoader::loadImageData(PixelOrigin, const DataSource*, ImageContext* context) const {
    std::ranges::copy(static_cast<PVRImageContext*>(context)->mTopLevel, context->mDestination.begin());
    return true;
}

}  // namespace Imaging
