/*
 * Checks the decoder that turns image files into one common block, a 36-byte header followed by
 * the pixels. The header is the tag and eight words and can be read back as an image description.
 * Describing and decoding are separate calls that must agree on a usable file but may refuse a bad
 * one differently. No GPU is needed.
 */
#include <gtest/gtest.h>

#include "TextureTesting.h"
#include "render/gles2/MOGLES2ImageDecode.h"
#include "support/imaging/ImageFiles.h"

using namespace Fennibar;

TEST(ImageDecode, APreDecodedBufferIsItsHeaderAndThenThePixels) {
    const std::string pixels = GradientPixels(3, 2);
    SImageInfo info;
    const auto block = MOGLES2ImageDecode::decodeImageData(*ToResBuffer(PngFile(3, 2, pixels)), info);
    ASSERT_TRUE(block);
    EXPECT_EQ(ToBytes(*block), "KVRX" + WordString({3, 2, 1, 1, 0, 2, 3, 0}) + pixels);

    SImageInfo again;
    // The block is itself a valid input: its description comes from the header and must match the
    // one decoding gave.
    EXPECT_TRUE(MOGLES2ImageDecode::getImageInfo(*block, &again));
    EXPECT_EQ(again, info);
}

TEST(ImageDecode, EachKindOfFileIsNamedWithItsGpuFormat) {
    const std::string pixels = GradientPixels(8, 8);
    const struct {
        std::string file;
        uint32_t kind, format, size;
    } cases[] = {
        {EncodeWithImageMagick(8, 8, pixels, "jpg:"), 1, 6, 192},
        {EncodeWithImageMagick(8, 8, pixels, "tga:"), 2, 2, 256},
        {EncodeWithImageMagick(8, 8, pixels, "-define dds:compression=dxt5 dds:"), 4, 2, 256},
        {PkmHeader(8, 8, 8, 8) + pixels, 5, 31, 32},
        {PvrHeader(3, 8, 8, 0) + pixels, 9, 29, 32},
    };
    for (const auto& c : cases) {
        SImageInfo described;
        SImageInfo decoded;
        ASSERT_TRUE(MOGLES2ImageDecode::getImageInfo(*ToResBuffer(c.file), &described));
        EXPECT_EQ(described.mSourceKind, c.kind);
        EXPECT_EQ(described.mFormat, c.format);
        // For 64 pixels JPEG gives three bytes each, or 192, and TGA four, or 256. DXT5 is
        // unpacked to four as well. The last two formats stay compressed at half a byte per pixel,
        // so 32 of the 256 bytes supplied are used.
        EXPECT_EQ(MOGLES2ImageDecode::decodeImageData(*ToResBuffer(c.file), decoded)->GetNumBytes(), 36 + c.size);
        EXPECT_EQ(decoded, described);
    }
}

TEST(ImageDecode, ACallersOwnDescriptionBecomesTheHeader) {
    const std::string pixels = GradientPixels(1, 1);
    // The description goes into the header as given, 7 by 9 and kind 2, although the file is a
    // one-pixel PNG whose four bytes follow.
    SImageInfo info{.mWidth = 7, .mHeight = 9, .mSourceKind = ISK_TGA};
    EXPECT_EQ(ToBytes(*MOGLES2ImageDecode::decodeImageData(*ToResBuffer(PngFile(1, 1, pixels)), info)),
              "KVRX" + WordString({7, 9, 0, 0, 0, 2, 2, 0}) + pixels);
}

TEST(ImageDecode, WhatIsNoUsableImageIsRefused) {
    const struct {
        const char* what;
        std::string bytes;
        bool describingAsserts;
    } cases[] = {
        {"one byte", "x", false},
        {"a cut pre-decoded header", "KVRX1234", false},
        {"three bytes of the tag", "KVR", true},
        {"a 16-bit TGA", ByteString({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0, 1, 2}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto buffer = ToResBuffer(c.bytes);
        SImageInfo info;
        // A description filled in by the caller must not get bad bytes accepted either.
        SImageInfo claimed{.mWidth = 1, .mHeight = 1, .mFormat = EF_RGBA8, .mSourceKind = ISK_PNG};
        EXPECT_FALSE(MOGLES2ImageDecode::decodeImageData(*buffer, info));
        EXPECT_FALSE(MOGLES2ImageDecode::decodeImageData(*buffer, claimed));
        // Decoding gives null in all four cases, but describing asserts for some of them, so a
        // caller of getImageInfo has to expect both.
        if (c.describingAsserts) {
            EXPECT_THROW(MOGLES2ImageDecode::getImageInfo(*buffer, &info), MAssertException);
        } else {
            EXPECT_FALSE(MOGLES2ImageDecode::getImageInfo(*buffer, &info));
        }
    }
}
