/*
 * Drives scroll bars, scrollable panes and two page indicators through simulated touches, wheel
 * turns and elapsed time, then checks where the content ends up. The pane tests fill a pane with
 * stacked rows, drag or set the bar, let frames pass, and read the result from the first row's
 * place on the screen. Rows must therefore exist before a position is asked for. The indicator
 * tests set properties on bare widgets and compare the rectangles they draw.
 */
#include "gui/widgets/scrolling/ScrollablePane.h"
#include "gui/widgets/scrolling/ScrolledContainer.h"
#include "support/gui/LookTest.h"

namespace Gui {
namespace {

using testing::IsEmpty;

/// A pane of 300 x 300 at the origin, all of which is view.
class Scrolling : public DefaultLookHarness, public testing::Test {
protected:
    using Names = std::vector<std::string>;

    // The look's frame takes 6 pixels on each side, so the outer 312 leave a view of 300 whose
    // corner is the screen's origin. Position() relies on that: a row's screen top is then its
    // content top less the scroll position.
    Scrolling() { mPane = Add<ScrollablePane>("DefaultLook/ScrollablePane", "Pane", {-6, -6, 306, 306}); }

    void AddRows(int count, float height) {
        // Rows touch without gaps, so the content is count * height tall and the last position is
        // that less 300.
        for (int i = 0; i < count; ++i) {
            const float top = static_cast<float>(i) * height;
            mRows.push_back(AddPanel(String("Row" + std::to_string(i)), {0, top, 300, top + height}, mPane));
        }
    }
    Scrollbar& Bar() { return *mPane->getVertScrollbar(); }
    /// Read from the screen, not from the bar.
    float Position() { return -mRows[0]->getUnclippedOuterRect().top; }
    /// Moves the finger down by `pixels` and lifts it at rest.
    void Pull(float pixels) { Drag({150, 150}, {150, 150 + pixels}, 1); }
    /// Moves the finger down by twice `step`, and lifts it at 50 times `step` a second.
    void Flick(float step) { Drag({150, 150}, {150, 150 + 2 * step}, 2); }
    /// The least and the greatest position of the next two seconds.
    std::pair<float, float> Extremes() {
        // 400 frames of 0.005 seconds make the two seconds. Position() needs mRows[0] alive for
        // all of them.
        std::vector<float> positions;
        for (int frame = 0; frame < 400; ++frame) {
            Advance(0.005f);
            positions.push_back(Position());
        }
        return {*std::min_element(positions.begin(), positions.end()),
                *std::max_element(positions.begin(), positions.end())};
    }

