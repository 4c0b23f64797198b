/*
 * Checks the windows that hold others: a frame that is moved, sized and rolled up, a group box
 * that keeps its children in a pane, and an item that is dragged onto a target. The fixtures build
 * their windows in member initialisers, so a test starts from fixed coordinates, and the expected
 * rectangles follow from these by plain sums. Touches drive the drags, while recorded events show
 * what was reported and in which order.
 */
#include "gui/widgets/buttons/PushButton.h"
#include "gui/widgets/containers/DragContainer.h"
#include "gui/widgets/containers/FrameWindow.h"
#include "gui/widgets/containers/GroupBox.h"
#include "gui/widgets/containers/Titlebar.h"
#include "support/gui/DefaultLookTest.h"

namespace Gui {
namespace {

using testing::IsEmpty;

// Starts each test with a window of 300 by 300 pixels at (200, 100).
class FrameWindowTest : public DefaultLookTest {
protected:
    FrameWindow* mFrame = Add<FrameWindow>("DefaultLook/FrameWindow", "F", {200, 100, 500, 400});
};

TEST_F(FrameWindowTest, TheTitleIsColouredAndTheCloseButtonAnswersATap) {
    mFrame->setText("Bag");
    // A plain title gets a colour tag put in front. One that brings its own colour is passed on
    // unchanged, as the second check shows.
    EXPECT_EQ(mFrame->getTitlebar()->getText(), "[colrect='tl:FF132842 tr:FF132842 bl:FF132842 br:FF132842']Bag");
    mFrame->setText("[colour='FFFF0000']Bag");
    EXPECT_EQ(mFrame->getTitlebar()->getText(), mFrame->getText());

    Watch(mFrame, {FrameWindow::EventCloseClicked});
    Tap(*mFrame->getCloseButton());
    EXPECT_EQ(TakeEvents(), Names{"F:CloseClicked"});
}

TEST_F(FrameWindowTest, ChildrenFollowTheClientArea) {
    Window* content = mWindows.createWindow("DefaultWindow");
    mFrame->addChildWindow(content);
    mFrame->disable();
    mFrame->setFrameEnabled(true);
    // The frame covers (200, 100) to (500, 400). The client area is 24 pixels in from the left,
    // right and bottom and 78 from the top. Without the title bar the top inset is 24 as well, so
    // the bar accounts for 54.
    EXPECT_EQ(content->getUnclippedOuterRect(), Rect(224, 178, 476, 376));
    mFrame->setProperty("TitlebarEnabled", "False");
    EXPECT_EQ(content->getUnclippedOuterRect(), Rect(224, 124, 476, 376));

    Watch(mFrame, {FrameWindow::EventRollupToggled});
    // Rolled up, the frame draws nothing and a touch where its content was goes through to the
    // sheet.
    mFrame->setProperty("RollUpState", "True");
    EXPECT_THAT(QuadsOf(*mFrame), IsEmpty());
    EXPECT_EQ(mSystem.getTargetWindow({350, 250}, true), mSheet);
    // Forbidding the roll-up opens a window that is rolled up, which is the second event. The
    // toggle after it has no effect and sends none.
    mFrame->setRollupEnabled(false);
    mFrame->toggleRollup();
    EXPECT_EQ(TakeEvents(), Names(2, "F:RollupToggled"));
    EXPECT_EQ(mSystem.getTargetWindow({350, 250}, true), content);
}

TEST_F(FrameWindowTest, ItMovesByItsTitleOnlyWhenAllowed) {
    // Moving is off at first, so the same drag is tried before and after it is allowed.
    Drag({350, 140}, {410, 200});
    EXPECT_EQ(mFrame->getUnclippedOuterRect().getPosition(), Vector2(200, 100));
    mFrame->setDragMovingEnabled(true);
    Drag({350, 140}, {410, 200});
    EXPECT_EQ(mFrame->getUnclippedOuterRect().getPosition(), Vector2(260, 160));
}

TEST_F(FrameWindowTest, TheHeldBorderFollowsTheFingerUnderAnyAlignment) {
    // Sizing is still off here, so pulling the left border leaves the size alone.
    Drag({203, 250}, {283, 250});
    EXPECT_EQ(mFrame->getPixelSize(), Size(300, 300));
    mFrame->setSizingEnabled(true);
    mFrame->setDragMovingEnabled(true);
    mFrame->setMinSize({{0, 250}, {0, 250}});

    // Start points are relative to the window's corner, and growth is the change of the left, top,
    // right and bottom edge. In the first row the left border is pulled in by 80 but moves only
    // 50, because 300 may shrink no further than 250. In the last row the bottom border ignores
    // the 30 sideways.
    const struct {
        Vector2 from, by;
        Rect growth;
    } cases[] = {
        {{3, 150}, {80, 0}, {50, 0, 0, 0}},
        {{3, 3}, {-20, -40}, {-20, -40, 0, 0}},
        {{297, 297}, {40, -20}, {0, 0, 40, -20}},
        {{150, 297}, {30, 40}, {0, 0, 0, 40}},
    };
    for (const int alignment : {0, 1, 2}) {
        // A horizontally centred window has no position to move.
        mFrame->setHorizontalAlignment(alignment == 2 ? HA_RIGHT : HA_LEFT);
        // The same number picks the vertical alignment, so 1 tests a window that is centred
        // vertically but aligned left.
        mFrame->setVerticalAlignment(static_cast<VerticalAlignment>(alignment));
        for (const auto& c : cases) {
            // Gives 100, 0 and -100, which keeps the window inside the screen whichever edges it
            // is aligned to.
            const float offset = 100.0f * static_cast<float>(1 - alignment);
            // Set anew for every row, so that one drag does not build on the result of the last.
            mFrame->setArea({0, offset}, {0, offset}, {0, 300}, {0, 300});
            const Rect before = mFrame->getUnclippedOuterRect();
            Drag(before.getPosition() + c.from, before.getPosition() + c.from + c.by);
            // The zeros in growth matter as much as the rest: the opposite edge must stay put,
            // also where the alignment ties the position to the size.
            EXPECT_EQ(mFrame->getUnclippedOuterRect(), before + c.growth) << alignment;
        }
    }
}

using GroupBoxTest = DefaultLookTest;

TEST_F(GroupBoxTest, ChildrenLiveInTheContentPane) {
    auto* box = Add<GroupBox>("DefaultLook/GroupBox", "G", {0, 0, 200, 200});
    Window* child = AddPanel("Child", {0, 0, 10, 10}, box);
    EXPECT_EQ(child->getParent(), box->getContentPane());
    // The child sits at the pane's origin, so this is the inset of the pane within the box.
    EXPECT_EQ(child->getUnclippedOuterRect().getPosition(), Vector2(16, 50));
    // Taking a child out of the box destroys it, but a window that was never in the box must be
    // left alone.
    box->removeChildWindow(child);
    box->removeChildWindow(AddPanel("Stranger", {}));
    EXPECT_FALSE(mWindows.isWindowPresent("Child"));
    EXPECT_TRUE(mWindows.isWindowPresent("Stranger"));

    // The bare type has no look of its own, and adding and destroying a child must work there too.
    Window* bare = AddWindow("Gui/GroupBox", "Bare", {});
    AddPanel("Own", {}, bare)->destroy();
    EXPECT_EQ(bare->getChildCount(), 0u);
}

class DragContainerTest : public DefaultLookTest {
protected:
    // The first point is 20 pixels into the item each way, the second is the middle of the target.
    static constexpr Vector2 kOnItem{30, 30}, kOnTarget{350, 50};

