// The animated, link and scrolling texts and the component tip.

#include "gui/core/rendering/Renderer.h"
#include "gui/widgets/indicators/CompnentTip.h"
#include "gui/widgets/text/AnimateText.h"
#include "gui/widgets/text/AutoScrollStaticText.h"
#include "gui/widgets/text/LinkText.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

// Shared by the fixtures for links and tips below. The font is a member of this base, so it exists
// before their constructors hand it to their widgets. Its letters are 10 pixels wide.
class GameTextsTest : public DefaultLookTest {
protected:
    Font& mBlock = AddBlockFont();
};

TEST_F(GameTextsTest, AnAnimatedTextRevealsItsCharactersAtItsSpeed) {
    auto* text = Add<AnimateText>("DefaultLook/AnimateText", "A", {0, 0, 300, 40});
    text->setText("0123456789");
    // The steps add up and fit a speed of 16 characters a second, with fractions cut off: 0.07 s
    // gives 1.12, so one character; 0.60 s gives 9.6, so nine; 0.63 s gives 10.08, so all ten.
    const struct {
        float after;
        const char* shown;
        bool finished;
    } steps[] = {{0.07f, "0", false}, {0.53f, "012345678", false}, {0.03f, "0123456789", true}};
    for (const auto& step : steps) {
        text->update(step.after);
        EXPECT_EQ(text->GetDrawText(), String(step.shown)) << step.after;
        EXPECT_EQ(text->isTextEnd(), step.finished) << step.after;
    }
    // The end time starts at zero in the update that finishes the text. What was left over of that
    // update is not counted, so the next 0.5 s gives exactly 0.5.
    EXPECT_EQ(text->GetTextEndTime(), 0);
    text->update(0.5f);
    EXPECT_EQ(text->GetTextEndTime(), 0.5f);

    text->setText("0123456789");
    EXPECT_TRUE(text->isTextEnd()) << "the same text does not start over";
    text->setText("abc");
    EXPECT_EQ(text->GetDrawText(), String());
    text->ShowAllText();
    EXPECT_EQ(text->GetDrawText(), String("abc"));
}

TEST_F(GameTextsTest, AnAnimatedTextDrawsOnlyWhatIsRevealed) {
    auto* text = Add<AnimateText>("DefaultLook/AnimateText", "A", {0, 0, 300, 40});
    text->setFont(&mBlock);
    text->setText("abcdef");
    // At two characters a second, each update of one second reveals two more letters.
    text->SetTextSpeed(2);
    text->update(1.0f);
    Render();
    EXPECT_EQ(QuadsOf(*text).size(), 2u) << "a letter each";
    text->update(1.0f);
    Render();
    EXPECT_EQ(QuadsOf(*text).size(), 4u);
}

TEST_F(GameTextsTest, AnAnimatedTextStandsStillPastItsLongestReveal) {
    auto* text = Add<AnimateText>("DefaultLook/AnimateText", "A", {0, 0, 300, 40});
    text->setText("0123456789");
    // One second at this speed asks for 100000 characters, past the longest reveal. The text then
    // shows nothing and does not count as finished, although it has only ten characters.
    text->SetTextSpeed(100000);
    text->update(1.0f);
    EXPECT_EQ(text->GetDrawText(), String());
    EXPECT_FALSE(text->isTextEnd());
    text->SetTextSpeed(16);
    // Starts the reveal over, so that the overlong frame is tested by itself and not on top of the
    // second already counted.
    text->Reset();
    text->update(1e30f);
    EXPECT_EQ(text->GetDrawText(), String()) << "an overlong frame reveals nothing";

    // 9998.5 characters' worth counts as 9998, which is still revealed.
    text->setText(String(std::string(10000, 'x')));
    // 2 x 4999.25 = 9998.5. The text is longer than that, so the size shows the count reached and
    // not the end of the text.
    text->SetTextSpeed(2);
    text->update(4999.25f);
    EXPECT_EQ(text->GetDrawText().size(), 9998u);
}

TEST_F(GameTextsTest, AnAnimatedTextFiresItsClickAtThePress) {
    auto* text = Add<AnimateText>("DefaultLook/AnimateText", "A", {0, 0, 300, 40});
    Watch(text, {AnimateText::EventAnimateTextClicked});
    // The event is taken before the finger lifts, which proves that the press raises it; the
    // release adds none.
    TouchDown({10, 10});
    EXPECT_EQ(TakeEvents(), Names{"A:AnimateTextClicked"});
    TouchUp({10, 10});
    EXPECT_EQ(TakeEvents(), Names{});
}

