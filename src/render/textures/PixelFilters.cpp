/*
 * Blurs, grows and smooths images in main memory, changing the caller's pixels in place. The
 * Gaussian filters work on one line at a time, all rows and then all columns, so the column step
 * already sees the result of the rows. Pixels outside the image are left out instead of being
 * invented, and the averages are divided by the weight that was really used. The filters differ in
 * whether a pixel sees neighbours that were changed earlier in the same pass.
 */
#include "render/textures/PixelFilters.h"

#include <algorithm>
#include <vector>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

// Each table has 2 x radius + 1 weights with the pixel itself in the middle. The sums need only be
// close to 1, since WeightedAverage divides by what it has added.
constexpr float kRadius1[] = {0.1065f, 0.787f, 0.1065f};
constexpr float kRadius2[] = {0.0003f, 0.1065f, 0.7866f, 0.1065f, 0.0003f};
constexpr float kRadius3[] = {0.0044f, 0.054f, 0.242f, 0.3991f, 0.242f, 0.054f, 0.0044f};

using Weights = std::span<const float>;

Weights GaussWeights(int radius) {
    static constexpr Weights kByRadius[] = {kRadius1, kRadius2, kRadius3};
    MAssert(radius >= 1 && radius <= std::ssize(kByRadius));
    return kByRadius[radius - 1];
}

// Dividing by the collected weight keeps borders from darkening: at the end of a line, radius 1
// collects only 0.787 + 0.1065 = 0.8935. Get needs at least one Add before it; the callers meet
// this because the pixel itself is always included.
class WeightedAverage {
public:
    void Add(const MLinearColor& colour, float weight) {
        mSum = {mSum.r + colour.r * weight, mSum.g + colour.g * weight, mSum.b + colour.b * weight,
                mSum.a + colour.a * weight};
        mWeight += weight;
    }

    MLinearColor Get() const { return {mSum.r / mWeight, mSum.g / mWeight, mSum.b / mWeight, mSum.a / mWeight}; }

private:
    MLinearColor mSum{0, 0, 0, 0};
    float mWeight = 0;
};

/// A row or a column, as indices into the pixels.
struct Line {
    size_t mFirst;
    size_t mStep;
    size_t mCount;

    // In an image 5 pixels wide, column 2 is {2, 5, height}, and its position 3 is index 17.
    size_t operator[](size_t position) const { return mFirst + position * mStep; }
};

template <class Visit>
void ForEachRowThenColumn(SPixelView image, Visit visit) {
    for (size_t y = 0; y < image.mHeight; ++y) visit(Line{y * image.mWidth, 1, image.mWidth});
    for (size_t x = 0; x < image.mWidth; ++x) visit(Line{x, image.mWidth, image.mHeight});
}

/// Visits the indices of the neighbours that lie inside the image: up, down, left, right.
template <class Visit>
void ForEachNeighbour(SPixelView image, size_t index, Visit visit) {
    const size_t x = index % image.mWidth;
    if (index >= image.mWidth) visit(index - image.mWidth);
    if (index + image.mWidth < image.All().size()) visit(index + image.mWidth);
    // Without the tests on x a neighbour would wrap into another row: at width 4, index 4 starts
    // the second row, and index 3 is the end of the first.
    if (x > 0) visit(index - 1);
    if (x + 1 < image.mWidth) visit(index + 1);
}

/// The average of the taps around `position` that fall inside the line.
MLinearColor Convolve(const std::vector<MLinearColor>& colours, Line line, size_t position, Weights weights) {
    const size_t radius = weights.size() / 2;
    const size_t end = std::min(position + radius + 1, line.mCount);
    WeightedAverage average;
    // The minimum keeps the unsigned subtraction from going below 0. At position 0 with radius 2
    // the taps are 0 to 2 and use weights 2 to 4.
    for (size_t tap = position - std::min(position, radius); tap < end; ++tap) {
        average.Add(colours[line[tap]], weights[tap + radius - position]);
    }
    return average.Get();
}

template <class Pass>
void FilterAsFloats(SPixelView image, int passes, Pass pass) {
    std::vector<MLinearColor> colours(image.All().begin(), image.All().end());
    // The passes share one float array, so rounding to 8 bits happens once at the end and does not
    // add up.
    for (int i = 0; i < passes; ++i) pass(colours);
    std::ranges::transform(colours, image.mPixels, [](const MLinearColor& colour) { return MColor(colour); });
}

