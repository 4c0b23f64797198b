/*
 * Compares two frames pixel by pixel and keeps two counts: pixels that differ, and those among
 * them whose drawn colour appears nowhere around the same place in the expected frame. Success
 * needs the second count to be zero and the first to stay under the caller's limit.
 */
#include "support/render/WithinAPixel.h"

#include <sstream>

namespace {

/// How many of the pixels that no neighbour explains a failure names.
constexpr int kMostNamed = 20;

}  // namespace

testing::AssertionResult WithinAPixel(const Frame& drawn, const Frame& expected, int fewerThan,
                                      const std::function<bool(Rgba, Rgba)>& alike) {
    const int width = drawn.Width(), height = drawn.Height();
    // The loops below use one size for both frames, and Frame::At throws outside its own.
    if (expected.Width() != width || expected.Height() != height)
        return testing::AssertionFailure() << "a frame of " << width << " by " << height << " against one of "
                                           << expected.Width() << " by " << expected.Height();
    int differing = 0, unexplained = 0;
    std::ostringstream named;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba color = drawn.At(x, y);
            if (alike(color, expected.At(x, y))) continue;
            ++differing;
            bool nearMatch = false;
            // If white should start at column 8 but starts at 9, the black pixel at 8 finds black
            // at 7 and is explained. Starting at 10 leaves column 9 with only white around it.
            // Neighbours beyond the border are skipped before At could throw.
            for (int dy = -1; dy <= 1 && !nearMatch; ++dy) {
                for (int dx = -1; dx <= 1 && !nearMatch; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    nearMatch = nx >= 0 && ny >= 0 && nx < width && ny < height && alike(expected.At(nx, ny), color);
                }
            }
            if (nearMatch) continue;
            // The count goes on past kMostNamed; only the list of places stops.
            if (unexplained++ < kMostNamed) named << " (" << x << ", " << y << ")";
        }
    }
    // The limit is strict: 1 allows no differing pixel, and 0 fails even equal frames.
    if (unexplained == 0 && differing < fewerThan) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << differing << " pixels differ, where fewer than " << fewerThan << " may";
    if (unexplained > 0)
        failure << "; " << unexplained << " with no neighbour alike in the expected frame:" << named.str();
    return failure;
}
