/*
 * Checks progress bars by the rectangles they draw, and the tooltip by its timing and placing. The
 * bar tests set values directly or as property text, then read the fills left once the track's own
 * pieces are skipped. The tooltip tests set a target and pass time in pulses, so each stage from
 * waiting through fading in to hiding is reached at a known moment.
 */
#include <cmath>

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/core/support/Exceptions.h"
#include "gui/widgets/indicators/ProgressBar.h"
#include "gui/widgets/indicators/Tooltip.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

class ProgressBarTest : public DefaultLookTest {
protected:
    using Rects = std::vector<Rect>;

    /// The progress area is 200 x 100, from (3, 3).
    template <class Bar>
    Bar* AddBar(const char* type) {
        return Add<Bar>(type, "", {0, 0, 206, 106});
    }
    /// What is drawn after the nine pieces of the track.
    Rects FillsOf(const Window& bar) {
        Rects areas;
        for (const RecordedQuad& quad : QuadsOf(bar)) areas.push_back(quad.area);
        // The lower of 9 and the count keeps the start within the list, so a bar that drew fewer
        // pieces gives an empty result.
        return {areas.begin() + std::min<ptrdiff_t>(9, std::ssize(areas)), areas.end()};
    }
};

TEST_F(ProgressBarTest, ValuesAreClampedAndCompletionIsAnnouncedOnce) {
    auto* bar = Add<ProgressBar>("Gui/ProgressBar", "P", {});
    Watch(bar, {ProgressBar::EventProgressChanged, ProgressBar::EventProgressDone});
    // Not a number raises no event. 0.995 raises the first change, and the step carries the value
    // to 1, which raises the second change and the completion. 1.5 is clamped to 1, so nothing
    // changes.
    bar->setProgress(NAN);
    bar->setProperty("CurrentProgress", "0.995");
    bar->adjustProgress(bar->getStep());
    bar->setProgress(1.5f);
    EXPECT_EQ(TakeEvents(), (Names{"P:ProgressChanged", "P:ProgressChanged", "P:ProgressDone"}));
}

TEST_F(ProgressBarTest, TheFillGrowsInEachDirection) {
    // A quarter is 50 of 200 pixels across or 25 of 100 down. An upright bar fills from the
    // bottom, 78 to 103, and from the top when reversed. The reversed level fill begins at 152,
    // one pixel wider than 50.
    const struct {
        const char *vertical, *reversed;
        Rect fill;
    } cases[] = {
        {"False", "False", {3, 3, 53, 103}},
        {"False", "True", {152, 3, 203, 103}},
        {"True", "False", {3, 78, 203, 103}},
        {"True", "True", {3, 3, 203, 28}},
    };
    auto* bar = AddBar<ProgressBar>("DefaultLook/ProgressBar");
    bar->setProgress(0.25f);
    for (const auto& c : cases) {
        bar->setProperty("VerticalProgress", c.vertical);
        bar->setProperty("ReversedProgress", c.reversed);
        EXPECT_EQ(FillsOf(*bar), Rects{c.fill});
    }
}

TEST_F(ProgressBarTest, TwoValuesShareTheBar) {
    auto* bar = AddBar<ProgressBarTwoValue>("DefaultLook/ProgressBarTwoValue");
    bar->setProgress(0.5f);
    EXPECT_EQ(FillsOf(*bar), (Rects{{3, 3, 103, 103}}));
    // The second value fills from the right: 0.25 x 200 = 50, from 153 to 203. The piece between
    // the two fills is then drawn as well.
    bar->setReverseProgress(0.25f);
    EXPECT_EQ(FillsOf(*bar), (Rects{{3, 3, 103, 103}, {103, 3, 153, 103}, {153, 3, 203, 103}}));
    // The two values may not overlap, so this one is cut to the 0.5 that the first leaves free.
    bar->setReverseProgress(0.9f);
    EXPECT_EQ(bar->getReverseProgress(), 0.5f);
}

