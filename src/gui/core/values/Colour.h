#pragma once

#include <cstdint>

namespace Gui {

/// A colour packed as AARRGGBB.
using argb_t = uint32_t;

/// Four channels, nominally 0 to 1; opaque black by default. Remembers its packed form between changes.
class colour {
public:
    constexpr colour() = default;
    constexpr colour(float red, float green, float blue, float alpha = 1.0f)
        : mAlpha(alpha), mRed(red), mGreen(green), mBlue(blue), mArgbValid(false) {}
    constexpr colour(argb_t argb)
        : mAlpha(channel(argb >> 24)),
          mRed(channel(argb >> 16)),
          mGreen(channel(argb >> 8)),
          mBlue(channel(argb)),
          mArgb(argb) {}

    argb_t getARGB() const {
        if (!mArgbValid) mArgb = calculateARGB();
        mArgbValid = true;
        return mArgb;
    }
    /// Each channel clamped to 0..1, times 255, truncated.
    argb_t calculateARGB() const;
    float getAlpha() const { return mAlpha; }
    float getRed() const { return mRed; }
    float getGreen() const { return mGreen; }
    float getBlue() const { return mBlue; }
    float getHue() const;
    float getSaturation() const;
    float getLumination() const;

    void setARGB(argb_t argb) { *this = colour(argb); }
    void set(float red, float green, float blue, float alpha = 1.0f) { *this = colour(red, green, blue, alpha); }
    void setAlpha(float alpha) { set(mRed, mGreen, mBlue, alpha); }
    void setRed(float red) { set(red, mGreen, mBlue, mAlpha); }
    void setGreen(float green) { set(mRed, green, mBlue, mAlpha); }
    void setBlue(float blue) { set(mRed, mGreen, blue, mAlpha); }
    void setHSL(float hue, float saturation, float luminance, float alpha = 1.0f);

    void invertColour() { set(1 - mRed, 1 - mGreen, 1 - mBlue, mAlpha); }
    void invertColourWithAlpha() { set(1 - mRed, 1 - mGreen, 1 - mBlue, 1 - mAlpha); }
    void premultiplyAlpha() { set(mRed * mAlpha, mGreen * mAlpha, mBlue * mAlpha, mAlpha); }

    colour operator+(const colour& c) const {
        return {mRed + c.mRed, mGreen + c.mGreen, mBlue + c.mBlue, mAlpha + c.mAlpha};
    }
    colour operator-(const colour& c) const { return *this + c * -1.0f; }
    colour operator*(float factor) const { return {mRed * factor, mGreen * factor, mBlue * factor, mAlpha * factor}; }
    colour& operator*=(const colour& c) {
        return *this = {mRed * c.mRed, mGreen * c.mGreen, mBlue * c.mBlue, mAlpha * c.mAlpha};
    }
    bool operator==(const colour& c) const {
        return mRed == c.mRed && mGreen == c.mGreen && mBlue == c.mBlue && mAlpha == c.mAlpha;
    }

private:
    static constexpr float channel(argb_t bits) { return static_cast<float>(bits & 0xFF) / 255.0f; }

    float mAlpha = 1;
    float mRed = 0;
    float mGreen = 0;
    float mBlue = 0;
    mutable argb_t mArgb = 0xFF000000;
    mutable bool mArgbValid = true;
};

/// The colours of a rectangle's corners, blended bilinearly between them.
struct ColourRect {
    colour topLeft;
    colour topRight;
    colour bottomLeft;
    colour bottomRight;

    ColourRect() = default;
    ColourRect(const colour& all) : ColourRect(all, all, all, all) {}
    ColourRect(const colour& topLeft, const colour& topRight, const colour& bottomLeft, const colour& bottomRight)
        : topLeft(topLeft), topRight(topRight), bottomLeft(bottomLeft), bottomRight(bottomRight) {}

    void setColours(const colour& all) { *this = ColourRect(all); }
    void setAlpha(float alpha);
    void setTopAlpha(float alpha);
    void setBottomAlpha(float alpha);
    void setLeftAlpha(float alpha);
    void setRightAlpha(float alpha);
    void modulateAlpha(float factor);
    void premultiplyAlpha();

    bool isMonochromatic() const { return *this == ColourRect(topLeft); }
    /// Coordinates are fractions of the rectangle, 0 to 1.
    colour getColourAtPoint(float x, float y) const;
    ColourRect getSubRectangle(float left, float right, float top, float bottom) const;

    ColourRect operator+(const ColourRect& other) const;
    ColourRect operator*(float factor) const;
    ColourRect& operator*=(const ColourRect& other);
    bool operator==(const ColourRect&) const = default;
};

}  // namespace Gui
