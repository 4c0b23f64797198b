/*
 * Tests a multi-line edit box the way a user works it: the fixture focuses a box with a font of
 * fixed-size blocks, and the tests then set text, press keys, drag and advance time. Results are
 * read back as formatted lines, selected text, scroll position and drawn quads. The box keeps a
 * line feed at the end of its text, which is why one shows up in the expected lines and texts.
 */
#include "gui/widgets/text/MultiLineEditbox.h"

#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

using testing::Contains;
using testing::Not;

/// A box with the keyboard, whose text area starts at (0, 0) and holds three lines of ten blocks.
class MultiLine : public DefaultLookTest {
protected:
    MultiLine() {
        mBox->setFont(&AddBlockFont());
        Tap({5, 5});
    }

    // Cuts each formatted line out of the text by its start and length, so the feeds and spaces at
    // the end of a line stay visible in the result.
    Names Lines() {
        Names lines;
        for (const auto& line : mBox->getFormattedLines()) {
            lines.push_back(mBox->getText().substr(line.start, line.length).toUtf8());
        }
        return lines;
    }
    std::string Selected() {
        return mBox->getText().substr(mBox->getSelectionStartIndex(), mBox->getSelectionLength()).toUtf8();
    }

    MultiLineEditbox* mBox = Add<MultiLineEditbox>("DefaultLook/MultiLineEditbox", "Box", {-12, -10, 120, 70});
};

TEST_F(MultiLine, LinesBreakAtFeedsThenAtWordsThenAnywhere) {
    // A line takes ten blocks: "one two three" needs thirteen, so it breaks after a space, while
    // the thirteen-character word in the fourth case fits no line and is cut after its tenth
    // character.
    const struct {
        const char* text;
        Names lines;
    } cases[] = {
        {"", {"\n"}},
        {"a\n\nb", {"a\n", "\n", "b\n"}},
        {"one two three", {"one two ", "three\n"}},
        {"a 0123456789abc", {"a ", "0123456789", "abc\n"}},
        {"[colour='FFFF0000']red", {"red\n"}},
    };
    for (const auto& c : cases) {
        mBox->setText(c.text);
        EXPECT_EQ(Lines(), c.lines);
    }
    mBox->setText("xy", 0, false);
    mBox->setWidth({0, 35});
    EXPECT_EQ(Lines(), (Names{"x", "y", "\n"})) << "narrower than a glyph";
    mBox->setWordWrapping(false);
    EXPECT_EQ(Lines(), Names{"xy\n"});
    EXPECT_TRUE(mBox->getHorzScrollbar()->isVisible());
}

TEST_F(MultiLine, ChineseIsTypedAndDeleted) {
    mBox->setFont("sysfont-14");
    mSystem.injectChar(String("你好世界"), false);
    PressKey(Key::Backspace);
    PressKey(Key::Return);
    Type("龙");
    PressKey(Key::Delete);
    EXPECT_EQ(Lines(), (Names{"你好世\n", "龙\n"}));

    mBox->setReadOnly(true);
    PressKey(Key::Backspace);
    Type("x");
    mSystem.injectChar(String("y"), false);
    EXPECT_EQ(mBox->getText(), String("你好世\n龙\n"));
}

TEST_F(MultiLine, TheMaximumCutsAndLimitsTypingButNotComposedText) {
    Type("abcdef");
    Watch(mBox, {MultiLineEditbox::EventEditboxFull});
    mBox->setProperty("MaxTextLength", "3");
    Type("xy");
    PressKey(Key::Return);
    EXPECT_EQ(mBox->getText(), "abc\n");
    EXPECT_EQ(TakeEvents().size(), 2u);
    mSystem.injectChar(String("de"), false);
    EXPECT_EQ(mBox->getText(), "abcde\n");

    mBox->setMaxTextLength(5000);
    mBox->setText(String(998, u'\n'));
    PressKey(Key::Return);
    PressKey(Key::Return);
    // At least one of the two Returns adds no line, although 5000 characters leave ample room: the
    // number of lines has a bound of its own.
    EXPECT_EQ(Lines().size(), 999u);
}

