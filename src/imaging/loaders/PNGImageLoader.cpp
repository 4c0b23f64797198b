/*
 * Decodes a PNG held in memory through libpng, which pulls its bytes from a MemStream by way of
 * onRead. loadHeader checks the signature, reads the header, requests the conversions to 8-bit
 * colour and derives the pixel format from their outcome; loadImageData then reads the rows
 * straight into the image and flips them if needed. The context carries the libpng state from one
 * call to the other, so readRows needs a readHeader that succeeded.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "imaging/MemStream.h"
#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

/// No deflate stream unpacks to more than this many times its size.
constexpr uint64_t kMaxDeflateRatio = 1032;

// libpng requires that an error handler never returns. The jump lands at the setjmp of whichever
// context method is running.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// A file that ends too early becomes a libpng error here, and so a false from readHeader or
// readRows.
void onRead(png_structp png, png_bytep destination, size_t count) {
    if (!static_cast<MemStream*>(png_get_io_ptr(png))->read(destination, count)) {
        png_error(png, "PNG_read_function error");
    }
}

/// libpng reports errors by a long jump, so the functions that call it keep only plain values on the stack.
class PNGImageContext final : public ImageContext {
public:
    // The info struct is made from mPng, which must therefore be declared before mInfo. If the
    // first creation fails, both are null and readHeader answers false.
    explicit PNGImageContext(std::span<const uint8_t> file)
        : mInput(file),
          mPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
          mInfo(png_create_info_struct(mPng)) {}

    ~PNGImageContext() override { png_destroy_read_struct(&mPng, &mInfo, nullptr); }

    bool readHeader() {
        if (!mPng || !mInfo) return false;
        if (setjmp(png_jmpbuf(mPng))) return false;
        png_set_error_fn(mPng, nullptr, onError, onWarning);
        png_set_read_fn(mPng, &mInput, onRead);
        png_set_user_limits(mPng, kMaxImageSide, kMaxImageSide);
        // Only the picture is wanted; libpng would allocate whatever length a text or profile chunk announces.
        png_set_keep_unknown_chunks(mPng, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(mPng, mInfo);
        mWidth = png_get_image_width(mPng, mInfo);
        mHeight = png_get_image_height(mPng, mInfo);
        if (!isAcceptedSize(mWidth, mHeight)) return true;  // the image refuses it by its size, and says so
        // The row size is still that of the stored pixels, which is what the deflate stream
        // unpacks to. A 1000 x 1000 picture in RGBA8 needs 4,000,000 bytes, so at least 3,876
        // bytes of file must be left.
        if (uint64_t{mHeight} * png_get_rowbytes(mPng, mInfo) > kMaxDeflateRatio * mInput.remaining()) return false;
        askForBytePerChannelColour();
        // After this the info struct describes the converted rows, and deliveredFormat relies on
        // that for its depth and channel count.
        png_read_update_info(mPng, mInfo);
        return true;
    }

    PixelFormat deliveredFormat() const {
        if (png_get_bit_depth(mPng, mInfo) != 8) {
            std::puts("PNGImageLoader error PNG bit depth doesn't support ");
            return PixelFormat::Unset;
        }
        switch (png_get_channels(mPng, mInfo)) {
            case 3: return PixelFormat::RGB8;
            case 4: return PixelFormat::RGBA8;
            default: std::puts("PNGImageLoader error PNG channel doesn't support "); return PixelFormat::Unset;
        }
    }

    bool readRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(mPng))) return false;
        png_read_image(mPng, rows);
        // Reading up to the end chunk means that damage behind the last row also fails the
        // picture.
        png_read_end(mPng, nullptr);
        return true;
    }

private:
    void askForBytePerChannelColour() {
        const int colourType = png_get_color_type(mPng, mInfo);
        const int bitDepth = png_get_bit_depth(mPng, mInfo);
        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(mPng);
        if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(mPng);
        // The palette type includes the colour bit, so this catches just grey, with or without
        // alpha.
        if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(mPng);
        if (png_get_valid(mPng, mInfo, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(mPng);
        // The low byte of a sample is dropped: 0x12FF becomes 0x12.
        if (bitDepth == 16) png_set_strip_16(mPng);
        if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth < 8) png_set_packing(mPng);
        png_set_interlace_handling(mPng);
    }

    MemStream mInput;
    png_structp mPng;
    png_infop mInfo;
};

}  // namespace

std::unique_ptr<ImageContext> PNGImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    constexpr size_t kSignatureSize = 8;
    // The size is tested first, because png_sig_cmp would read eight bytes from a shorter file
    // too.
    if (source->getSize() < kSignatureSize || png_sig_cmp(source->getDataPtr(), 0, kSignatureSize) != 0) return nullptr;

    auto png = std::make_unique<PNGImageContext>(source->bytes());
    if (!png->readHeader()) return nullptr;
    const PixelFormat delivered = png->deliveredFormat();
    if (delivered == PixelFormat::Unset) return nullptr;
    format = delivered;
    return png;
}

bool PNGImageLoader::loadImageData(PixelOrigin origin, const DataSource*, ImageContext* context) const {
    auto& png = static_cast<PNGImageContext&>(*context);
    // The vector lives here and not in readRows, so that a long jump out of libpng cannot skip its
    // destructor.
    std::vector<png_bytep> rows(png.mHeight);
    for (uint32_t y = 0; y < png.mHeight; ++y) rows[y] = png.row(y).data();
    return png.readRows(rows.data()) && (origin == PixelOrigin::Top || png.flipVertically());
}

}  // namespace Imaging
