#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Image files for tests, as strings of bytes.

/// The given values, one byte each.
std::string ByteString(std::initializer_list<int> bytes);
/// The given values, four little-endian bytes each.
std::string WordString(std::initializer_list<uint32_t> words);

/// RGBA pixels, top row first, in which every channel runs in a different direction and carries a little noise.
std::string GradientPixels(int width, int height);

/// A PNG file of RGBA pixels, written by libpng.
std::string PngFile(int width, int height, const std::string& rgba);

/// The PNG file with the size in its header changed, and the header's checksum made to fit: a file that claims
/// another size than its pixels have.
std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height);

/// The 16 bytes before the blocks of an ETC1 file.
std::string PkmHeader(int paddedWidth, int paddedHeight, int width, int height);
/// The 52 bytes before the metadata of a version 3 PVR file.
std::string PvrHeader(uint32_t pixelFormat, uint32_t width, uint32_t height, uint32_t metadataSize);

/// Has ImageMagick encode RGBA pixels. `target` is its options and format prefix, as in "-compress RLE tga:".
std::string EncodeWithImageMagick(int width, int height, const std::string& rgba, const std::string& target);
/// Has ImageMagick decode a file of that format ("png") to 8-bit pixels of `layout` ("rgb" or "rgba").
std::string DecodeWithImageMagick(const std::string& file, const std::string& format, const std::string& layout);
