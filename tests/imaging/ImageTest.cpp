/*
 * Decodes pictures made by ImageMagick, by etc1tool and by hand, and compares size, format and
 * pixels with what those tools or the hand-written bytes say. Most tests go through Decode, which
 * holds an ImagingScope for the length of the call. A test that builds an Image itself must hold a
 * scope of its own, or the header is refused. The last two tests go the other way and cover the
 * PNG writer.
 */
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "Decoding.h"
#include "imaging/PNGWriter.h"
#include "support/base/LogCapture.h"
#include "support/imaging/ImageFiles.h"
#include "support/platform/RunCommand.h"

using Imaging::PixelFormat;
using Imaging::PixelOrigin;

namespace {

// Neither side is a multiple of a DXT block or a JPEG unit.
constexpr int kWidth = 37;
constexpr int kHeight = 22;

std::string Encode(const std::string& target) {
    return EncodeWithImageMagick(kWidth, kHeight, GradientPixels(kWidth, kHeight), target);
}

// Differing lengths give 256, one more than two bytes can differ, so they fail under every
// tolerance used here. The casts to uint8_t matter where char is signed: 0x80 and 0x7F would
// otherwise differ by 255 instead of 1.
int LargestDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(uint8_t(a[i]) - uint8_t(b[i])));
    return largest;
}

// Builds the 18-byte header with the sides stored low byte first: a width of 8000, 0x1F40, becomes
// 0x40, 0x1F. This counts on ByteString keeping just the low byte of each number.
std::string TgaHeader(int type, int width, int height, int bits, int descriptor = 0, int identificationSize = 0) {
    return ByteString({identificationSize, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, width, width >> 8, height, height >> 8,
                       bits, descriptor});
}

}  // namespace

// ImageMagick encodes each case and also decodes it again, so the library is measured against a
// second decoder and not against the source pixels, which lossy formats change. JPEG and DXT are
// allowed a small difference, since decoders may round differently.
TEST(Image, DecodersAgreeWithImageMagick) {
    const struct {
        std::string options, format;
        PixelFormat expected;
        int tolerance;
    } cases[] = {
        {"-define png:color-type=6", "png", PixelFormat::RGBA8, 0},
        {"-alpha off -interlace PNG", "png", PixelFormat::RGB8, 0},
        {"-define png:bit-depth=16 -define png:color-type=6", "png", PixelFormat::RGBA8, 0},
        {"-alpha off -colors 4 -define png:color-type=3 -define png:bit-depth=2", "png", PixelFormat::RGB8, 0},
        {"-channel A -threshold 50% +channel -define png:format=png8", "png", PixelFormat::RGBA8, 0},
        {"-alpha off -colorspace Gray -depth 2 -define png:color-type=0 -define png:bit-depth=2", "png",
         PixelFormat::RGB8, 0},
        {"-colorspace Gray -define png:color-type=4", "png", PixelFormat::RGBA8, 0},
        {"-alpha off -colorspace Gray -threshold 50% -transparent black -define png:color-type=0", "png",
         PixelFormat::RGBA8, 0},
        {"-alpha off -orient BottomLeft", "tga", PixelFormat::RGB8, 0},
        {"-orient TopLeft", "tga", PixelFormat::RGBA8, 0},
        {"-posterize 3 -type TrueColorAlpha -orient BottomLeft -compress RLE", "tga", PixelFormat::RGBA8, 0},
        {"-sampling-factor 2x2", "jpg", PixelFormat::RGB8, 2},
        {"-interlace JPEG", "jpg", PixelFormat::RGB8, 2},
        {"-colorspace Gray", "jpg", PixelFormat::RGB8, 2},
        {"-alpha off -define dds:compression=dxt1", "dds", PixelFormat::RGB8, 8},
        {"-define dds:compression=dxt5", "dds", PixelFormat::RGBA8, 8},
        {"-define dds:compression=none", "dds", PixelFormat::RGBA8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " " + c.options);
        const std::string file = Encode(c.options + " " + c.format + ":");
        const auto decoded = Decode(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, kWidth);
        EXPECT_EQ(decoded->height, kHeight);
        EXPECT_EQ(decoded->format, c.expected);
        const std::string oracle =
            DecodeWithImageMagick(file, c.format, c.expected == PixelFormat::RGB8 ? "rgb" : "rgba");
        EXPECT_LE(LargestDifference(decoded->pixels, oracle), c.tolerance);
    }
}

