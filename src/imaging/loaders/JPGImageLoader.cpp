/*
 * Decodes a JPEG held in memory to RGB8 through libjpeg. loadHeader checks the first two bytes,
 * builds a context around the file and reads the header; loadImageData then decodes the rows into
 * the image and flips them when an origin other than Top is asked for. The decoder lives in the
 * context between the two calls and reads straight from the file's bytes, which must therefore
 * outlive the decoding.
 */
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared

#include <jpeglib.h>

#include "imaging/loaders/Loaders.h"

namespace Imaging {
namespace {

/// Every scan of a progressive file walks the whole picture, however few bytes it has; encoders write about ten.
constexpr int kMaxScans = 256;

/// libjpeg reports errors by a long jump, so the functions that call it keep only plain values on the stack.
class JPGImageContext final : public ImageContext {
public:
    // The decoder keeps pointers to this object and to its members, so a context must stay at one
    // address.
    explicit JPGImageContext(std::span<const uint8_t> file) {
        // jpeg_std_error fills in the default handlers, and the default error_exit ends the
        // process, so the replacement has to come after this call.
        mDecoder.err = jpeg_std_error(&mErrors);
        mDecoder.client_data = this;
        mErrors.error_exit = [](j_common_ptr decoder) { fail(decoder->client_data); };
        mProgress.progress_monitor = limitScans;

        mSource.next_input_byte = file.data();
        mSource.bytes_in_buffer = file.size();
        mSource.init_source = mSource.term_source = [](j_decompress_ptr) {};
        // The whole file was handed over at once: a request for more means that it is cut short.
        mSource.fill_input_buffer = [](j_decompress_ptr decoder) -> boolean { fail(decoder->client_data); };
        mSource.skip_input_data = skipInput;
        mSource.resync_to_restart = jpeg_resync_to_restart;
    }

    ~JPGImageContext() override { jpeg_destroy_decompress(&mDecoder); }

    bool readHeader() {
        if (setjmp(mFailure)) return false;
        jpeg_create_decompress(&mDecoder);
        // jpeg_create_decompress clears the struct apart from err and client_data, so the source
        // and the progress monitor are attached after it.
        mDecoder.src = &mSource;
        mDecoder.progress = &mProgress;
        jpeg_read_header(&mDecoder, TRUE);
        // A CMYK file has four components, which libjpeg cannot convert to the RGB asked for
        // below.
        if (mDecoder.num_components != 1 && mDecoder.num_components != 3) {
            std::printf("JPG unsupported bpp: %d\n", mDecoder.num_components);
            return false;
        }
        mWidth = mDecoder.image_width;
        mHeight = mDecoder.image_height;
        mDecoder.out_color_space = JCS_RGB;
        return true;
    }

    bool readRows() {
        // The jump target set by readHeader became invalid when that function returned, so this
        // one needs its own.
        if (setjmp(mFailure)) {
            jpeg_abort_decompress(&mDecoder);
            return false;
        }
        jpeg_start_decompress(&mDecoder);
        while (mDecoder.output_scanline < mDecoder.output_height) {
            JSAMPROW scanline = row(mDecoder.output_scanline).data();
            jpeg_read_scanlines(&mDecoder, &scanline, 1);
        }
        // This reads on to the end marker, so a file cut off right after its last row still fails.
        jpeg_finish_decompress(&mDecoder);
        return true;
    }

private:
    [[noreturn]] static void fail(void* context) { std::longjmp(static_cast<JPGImageContext*>(context)->mFailure, 1); }

    static void limitScans(j_common_ptr decoder) {
        auto* context = static_cast<JPGImageContext*>(decoder->client_data);
        if (context->mDecoder.input_scan_number > kMaxScans) fail(context);
    }

    static void skipInput(j_decompress_ptr decoder, long count) {
        if (count <= 0) return;
        // Skipping 500 bytes with 200 left takes just the 200; the next read then finds the buffer
        // empty and fails through fill_input_buffer.
        const size_t skipped = std::min(static_cast<size_t>(count), decoder->src->bytes_in_buffer);
        decoder->src->next_input_byte += skipped;
        decoder->src->bytes_in_buffer -= skipped;
    }

    jpeg_decompress_struct mDecoder{};
    jpeg_error_mgr mErrors{};
    jpeg_source_mgr mSource{};
    jpeg_progress_mgr mProgress{};
    std::jmp_buf mFailure{};
};

bool startsLikeJpeg(std::span<const uint8_t> file) {
    constexpr uint8_t kStartOfImage[] = {0xFF, 0xD8};
    return file.size() >= sizeof kStartOfImage && std::ranges::equal(file.first(sizeof kStartOfImage), kStartOfImage);
}

}  // namespace

std::unique_ptr<ImageContext> JPGImageLoader::loadHeader(PixelFormat& format, const DataSource* source) const {
    if (!startsLikeJpeg(source->bytes())) return nullptr;
    auto jpg = std::make_unique<JPGImageContext>(source->bytes());
    if (!jpg->readHeader()) return nullptr;
    format = PixelFormat::RGB8;
    return jpg;
}

bool JPGImageLoader::loadImageData(PixelOrigin origin, const DataSource*, ImageContext* context) const {
    auto& jpg = static_cast<JPGImageContext&>(*context);
    return jpg.readRows() && (origin == PixelOrigin::Top || jpg.flipVertically());
}

}  // namespace Imaging