    DragContainerTest() {
        mTarget->setDragDropTarget(true);
        Watch(mItem, {DragContainer::EventDragStarted, DragContainer::EventDragEnded});
        Watch(mTarget,
              {Window::EventDragDropItemEnters, Window::EventDragDropItemLeaves, Window::EventDragDropItemDropped});
    }
    Vector2 ItemPosition() const { return mItem->getUnclippedOuterRect().getPosition(); }

    // Must stay ahead of mItem, since members are built in this order and mItem's initialiser
    // takes mBag as its parent.
    Window* mBag = AddPanel("Bag", {0, 0, 100, 100});
    DragContainer* mItem = Add<DragContainer>("DefaultLook/DragContainer", "Item", {10, 10, 60, 60}, mBag);
    Window* mTarget = AddWindow("DefaultLook/Panel", "Target", {300, 0, 400, 100});
};

TEST_F(DragContainerTest, ItIsCarriedAboveEverythingDroppedAndPutBack) {
    // A plain tap must not start a drag: the events taken later hold a single DragStarted.
    Tap(kOnItem);
    DragWithoutRelease(kOnItem, kOnTarget);
    // The parent's alpha changes during the drag, and the item must keep its own 0.5.
    mBag->setAlpha(0.9f);
    // The item keeps the point where it was gripped: 350 - 20 and 50 - 20.
    EXPECT_EQ(ItemPosition(), Vector2(330, 30));
    EXPECT_EQ(mItem->getAlpha(), 0.5f);
    EXPECT_EQ(Render().back(), "Item");
    EXPECT_EQ(PicturesOf(*mItem), Names{"Slot"});

    TouchUp(kOnTarget);
    // The drop is reported before the end of the drag, so a target's handler runs while the item
    // is still being dragged.
    EXPECT_EQ(TakeEvents(),
              (Names{"Item:DragStarted", "Target:DragDropItemEnters", "Target:DragDropItemDropped", "Item:DragEnded"}));
    EXPECT_EQ(ItemPosition(), Vector2(10, 10));
    EXPECT_EQ(mItem->getAlpha(), 1);
    EXPECT_TRUE(mItem->isClippedByParent());
    EXPECT_EQ(Render().back(), "Target");

    // Too short to look for a target, and so not dropped on the last one.
    Drag(kOnItem, kOnItem + Vector2(12, 0), 1);
    EXPECT_EQ(TakeEvents(), (Names{"Item:DragStarted", "Item:DragEnded"}));
}

TEST_F(DragContainerTest, ATargetMayKeepIt) {
    mTarget->subscribeEvent(Window::EventDragDropItemDropped, [&](const EventArgs&) {
        // The handler gives the item a new parent and position, and the end of the drag must not
        // put it back: 300 + 5 and 0 + 5.
        mTarget->addChildWindow(mItem);
        mItem->setPosition({{0, 5}, {0, 5}});
        return true;
    });
    Drag(kOnItem, kOnTarget);
    EXPECT_EQ(ItemPosition(), Vector2(305, 5));
}

TEST_F(DragContainerTest, ADestroyedTargetIsForgotten) {
    DragWithoutRelease(kOnItem, kOnTarget);
    // The item must let go of a target that dies under it. The release then finds none and the
    // item returns to its place.
    mTarget->destroy();
    Render();
    EXPECT_EQ(mItem->getCurrentDropTarget(), nullptr);
    TouchUp(kOnTarget);
    EXPECT_EQ(ItemPosition(), Vector2(10, 10));
}

TEST_F(DragContainerTest, ADragNeedsTheThresholdOrAPickUp) {
    mItem->setPixelDragThreshold(30);
    // The finger moves about 42 pixels along the diagonal but 30 along each axis, and no drag
    // starts, so the threshold is not held against the diagonal length.
    DragWithoutRelease(kOnItem, kOnItem + Vector2(30, 30));
    TouchUp(kOnTarget);
    mItem->setDraggingEnabled(false);
    Drag(kOnItem, kOnTarget);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    mItem->setDraggingEnabled(true);
    // From here on the bag is what moves and fades, with the item riding along in it.
    mItem->setMoveWindow(mBag);
    TouchDown(kOnItem);
    // Without force the item is not picked up here. With force the drag starts below the
    // threshold, and the item is then centred on the finger instead of keeping its grip.
    EXPECT_FALSE(mItem->pickUp(false));
    EXPECT_TRUE(mItem->pickUp(true));
    TouchMove(kOnTarget);
    EXPECT_EQ(CentreOf(*mItem), kOnTarget);
    EXPECT_EQ(mBag->getAlpha(), 0.5f);
    EXPECT_EQ(mItem->getCurrentDropTarget(), mTarget);
    TouchUp(kOnTarget);
    EXPECT_EQ(mBag->getUnclippedOuterRect(), Rect(0, 0, 100, 100));
}

TEST_F(DragContainerTest, DestroyedOnTheWayItPutsItsMoveWindowBack) {
    mItem->setMoveWindow(mBag);
    // A fixed offset replaces the grip: the finger holds the item 5 pixels from its left edge, at
    // its top.
    mItem->setProperty("FixedDragOffset", "{{0,5},{0,0}}");
    mItem->setProperty("UseFixedDragOffset", "True");
    DragWithoutRelease(kOnItem, kOnTarget);
    EXPECT_EQ(ItemPosition(), kOnTarget - Vector2(5, 0));

    // The drag ends without a release here, so the item's own destruction has to restore the
    // position and alpha of the bag.
    mItem->destroy();
    EXPECT_EQ(mBag->getUnclippedOuterRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(mBag->getAlpha(), 1);
}

}  // namespace
}  // namespace Gui
