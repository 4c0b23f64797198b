/*
 * Checks the arithmetic of colours, rectangles and unified dimensions against results worked out
 * by hand. Exact comparison is used where packing, rounding or edge rules must hold to the last
 * bit, and a tolerance only for the hue conversions.
 */
#include <gtest/gtest.h>

#include "gui/core/values/Colour.h"
#include "gui/core/values/UDim.h"

namespace Gui {
namespace {

TEST(Colour, PacksByTruncationAndClampsEachChannel) {
    // 0.5 * 255 = 127.5 packs as 0x7F and 0.25 * 255 = 63.75 as 0x3F. The next line clamps 1.5 and
    // -1 to the ends and turns a NaN into 0.
    EXPECT_EQ(colour(1, 0.5f, 0.25f, 1).getARGB(), 0xFFFF7F3Fu);
    EXPECT_EQ(colour(1.5f, -1, NAN, 0).getARGB(), 0x00FF0000u);
    // As packing truncates, a byte whose float came back even slightly low would lose one, so all
    // 256 values are tried.
    for (argb_t byte = 0; byte < 256; ++byte) EXPECT_EQ(colour(byte * 0x01010101).calculateARGB(), byte * 0x01010101);
}

TEST(Colour, ThePackedFormFollowsEveryChange) {
    colour value(0xFFFF0000);
    // The packed value is read after every change, so one kept from before would show.
    // Premultiplying halves the channels and leaves alpha, and the final product clears green
    // only.
    value.setAlpha(0.5f);
    EXPECT_EQ(value.getARGB(), 0x7FFF0000u);
    value.invertColour();
    EXPECT_EQ(value.getARGB(), 0x7F00FFFFu);
    value.premultiplyAlpha();
    EXPECT_EQ(value.getARGB(), 0x7F007F7Fu);
    value *= colour(0xFFFF00FF);
    EXPECT_EQ(value.getARGB(), 0x7F00007Fu);
}

TEST(Colour, ConvertsToAndFromHsl) {
    // Hue is a fraction of a full turn. For the last row red leads and (0.5 - 0.7) / 0.4 = -0.5
    // sixths, which must wrap to 5.5 sixths, or 330 degrees. Grey has no spread between channels,
    // so hue and saturation are 0.
    const struct {
        colour rgb;
        float hue, saturation, lumination;
    } cases[] = {
        {{0, 0, 1}, 2.0f / 3, 1, 0.5f},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
        {{0.2f, 0.4f, 0.3f}, 150.0f / 360, 1.0f / 3, 0.3f},
        {{0.9f, 0.5f, 0.7f}, 330.0f / 360, 2.0f / 3, 0.7f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.rgb.getHue(), c.hue, 1e-5);
        EXPECT_NEAR(c.rgb.getSaturation(), c.saturation, 1e-5);
        EXPECT_NEAR(c.rgb.getLumination(), c.lumination, 1e-5);
        colour back;
        back.setHSL(c.hue, c.saturation, c.lumination);
        EXPECT_NEAR(back.getRed(), c.rgb.getRed(), 1e-5);
        EXPECT_NEAR(back.getGreen(), c.rgb.getGreen(), 1e-5);
        EXPECT_NEAR(back.getBlue(), c.rgb.getBlue(), 1e-5);
    }
}

TEST(Colour, RectanglesBlendBilinearly) {
    const ColourRect corners({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1});
    // The arguments are left, right, top and bottom. At x 0.5 the bottom edge is (0.5, 1, 0.5),
    // and a quarter of the way down from (0.5, 0, 0) gives (0.5, 0.25, 0.125).
    EXPECT_EQ(corners.getSubRectangle(0.5f, 1, 0, 0.25f),
              ColourRect({0.5f, 0, 0}, {1, 0, 0}, {0.5f, 0.25f, 0.125f}, {1, 0.25f, 0.25f}));
    EXPECT_FALSE(corners.isMonochromatic());
    EXPECT_TRUE(corners.getSubRectangle(1, 1, 1, 1).isMonochromatic());
}

TEST(GuiRect, ExcludesItsRightAndBottomEdges) {
    const Rect rect(10, 10, 20, 20);
    EXPECT_TRUE(rect.isPointInRect({10, 10}));
    EXPECT_FALSE(rect.isPointInRect({20, 15}) || rect.isPointInRect({15, 20}));
    // Rectangles that merely touch give the empty Rect, not a strip of zero width at 20.
    EXPECT_EQ(rect.getIntersection({20, 10, 30, 20}), Rect());
    EXPECT_EQ(rect.getIntersection({15, 0, 30, 12}), Rect(15, 10, 20, 12));
}

TEST(GuiRect, AnExceededMaximumWinsOverTheMinimum) {
    // The size is 10 by 2. The width exceeds 5 and becomes 5, and is not raised to 8 afterwards;
    // the height is within its maximum, so the minimum lifts it to 8. The top left corner stays.
    EXPECT_EQ(Rect(1, 1, 11, 3).constrainSize({5, 5}, {8, 8}), Rect(1, 1, 6, 9));
    EXPECT_EQ(Rect(1, 1, 11, 3).constrainSizeMax({5, 5}), Rect(1, 1, 6, 3));
    EXPECT_EQ(Rect(1, 1, 11, 3).constrainSizeMin({5, 5}), Rect(1, 1, 11, 6));
}

TEST(UnifiedDimension, AlignsTheScaledPartButNotTheOffset) {
    // Only 0.5 * 5 = 2.5 is rounded, to 3, before the 0.25 is added. Halves go away from zero, so
    // -2.5 becomes -3.
    EXPECT_EQ(UDim(0.5f, 0.25f).asAbsolute(5), 3.25f);
    EXPECT_EQ(UDim(-0.5f, 0).asAbsolute(5), -3);
    EXPECT_FALSE(std::signbit(PixelAligned(0)));  // it would be written as "-0"
    EXPECT_EQ(URect({0, 1}, {0.5f, 2}, {1, -3}, {1, 0}).asAbsolute({100, 40}), Rect(1, 22, 97, 40));
}

}  // namespace
}  // namespace Gui
