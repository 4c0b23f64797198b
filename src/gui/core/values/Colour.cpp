#include "gui/core/values/Colour.h"

#include <algorithm>

namespace Gui {
namespace {

constexpr colour ColourRect::*kCorners[] = {&ColourRect::topLeft, &ColourRect::topRight, &ColourRect::bottomLeft,
                                            &ColourRect::bottomRight};

/// Written so that a channel that is not a number packs as 0.
argb_t packChannel(float value) {
    return value > 0 ? static_cast<argb_t>(std::min(value, 1.0f) * 255) : 0;
}

float hueToChannel(float low, float high, float hue) {
    if (hue < 0) hue += 1;
    if (hue > 1) hue -= 1;
    if (6 * hue < 1) return low + (high - low) * 6 * hue;
    if (2 * hue < 1) return high;
    if (3 * hue < 2) return low + (high - low) * (2.0f / 3 - hue) * 6;
    return low;
}

colour blend(const colour& from, const colour& to, float fraction) {
    return from + (to - from) * fraction;
}

}  // namespace

argb_t colour::calculateARGB() const {
    return packChannel(mAlpha) << 24 | packChannel(mRed) << 16 | packChannel(mGreen) << 8 | packChannel(mBlue);
}

float colour::getHue() const {
    const auto [min, max] = std::minmax({mRed, mGreen, mBlue});
    if (max == min) return 0;
    const float range = max - min;
    const float sixths = mRed == max     ? (mGreen - mBlue) / range
                         : mGreen == max ? (mBlue - mRed) / range + 2
                                         : (mRed - mGreen) / range + 4;
    const float hue = sixths / 6;
    return hue < 0 ? hue + 1 : hue;
}

float colour::getSaturation() const {
    const auto [min, max] = std::minmax({mRed, mGreen, mBlue});
    if (max == min) return 0;
    return (max - min) / (getLumination() < 0.5f ? max + min : 2 - max - min);
}

float colour::getLumination() const {
    const auto [min, max] = std::minmax({mRed, mGreen, mBlue});
    return (max + min) / 2;
}

void colour::setHSL(float hue, float saturation, float luminance, float alpha) {
    if (saturation == 0) return set(luminance, luminance, luminance, alpha);
    const float high =
        luminance < 0.5f ? luminance * (1 + saturation) : luminance + saturation - luminance * saturation;
    const float low = 2 * luminance - high;
    constexpr float kThird = 1.0f / 3;
    set(hueToChannel(low, high, hue + kThird), hueToChannel(low, high, hue), hueToChannel(low, high, hue - kThird),
        alpha);
}

void ColourRect::setAlpha(float alpha) {
    setTopAlpha(alpha);
    setBottomAlpha(alpha);
}

void ColourRect::setTopAlpha(float alpha) {
    topLeft.setAlpha(alpha);
    topRight.setAlpha(alpha);
}

void ColourRect::setBottomAlpha(float alpha) {
    bottomLeft.setAlpha(alpha);
    bottomRight.setAlpha(alpha);
}

void ColourRect::setLeftAlpha(float alpha) {
    topLeft.setAlpha(alpha);
    bottomLeft.setAlpha(alpha);
}

void ColourRect::setRightAlpha(float alpha) {
    topRight.setAlpha(alpha);
    bottomRight.setAlpha(alpha);
}

void ColourRect::modulateAlpha(float factor) {
    for (const auto corner : kCorners) (this->*corner).setAlpha((this->*corner).getAlpha() * factor);
}

void ColourRect::premultiplyAlpha() {
    for (const auto corner : kCorners) (this->*corner).premultiplyAlpha();
}

colour ColourRect::getColourAtPoint(float x, float y) const {
    return blend(blend(topLeft, topRight, x), blend(bottomLeft, bottomRight, x), y);
}

ColourRect ColourRect::getSubRectangle(float left, float right, float top, float bottom) const {
    return {getColourAtPoint(left, top), getColourAtPoint(right, top), getColourAtPoint(left, bottom),
            getColourAtPoint(right, bottom)};
}

ColourRect ColourRect::operator+(const ColourRect& other) const {
    return {topLeft + other.topLeft, topRight + other.topRight, bottomLeft + other.bottomLeft,
            bottomRight + other.bottomRight};
}

ColourRect ColourRect::operator*(float factor) const {
    return {topLeft * factor, topRight * factor, bottomLeft * factor, bottomRight * factor};
}

ColourRect& ColourRect::operator*=(const ColourRect& other) {
    for (const auto corner : kCorners) this->*corner *= other.*corner;
    return *this;
}

}  // namespace Gui
