/*
 * Checks how marked-up text is parsed into runs, placed, aligned, wrapped and drawn. Most tests
 * parse a string, format it to a width, draw it and compare the recorded quads, either as areas or
 * as a small text picture. The block font's advance of 10 and line height of 20, with a gem of 30
 * by 40, make the expected positions easy to work out. The last test checks wrapping against a
 * simple reference loop.
 */
#include <random>

#include "TextTest.h"
#include "gui/text/FormattedRenderedString.h"
#include "gui/text/RenderedStringParser.h"

namespace Gui {
namespace {

using testing::ElementsAre;

class RenderedStringTest : public TextTest {
protected:
    RenderedStringTest() {
        AddBlockFont();
        Icon("Gem");
    }

    static RenderedString Parse(const String& text) {
        return BasicRenderedStringParser().parse(text, nullptr, nullptr);
    }

    // Formatting has to come before drawing, because the alignment and the line breaks depend on
    // the width.
    void Draw(FormattedRenderedString&& formatter, float width = 1000) {
        formatter.format({width, 100});
        formatter.draw(mBuffer, {}, nullptr, nullptr);
    }
    void Draw(const String& text) { Draw(LeftAlignedRenderedString(Parse(text))); }

    /// What has been drawn as text, one character for every 10 pixels and a "|" for each new row.
    std::string TakePicture() {
        std::string picture;
        size_t rowStart = 0;
        float bottom = 0;
        for (const RecordedQuad& quad : TakeQuads()) {
            // A changed bottom edge marks a new row. The check for an empty picture keeps the
            // first quad from adding a separator.
            if (std::exchange(bottom, quad.area.bottom) != quad.area.bottom && !picture.empty()) {
                rowStart = (picture += '|').size();
            }
            const auto column = rowStart + static_cast<size_t>(std::lround(quad.area.left / kBlockAdvance));
            // Pads with spaces up to the column; the maximum keeps overlapping quads from cutting
            // off what is already there.
            picture.resize(std::max(picture.size(), column), ' ');
            // A block glyph's left texel equals its character code, so the text can be read back
            // from the quad. The gem starts at texel 0 and shows as "#".
            picture += quad.texels.left == 0 ? '#' : static_cast<char>(std::lround(quad.texels.left));
        }
        return picture;
    }

