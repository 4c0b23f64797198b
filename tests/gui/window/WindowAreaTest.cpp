/*
 * Checks where windows end up and which of them a point hits, on the 800 by 600 sheet of GuiTest.
 * Areas are given as a share of the parent plus pixels, and the tests compare the resulting
 * rectangles, the geometry's translation, pivot and clipping, and the window found at a point.
 * Most expected numbers follow from the parent's rectangle, so a change to one panel's area
 * changes those of its children too.
 */
#include "gui/core/window/GUISheet.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

using WindowAreaTest = GuiTest;

UVector2 Pixels(float x, float y) {
    return {{0, x}, {0, y}};
}

TEST_F(WindowAreaTest, RelativeAreasFollowTheDisplay) {
    Window* half = AddPanel("Half", {});
    // On 800 by 600 this gives x from 200 to 600 and y from 10 to 600 - 10 = 590.
    half->setProperty("UnifiedAreaRect", "{{0.25,0},{0,10},{0.75,0},{1,-10}}");
    // The area is 50 by 20, and the -5 is kept as an offset from the right edge: 600 - 50 - 5 =
    // 545. The bottom edge gives 590 - 20 = 570.
    Window* corner = AddPanel("Corner", {-5, 0, 45, 20}, half);
    corner->setHorizontalAlignment(HA_RIGHT);
    corner->setVerticalAlignment(VA_BOTTOM);
    EXPECT_EQ(half->getUnclippedOuterRect(), Rect(200, 10, 600, 590));
    EXPECT_EQ(corner->getUnclippedOuterRect(), Rect(545, 570, 595, 590));

    mSystem.notifyDisplaySizeChanged({400, 300});
    EXPECT_EQ(corner->getUnclippedOuterRect(), Rect(245, 270, 295, 290));
    EXPECT_EQ(GeometryOf(*corner).translation, Vector3(245, 270, 0));
}

TEST_F(WindowAreaTest, SizeLimitsApplyOnlyWithAMaximumOfTheWindowsOwn) {
    Window* window = AddPanel("W", {0, 0, 50, 500});
    window->setMinSize(Pixels(100, 100));
    EXPECT_EQ(window->getPixelSize(), Size(50, 500));
    // Half of the sheet's height is 300. Only now do both limits act: the width rises from 50 to
    // 100 and the height falls from 500 to 300.
    window->setMaxSize({{0, 300}, {0.5f, 0}});
    EXPECT_EQ(window->getPixelSize(), Size(100, 300));
}

TEST_F(WindowAreaTest, MovingAlwaysFiresAndSizingOnlyOnChange) {
    Window* window = AddPanel("W", {10, 10, 60, 60});
    Watch(window, {"Moved", "Sized", "Rotated"});
    // The position is the one it already has, yet Moved must fire.
    window->setPosition(window->getPosition());
    window->setScale({2, 2, 1});
    window->setWidth({0, 70});
    window->setRotation({0, 10, 20});
    window->setProperty("XRotation", "45");
    EXPECT_EQ(TakeEvents(), (Names{"W:Moved", "W:Moved", "W:Sized", "W:Rotated", "W:Rotated"}));
    EXPECT_EQ(GeometryOf(*window).rotation, Vector3(45, 10, 20));
    // The pivot is half of 70 by 50, without the scale.
    EXPECT_EQ(GeometryOf(*window).pivot, Vector3(35, 25, 0));
}

TEST_F(WindowAreaTest, AParentClipsDrawingAndHitsUntilToldNotTo) {
    Window* parent = AddPanel("Parent", {200, 100, 300, 200});
    Window* child = AddPanel("Child", {50, 50, 150, 150}, parent);
    EXPECT_EQ(GeometryOf(*parent).getClippingRegion(), Rect(-200, -100, 600, 500));
    // Clipping is relative to the window's own corner. The child starts at 250, 150 and its parent
    // ends at 300, 200, so 50 pixels remain each way.
    EXPECT_EQ(GeometryOf(*child).getClippingRegion(), Rect(-50, -50, 50, 50));
    // The point lies inside the child but outside the parent, so the clipped child cannot be hit
    // there.
    EXPECT_EQ(mSystem.getTargetWindow({320, 220}, false), mSheet);

    child->setClippedByParent(false);
    EXPECT_EQ(mSystem.getTargetWindow({320, 220}, false), child);
    EXPECT_TRUE(GeometryOf(*child).getClippingRegion().isPointInRect({99, 99}));
}