TEST_F(GameTextsTest, AScrollingTextStopsAtTheFarEdgeOrOutOfSight) {
    // From the right the offset runs from 200 down to 0, or to -50 when the text may leave: 200 /
    // 32 = 6.25 s and 250 / 32 = 7.8125 s. From the left it runs from -50 up to 150 or 200, over
    // the same distances.
    const struct {
        bool fromLeft, stopAtEdge;
        float stopsAfter, offset;
    } cases[] = {
        // The window is 200 wide and the text 50, at 32 pixels a second.
        {false, true, 6.25f, 0},
        {false, false, 7.8125f, -50},
        {true, true, 6.25f, 150},
        {true, false, 7.8125f, 200},
    };
    for (const auto& c : cases) {
        auto* text = Add<AutoScrollStaticText>("DefaultLook/AutoScrollStaticText", "", {0, 0, 200, 40});
        text->setFont(&mBlock);
        text->setText("abcde");
        if (c.fromLeft) text->setScrollFromLeft();
        text->SetStopAtEdge(c.stopAtEdge);
        // The two updates stop 0.01 s short of the end and then pass it by 0.01 s. The offset must
        // still equal the end exactly, so the overshoot is cut off, and five more seconds do not
        // move it.
        text->updateSelf(c.stopsAfter - 0.01f);
        EXPECT_FALSE(text->isStopped()) << c.fromLeft << c.stopAtEdge;
        text->updateSelf(0.02f);
        EXPECT_TRUE(text->isStopped()) << c.fromLeft << c.stopAtEdge;
        EXPECT_EQ(text->getLeftOffset(), c.offset) << c.fromLeft << c.stopAtEdge;
        text->updateSelf(5);
        EXPECT_EQ(text->getLeftOffset(), c.offset);
        text->Reset();
        // Half a second moves the text 16 pixels from its start, to 184 or -34, which is none of
        // the end offsets.
        text->updateSelf(0.5f);
        EXPECT_NE(text->getLeftOffset(), c.offset) << "a reset starts over";
    }
}

TEST_F(GameTextsTest, AScrollingTextIsDrawnAtItsOffset) {
    auto* text = Add<AutoScrollStaticText>("DefaultLook/AutoScrollStaticText", "", {0, 0, 200, 40});
    text->setFont(&mBlock);
    text->setText("a");
    text->updateSelf(1);
    Render();
    const std::vector<RecordedQuad> quads = QuadsOf(*text);
    ASSERT_FALSE(quads.empty());
    // One second at 32 pixels moves the text left from the window's right edge at 200. The letter
    // is the last quad drawn.
    EXPECT_EQ(quads.back().area.left, 200 - 32);
}

class LinkTextTest : public GameTextsTest {
protected:
    LinkTextTest() {
        mLink->setFont(&mBlock);
        mLink->setText("Mira");
        // The hook captures nothing, so it writes to a static list. That list outlives each
        // fixture and has to be emptied before every test.
        mSystem.getHooks().linkTextClick = [](int id) { reported.push_back(id); };
        reported.clear();
    }

    /// The colour and place of the first letter.
    std::pair<unsigned, Vector2> FirstLetter() {
        Render();
        const std::vector<RecordedQuad> quads = QuadsOf(*mLink);
        if (quads.empty()) return {};
        return {quads.front().colours.topLeft.getARGB(), quads.front().area.getPosition()};
    }

    static inline std::vector<int> reported;
    LinkText* mLink = Add<LinkText>("DefaultLook/LinkText", "L", {100, 100, 300, 130});
};

TEST_F(LinkTextTest, ItIsYellowRedUnderTheFingerAndGreyWhilePushed) {
    EXPECT_EQ(FirstLetter(), std::make_pair(0xFFFFFF00u, Vector2(100, 100)));
    Watch(mLink, {LinkText::EventLinkTextClicked});
    TouchDown({110, 110});
    // While pushed, the letter also moves one pixel right and down.
    EXPECT_EQ(FirstLetter(), std::make_pair(0xFFA9A9A9u, Vector2(101, 101)));
    EXPECT_EQ(TakeEvents(), Names{"L:LinkTextClicked"});
    TouchMove({500, 500});
    // Ends the input capture the press began, so the link is no longer pushed although the finger
    // is still down.
    mLink->releaseInput();
    EXPECT_EQ(FirstLetter().first, 0xFFFFFF00u) << "the finger slid off";
    TouchUp({500, 500});

    // The enter event is handed over directly, without a touch, so the link is hovered but not
    // pushed. That gives red; disabling it then gives a darker grey than the pushed one, even
    // while hovered.
    mLink->setMousePassThroughEnabled(false);
    MouseEventArgs enter(mLink);
    mLink->onMouseEnters(enter);
    EXPECT_EQ(FirstLetter().first, 0xFFFF0000u);
    mLink->disable();
    EXPECT_EQ(FirstLetter().first, 0xFF7F7F7Fu);
}

