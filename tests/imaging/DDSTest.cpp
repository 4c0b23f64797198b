/*
 * Checks the decoding of DDS pictures and the conversion of single pixels between formats. Header
 * turns a few fields into the bytes of a file header, and adding a string to it appends the stored
 * surfaces, so each test writes its file in memory. PixelsOf then goes through the loader, which
 * takes the first surface, while DecodeAll asks the codec for every face, level and slice. The
 * last tests need no file and call the packing and half-float functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Decoding.h"
#include "imaging/dds/DDSCodec.h"
#include "support/imaging/ImageFiles.h"

using namespace Dds;

namespace {

// The default of 4 x 4 pixels is exactly one compressed block. Tests fill the fields by position
// or by name, and both depend on the order of declaration, so a new field belongs at the end.
struct Header {
    uint32_t width = 4, height = 4;
    std::string fourCC = "";
    uint32_t bits = 0;
    Channels masks{};
    // Zero leaves pitch and levels unannounced: their flags are set only for other values.
    uint32_t pitch = 0, levels = 0, depth = 0, caps2 = 0;

    std::string operator+(const std::string& data) const {
        // Flag 4 announces a four-character code; otherwise 0x40 stands for plain colour masks and
        // 0x41 for masks with alpha. Both forms take eight bytes, so a code must have exactly four
        // characters or all later fields shift.
        const std::string kind = fourCC.empty() ? WordString({masks[3] ? 0x41u : 0x40u, 0}) : WordString({4}) + fourCC;
        // Height comes before width. The parts after the magic add up to the 124 stated as the
        // size: 28 + 44 + 4 + 8 + 20 + 20.
        return "DDS " + WordString({124, pitch ? 8u : 0u, height, width, pitch, depth, levels}) +
               std::string(44, '\0') + WordString({32}) + kind +
               WordString({bits, masks[0], masks[1], masks[2], masks[3]}) +
               WordString({levels ? 0x400000u : 0u, caps2, 0, 0, 0}) + data;
    }
};

// Red, green, blue, alpha. In a little-endian word these masks put the bytes in the order blue,
// green, red, alpha.
constexpr Channels kArgbMasks{0xFF0000, 0xFF00, 0xFF, 0xFF000000};

/// A colour block whose rows all hold the indices 0, 1, 2, 3.
std::string ColourBlock(uint32_t first, uint32_t second) {
    // The first colour takes the low half of the word. 0xE4 is 11 10 01 00 in binary and is read
    // from the low end, two bits per pixel and one byte per row.
    return WordString({first | second << 16, 0xE4E4E4E4});
}

std::string AlphasOf(const std::string& rgba) {
    std::string alphas;
    for (size_t i = 3; i < rgba.size(); i += 4) alphas += rgba[i];
    return alphas;
}

bool DecodeAll(const std::string& file, CDDSImage& image) {
    MemStream in({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    return DDSCodec::decode(in, image);
}

}  // namespace

TEST(DDS, TheFirstDxt1BlockDecidesWhetherThereIsAlpha) {
    const Header oneRow{.height = 1, .fourCC = "DXT1"};
    // First above second means four opaque colours and three bytes per pixel. Five and six bits
    // are widened by shifting, so white becomes 248, 252, 248, and the mixed colours are rounded
    // down: 248 * 2 / 3 gives 165.
    EXPECT_EQ(PixelsOf(oneRow + ColourBlock(0xFFFF, 0)),
              ByteString({248, 252, 248, 0, 0, 0, 165, 168, 165, 82, 84, 82}));
    // First below second means three colours and a transparent fourth, so there are four bytes per
    // pixel and the third colour is the middle, 124. Equal colours, as in the next check, count as
    // this case too.
    EXPECT_EQ(PixelsOf(oneRow + ColourBlock(0x001F, 0xF800)),
              ByteString({0, 0, 248, 255, 248, 0, 0, 255, 124, 0, 124, 255, 0, 0, 0, 0}));
    EXPECT_EQ(AlphasOf(PixelsOf(oneRow + ColourBlock(7, 7))), ByteString({255, 255, 255, 0}));
}

TEST(DDS, AlphaBlocksGiveTheirExactRamps) {
    // The indices 0 to 7, three bits each, for two rows.
    const std::string counting = ByteString({0x88, 0xC6, 0xFA, 0, 0, 0});
    // DXT3 stores four bits per pixel, low end first, each times 17: 3 gives 51. DXT5 with 255
    // above 0 has six steps between them: (6 * 255 + 0) / 7 gives 218. With 0 below 101 there are
    // only four steps, (4 * 0 + 101) / 5 gives 20, and the indices 6 and 7 mean 0 and 255.
    const struct {
        const char* fourCC;
        std::string block, alphas;
    } cases[] = {
        {"DXT3", WordString({0x3210F0F0, 0}), ByteString({0, 255, 0, 255, 0, 17, 34, 51})},
        {"DXT5", ByteString({255, 0}) + counting, ByteString({255, 0, 218, 182, 145, 109, 72, 36})},
        {"DXT4", ByteString({0, 101}) + counting, ByteString({0, 101, 20, 40, 60, 80, 0, 255})},
    };
    for (const auto& c : cases) {
        const std::string pixels =
            PixelsOf(Header{.height = 2, .fourCC = c.fourCC} + (c.block + ColourBlock(0, 0xF800)));
        EXPECT_EQ(AlphasOf(pixels), c.alphas) << c.fourCC;
        // Byte 12 is the red of the fourth pixel. The colours are in the order that would make it
        // transparent black in DXT1; here it is two thirds of 248.
        EXPECT_EQ(uint8_t(pixels.at(12)), 165) << "only DXT1 has a transparent fourth colour";
    }
}

TEST(DDS, UncompressedPixelsComeOutRedFirst) {
    // A pitch of 6 skips two bytes after each four-byte row, while one shorter than the row is
    // ignored. For A4R4G4B4 the bytes 34 12 form 0x1234, and each digit becomes the high half of
    // its output byte, so red 2 gives 0x20.
    const struct {
        const char* what;
        Header header;
        std::string stored, expected;
    } cases[] = {
        {"A8R8G8B8 with padded rows", {1, 2, "", 32, kArgbMasks, 6}, "bgra..BGRA..", "rgbaRGBA"},
        {"a pitch shorter than a row", {1, 2, "", 32, kArgbMasks, 1}, "bgraBGRA", "rgbaRGBA"},
        {"A8B8G8R8", {1, 1, "", 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, "rgba", "rgba"},
        {"B8G8R8", {2, 1, "", 24, {0xFF, 0xFF00, 0xFF0000, 0}}, "rgbRGB", "rgbRGB"},
        {"A4R4G4B4", {1, 1, "", 16, {0xF00, 0xF0, 0xF, 0xF000}}, "\x34\x12", "\x20\x30\x40\x10"},
        {"R5G6B5", {1, 1, "", 16, {0xF800, 0x7E0, 0x1F, 0}}, "ab", "refused"},
        {"no bits at all", {4, 4}, std::string(64, 'x'), "refused"},
        {"an unknown code", {4, 4, "ABCD"}, std::string(64, 'x'), "refused"},
    };
    for (const auto& c : cases) EXPECT_EQ(PixelsOf(c.header + c.stored), c.expected) << c.what;
}

TEST(DDS, TheCodecDecodesEveryFaceLevelAndSlice) {
    std::string blocks, expected;
    for (int face = 0; face < 6; ++face) {
        for (const int texels : {16, 4, 1}) {
            // Numbers the blocks from 1 to 18, which fits the five bits of blue, so a surface read
            // out of order shows up. Blue is above the second colour, 0, which keeps the blocks
            // opaque, and widening multiplies it by 8.
            const int blue = static_cast<int>(blocks.size() / 8) + 1;
            blocks += WordString({static_cast<uint32_t>(blue), 0});
            // The levels of 2 x 2 and 1 x 1 still take a whole block of eight bytes but give only
            // 4 and 1 pixels.
            for (int i = 0; i < texels; ++i) expected += ByteString({0, 0, blue * 8});
        }
    }
    const std::string cube = Header{.fourCC = "DXT1", .levels = 3, .caps2 = 0x200} + blocks;
    CDDSImage image;
    ASSERT_TRUE(DecodeAll(cube, image));
    EXPECT_EQ(image.mType, TextureType::Cube);
    EXPECT_EQ(std::string(image.mPixels.begin(), image.mPixels.end()), expected);
    EXPECT_EQ(PixelsOf(cube), expected.substr(0, 16 * 3)) << "the loader takes the first surface";

    // The first level has two slices and the second, with its depth halved, one: three pixels of
    // four bytes.
    const Header volume{
        .width = 1, .height = 1, .bits = 32, .masks = kArgbMasks, .levels = 2, .depth = 2, .caps2 = 0x200000};
    ASSERT_TRUE(DecodeAll(volume + "bgraBGRA3214", image));
    EXPECT_EQ(std::string(image.mPixels.begin(), image.mPixels.end()), "rgbaRGBA1234");
}

TEST(DDS, SizesThatOverflowAreRefused) {
    // Cut to 32 bits, 0x10000 * 0x10000 and 0x20000000 blocks of eight bytes both come to 0, and
    // 0x10001 levels cut to 16 bits would pass as one. The 1024 bytes that follow would be enough
    // for such wrapped sizes, so only a check of the true size refuses them.
    const Header headers[] = {
        {.width = 0x10000, .height = 0x10000, .fourCC = "DXT1"},
        {.fourCC = "DXT1", .depth = 0x20000000, .caps2 = 0x200000},
        {.fourCC = "DXT1", .depth = 0, .caps2 = 0x200000},
        {.fourCC = "DXT1", .levels = 0x10001},
        {.bits = 32, .masks = kArgbMasks, .pitch = 0xFFFFFFFF},
    };
    for (const Header& header : headers) {
        CDDSImage image;
        EXPECT_FALSE(DecodeAll(header + std::string(1024, '\0'), image)) << &header - headers;
    }
}

// Otherwise a few bytes could make a loading thread set aside room for a picture of 8192 x 8192.
TEST(DDS, AHeaderIsRefusedWhenTheFileCannotHoldItsSurfaces) {
    // Exactly one DXT5 block. A width of 8 needs two, and so does a second level, because 2 x 2
    // pixels still occupy a full block.
    const std::string block(16, '\0');
    const struct {
        Header header;
        bool accepted;
    } cases[] = {
        {{.fourCC = "DXT5"}, true},
        {{.width = 8, .fourCC = "DXT5"}, false},
        {{.width = 8192, .height = 8192, .fourCC = "DXT5"}, false},
        {{.fourCC = "DXT5", .levels = 2}, false},
    };
    for (const auto& c : cases) {
        const std::string file = c.header + block;
        MemStream in({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
        CDDSImage image;
        // Asks for the header alone, so the refusal has to come before any pixels are read.
        EXPECT_EQ(DDSCodec::decodeHeader(in, image), c.accepted) << &c - cases;
    }
}

TEST(DDSColours, ElementsArePackedAndUnpackedAsTheTableSays) {
    // Elements are given as bytes in memory, lowest first: red and blue in R5G6B5 make 0xF81F,
    // stored as 1F F8. The colours also fit what unpacking returns for channels the format lacks,
    // blue 0 and alpha 1, so the round trip compares equal.
    const struct {
        PixelFormat format;
        ColourValue colour;
        std::string element;
    } cases[] = {
        {PF_R5G6B5, {1, 0, 1, 1}, ByteString({0x1F, 0xF8})},
        {PF_B8G8R8A8, {0.2f, 0.4f, 0.6f, 1}, ByteString({255, 51, 102, 153})},
        {PF_A2R10G10B10, {0, 1, 0, 1}, WordString({0xC00FFC00})},
        {PF_X8R8G8B8, {1, 0, 0, 1}, WordString({0x00FF0000})},
        {PF_BYTE_LA, {0.2f, 0.2f, 0.2f, 0.4f}, ByteString({51, 102})},
        {PF_RG8, {0.2f, 1, 0, 1}, ByteString({51, 255})},
        {PF_SHORT_RGB, {0, 1, 0, 1}, ByteString({0, 0, 255, 255, 0, 0})},
        {PF_FLOAT16_RGBA, {1, -2, 0.5f, 0}, WordString({0xC0003C00, 0x00003800})},
        {PF_FLOAT32_GR, {1, 2, 0, 1}, WordString({0x3F800000, 0x40000000})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(_pixelFormats[c.format].mName);
        // Filled with a value other than zero, so that a byte packColour fails to write, such as
        // the unused one of X8R8G8B8, is noticed.
        std::vector<uint8_t> element(getNumElemBytes(c.format), 0xEE);
        packColour(c.colour, c.format, element.data());
        EXPECT_EQ(std::string(element.begin(), element.end()), c.element);
        EXPECT_EQ(unpackColour(c.format, element.data()), c.colour);
    }
    // Widening keeps full intensity full; a mere shift by three would give 248.
    EXPECT_EQ(fixedToFixed(31, 5, 8), 255u);
    EXPECT_EQ(fixedToFixed(0x8F, 8, 4), 8u);
}

TEST(DDSColours, HalfFloatsSurviveTheRoundTrip) {
    // The limits of the format: the largest finite value, the smallest above zero, 1/3 rounded to
    // the nearest, and a number too large, which becomes negative infinity.
    EXPECT_EQ(halfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(halfToFloat(0x0001), 0x1p-24f);
    EXPECT_EQ(floatToHalf(1.0f / 3), 0x3555);
    EXPECT_EQ(floatToHalf(-1e9f), 0xFC00);
    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (uint32_t half = 0; half <= 0xFFFF; ++half) {
        const float value = halfToFloat(static_cast<uint16_t>(half));
        // Without the sign bit, 0x7C00 is infinity and whatever lies above it is not a number. All
        // of those come back as the single pattern 0x7E00, while every other value, negative zero
        // included, must return to its own bits.
        ASSERT_EQ(std::isnan(value), (half & 0x7FFF) > 0x7C00);
        ASSERT_EQ(floatToHalf(value), std::isnan(value) ? 0x7E00 : half);
    }
}
