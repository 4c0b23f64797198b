/*
 * Checks the pixel arithmetic that turns a window's alignment and unified coordinates into
 * positions, using panels with known rectangles.
 */
#include "gui/core/values/CoordConverter.h"

#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

using Coordinates = GuiTest;

TEST_F(Coordinates, CentringKeepsTheYPositionButNotTheX) {
    // The child is 40 by 40 in a 100 by 100 parent. Centred, x is 200 + (100 - 40) / 2 = 230,
    // without the child's own 30, while y is 100 + 30 + 30 = 160, with it.
    Window* child = AddPanel("child", {30, 30, 70, 70}, AddPanel("parent", {200, 100, 300, 200}));
    const struct {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        Vector2 base;
    } cases[] = {{HA_LEFT, VA_TOP, {230, 130}}, {HA_CENTRE, VA_CENTRE, {230, 160}}, {HA_RIGHT, VA_BOTTOM, {290, 190}}};
    for (const auto& c : cases) {
        child->setHorizontalAlignment(c.horizontal);
        child->setVerticalAlignment(c.vertical);
        EXPECT_EQ(CoordConverter::getBaseValue(*child), c.base);
    }
}

TEST_F(Coordinates, UnifiedValuesAreOfTheWindowGoingOutAndOfTheDisplayComingIn) {
    const Window& window = *AddPanel("w", {10, 20, 110, 60});
    const URect area({0.5f, 1}, {0.5f, 2}, {1, 0}, {1, 0});
    // Going out scales by the window's 100 by 40 and adds its corner: 0.5 * 100 + 1 + 10 = 61.
    // Coming in scales by the 800 by 600 display and subtracts it: 0.5 * 800 + 1 - 10 = 391.
    EXPECT_EQ(CoordConverter::windowToScreen(window, area), Rect(61, 42, 110, 60));
    EXPECT_EQ(CoordConverter::screenToWindow(window, area), Rect(391, 282, 790, 580));
    EXPECT_EQ(CoordConverter::windowToScreenY(window, area.min.y), 42);
    EXPECT_EQ(CoordConverter::screenToWindowX(window, area.min.x), 391);
}

}  // namespace
}  // namespace Gui
