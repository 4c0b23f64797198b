/*
 * Makes and converts image data held in strings. PNG files come from libpng, the PKM and PVR
 * headers are put together byte by byte, and other formats go through ImageMagick's convert with
 * temporary files. ByteString and WordString are the base for the headers. Failures of libpng or
 * convert are thrown as std::runtime_error.
 */
#include "support/imaging/ImageFiles.h"

#include <png.h>

#include <random>
#include <stdexcept>
#include <string_view>

#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

namespace {

/// Runs "convert <before><input> <after><output>" and answers the output.
std::string Convert(const std::string& before, const std::string& input, const std::string& after) {
    // The folder lives until the output has been read. Its files have no extension, so the format
    // must come from a prefix such as "png:" that ends `before` and `after`.
    const TempDir folder;
    const CommandResult result =
        RunCommand("convert " + before + folder.Write("in", input) + " " + after + folder.Path("out"));
    if (result.status != 0) throw std::runtime_error("convert failed: " + result.output);
    return folder.Read("out");
}

/// The CRC-32 that a PNG chunk ends with.
uint32_t ChunkCrc(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        // One step for each bit, lowest first. The mask 0 - (crc & 1) is all ones when the low bit
        // is set and zero otherwise, so the polynomial is applied only then.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

std::string ByteString(std::initializer_list<int> bytes) {
    // Each value keeps its low eight bits only: 300 becomes 44. PkmHeader relies on this.
    return {bytes.begin(), bytes.end()};
}

std::string WordString(std::initializer_list<uint32_t> words) {
    std::string bytes;
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
    }
    return bytes;
}

std::string GradientPixels(int width, int height) {
    // The generator has its default seed, so the same size gives the same pixels in each run.
    std::minstd_rand random;
    // `at` stays below `range`, so the ramp ends below 248 and the noise of 0 to 7 cannot push it
    // past a byte. With a range of 4, it starts from 0, 62, 124 and 186.
    const auto ramp = [&random](int at, int range) { return at * 248 / range + static_cast<int>(random() % 8); };
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels += ByteString({ramp(x, width), ramp(y, height), 255 - ramp(x + y, width + height),
                                  ramp(x + height - y, width + height)});
        }
    }
    return pixels;
}

std::string PngFile(int width, int height, const std::string& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // This is an upper bound. Writing replaces `size` with the real length, to which the string is
    // then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    return file.substr(0, size);
}

std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height) {
    // A PNG starts with 8 bytes of signature and 4 of chunk length, so the type is at 12. The
    // checksum at 29 covers the 17 bytes of type and data before it, and so must be computed after
    // both sizes are written.
    constexpr size_t kChunkType = 12, kWidth = 16, kHeight = 20, kCrc = 29;
    const auto putBigEndian = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    putBigEndian(kWidth, width);
    putBigEndian(kHeight, height);
    putBigEndian(kCrc, ChunkCrc(std::string_view(png).substr(kChunkType, kCrc - kChunkType)));
    return png;
}

std::string PkmHeader(int paddedWidth, int paddedHeight, int width, int height) {
    std::string header = "PKM 10";
    // Two bytes each, high byte first: 300 is written as 1 and 44. Six characters and five such
    // values make the 16 bytes.
    for (const int value : {0, paddedWidth, paddedHeight, width, height}) header += ByteString({value >> 8, value});
    return header;
}

std::string PvrHeader(uint32_t pixelFormat, uint32_t width, uint32_t height, uint32_t metadataSize) {
    // Height comes before width. The 4 bytes of the tag and twelve words make 52.
    return "PVR\3" + WordString({0, pixelFormat, 0, 0, 0, height, width, 1, 1, 1, 1, metadataSize});
}

std::string EncodeWithImageMagick(int width, int height, const std::string& rgba, const std::string& target) {
    // Raw pixels have no header, so their size and depth must be stated before the input.
    return Convert("-size " + std::to_string(width) + "x" + std::to_string(height) + " -depth 8 rgba:", rgba, target);
}

std::string DecodeWithImageMagick(const std::string& file, const std::string& format, const std::string& layout) {
    return Convert(format + ":", file, "-auto-orient -colorspace sRGB -depth 8 " + layout + ":");
}