TEST(Image, BottomOriginReversesTheRows) {
    for (const char* target : {"png:", "jpg:", "tga:"}) {
        const std::string file = Encode(target);
        const std::string topFirst = PixelsOf(file);
        const size_t rowSize = topFirst.size() / kHeight;
        std::string reversed;
        for (size_t row = kHeight; row-- > 0;) reversed += topFirst.substr(row * rowSize, rowSize);
        EXPECT_EQ(Decode(file, PixelOrigin::Bottom).value().pixels, reversed) << target;
    }
}

TEST(Image, AFileCutAnywhereIsRefused) {
    const std::string pixels = GradientPixels(5, 4);
    // Each file ends with the last byte its picture needs, so a cut of one byte already loses
    // data. The run-length TGA has 20 pixels: 0x81 repeats one pixel twice, then 17 announces 18
    // literal pixels, the 72 bytes left after the first 8. The PKM is stored as 8 x 4, two blocks
    // of 8 bytes; the PVR has 4 bytes of metadata and 32 of data.
    const std::string files[] = {
        PngFile(5, 4, pixels),
        EncodeWithImageMagick(5, 4, pixels, "jpg:"),
        EncodeWithImageMagick(5, 4, pixels, "-interlace JPEG jpg:"),
        EncodeWithImageMagick(5, 4, pixels, "-define dds:compression=dxt5 dds:"),
        EncodeWithImageMagick(5, 4, pixels, "-define dds:compression=none dds:"),
        TgaHeader(2, 5, 4, 32) + pixels,
        TgaHeader(10, 5, 4, 32) + ByteString({0x81, 1, 2, 3, 4, 17}) + pixels.substr(8),
        PkmHeader(8, 4, 5, 4) + pixels.substr(0, 16),
        PvrHeader(3, 8, 8, 4) + pixels.substr(0, 36),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(&file - files);
        // The whole file must decode first, or refusing its parts would prove nothing.
        ASSERT_TRUE(Decode(file));
        for (size_t size = 0; size < file.size(); ++size) EXPECT_FALSE(Decode(file.substr(0, size))) << size;
    }
}

TEST(Image, HeadersThatCannotBeTrueAreRefused) {
    const std::string plenty(4096, '\0');
    // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits. Packet 0x84 repeats a pixel 5 times
    // in a picture of 4. For 8000 x 8000, 4096 bytes hold at most 819 packets of 5 bytes with at
    // most 128 pixels each: 104832 of the 64 million needed.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"text", "no picture at all, though long enough for a header"},
        {"TGA without width", TgaHeader(2, 0, 4, 24) + plenty},
        {"TGA of 8 bits", TgaHeader(2, 4, 4, 8) + plenty},
        {"TGA packet past the last pixel", TgaHeader(10, 2, 2, 24) + ByteString({0x84, 1, 2, 3})},
        {"16-bit TGA packet past the last pixel", TgaHeader(10, 2, 2, 16) + ByteString({0x84, 1, 2})},
        {"TGA larger than its packets could fill", TgaHeader(10, 8000, 8000, 32) + plenty},
        {"PNG of too many rows", PngFile(1, 65536, std::string(4 * 65536, '\0'))},
        {"PVR whose size wraps", PvrHeader(3, 0x10000, 0x10000, 0) + plenty},
        {"PVR whose metadata wraps", PvrHeader(3, 8, 8, 0xFFFFFFF0) + plenty},
        {"PVR of 2 bits per pixel", PvrHeader(1, 16, 16, 0) + plenty},
        {"PKM of another codec", "PKM 20" + ByteString({0, 3, 0, 4, 0, 4, 0, 4, 0, 4}) + plenty},
    };
    // One capture spans all cases, since these refusals must print nothing. A failed expectation
    // in the loop prints to stdout too, so its text turns up in the comparison below.
    testing::internal::CaptureStdout();
    for (const auto& c : cases) EXPECT_FALSE(Decode(c.file)) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Before a buffer for its pixels is made: deflate cannot make that many rows of so few bytes.
