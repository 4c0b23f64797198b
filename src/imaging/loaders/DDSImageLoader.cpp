/*
 * Connects the DDS codec to the image loader interface in two steps. loadHeader parses the header
 * and keeps stream and description in a context; loadImageData later decodes from that context
 * into its destination.
 */
#include "imaging/dds/DDSCodec.h"
#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

struct DDSImageContext final : ImageContext {
    explicit DDSImageContext(std::span<const uint8_t> file) : mInput(file) {}

    Dds::MemStream mInput;  ///< Stands at the first surface once the header is read.
    Dds::CDDSImage mImage;
};

// PF_A4R4G4B4 counts as RGBA8 because decoding widens it. Other formats give Unset, although the
// header itself loads successfully.
PixelFormat deliveredFormat(Dds::PixelFormat decoded) {
    switch (decoded) {
        case Dds::PF_A4R4G4B4:
        case Dds::PF_A8R8G8B8:
        case Dds::PF_A8B8G8R8: return PixelFormat::RGBA8;
        case Dds::PF_B8G8R8: return PixelFormat::RGB8;
        default: return PixelFormat::Unset;
    }
}

}  // namespace

// On failure the result is null and format stays untouched.
std::unique_ptr<ImageContext> DDSImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    auto dds = std::make_unique<DDSImageContext>(source->bytes());
    if (!Dds::DDSCodec::decodeHeader(dds->mInput, dds->mImage)) return nullptr;
    dds->mWidth = dds->mImage.mWidth;
    dds->mHeight = dds->mImage.mHeight;
    format = deliveredFormat(dds->mImage.mFormat);
    return dds;
}

// The context must come from this class's loadHeader, with mDestination large enough for the top
// level. Just the first slice of the first face is decoded, with rows in stored order.
bool DDSImageLoader::loadImageData(PixelOrigin, const DataSource*, ImageContext* context) const {
    const auto& dds = static_cast<const DDSImageContext&>(*context);
    // Decoding advances a copy, so the context's stream stays at the first surface.
    Dds::MemStream in = dds.mInput;
    return Dds::DDSCodec::decodeSurface(in, dds.mImage, 0, dds.mDestination.data());
}

}  // namespace Imaging
