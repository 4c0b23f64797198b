/*
 * Reads image headers and decodes whole images into one block, an SImageInfo followed by its
 * pixels. Buffers that already have this form are told apart by their leading tag, and
 * getImageInfo copies their header out. Encoded files go through EncodedImage, which opens the
 * library, wraps the buffer and reads the header, after which Describe supplies the SImageInfo.
 * decodeImageData does not look for the tag, so callers sort out pre-decoded buffers with
 * isPreDecoded first.
 */
#include "render/gles2/MOGLES2ImageDecode.h"

#include <bit>
#include <cstring>

#include "imaging/Image.h"
#include "imaging/MemStream.h"

namespace Fennibar {
namespace {

static_assert(std::endian::native == std::endian::little,
              "SImageInfo is copied to and from buffers as it lies in memory");

constexpr unsigned kMinImageBytes = 2;

EImageSourceKind SourceKindOf(Imaging::ImageType type) {
    switch (type) {
        case Imaging::ImageType::PNG: return ISK_PNG;
        case Imaging::ImageType::JPG: return ISK_JPEG;
        case Imaging::ImageType::TGA: return ISK_TGA;
        case Imaging::ImageType::DDS: return ISK_DDS;
        case Imaging::ImageType::ETC: return ISK_ETC1;
        case Imaging::ImageType::PVR: return ISK_PVR;
        default: return ISK_Unknown;
    }
}

// EF_None marks pixels that cannot be used: getImageInfo asserts on it and decodeImageData fails.
EFormat FormatOf(Imaging::PixelFormat format) {
    switch (format) {
        case Imaging::PixelFormat::RGB8: return EF_RGB8;
        case Imaging::PixelFormat::RGBA8: return EF_RGBA8;
        case Imaging::PixelFormat::PVRTC4: return EF_PVRTC_RGBA4;
        case Imaging::PixelFormat::ETC1: return EF_ETC1;
        default: return EF_None;
    }
}

/// An encoded image whose header has been looked at. It holds the library open itself, because a device reset on the
/// render thread stops and restarts the library under a decode on a loading thread.
struct EncodedImage {
    explicit EncodedImage(const IMResBuffer& buffer)
        : mSource(buffer.GetData(), buffer.GetNumBytes()), mImage(mSource), mHasHeader(mImage.loadImageHeader()) {}

    EFormat GetFormat() const { return FormatOf(mImage.getSourcePixelFormat()); }

    /// Leaves `info` alone when the header could not be read.
    void Describe(SImageInfo& info) const {
        if (!mHasHeader) return;
        info.mWidth = mImage.getWidth();
        info.mHeight = mImage.getHeight();
        // One level is described, even when the file holds mipmaps.
        info.mDepth = 1;
        info.mMipLevels = 1;
        info.mResourceType = 0;
        info.mFormat = GetFormat();
        info.mSourceKind = SourceKindOf(mImage.getImageType());
    }

    // Declared first so that the library is open before the image is built and closes after the
    // image is gone: members are destroyed in reverse order.
    Imaging::ImagingScope mLibrary;
    Imaging::MemoryDataSource mSource;
    Imaging::Image mImage;
    bool mHasHeader;
};

}  // namespace

void MOGLES2ImageDecode::decoderInitialise() {
    MAssert(Imaging::ImagingInit());
}

void MOGLES2ImageDecode::decoderDeinitialise() {
    Imaging::ImagingCleanup();
}

bool MOGLES2ImageDecode::isPreDecoded(const IMResBuffer& buffer) {
    return Imaging::MemStream({buffer.GetData(), buffer.GetNumBytes()}).readU32() == SImageInfo::kTag;
}

bool MOGLES2ImageDecode::getImageInfo(const IMResBuffer& buffer, SImageInfo* info) {
    if (!info || buffer.GetNumBytes() < kMinImageBytes) return false;
    if (isPreDecoded(buffer)) {
        if (buffer.GetNumBytes() < sizeof *info) return false;
        std::memcpy(info, buffer.GetData(), sizeof *info);
        return true;
    }
    const EncodedImage encoded(buffer);
    encoded.Describe(*info);
    // By now `info` is filled if the header was readable, so it can be changed even when this
    // asserts.
    MAssert(encoded.GetFormat() != EF_None);
    return true;
}

MSafeRefCountPtr<MBlockResBuffer> MOGLES2ImageDecode::decodeImageData(const IMResBuffer& buffer, SImageInfo& info,
                                                                      std::string* why) {
    const auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return MSafeRefCountPtr<MBlockResBuffer>();
    };
    if (buffer.GetNumBytes() < kMinImageBytes) return fail("too short for a picture");
    EncodedImage encoded(buffer);
    // This has to come before the format step and the copy into the block, which take `info` as it
    // then stands. A decode that fails further down can therefore leave `info` filled.
    if (info.mSourceKind == ISK_Unknown) encoded.Describe(info);
    if (!encoded.mHasHeader) return fail(encoded.mImage.getFailure());
    if (encoded.GetFormat() == EF_None) return fail("a kind of pixels that cannot be shown");
    if (info.mFormat == EF_None) info.mFormat = encoded.GetFormat();

    // If getDataSize() gives 64, the block is sizeof info + 64 bytes long and the pixels start at
    // offset sizeof info.
    const size_t size = sizeof info + encoded.mImage.getDataSize();
    auto block = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(size));
    if (!block->GetData()) return fail("no memory for " + std::to_string(size) + " bytes of pixels");
    std::memcpy(block->GetData(), &info, sizeof info);
    // A failure here drops the block with its header already written, since `fail` returns an
    // empty pointer.
    if (!encoded.mImage.loadImageDataToBuffer(block->GetData() + sizeof info, Imaging::PixelOrigin::Top))
        return fail(encoded.mImage.getFailure());
    return block;
}

bool MOGLES2ImageDecode::getImageInfo(const MString&, SImageInfo*) {
    MAssertFail();
}

MSafeRefCountPtr<MBlockResBuffer> MOGLES2ImageDecode::decodeImageData(const MString&, SImageInfo&) {
    MAssertFail();
}

}  // namespace Fennibar
