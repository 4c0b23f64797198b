// Any bytes as an image file: every loader, and the DDS codec on the surfaces that its loader leaves out.

#include <vector>

#include "imaging/Image.h"
#include "imaging/dds/DDSCodec.h"

namespace {

/// Larger pictures take the same paths, only slower.
constexpr size_t kMaxDecodedBytes = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Imaging::ImagingScope library;
    const Imaging::MemoryDataSource source(data, size);
    Imaging::Image image(source);
    if (!image.loadImageHeader() || image.getDataSize() > kMaxDecodedBytes) return 0;

    std::vector<uint8_t> pixels(image.getDataSize());
    image.loadImageDataToBuffer(pixels.data(), size % 2 ? Imaging::PixelOrigin::Top : Imaging::PixelOrigin::Bottom);

    Dds::MemStream in(source.bytes());
    Dds::CDDSImage everySurface;
    Dds::DDSCodec::decode(in, everySurface);
    return 0;
}