    ScrollablePane* mPane;
    std::vector<Window*> mRows;
};

TEST_F(Scrolling, ABarKeepsAWholePositionInItsRangeAndAnnouncesOnlyChanges) {
    auto* bar = Add<Scrollbar>("DefaultLook/VerticalScrollbar", "Bar", {400, 0, 410, 100});
    // With a page of 10 the range is 0 to document - 10. 12.5 rounds up to 13, 7.5 is held at 15 -
    // 10 = 5, and a document of 8 is shorter than the page, so only 0 is left.
    const struct {
        float document, asked, position;
    } cases[] = {{100, 12.5f, 13}, {100, -0.4f, 0}, {15, 7.5f, 5}, {8, 3, 0}};
    bar->setPageSize(10);
    for (const auto& c : cases) {
        bar->setDocumentSize(c.document);
        bar->setScrollPosition(c.asked);
        EXPECT_EQ(bar->getScrollPosition(), c.position) << c.asked;
    }

    Watch(bar, {Scrollbar::EventScrollConfigChanged, Scrollbar::EventScrollPositionChanged});
    // The last case left the document at 8, so this call changes nothing and announces nothing.
    // The two config events come from the size of 100 and the step of 7.
    bar->setDocumentSize(8);
    bar->setDocumentSize(100);
    bar->setStepSize(7);
    // The wheel goes to what lies under the mouse, so the mouse is first put on the bar. Two
    // notches of 7 give 14 and a single position event.
    mSystem.injectMousePosition(405, 50);
    mSystem.injectMouseWheelChange(-2);
    EXPECT_EQ(bar->getScrollPosition(), 14);
    EXPECT_EQ(TakeEvents(), (Names{"Bar:ScrollConfigChanged", "Bar:ScrollConfigChanged", "Bar:ScrollPosChanged"}));
}

TEST_F(Scrolling, AFlingGlidesOvershootsAndComesToRestExactly) {
    AddRows(7, 100);  // The last position is 400.
    // The flick itself moves the content by twice the step before the glide begins. In the first
    // case 60 + 40 = 100, and 125 of gliding ends at 225. In the last, 125 - 40 = 85, and the same
    // glide would reach -40, but it turns at -20.
    const struct {
        const char* what;
        float from, step, furthest, rest;
    } cases[] = {
        {"1000 a second goes 125 further", 60, -20, 225, 225},
        {"2000 a second passes the end", 20, -40, 500, 400},
        {"by no more than a third of the page", 20, -70, 500, 400},
        {"a little past the start", 125, 20, -20, 0},
    };
    for (const auto& c : cases) {
        // The two seconds of the previous case have brought its fling to rest, so each case starts
        // from a still pane.
        Bar().setScrollPosition(c.from);
        Flick(c.step);
        const auto [least, greatest] = Extremes();
        EXPECT_NEAR(c.step < 0 ? greatest : least, c.furthest, 2) << c.what;  // The turn falls between two frames.
        EXPECT_EQ(Position(), c.rest) << c.what;
    }
}

TEST_F(Scrolling, PastAnEndTheContentResistsAndSpringsBack) {
    AddRows(7, 100);
    // Three steps of 30: the first starts at the end and counts in full, the next two start beyond
    // it and count a third each.
    DragWithoutRelease({150, 50}, {150, 140}, 3);
    EXPECT_EQ(Position(), -30 - 10 - 10);
    TouchUp({150, 140});
    Advance(0.1f);
    // After 0.1 seconds a quarter of the 50 is left, which fits a quadratic ease of 0.2 seconds at
    // its halfway point. The next 0.11 seconds pass its end, so the position is exactly 0.
    EXPECT_NEAR(Position(), -12.5f, 0.5f);
    Advance(0.11f);
    EXPECT_EQ(Position(), 0);
}

TEST_F(Scrolling, ATouchOnAnyDescendantStopsAFling) {
    AddRows(30, 100);
    AddPanel("Late", {0, 0, 300, 100}, mRows[2]);
    // Called after the nested panel is added, so that the walk finds it, and called twice to show
    // that a repeated call does not make one touch stop the fling twice.
    mPane->EnableAllChildDrag(mPane);
    mPane->EnableAllChildDrag(mPane);
    Flick(-40);
    Advance(0.04f);
    const float caught = Position();
    Watch(&Bar(), {Scrollbar::EventStopped});
    Tap(*mWindows.getWindow("Late"));
    Advance(1);
    EXPECT_EQ(Position(), caught);
    EXPECT_EQ(TakeEvents().size(), 1u);
}

TEST_F(Scrolling, APullOfMoreThanTwentyPastAnEndTurnsThePage) {
    Watch(mPane, {ScrollablePane::EventPrePage, ScrollablePane::EventNextPage});
    // There are no rows yet, so the bar is asked instead of Position(). A page event from this
    // pull would turn up in the first case below, which expects none.
    Pull(50);
    EXPECT_EQ(Bar().getScrollPosition(), 0) << "an empty pane ignores drags";

    AddRows(7, 100);
    // The limit is exclusive at both ends: 20 turns nothing, 21 does. 400 is the last position,
    // 700 - 300.
    const struct {
        float from, pull;
        Names events;
    } cases[] = {{0, 20, {}}, {0, 21, {"Pane:PrePage"}}, {400, -20, {}}, {400, -21, {"Pane:NextPage"}}};
    for (const auto& c : cases) {
        Bar().setScrollPosition(c.from);
        Pull(c.pull);
        EXPECT_EQ(TakeEvents(), c.events) << c.pull;
    }
}

TEST_F(Scrolling, InPageModeTheFarItemEndsWhollyInOrOutHoweverFastTheFinger) {
    AddRows(30, 100);
    mPane->setProperty("PageScrollMode", "True");
    // At 60 the view ends at 360, inside the row from 300 to 400. The pane moves on until that row
    // is wholly in, at 100, and is halfway there after a quarter of a second.
    Pull(-60);
    Advance(0.25f);
    EXPECT_EQ(Position(), 80);
    Advance(1);
    EXPECT_EQ(Position(), 100);

    // The finger travels 140 and leaves at 3500 a second, yet the pane rests at 200, where the
    // view's lower edge falls on the row boundary at 500.
    Flick(-70);
    Advance(2);
    EXPECT_EQ(Position(), 200);
}

TEST_F(Scrolling, ADragTakesOverFromAPageScroll) {
    AddRows(30, 100);
    Pull(-60);
    mPane->StartPageScroll();
    // Added without a later EnableAllChildDrag. At position 60 it covers 140 to 240 on the screen,
    // so the touch at 150 lands on it, and the drag has to end the page scroll: 60 - 30 = 30 and
    // no further.
    AddPanel("Unwatched", {0, 0, 300, 100}, mRows[2]);
    DragWithoutRelease({150, 150}, {150, 180}, 1);
    Advance(1);
    EXPECT_EQ(Position(), 30);
}

TEST_F(Scrolling, AMoveWaitsForTheNextDragStep) {
    AddRows(30, 100);
    // Time alone does not carry out the move. The next drag step applies both at once: 50 from the
    // move and 10 from the finger.
    Bar().Move(50, 1);
    Advance(1);
    EXPECT_EQ(Position(), 0);
    MouseEventArgs step(mPane);
    step.moveDelta = {0, -10};
    Bar().HandleDrag(step);
    EXPECT_EQ(Position(), 60);
}

TEST_F(Scrolling, AHorizontalPaneFollowsOnlyHorizontalMotion) {
    Window* wide = AddPanel("Wide", {0, 0, 900, 900}, mPane);
    mPane->EnableVertScrollBar(false);
    // The finger goes 90 left and 50 up, and only the 90 counts. The property is a fraction of the
    // content's width: 90 / 900 = 0.1.
    Drag({200, 200}, {110, 150}, 1);
    EXPECT_EQ(wide->getUnclippedOuterRect().getPosition(), Vector2(-90, 0));
    EXPECT_EQ(mPane->getProperty("HorzScrollPosition"), "0.1");
}

TEST_F(Scrolling, OnlyChildrenInViewDrawAlsoWhenContentGrowsUpwards) {
    AddRows(9, 100);
    // The view covers 250 to 550, which cuts rows 2 and 5 and leaves out the rest.
    Bar().setScrollPosition(250);
    const auto rowsDrawn = [this] {
        Names drawn = Render();
        std::erase_if(drawn, [](const std::string& name) { return !name.starts_with("Row"); });
        return drawn;
    };
    EXPECT_EQ(rowsDrawn(), (Names{"Row2", "Row3", "Row4", "Row5"}));

    // The content now starts at -500. The rows must stay where they were on the screen, although
    // the content's origin has moved.
    AddPanel("Older", {0, -500, 300, 0}, mPane);
    EXPECT_EQ(Position(), 250);
    EXPECT_EQ(rowsDrawn(), (Names{"Row2", "Row3", "Row4", "Row5"}));

    // Under the sheet the row is no longer clipped by the pane, and it draws last as the newest
    // child.
    mSheet->addChildWindow(mRows[0]);
    EXPECT_EQ(rowsDrawn().back(), "Row0");
}

TEST_F(Scrolling, TheContentAreaFollowsTheVisibleChildrenUntilItIsFixed) {
    AddRows(5, 100);
    mRows[4]->hide();
    // Ignored while the pane sizes its content itself: the four visible rows still make 400.
    mPane->setProperty("ContentArea", "l:0 t:0 r:10 b:10");
    EXPECT_EQ(mPane->getContentPaneArea(), Rect(0, 0, 300, 400));
    mRows[3]->destroy();
    EXPECT_EQ(Bar().getDocumentSize(), 300);

    mPane->setContentPaneAutoSized(false);
    mPane->setContentPaneArea({0, 0, 300, 1000});
    // Once the size is fixed, removing every child leaves the document at 1000.
    mPane->cleanupNonAutoChildren();
    EXPECT_EQ(Bar().getDocumentSize(), 1000);
    EXPECT_FALSE(mPane->ExistNonAutoChildren());
}

TEST_F(Scrolling, AHandlerMayDestroyThePaneAndAFormerChildOutlivesIt) {
    AddRows(7, 100);
    mSheet->addChildWindow(mRows[6]);
    // Moves the row to x = 400, beside the pane, where it can be tapped after the pane is gone.
    mRows[6]->setPosition({{0, 400}, {0, 0}});
    mPane->subscribeEvent(ScrollablePane::EventPrePage, [this](const EventArgs&) {
        // Runs while the pane is still handling the pull, so the pane must survive until its own
        // code has returned. The rendering and the tap that follow must find no trace of it.
        mPane->destroy();
        return true;
    });
    Pull(30);
    Render();
    Tap(*mRows[6]);
    EXPECT_FALSE(mWindows.isWindowPresent("Pane__auto_container__"));
    EXPECT_THAT(mLog.errors, IsEmpty());
}

using Indicators = LookTest;

TEST_F(Indicators, PageDotsAreCentredAWidthApart) {
    DefineLook("Bare", "");
    Window* dots = AddLooked("Bare", {0, 0, 200, 20}, "Skin/PagePoint");
    EXPECT_THAT(AreasOf(*dots), IsEmpty());
    dots->setProperty("UnselectedPointImage", "set:Set image:Tile");
    dots->setProperty("SelectedPointImage", "set:Set image:A");
    dots->setProperty("SelectPoint", "2");
    // Four dots 10 wide with gaps of 10 take 70, so the first starts at (200 - 70) / 2 = 65.
    // Vertically (20 - 10) / 2 = 5.
    EXPECT_EQ(AreasOf(*dots), (Rects{{65, 5, 75, 15}, {85, 5, 95, 15}, {105, 5, 115, 15}, {125, 5, 135, 15}}));
    EXPECT_EQ(PicturesOf(*dots), (Names{"Tile", "A", "Tile"}));  // Runs count once.
}

TEST_F(Indicators, TheBlockShrinksWhileTheContentIsPulledPastAnEnd) {
    DefineLook("Bare", "");
    Window* bar = AddLooked("Bare", {0, 0, 8, 90}, "Skin/TableScrollBar");
    bar->setProperty("BlockImage", "set:Set image:A");
    // Within the range the block is 90 * visible / total: 90 * 100 / 300 = 30. At 350 the content
    // is 50 past its last offset of 300; the excess is added to the total, 90 * 100 / 450 = 20,
    // and the block stays against that end. A total of 0 draws nothing.
    const struct {
        const char *total, *visible, *offset;
        Rects block;
    } cases[] = {
        {"300.9", "100", "0", {{0, 0, 8, 30}}},  {"300", "100", "200", {{0, 60, 8, 90}}},
        {"400", "100", "350", {{0, 70, 8, 90}}}, {"400", "100", "-50", {{0, 0, 8, 20}}},
        {"100", "200", "0", {{0, 0, 8, 60}}},    {"0", "0", "0", {}},
    };
    for (const auto& c : cases) {
        bar->setProperty("TotalLength", c.total);
        bar->setProperty("VisibleLength", c.visible);
        bar->setProperty("VisibleOffset", c.offset);
        EXPECT_EQ(AreasOf(*bar), c.block) << c.total << " " << c.offset;
    }
}

}  // namespace
}  // namespace Gui