TEST(Image, APngTooShortForTheRowsItClaimsIsRefusedAtItsHeader) {
    // Image is used directly here, so the test itself must keep the library alive.
    const Imaging::ImagingScope library;
    const std::string png = PngFile(2, 2, GradientPixels(2, 2));
    // The true size is the control: it shows that rewriting the header leaves a readable file. At
    // 8192 x 8192 the rows would unpack to about 268 million bytes, and deflate shrinks by about
    // 1032 to 1 at best, so some 260 KB would be needed.
    for (const auto& [width, height, accepted] : {std::tuple{2u, 2u, true}, {8192u, 8192u, false}}) {
        const std::string file = WithClaimedSize(png, width, height);
        const Imaging::MemoryDataSource source(file.data(), file.size());
        EXPECT_EQ(Imaging::Image(source).loadImageHeader(), accepted) << width;
    }
}

// Every scan walks the whole picture, however few bytes it has, so a file of many scans costs far more than its size.
TEST(Image, AJpegOfTooManyScansIsRefused) {
    const std::string progressive = Encode("-interlace JPEG jpg:");
    // FF DA starts a scan and FF D9 ends the picture, so the bytes between the last of each are
    // one whole scan, header included, which can be repeated in place.
    const size_t lastScan = progressive.rfind("\xFF\xDA");
    const size_t end = progressive.rfind("\xFF\xD9");
    ASSERT_LT(lastScan, end);
    const auto withRepeatedLastScan = [&](int times) {
        std::string file = progressive.substr(0, end);
        for (int i = 0; i < times; ++i) file += progressive.substr(lastScan, end - lastScan);
        return file + progressive.substr(end);
    };
    // Ten extra scans still decode, which shows that the repeated scan itself is acceptable and
    // that their number is what refuses 300.
    EXPECT_TRUE(Decode(withRepeatedLastScan(10)));
    EXPECT_FALSE(Decode(withRepeatedLastScan(300)));
}

TEST(Image, CmykJpegIsRefusedWithAMessage) {
    const std::string file = Encode("-colorspace CMYK jpg:");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Decode(file));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "JPG unsupported bpp: 4\n");
}