TEST_F(MultiLine, KeysMoveTheCaretAndWithShiftSelect) {
    mBox->setText("one two\nab\nlast line\nx\nend");
    // Lines start at 0, 8, 11, 21 and 23, and the closing feed is at 26. Down from column 5 stops
    // at 10, the end of "ab". A page is three lines, so PageDown from 1 lands at 22, after "x".
    // PageUp from the third line has too few lines above it and goes to 0, not to column 1.
    const struct {
        unsigned from;
        Key::Scan modifier, key;
        unsigned to;
        const char* selected;
    } cases[] = {
        {5, Key::Unknown, Key::ArrowDown, 10, ""},
        {9, Key::LeftShift, Key::ArrowUp, 1, "ne two\na"},
        {0, Key::Unknown, Key::ArrowLeft, 0, ""},
        {26, Key::Unknown, Key::ArrowRight, 26, ""},
        {6, Key::LeftControl, Key::ArrowLeft, 4, ""},
        {1, Key::LeftControl, Key::ArrowRight, 4, ""},
        {13, Key::LeftShift, Key::Home, 11, "la"},
        {13, Key::Unknown, Key::End, 20, ""},
        {13, Key::LeftControl, Key::End, 26, ""},
        {1, Key::Unknown, Key::PageDown, 22, ""},
        {12, Key::LeftShift, Key::PageUp, 0, "one two\nab\nl"},
    };
    for (const auto& c : cases) {
        mBox->clearSelection();
        mBox->setCaratIndex(c.from);
        mSystem.injectKeyDown(c.modifier);
        PressKey(c.key);
        mSystem.injectKeyUp(c.modifier);
        EXPECT_EQ(mBox->getCaratIndex(), c.to) << c.key;
        EXPECT_EQ(Selected(), c.selected) << c.key;
    }
}

TEST_F(MultiLine, TheSelectionPropertiesStopAtTheEndOfTheText) {
    mBox->setText("abcdefgh");
    mBox->setProperty("SelectionLength", "4");
    mBox->setProperty("SelectionStart", "2");
    EXPECT_EQ(Selected(), "cdef");
    mBox->setProperty("SelectionLength", "-1");
    // A length of -1 reaches the end but leaves out the closing feed.
    EXPECT_EQ(Selected(), "cdefgh");
}

TEST_F(MultiLine, TheViewFollowsTheCaretAndAFingerSelectsWhatItSees) {
    mSystem.injectChar(String("a\nb\nc\none two\nthree"), false);
    // Five lines of 20 pixels less the 60 that show leave 40 to scroll.
    EXPECT_EQ(mBox->getVertScrollbar()->getScrollPosition(), 40);
    EXPECT_TRUE(mBox->getVertScrollbar()->isVisible());

    mSystem.injectMousePosition(45, 30);
    // In the scrolled view (45, 30) is index 4 of the fourth line and (25, 50) index 2 of the
    // fifth, hence "two", the feed and "th".
    Drag({45, 30}, {25, 50});
    EXPECT_EQ(Selected(), "two\nth");
    const auto quads = QuadsOf(*mBox);
    for (const Rect& highlight : {Rect(40, 20, 70, 40), Rect(0, 40, 20, 60)}) {
        EXPECT_THAT(quads, Contains(testing::Field(&RecordedQuad::area, highlight)));
    }
    Type("-");
    EXPECT_EQ(mBox->getText(), "a\nb\nc\none -ree\n");

    mBox->setCaratIndex(6);
    mSystem.injectMouseButtonDoubleClick(LeftButton);
    EXPECT_EQ(Selected(), "one ");
    mSystem.injectMouseButtonTripleClick(LeftButton);
    // The triple click takes the feed before the line and leaves the one that ends it.
    EXPECT_EQ(Selected(), "\none -ree");
}

TEST_F(MultiLine, TheCaretBlinksWhileTheBoxIsActive) {
    EXPECT_THAT(PicturesOf(*mBox), Contains("Caret"));
    Advance(0.7f);
    EXPECT_THAT(PicturesOf(*mBox), Not(Contains("Caret")));
    Advance(0.7f);
    EXPECT_THAT(PicturesOf(*mBox), Contains("Caret"));
    mBox->deactivate();
    Advance(kFrameSeconds);
    EXPECT_THAT(PicturesOf(*mBox), Not(Contains("Caret")));
}

TEST_F(MultiLine, AHandlerMayDestroyTheBoxInTheMiddleOfAnEdit) {
    Type("abc");
    mBox->setSelection(0, 2);
    // The typed x replaces "ab", and this handler destroys the box while that edit is still
    // running; drawing afterwards must not log an error.
    mBox->subscribeEvent(Window::EventTextChanged, [this](const EventArgs&) {
        mBox->destroy();
        return true;
    });
    Type("x");
    Render();
    EXPECT_THAT(mLog.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace Gui