TEST_F(WindowAreaTest, HiddenDisabledAndPassThroughWindowsAreNoTargets) {
    Window* back = AddPanel("Back", {0, 0, 100, 100});
    Window* front = AddPanel("Front", {0, 0, 100, 100});
    Window* inner = AddPanel("Inner", {0, 0, 10, 10}, front);
    front->setMousePassThroughEnabled(true);
    EXPECT_EQ(mSystem.getTargetWindow({50, 50}, false), back);
    // Passing through matters only for finding a target: the plain search by position still
    // returns the front panel.
    EXPECT_EQ(mSheet->getChildAtPosition({50, 50}), front);
    front->disable();
    // The inner panel is disabled along with its parent. The true in the next line lets disabled
    // windows be found.
    EXPECT_EQ(mSystem.getTargetWindow({5, 5}, false), back);
    EXPECT_EQ(mSystem.getTargetWindow({5, 5}, true), inner);
    front->hide();
    EXPECT_EQ(mSystem.getTargetWindow({5, 5}, true), back);
    mSheet->hide();
    EXPECT_EQ(mSystem.getTargetWindow({5, 5}, true), nullptr);
}

TEST_F(WindowAreaTest, AScaledWindowIsHitWhereItIsDrawn) {
    Window* window = AddPanel("W", {100, 100, 200, 140});
    window->setScale({2, 2, 1});
    // Scaling works from the centre at 150, 120, so the window covers x 50 to 250 and y 80 to 160.
    EXPECT_TRUE(window->isHit({60, 90}));
    EXPECT_FALSE(window->isHit({40, 90}));
    window->setRotation({30, 0, 0});
    EXPECT_FALSE(window->isHit({60, 90})) << "tilted: only the plain rectangle counts";
}

TEST_F(WindowAreaTest, ADraggedPanelKeepsThirtyPixelsOnTheSheet) {
    // The movement is rounded to whole pixels away from zero, so 2.5 gives 103 and -2.5 gives 97.
    // The panel is 100 by 50, so its limits are 30 - 100 = -70 and 30 - 50 = -20 on one side, and
    // 800 - 30 = 770 and 600 - 30 = 570 on the other.
    const std::pair<Vector2, Vector2> cases[] = {
        {{2.5f, -2.5f}, {103, 97}}, {{-210, 0}, {-70, 100}}, {{900, 900}, {770, 570}}, {{900, -900}, {770, -20}}};
    for (const auto& [delta, expected] : cases) {
        Window* panel = AddPanel("", {100, 100, 200, 150});
        panel->SetHandleDragMove(true);
        // The drag arrives at a child and has to be passed up to the panel that handles it.
        AddPanel("", {0, 0, 10, 10}, panel)->onDragMove(delta);
        EXPECT_EQ(panel->GetScreenPos(), expected);
    }
}

TEST_F(WindowAreaTest, AHandleMovesItsParentAndCentringUsesPixels) {
    Window* panel = AddPanel("Panel", {0, 0, 100, 50});
    panel->CenterInParent();
    EXPECT_EQ(panel->getPosition(), Pixels(350, 275));
    auto* handle = Add<GUISheet>("DefaultGUISheet", "Handle", {0, 0, 100, 10}, panel);
    handle->setDragMovingEnabled(true);
    handle->onDragMove({10, 20});
    // The panel moves to 360, 295 and takes the handle along, whose centre is 50 and 5 pixels
    // further.
    EXPECT_EQ(handle->GetScreenPosOfCenter(), Vector2(410, 300));
}

}  // namespace
}  // namespace Gui