TEST_F(ProgressBarTest, TheFirstOfThreeValuesLiesOverTheSecond) {
    auto* bar = AddBar<ProgressBarTriValue>("DefaultLook/ProgressBarTriValue");
    bar->setProperty("FirstProgress", "0.3");
    bar->setProperty("SecondProgress", "0.75");
    bar->setProperty("ThirdProgress", "2");
    EXPECT_EQ(bar->getProgress(2), 1);
    // The second value is drawn first and the shorter first value over it. The third, clamped to
    // 1, adds no rectangle.
    EXPECT_EQ(FillsOf(*bar), (Rects{{3, 3, 152, 103}, {3, 3, 64, 103}}));
    EXPECT_THROW(bar->setProgress(3, 0), InvalidRequestException);
    EXPECT_THROW(bar->getProgress(-1), InvalidRequestException);
}

/// Windows keep no tooltip text, so this tip shows its target's own.
class CaptionTip : public Tooltip {
public:
    static constexpr const char* WidgetTypeName = "Test/CaptionTip";
    using Tooltip::Tooltip;

protected:
    String getTipFor(const Window& target) const override { return target.getText(); }
};

class TooltipTest : public DefaultLookTest {
protected:
    TooltipTest() {
        // The type has to be registered before createWindow() can find it by name.
        WindowFactoryManager::addFactory<CaptionTip>();
        mTip = static_cast<Tooltip*>(mWindows.createWindow(CaptionTip::WidgetTypeName, "Tip"));
        mTip->setFont(&AddBlockFont());
        mTarget->setText("Potion");
        Watch(mTip, {Tooltip::EventTooltipActive, Tooltip::EventTooltipInactive});
    }

    Tooltip* mTip;
    Window* mTarget = AddPanel("Target", {0, 0, 200, 200});
};

TEST_F(TooltipTest, ItWaitsFadesInAndStaysUntilItsTargetIsPressed) {
    mSystem.setDefaultTooltip(mTip);
    mTip->setHoverTime(0.5f);
    mTip->setFadeTime(1);
    mTip->setTargetWindow(mTarget);
    mSystem.injectTimePulse(0.4f);
    // Restarts the wait: without it the two pulses would make 0.8 s and pass the hover time of 0.5
    // s. The next 0.2 s brings the new count to 0.6 s and shows the tip.
    mTip->resetTimer();
    mSystem.injectTimePulse(0.4f);
    EXPECT_FALSE(mTip->isVisible());
    mSystem.injectTimePulse(0.2f);
    mSystem.injectTimePulse(0.25f);
    // During the fade a reset does not start it over: two pulses of 0.25 s out of 1 s still give
    // an alpha of 0.5.
    mTip->resetTimer();
    mSystem.injectTimePulse(0.25f);
    EXPECT_EQ(mTip->getAlpha(), 0.5f);
    Advance(9);
    EXPECT_EQ(mTip->getAlpha(), 1);
    EXPECT_EQ(TakeEvents(), Names{"Tip:TooltipActive"});

    Tap({150, 20});
    // The tip hides in the update after the press, so one frame has to pass before the event is
    // read.
    Advance(kFrameSeconds);
    EXPECT_EQ(TakeEvents(), Names{"Tip:TooltipInactive"});
    EXPECT_FALSE(mTip->isVisible());
    EXPECT_EQ(mTip->getParent(), nullptr);
}

TEST_F(TooltipTest, ItFitsItsTextAndKeepsToTheDisplay) {
    mSystem.injectMousePosition(100, 100);
    mTip->setTargetWindow(mTarget);
    // Six letters make 60 by 20, and the tip ends at the pointer: 100 - 60 = 40 and 100 - 20 = 80.
    EXPECT_EQ(mTip->getUnclippedOuterRect(), Rect(40, 80, 100, 100));

    mTip->setWindowRenderer("Skin/Tooltip");
    mTip->setLookNFeel("DefaultLook/Tooltip");
    // With the look's margins the tip is 88 by 38. Placed up and left of this pointer it would
    // leave the display, so it starts at the pointer instead.
    mSystem.injectMousePosition(30, 10);
    mTip->setTargetWindow(mTarget);
    EXPECT_EQ(mTip->getUnclippedOuterRect(), Rect({30, 10}, Size(60 + 28, 20 + 18)));
}

}  // namespace
}  // namespace Gui
