/*
 * Compares pixels that a device has really drawn with the default look. One test draws a dialog at
 * two sizes and checks that corners and top edge stay the same, the other counts the pixels of a
 * tinted picture to settle the order of the colour bytes.
 */
#include "support/gui/DefaultLook.h"
#include "support/gui/GuiDeviceTest.h"

namespace Gui {
namespace {

using LookPixels = GuiDeviceTest;

TEST_F(LookPixels, AStretchedFrameKeepsItsCornersAndEvenEdges) {
    LoadDefaultLook();
    Window* dialog = AddWindow("DefaultLook/Dialog", "Dialog", {10, 10, 82, 106});  // the picture's own size
    const Frame natural = Draw();
    dialog->setSize({{0, 300}, {0, 220}});
    const Frame stretched = Draw();

    constexpr int kCorner = 26, kWider = 300 - 72, kHigher = 220 - 96;
    // Guards against two empty pictures that would agree everywhere.
    ASSERT_NE(natural.At(46, 11), kBlack);
    for (int y = 10; y < 10 + kCorner; ++y) {
        for (int x = 10; x < 10 + kCorner; ++x) {
            ASSERT_EQ(stretched.At(x, y), natural.At(x, y)) << x << ", " << y;
            // The lower right corner starts at 56, 80 in the small dialog and moves by the whole
            // growth, to 284, 204.
            ASSERT_EQ(stretched.At(x + 46 + kWider, y + 70 + kHigher), natural.At(x + 46, y + 70)) << x << ", " << y;
        }
        // Between the corners each row repeats the pixel from the middle of the small dialog's top
        // edge.
        for (int x = 10 + kCorner; x < 310 - kCorner; ++x)
            ASSERT_EQ(stretched.At(x, y), natural.At(46, y)) << x << ", " << y;
    }
    // The first pixels beyond the top and the right side must stay untouched.
    EXPECT_EQ(stretched.At(160, 9), kBlack);
    EXPECT_EQ(stretched.At(310, 120), kBlack);
}

TEST_F(LookPixels, ColoursAreAlphaRedGreenBlue) {
    LoadDefaultLook();
    Window* picture = AddWindow("DefaultLook/StaticImage", "Picture", {20, 30, 60, 50});
    picture->setProperty("Image", "set:DefaultLook image:White");
    picture->setProperty("ImageColours", "FFFF0000");
    EXPECT_EQ(Draw().Count(kRed), 40 * 20);
}

}  // namespace
}  // namespace Gui