void AverageBoth(MColor& first, MColor& second) {
    for (const auto channel : {&MColor::r, &MColor::g, &MColor::b, &MColor::a}) {
        // The sum is formed as int and cannot overflow; halves are rounded down, so 10 and 13 both
        // become 11.
        first.*channel = second.*channel = static_cast<uint8_t>((first.*channel + second.*channel) / 2);
    }
}

}  // namespace

void BlurGauss(SPixelView image, int passes, int radius) {
    const Weights weights = GaussWeights(radius);
    FilterAsFloats(image, passes, [&](std::vector<MLinearColor>& colours) {
        ForEachRowThenColumn(image, [&](Line line) {
            // Reads and writes the same array, so taps before i are already blurred. With radius
            // 1, a single 1 among zeros leaves about 0.1065 on its left but 0.798 x 0.1065 = 0.085
            // on its right.
            for (size_t i = 0; i < line.mCount; ++i) colours[line[i]] = Convolve(colours, line, i, weights);
        });
    });
}

void BlurGaussFromCopy(SPixelView image, int passes, int radius) {
    const Weights weights = GaussWeights(radius);
    std::vector<MLinearColor> copy(std::max(image.mWidth, image.mHeight));
    for (int pass = 0; pass < passes; ++pass) {
        ForEachRowThenColumn(image, [&](Line line) {
            // The untouched copy makes the blur symmetric within a line. It is long enough for a
            // row or a column, and only the first mCount entries are valid. Unlike BlurGauss, the
            // results are rounded to 8 bits after each line.
            for (size_t i = 0; i < line.mCount; ++i) copy[i] = image.mPixels[line[i]];
            for (size_t i = 0; i < line.mCount; ++i) {
                image.mPixels[line[i]] = MColor(Convolve(copy, Line{0, 1, line.mCount}, i, weights));
            }
        });
    }
}

void BlurAVG(SPixelView image, int passes) {
    FilterAsFloats(image, passes, [image](std::vector<MLinearColor>& colours) {
        for (size_t i = 0; i < colours.size(); ++i) {
            WeightedAverage average;
            average.Add(colours[i], 1);
            // The neighbours above and to the left already hold this pass's averages, those below
            // and to the right do not yet.
            ForEachNeighbour(image, i, [&](size_t neighbour) { average.Add(colours[neighbour], 1); });
            colours[i] = average.Get();
        }
    });
}

void ExtendEdges(SPixelView image, int passes, MColor key) {
    const std::span<MColor> pixels = image.All();
    std::vector<std::pair<size_t, MColor>> grown;
    for (int pass = 0; pass < passes; ++pass) {
        grown.clear();
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] != key) continue;
            MColor colour = key;
            ForEachNeighbour(image, i, [&](size_t neighbour) {
                // The first neighbour that is not the key wins, in the order up, down, left,
                // right; colours are not mixed.
                if (colour == key) colour = pixels[neighbour];
            });
            if (colour != key) grown.emplace_back(i, colour);
        }
        if (grown.empty()) return;
        // Written only after the whole scan, or a colour would run along a row in a single pass.
        // With K as the key, A K K becomes A A K and then A A A.
        for (const auto& [index, colour] : grown) pixels[index] = colour;
    }
}

// Both tile sides must be above 0, or the loops would not advance. With tiles 4 wide, columns 3
// and 4 are averaged. Where four tiles of at least 2 x 2 pixels meet, the second loop works on the
// first one's results, so all four corner pixels end up equal.
void SmoothSeams(SPixelView image, size_t tileWidth, size_t tileHeight) {
    for (size_t y = tileHeight; y < image.mHeight; y += tileHeight) {
        for (size_t x = 0; x < image.mWidth; ++x) AverageBoth(image.At(x, y - 1), image.At(x, y));
    }
    for (size_t x = tileWidth; x < image.mWidth; x += tileWidth) {
        for (size_t y = 0; y < image.mHeight; ++y) AverageBoth(image.At(x - 1, y), image.At(x, y));
    }
}

}  // namespace Fennibar
