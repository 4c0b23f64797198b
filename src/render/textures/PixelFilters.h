#pragma once

#include <cstddef>
#include <span>

#include "base/math/MColor.h"

// Operations on four-byte pixels in memory. They treat all four channels alike, so the order of these does not matter.

namespace Fennibar {

/// Tightly packed rows of pixels that belong to someone else.
struct SPixelView {
    MColor* mPixels;
    size_t mWidth;
    size_t mHeight;

    MColor& At(size_t x, size_t y) const { return mPixels[y * mWidth + x]; }
    std::span<MColor> All() const { return {mPixels, mWidth * mHeight}; }
};

/// Blurs along the rows and then along the columns, in place, so a pixel sees its left and upper neighbours already
/// blurred. Rounds to bytes only at the end. Asserts that the radius is 1 to 3.
void BlurGauss(SPixelView image, int passes, int radius);

/// The same weights, but each row and column is filtered from a copy of itself and rounded to bytes at once.
void BlurGaussFromCopy(SPixelView image, int passes, int radius);

/// Replaces each pixel, in place, by the average of itself and its four direct neighbours.
void BlurAVG(SPixelView image, int passes);

/// Grows what is not of the key colour by one pixel per pass into what is.
void ExtendEdges(SPixelView image, int passes, MColor key);

/// Gives the pixels that face each other across the seams of a grid of tiles their average.
void SmoothSeams(SPixelView image, size_t tileWidth, size_t tileHeight);

}  // namespace Fennibar