// TGA stores blue, green, red, and without descriptor bit 0x20 the bottom row comes first. The
// stored 1 2 3 is then the lower pixel, so the result is 6 5 4 above 3 2 1; with the bit the rows
// keep their order. The two bytes "id" are the identification field and are skipped.
TEST(Image, TgaRowsAndChannelsComeOutInOrder) {
    const std::string stored = "id" + ByteString({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(PixelsOf(TgaHeader(2, 1, 2, 24, 0x00, 2) + stored), ByteString({6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(PixelsOf(TgaHeader(2, 1, 2, 24, 0x20, 2) + stored), ByteString({3, 2, 1, 6, 5, 4}));
    // 0xFF is a run of 128 pixels, the longest there is, and fills 16 x 8 with one packet.
    EXPECT_EQ(PixelsOf(TgaHeader(10, 16, 8, 32) + "\xFFzzzz"), std::string(128 * 4, 'z'));
    EXPECT_EQ(Decode(TgaHeader(2, 1, 1, 16) + "ab").value().format, PixelFormat::RGBA5551);
}

TEST(Image, CompressedDataIsHandedOnWithoutHeaderOrPadding) {
    const std::string data = GradientPixels(4, 2);
    // The data sits between 12 bytes of metadata and the smaller levels: 8 x 8 at 4 bits a pixel
    // is 32 bytes, as many as 4 x 2 pixels of 4 bytes.
    EXPECT_EQ(PixelsOf(PvrHeader(3, 8, 8, 12) + "the metadata" + data + "smaller levels"), data);
    EXPECT_EQ(PixelsOf(PvrHeader(2, 4, 4, 0) + data), data) << "a GPU reads at least 8 x 8";

    // Stored as 8 x 8 but only 4 wide, so each row of two blocks has one of picture and one of
    // padding. Dropping the dashed blocks leaves 8 bytes a row.
    const auto etc = Decode(PkmHeader(8, 8, 4, 8) + "11111111--------22222222--------").value();
    EXPECT_EQ(etc.width, 4u);
    EXPECT_EQ(etc.pixels, "1111111122222222");
}

// etc1tool encodes the same PNG twice, with and without a header, so the bare file is the payload
// the decoder must hand on.
TEST(Image, ReadsWhatEtc1ToolWrites) {
    const TempDir folder;
    const std::string png = folder.Write("in.png", PngFile(kWidth, kHeight, GradientPixels(kWidth, kHeight)));
    ASSERT_EQ(RunCommand("etc1tool " + png + " --encode -o " + folder.Path("out.pkm")).status, 0);
    ASSERT_EQ(RunCommand("etc1tool " + png + " --encodeNoHeader -o " + folder.Path("out.raw")).status, 0);

    const Imaging::FileDataSource source(folder.Path("out.pkm"));
    ASSERT_FALSE(source.hasError());
    const auto decoded = Decode({source.bytes().begin(), source.bytes().end()}).value();
    EXPECT_EQ(decoded.width, kWidth);
    EXPECT_EQ(decoded.height, kHeight);
    EXPECT_EQ(decoded.format, PixelFormat::ETC1);
    EXPECT_EQ(decoded.pixels, folder.Read("out.raw"));
    EXPECT_TRUE(Imaging::FileDataSource(folder.Path("missing")).hasError());
}

TEST(ImagingThreads, TheLibraryLivesWhileAnyThreadUsesIt) {
    const std::string pixels = GradientPixels(4, 4);
    const std::string file = PngFile(4, 4, pixels);
    {
        // The jthreads join when the vector is destroyed at the end of this block, so none of
        // their scopes is left when the last check runs.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                for (int round = 0; round < 100; ++round) EXPECT_EQ(PixelsOf(file), pixels);
            });
        }
    }
    const Imaging::MemoryDataSource source(file.data(), file.size());
    EXPECT_FALSE(Imaging::Image(source).loadImageHeader()) << "the last user has gone";
}

TEST(PNGWriter, AppendsWhatImageMagickReadsBack) {
    // Two rows of two pixels, blue first, with two bytes of padding each.
    const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 99, 99, 9, 10, 11, 12, 13, 14, 15, 16, 99, 99};
    for (const bool alpha : {true, false}) {
        std::vector<unsigned char> out{'#'};
        // Two pixels of 4 bytes and 2 bytes of padding make the pitch of 10. The 99s would show up
        // in the second row if the pitch were ignored.
        ASSERT_TRUE(Zandrel::Write32BitPNGWithPitch(out, pixels, alpha, 2, 2, 10));
        EXPECT_EQ(out.front(), '#');
        const auto opacity = [alpha](int value) { return alpha ? value : 255; };
        EXPECT_EQ(
            DecodeWithImageMagick({out.begin() + 1, out.end()}, "png", "rgba"),
            ByteString({3, 2, 1, opacity(4), 7, 6, 5, opacity(8), 11, 10, 9, opacity(12), 15, 14, 13, opacity(16)}));
    }
}

TEST(PNGWriter, LogsAndFailsOnAnImpossibleSize) {
    const LogCapture log;
    std::vector<unsigned char> out;
    EXPECT_FALSE(Zandrel::Write32BitPNGWithPitch(out, nullptr, true, -1, 4, 0));
    EXPECT_TRUE(log.Contains("LIBPNG Error: "));
}
