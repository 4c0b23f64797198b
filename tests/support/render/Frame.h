#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr uint32_t ToArgb() const { return uint32_t{a} << 24 | r << 16 | g << 8 | b; }

    bool operator==(const Rgba&) const = default;
    /// Whether red, green and blue each lie within `tolerance`; alpha is not compared.
    bool IsNear(Rgba other, int tolerance = 1) const;
};
std::ostream& operator<<(std::ostream& out, Rgba color);

inline constexpr Rgba kBlack{0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kRed{255, 0, 0};
inline constexpr Rgba kGreen{0, 255, 0};
inline constexpr Rgba kBlue{0, 0, 255};
inline constexpr Rgba kYellow{255, 255, 0};

/// A rectangle of pixels; right and bottom lie just outside it.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const PixelBox&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PixelBox& box);

/// Pixels with the top row first: a frame that was read back, or a picture for a test to paint and load.
class Frame {
public:
    Frame(int width, int height, Rgba fill = kBlack);

    /// The lower left `width` by `height` pixels of the bound framebuffer.
    static Frame ReadBack(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const std::vector<Rgba>& Pixels() const { return mPixels; }
    /// Throws outside the frame.
    Rgba At(int x, int y) const;

    Frame& Fill(const PixelBox& box, Rgba color);

    /// How many pixels are near a colour, and the smallest box around them (all 0 when there are none).
    int Count(Rgba color, int tolerance = 0) const;
    PixelBox BoundsOf(Rgba color, int tolerance = 0) const;

    /// The bytes of an RGBA PNG file.
    std::string EncodePng() const;
    /// For a person to look at.
    void SavePng(const std::string& nativePath) const;

    bool operator==(const Frame&) const = default;

private:
    size_t IndexOf(int x, int y) const;

    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

/// Sketches the frame with a letter per colour, so that a failed comparison shows what was drawn.
std::ostream& operator<<(std::ostream& out, const Frame& frame);
