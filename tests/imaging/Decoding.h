#pragma once

#include <optional>
#include <string>

#include "imaging/Image.h"

struct Decoded {
    uint32_t width;
    uint32_t height;
    Imaging::PixelFormat format;
    std::string pixels;
};

/// Nothing when the header or the data is refused.
inline std::optional<Decoded> Decode(const std::string& file, Imaging::PixelOrigin origin = Imaging::PixelOrigin::Top) {
    // Exact allocations, so that the sanitizer sees a single byte too many on either side.
    const std::vector<uint8_t> input(file.begin(), file.end());
    const Imaging::ImagingScope library;
    const Imaging::MemoryDataSource source(input.data(), input.size());
    Imaging::Image image(source);
    if (!image.loadImageHeader()) return std::nullopt;
    std::vector<uint8_t> pixels(image.getDataSize());
    if (!image.loadImageDataToBuffer(pixels.data(), origin)) return std::nullopt;
    return Decoded{image.getWidth(), image.getHeight(), image.getSourcePixelFormat(), {pixels.begin(), pixels.end()}};
}

inline std::string PixelsOf(const std::string& file) {
    const auto decoded = Decode(file);
    return decoded ? decoded->pixels : "refused";
}