TEST_F(LinkTextTest, OnlyAPositiveUserIdReachesTheApplication) {
    // No user ID has been set yet, so this tap must not be reported. Only the second tap appears
    // in the list.
    Tap({110, 110});
    mLink->setProperty("UserID", "7");
    Tap({110, 110});
    EXPECT_EQ(reported, std::vector<int>{7});
    EXPECT_EQ(mLink->getProperty("UserID"), String("7"));
}

// The tip is created without a parent. Setting a target puts it on the sheet, and hiding it takes
// it off again.
class CompnentTipTest : public GameTextsTest {
protected:
    CompnentTipTest() {
        mTip->setFont(&mBlock);
        mTip->SetTipsText("abcdef");
    }

    /// Stands for a rich edit box's component, which the tip only compares.
    const RichEditboxComponent* Component(int which) {
        return reinterpret_cast<RichEditboxComponent*>(&mTargets[which]);
    }

    int mTargets[2] = {};
    CompnentTip* mTip = static_cast<CompnentTip*>(mWindows.createWindow("DefaultLook/CompnentTip", "Tip"));
};

TEST_F(CompnentTipTest, ItShowsBelowTheTouchWithinTheDisplay) {
    const float display = GuiHarness::kDisplay.width;
    // The tip is 60 + 24 = 84 wide and starts 32 pixels below the touch. Near the right edge it is
    // pushed back to end at the display's edge, and a touch left of the display gives x = 0. The
    // target stays the same, so setting it again also moves the tip.
    const struct {
        Vector2 touch;
        Vector2 topLeft;
    } cases[] = {
        {{100, 50}, {100, 82}},
        {{display - 10, 300}, {display - 84, 332}},
        {{-30, 0}, {0, 32}},
    };
    for (const auto& c : cases) {
        mSystem.injectMousePosition(c.touch.x, c.touch.y);
        mTip->SetTargetCompnent(Component(0), false);
        // The look keeps 12 pixels on each side and 8 above and below.
        EXPECT_EQ(mTip->getUnclippedOuterRect(), Rect(c.topLeft, Size(60 + 24, 20 + 16))) << c.touch.x;
    }
    EXPECT_EQ(mTip->getParent(), mSheet);
    EXPECT_TRUE(mTip->isVisible());
    EXPECT_TRUE(mTip->isMousePassThroughEnabled());
}

TEST_F(CompnentTipTest, ItFadesInAndGoesAfterItsDisplayTime) {
    mTip->SetTargetCompnent(Component(0), false);
    // Half the alpha after 0.1 s means a full fade of 0.2 s.
    Advance(0.1f);
    EXPECT_FLOAT_EQ(mTip->getAlpha(), 0.5f);
    Advance(9.5f);
    EXPECT_EQ(mTip->getAlpha(), 1);
    // 9.6 s have passed by now. Another 9.5 s would outlast the display time if it did not start
    // over; one second more then ends it, and the tip drops its parent, target and text.
    mTip->SetTargetCompnent(Component(1), false);
    Advance(9.5f);
    EXPECT_TRUE(mTip->isVisible()) << "a new target starts the time over";
    Advance(1);
    EXPECT_FALSE(mTip->isVisible());
    EXPECT_EQ(mTip->getParent(), nullptr);
    EXPECT_EQ(mTip->getTargetCompnent(), nullptr);
    EXPECT_EQ(mTip->getText(), String());
}

TEST_F(CompnentTipTest, ANullTargetHidesItAtOnce) {
    mTip->SetTargetCompnent(Component(0), false);
    mTip->SetTargetCompnent(nullptr, false);
    EXPECT_FALSE(mTip->isVisible());
    EXPECT_EQ(mTip->getParent(), nullptr);
    EXPECT_EQ(mTip->getAlpha(), 0);
}

}  // namespace
}  // namespace Gui
