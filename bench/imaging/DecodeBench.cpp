/*
 * Decodes one in-memory image through the Imaging loaders and again by direct libpng or libjpeg
 * calls, so that the ratio shows what the loaders add. DecodeImage encodes the picture once before
 * any timing, then hands both decoders the same bytes and the same output buffer. Each decode sets
 * up and tears down its own reader, so that cost counts on both sides.
 */
#include <cstdio>  // jpeglib.h needs FILE declared

#include <jpeglib.h>
#include <png.h>

#include <cstring>

#include "bench/support/Yardstick.h"
#include "imaging/Image.h"
#include "support/imaging/ImageFiles.h"

namespace {

constexpr int kSide = 1024;

void DecodeWithLoaders(const std::string& file, uint8_t* pixels) {
    const Imaging::MemoryDataSource source(file.data(), file.size());
    Imaging::Image image(source);
    // A load that failed early would pass for a very fast one, so it ends the run instead.
    if (!image.loadImageHeader() || !image.loadImageDataToBuffer(pixels, Imaging::PixelOrigin::Top)) std::abort();
}

void DecodeWithBareLibpng(const std::string& file, uint8_t* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The read callback advances this local through the io pointer, so it has to outlive the last
    // png_read call.
    const char* next = file.data();
    png_set_read_fn(png, &next, [](png_structp reader, png_bytep out, size_t count) {
        auto& position = *static_cast<const char**>(png_get_io_ptr(reader));
        std::memcpy(out, position, count);
        position += count;
    });
    png_read_info(png, info);
    for (size_t y = 0; y < kSide; ++y) png_read_row(png, pixels + y * png_get_rowbytes(png, info), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DecodeWithBareLibjpeg(const std::string& file, uint8_t* pixels) {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    // The error manager goes in before jpeg_create_decompress, which may already report through
    // it.
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    std::vector<JSAMPROW> rows(kSide);
    for (size_t y = 0; y < kSide; ++y) rows[y] = pixels + y * kSide * 3;
    while (decoder.output_scanline < kSide) {
        // A call may return fewer rows than asked for, so each pass resumes at output_scanline;
        // jpeg_finish_decompress needs them all read.
        jpeg_read_scanlines(&decoder, &rows[decoder.output_scanline], kSide - decoder.output_scanline);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
}

void DecodeImage(benchmark::State& state, const char* target, void (*bareLibrary)(const std::string&, uint8_t*)) {
    const Imaging::ImagingScope library;
    const std::string file = EncodeWithImageMagick(kSide, kSide, GradientPixels(kSide, kSide), target);
    // Four bytes a pixel fit the RGBA of the PNG; the JPEG, at three, fills only the first three
    // quarters.
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    CompareWithYardstick(
        state, [&] { DecodeWithLoaders(file, pixels.data()); }, [&] { bareLibrary(file, pixels.data()); });
}

BENCHMARK_CAPTURE(DecodeImage, PngAgainstBareLibpng, "png32:", DecodeWithBareLibpng)->Iterations(40);
BENCHMARK_CAPTURE(DecodeImage, JpegAgainstBareLibjpeg, "-quality 85 jpg:", DecodeWithBareLibjpeg)->Iterations(100);

}  // namespace