    const String kGem = "[image='set:Icons image:Gem']";
};

TEST_F(RenderedStringTest, MarkupIsCutIntoLinesAndRuns) {
    const struct {
        const char *text, *picture;
        size_t components;
    } cases[] = {
        {"[colour='FFFF0000']Red[ colour = 'FF00FF00']Green", "RedGreen", 2},
        {"a\\[colour='FFFF0000']b", "a[colour='FFFF0000']b", 1},
        {"ab[colour", "ab[colour", 1},
        {"a\nb\\nc", "a|b|c", 3},
        {"a\\nb\nc", "a\\nb|c", 2},
        {"a[word][size='3'][font=x][image=''][vert-alignment='up']b", "ab", 2},
        {"[window='Nobody'][font='Unknown']a", "a", 1},
        {"a[image='set:Icons image:Gem']b", "a#  b", 3},
    };
    // A written backslash and n breaks the line where a real newline comes before it, but stays as
    // text where the newline comes after it. Tags that are not understood vanish, though they
    // still cut the text into runs.
    for (const auto& c : cases) {
        Draw(c.text);
        EXPECT_EQ(TakePicture(), c.picture) << c.text;
        EXPECT_EQ(Parse(c.text).getComponentCount(), c.components) << c.text;
    }
}

TEST_F(RenderedStringTest, TagsPlaceWhatFollowsThem) {
    const struct {
        const char* tags;
        Rect area;
    } cases[] = {
        {"", Block(30, 20)},
        {"[vert-alignment='top']", Block(30, 0)},
        {"[vert-alignment='centre']", Block(30, 10)},
        {"[vert-alignment='stretch']", Block(30, 0)},
        {"[padding='l:1 t:2 r:3 b:4']", Block(31, 16)},
        {"[left-padding='5'][top-padding='30']", Block(35, 30)},
        {"[border='FF000000']", Block(31, 21)},
    };
    for (const auto& c : cases) {
        Draw(kGem + c.tags + "a");
        EXPECT_EQ(TakeAreas().back(), c.area) << c.tags;
    }
    // A height of 0 restores the image's own 40 while the width of 8 stays. The third gem starts
    // at 8 + 8 + 2 = 18 and is stretched from 4 to the full line.
    Draw("[image-size='w:8 h:5']" + kGem + "[image-height='0'][right-padding='2']" + kGem +
         "[image-height='4'][vert-alignment='stretch']" + kGem);
    EXPECT_THAT(TakeAreas(), ElementsAre(Rect(0, 35, 8, 40), Rect(8, 0, 16, 40), Rect(18, 0, 26, 40)));
}

TEST_F(RenderedStringTest, TextIsTintedAndImagesAreNot) {
    const ColourRect yellow(colour(0xFFFFFF00));
    Parse("a[colour='FFFF00FF']b" + kGem).draw(0, mBuffer, {}, &yellow, nullptr, 0);
    std::vector<argb_t> colours;
    for (const RecordedQuad& quad : TakeQuads()) colours.push_back(quad.colours.topLeft.getARGB());
    // Yellow times white stays yellow, and yellow times magenta leaves red.
    EXPECT_THAT(colours, ElementsAre(0xFFFFFF00, 0xFFFF0000, 0xFFFFFFFF));
}

TEST_F(RenderedStringTest, AnEmbeddedWindowIsMovedIntoTheLineUntilItIsDestroyed) {
    Window* button = AddPanel("Button", {0, 0, 50, 8});
    const RenderedString string = Parse("ab[window='Button']c");
    Draw(LeftAlignedRenderedString(string));
    // The button follows two letters, at 20, and stands on the bottom of the 20 pixel line, so its
    // 8 pixels begin at 12.
    EXPECT_EQ(button->getUnclippedOuterRect(), Rect(20, 12, 70, 20));
    EXPECT_EQ(TakePicture(), "ab     c");

    mWindows.destroyWindow(button);
    Render();
    // The string is not parsed again, yet the destroyed window no longer takes up any room in it.
    Draw(LeftAlignedRenderedString(string));
    EXPECT_EQ(TakePicture(), "abc");
}

TEST_F(RenderedStringTest, AWindowParsesItsTextUnlessToldNotTo) {
    mSheet->setText("[colour='FFFF0000']a\nb");
    EXPECT_EQ(mSheet->getRenderedString().getLineCount(), 2u);
    mSheet->setTextParsingEnabled(false);
    // Unparsed, the markup is plain text on one line: 21 visible characters at 10 pixels, with the
    // newline adding no width.
    EXPECT_EQ(mSheet->getRenderedString().getPixelSize(0), Size(210, 20));
    EXPECT_THROW(mSheet->getRenderedString().getPixelSize(1), InvalidRequestException);
}

TEST_F(RenderedStringTest, TheEditboxParserRemovesOnlyKnownTags) {
    const struct {
        const char *input, *plain;
        bool found;
    } cases[] = {
        {"[font='Big']word", "word", true},
        {"a[word]b[size='3']", "a[word]b[size='3']", false},
        {"\\[font='x'] [colour='1']a[open", "[font='x'] a[open", true},
    };
    for (const auto& c : cases) {
        String text = c.input;
        // Input and output are the same string, so the parser must cope with writing over what it
        // reads.
        EXPECT_EQ(EditboxStringParser().parse(text, text), c.found) << c.input;
        EXPECT_EQ(text, c.plain);
    }
}

TEST_F(RenderedStringTest, LinesAreAlignedAndWrapped) {
    const struct {
        LineAlignment alignment;
        bool wrap;
        float width;
        String text;
        const char* picture;
    } cases[] = {
        {LineAlignment::Right, false, 62, "ab\nabcd", "    ab|  abcd"},
        {LineAlignment::Centre, false, 60, "ab\nabcd", "  ab| abcd"},
        {LineAlignment::Justified, false, 70, "a b c\nab\na b c d e", "a  b  c|ab|a b c d e"},
        {LineAlignment::Justified, false, 70, "a b[colour='FF000000'] c", "a  b  c"},
        {LineAlignment::Left, true, 40, "abcd\nabcdef ghi", "abcd|abcd|ef g|hi"},
        {LineAlignment::Centre, true, 40, "abcdef", "abcd| ef"},
        {LineAlignment::Justified, true, 50, "a b\nabcdef g", "a   b|abcde|f g"},
        {LineAlignment::Left, true, 40, "ab" + kGem + "cd", "ab|#  c|d"},
        {LineAlignment::Left, true, 20, "a" + kGem + "b", "a|#|b"},
        {LineAlignment::Left, true, 3, "abc", "a|b|c"},
        {LineAlignment::Left, true, -5, "[right-padding='50']ab", "a|b"},
    };
    // Right alignment keeps 2 pixels free, so "ab" in 62 starts at 40. Justified "a b c" shares
    // its spare 20 pixels between two spaces, while lines that are too long are not squeezed.
    // Wrapping breaks between any characters and puts at least one on each line, even at a
    // negative width.
    for (const auto& c : cases) {
        const RenderedString string = Parse(c.text);
        if (c.wrap) {
            Draw(WrappedRenderedString(string, c.alignment), c.width);
        } else {
            Draw(AlignedRenderedString(string, c.alignment), c.width);
        }
        EXPECT_EQ(TakePicture(), c.picture) << c.text;
    }

    const RenderedString string = Parse("abcdefghij");
    Draw(RightAlignedRenderedString(string), 100);
    EXPECT_EQ(TakeAreas().front(), Block(-2, 0));
    RenderedStringWordWrapper<JustifiedRenderedString> wrapper(string);
    // Four letters of 10 fit into 45, so ten letters make rows of 4, 4 and 2: 40 wide and 60 high.
    wrapper.format({45, 0});
    EXPECT_EQ(wrapper.getFormattedLineCount(), 3u);
    EXPECT_EQ(Size(wrapper.getHorizontalExtent(), wrapper.getVerticalExtent()), Size(40, 60));
}

TEST_F(RenderedStringTest, WrappingEqualsMeasuringAndSplittingOverAndOver) {
    const String words[] = {"a", "bcd ", "efghijk", "\n", kGem, "[left-padding='7']", "[padding='l:0 t:0 r:0 b:0']"};
    const auto describe = [](const RenderedString& string, std::vector<Size>& sizes) {
        for (size_t line = 0; line < string.getLineCount(); ++line) sizes.push_back(string.getPixelSize(line));
        // The width of -1 marks the end of a piece, so the comparison also covers where the pieces
        // divide and how many components each has.
        sizes.emplace_back(-1, string.getComponentCount());
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        String text;
        for (int i = 0; i < 12; ++i) text += words[random() % std::size(words)];
        const float width = random() % 120;
        RenderedString rest = Parse(text);

        std::vector<Size> wrapped, expected;
        // Wrapping must leave the string as it was, because the reference loop below starts from
        // the same one.
        for (const RenderedString& piece : rest.wrap(width)) describe(piece, wrapped);
        for (size_t line = 0; line < rest.getLineCount();) {
            if (rest.getPixelSize(line++).width <= width) continue;
            RenderedString left;
            // The index has already moved on, hence the -1 for the line that is too wide. It goes
            // back to 0 because the remainder is measured afresh from its first line.
            rest.split(std::exchange(line, 0) - 1, width, left);
            describe(left, expected);
        }
        describe(rest, expected);
        ASSERT_EQ(wrapped, expected) << text << " in " << width;
    }
}

}  // namespace
}  // namespace Gui
