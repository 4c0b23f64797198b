/*
 * Exercises a rich text edit box through markup, append calls, keys and the mouse, checking what
 * it holds, how it is laid out and what it draws. The box holds sections, and these hold
 * components such as text, links, images and breaks; Describe turns a component into a line of
 * text, so that content can be compared as strings. Tests that read formatted lines call Refresh
 * first, which lays the content out. Reading and writing markup is compared with a Python
 * implementation. The emotion digit number is shared by all emotions, so tests that change it
 * finish by setting it to 0.
 */
#include "gui/widgets/newrichedit/NewRichEditbox.h"

#include "gui/core/properties/PropertyHelper.h"
#include "gui/resources/Image.h"
#include "gui/widgets/newrichedit/NewRichEditbox_xmlHandler.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/MarkupOracle.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

using testing::HasSubstr;

/// One line per component, in the form that tools/formats/richmarkup.py describes.
std::string Describe(const NewRichEditboxComponent& component) {
    const auto colourOf = [](const NewRichEditboxComponent& c) {
        return PropertyHelper::colourToString(static_cast<const NewRichEditboxTextComponent&>(c).getColor().topLeft)
            .toUtf8();
    };
    // Text, links and go-to links share one form: kind, text, colour and "u" if underlined. The
    // casts to the text component rely on the switch below calling this for those three kinds
    // only.
    const auto styled = [&](const char* kind, const NewRichEditboxComponent& c) {
        const auto& text = static_cast<const NewRichEditboxTextComponent&>(c);
        return std::string(kind) + "|" + text.getText().toUtf8() + "|" + colourOf(c) + "|" +
               (text.isUnderline() ? "u" : "");
    };
    switch (component.getType()) {
        case NewRichEditboxComponent::Text: return styled("T", component);
        case NewRichEditboxComponent::LinkText: return styled("L", component);
        case NewRichEditboxComponent::GoToLink: {
            const auto& link = static_cast<const NewRichEditboxGoToLinkComponent&>(component);
            std::ostringstream target;
            target << link.mapId << ',' << link.x << ',' << link.y << ',' << link.npcId << ',' << link.npcKey << ','
                   << link.coachman << ',' << (link.goDirectly ? 1 : 0) << ',' << link.special;
            return styled("G", component) + "|" + target.str();
        }
        case NewRichEditboxComponent::Picture: {
            const Image* image = static_cast<const NewRichEditboxImageComponent&>(component).getImage();
            return image ? "I|" + image->getImagesetName().toUtf8() + "|" + image->getName().toUtf8() : "I|none";
        }
        case NewRichEditboxComponent::Emotion:
            return "E|" + std::to_string(static_cast<const NewRichEditboxEmotionComponent&>(component).getID());
        case NewRichEditboxComponent::Break: return "B";
        default: return "?";
    }
}

/// A box with the keyboard whose text area starts at (0, 0) and holds three lines of ten blocks.
class NewRich : public DefaultLookTest {
protected:
    // mBox is initialised before this body runs, although it is declared further down. The tap
    // comes last, on a box already laid out with its font, and gives it the keyboard.
    NewRich() {
        mBox->setFont(&AddBlockFont());
        mBox->Refresh();
        Tap({5, 5});
    }

    std::vector<std::string> Components() const {
        std::vector<std::string> lines;
        for (const NewRichEditboxComponent* component : mBox->getFormattedComponents()) {
            lines.push_back(Describe(*component));
        }
        return lines;
    }
    std::string Plain() const { return mBox->GetPureText().toUtf8(); }
    // Positions count units of the active section: a character, a whole link, an emotion and a
    // break each count as one.
    size_t Cursor() const { return mBox->getActiveSection()->getCursorPos(); }

    NewRichEditbox* mBox = Add<NewRichEditbox>("DefaultLook/NewRichEditbox", "Box", {-12, -10, 120, 70});
};

/// Runs richmarkup.py over the fragments: for each, what Python's XML parser reads from it and the markup written for
/// that, as lines "read<TAB>description..." and "write<TAB>markup".
std::vector<std::string> PythonOracle(const std::vector<std::string>& fragments) {
    // Each fragment gives two lines of output, so line feeds inside them are escaped, as backslash
    // n in the reading and as a character reference in the markup. The separator \x1f joins the
    // components, since a description already uses bars between its fields.
    return MarkupOracle("from formats.richmarkup import read, write", fragments,
                        "    lines = read(f.replace('\\\\n', '\\n'), {'DefaultLook|Caret'})\n"
                        "    print('read\\t' + '\\x1f'.join(lines).replace('\\n', '\\\\n'))\n"
                        "    print('write\\t' + write(lines).replace('\\n', '&#10;'))\n");
}

TEST_F(NewRich, EveryElementReadsAndWritesAsPythonsParserReadsIt) {
    // A "\n" here stands for a line feed in the attribute, which the markup writes as a character reference.
    const std::vector<std::string> fragments = {
        R"(<T t="ab" c="FFFF0000"/>)",
        R"(<T c="FF00FF00"/><L/>)",
        R"(<T t="x" c="  80123456" u="0"/><T t="y" c="nothex"/>)",
        R"(<L t="a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;" c="FF0000FF" u=""/>)",
        R"(<G t="go" goto="0" m="3" x="-4" y="5" npcid="6" npckey="9000000000" j="2" special="7"/>)",
        R"(<G c="FF112233"/><G t="&lt;&amp;&quot;" goto="2"/><G goto="yes"/>)",
        R"(<I s="DefaultLook"/><I s="DefaultLook" i="Caret" r="0.5"/><I s="DefaultLook" i="Nope"/>)",
        R"(<E e=""/><E e="7"/><B/><E e="123"/>)",
        R"(<T t="a"/><X t="lost"/><T t="b"/>)",
        R"(<content><T t="nested"/></content>)",
    };
    const auto oracle = PythonOracle(fragments);
    ASSERT_EQ(oracle.size(), 2 * fragments.size());
    for (size_t i = 0; i < fragments.size(); ++i) {
        mBox->Clear(false);
        mBox->InsertParseTextInCursor(String::fromUtf8(fragments[i]));
        std::string described;
        for (const std::string& line : Components()) described += (described.empty() ? "" : "\x1f") + line;
        for (size_t at; (at = described.find('\n')) != std::string::npos;) described.replace(at, 1, "\\n");
        EXPECT_EQ("read\t" + described, oracle[2 * i]) << fragments[i];

        std::string written = mBox->GenerateParseText().toUtf8();
        for (size_t at; (at = written.find('\n')) != std::string::npos;) written.replace(at, 1, "&#10;");
        EXPECT_EQ("write\t" + written, oracle[2 * i + 1]) << fragments[i];

        // What the box writes, root and all, reads back to what it holds; an image without one is written but not read.
        const String markup = mBox->GenerateParseText();
        mBox->Clear(false);
        mBox->InsertParseTextInCursor(markup);
        std::string again = mBox->GenerateParseText().toUtf8(), first = markup.toUtf8();
        for (size_t at; (at = first.find("<I />")) != std::string::npos;) first.erase(at, 5);
        EXPECT_EQ(again, first) << fragments[i];
    }
    EXPECT_TRUE(mLog.Contains("NewRichEditbox_xmlHandler::elementStart: Unknown element encountered."));
}

TEST_F(NewRich, OnlyTheFirstLineFeedOfATextElementIsABreak) {
    const String feed(1, u'\n');
    // Reading yields one component per character. The first feed becomes a break, but the second
    // stays as a text component holding just a feed, between b and c.
    mBox->InsertParseTextInCursor("<T t=\"a" + feed + "b" + feed + "c\"/>");
    EXPECT_EQ(Components(),
              (std::vector<std::string>{"T|a|FFFFFFFF|", "B", "T|b|FFFFFFFF|", "T|\n|FFFFFFFF|", "T|c|FFFFFFFF|"}));
}

TEST_F(NewRich, ALineFeedCharacterIsWrittenAsABreakSoWrittenMarkupReadsBackTheSame) {
    // Read back as it stood, "b", line feed, "c" would give b, break, c: one break more on every save and load.
    const String feed(1, u'\n');
    mBox->InsertParseTextInCursor("<T t=\"a" + feed + "b" + feed + "c\"/>");
    // The box now holds a, break, b, feed character, c. Writing turns the fourth into a break
    // element, so the next reading makes a real break of it, and writing once more gives the same
    // string.
    const String written = mBox->GenerateParseText();
    EXPECT_EQ(written.toUtf8(),
              R"(<content><T t="a" c="FFFFFFFF" /><B/><T t="b" c="FFFFFFFF" /><B/><T t="c" c="FFFFFFFF" /></content>)");
    mBox->Clear(false);
    mBox->InsertParseTextInCursor(written);
    EXPECT_EQ(mBox->GenerateParseText().toUtf8(), written.toUtf8());
}

TEST_F(NewRich, MalformedOrHostileMarkupIsOnlyLogged) {
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += "<content>";
    deep += R"(<T t="deep"/>)";
    for (int i = 0; i < 20; ++i) deep += "</content>";
    // Bad input of four kinds, each with a piece of the log line it must cause. The deep markup
    // wraps its text in twenty content elements, past the bound on nesting, so not even that text
    // is kept.
    const struct {
        const char* what;
        std::string markup;
        const char* logged;
    } cases[] = {
        {"an unclosed element", R"(<T t="a")", "XMLIOParser"},
        {"a stray end", R"(<T t="a"/></T>)", "XMLIOParser"},
        {"format directives as an element", "<%n%s/>", "Unknown element"},
        {"nesting past the bound", deep, "nested too deeply"},
    };
    for (const auto& c : cases) {
        mBox->Clear(false);
        // Emptied for each case, or a message from an earlier one could satisfy the check.
        mLog.lines.clear();
        EXPECT_TRUE(mBox->InsertParseTextInCursor(String::fromUtf8(c.markup)).empty()) << c.what;
        EXPECT_EQ(Plain(), "") << c.what;
        EXPECT_TRUE(mLog.Contains(c.logged)) << c.what << testing::PrintToString(mLog.lines);
    }
    mBox->Clear(false);
    // Characters outside the elements are dropped, and the directives in the attribute come
    // through unchanged as plain characters.
    mBox->InsertParseTextInCursor(R"(%n%s%s<T t="%n%s"/>%n)");
    EXPECT_EQ(Plain(), "%n%s");
    // An unknown font throws instead of only being logged, and the box keeps what it held before.
    EXPECT_THROW(mBox->InsertParseTextInCursor(R"(<T t="a" f="NoSuchFont"/>)"), UnknownObjectException);
    EXPECT_EQ(Plain(), "%n%s");
}

TEST_F(NewRich, MarkupBeyondTheMaximumIsRefusedWholeAndSaysSo) {
    Watch(mBox, {NewRichEditbox::EventEditboxFull});
    mBox->setMaxTextLength(5);
    mBox->InsertParseTextInCursor(R"(<T t="abc"/>)");
    // Three characters held and three more would make six, over the limit of 5, so none of "def"
    // goes in. The insertion below is treated differently: two places are left and "wx" fills
    // them, without the red and the underline asked for. Each overflow raises one event.
    mBox->InsertParseTextInCursor(R"(<T t="def"/>)");
    mBox->InsertTextInCursor("wxyz", ColourRect(colour(0xFFFF0000)), true);
    EXPECT_EQ(Plain(), "abcwx");
    EXPECT_EQ(Components().back(), "T|x|FFFFFFFF|") << "the part that fits is plain";
    EXPECT_EQ(TakeEvents(), (Names{"Box:EditboxFullEvent", "Box:EditboxFullEvent"}));
}

TEST_F(NewRich, TypingStopsAtTheMaximumAndSaysSo) {
    Watch(mBox, {NewRichEditbox::EventEditboxFull});
    mBox->setMaxTextLength(3);
    Type("abcd");
    EXPECT_EQ(Plain(), "abc");
    EXPECT_EQ(TakeEvents(), Names{"Box:EditboxFullEvent"});
    PressKey(Key::Backspace);
    Type("e");
    EXPECT_EQ(Plain(), "abe");
}

TEST_F(NewRich, TypingBackspaceAndComposedTextEditAtTheCursor) {
    mBox->setFont("sysfont-14");
    Type("abc");
    PressKey(Key::Backspace);
    mSystem.injectChar(String("你好"), false);
    EXPECT_EQ(Plain(), "ab你好");
    EXPECT_EQ(Cursor(), 4u);

    // Each line feed becomes a break, and the character after it stays.
    mSystem.injectChar(String("x\nyz\n\nw"), false);
    EXPECT_EQ(Plain(), "ab你好xyzw");
    // Seven units go in after position 4, giving 11, while the plain text has eight characters:
    // the three breaks count for the cursor but don't show in the text.
    EXPECT_EQ(Cursor(), 11u);
    EXPECT_EQ(mBox->GenerateParseText().toUtf8(),
              R"(<content><T t="ab你好x" c="FFFFFFFF" /><B/><T t="yz" c="FFFFFFFF" /><B/><B/>)"
              R"(<T t="w" c="FFFFFFFF" /></content>)");
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    // The first Backspace took "w" and the second the break before it: seven characters and two
    // breaks remain.
    EXPECT_EQ(Cursor(), 9u);

    mBox->setReadOnly(true);
    Type("q");
    PressKey(Key::Backspace);
    EXPECT_EQ(Plain(), "ab你好xyz");
}

TEST_F(NewRich, KeyboardTextReplacesTheBoxKeepingStyledRunsAndLinks) {
    mBox->AppendText("red", ColourRect(colour(0xFFFF0000)), false);
    mBox->AppendText(" plain ", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->AppendLinkText("Link", ColourRect(colour(0xFF00FF00)), true);
    auto* link = static_cast<NewRichEditboxLinkTextComponent*>(mBox->getFormattedComponents().back());
    link->setClickEventID(77);
    link->setDataID(5);
    mBox->setActiveSection(mBox->appendSection());
    mBox->AppendParseText(R"(<G t="gone"/>)");
    mBox->Refresh();
    // Only the active section's runs are recorded.
    mBox->setActiveSection(0);

    // The new text takes its styles from the runs recorded for section 0: "red" and "Link" occur
    // in it again and get back their colour and their link. The go-to link was in the other
    // section and disappears with it.
    mSystem.injectChar(String("say red to Link now"), true);
    EXPECT_EQ(Plain(), "say red to Link now");
    EXPECT_EQ(mBox->getSectionCount(), 1u);
    // Eleven characters before the link, the link as one unit and four characters after it make
    // 16; counted letter by letter it would be 19.
    EXPECT_EQ(Cursor(), 16u) << "after the text, where a link counts once";
    const auto components = mBox->getFormattedComponents();
    EXPECT_EQ(Describe(*components[4]), "T|r|FFFF0000|");
    const auto* carried = dynamic_cast<NewRichEditboxLinkTextComponent*>(components[11]);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->getText(), "Link");
    EXPECT_EQ(carried->getClickEventID(), 77u);
    EXPECT_EQ(carried->getDataID(), 5);
    EXPECT_FALSE(carried->isUnderline());

    mSystem.injectChar(String("nothing styled"), true);
    EXPECT_EQ(mBox->GenerateParseText().toUtf8(), R"(<content><T t="nothing styled" c="FFFFFFFF" /></content>)");
}

TEST_F(NewRich, KeyboardTextInsideStyledTextKeepsOnlyWhatTheFontDrawsAndMovesTheCursorPastIt) {
    mBox->AppendText("red", ColourRect(colour(0xFFFF0000)), false);
    mBox->AppendText("tail", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->getActiveSection()->setCursorPos(3);
    mBox->setSkeleton();
    // The block font has no glyph for the ideograph; the line feed counts as a place of the cursor but leaves no text.
    mBox->insertComposedText(String("a\n你b"));
    EXPECT_EQ(Plain(), "redabtail");
    // Starting from 3, the "a", the feed and the "b" each move the cursor by one; the ideograph is
    // dropped and doesn't count.
    EXPECT_EQ(Cursor(), 6u);
    EXPECT_EQ(Components().front(), "T|r|FFFF0000|");
    EXPECT_EQ(Components()[3], "T|a|FFFFFFFF|");
}

TEST_F(NewRich, TheSkeletonRecordsEachColouredRunAndLinkButNoWhiteRun) {
    const ColourRect red(colour(0xFFFF0000)), white(colour(0xFFFFFFFF)), blue(colour(0xFF0000FF));
    mBox->AppendText("ab", red, false);
    mBox->AppendText("c", white, false);
    mBox->AppendText("de", red, false);
    mBox->AppendText("fg", blue, false);
    mBox->AppendLinkText("Lk", white, false);
    mBox->AppendText("h", red, false);
    mBox->AppendText("i", red, false);
    NewRichEditboxTextComponent inner("m", nullptr, blue, false);
    auto whole = std::make_unique<NewRichEditboxMergedTextComponent>(inner);
    whole->setUserString("kind", "kept");
    // The section takes ownership of the component. Inserted whole, it keeps its user string and
    // lies between the red texts around it, so "i" and "j" don't join.
    mBox->getActiveSection()->InsertComponentInCursor(std::move(whole));
    mBox->AppendText("j", red, false);

    std::vector<std::string> recorded;
    // In the first field 4 stands for the link and 0 for a text run. "h" and "i" were appended
    // separately, but being adjacent and both red they form one run. The white "c" gets none,
    // while the white link is recorded all the same.
    for (const SkeletonElement& element : mBox->getActiveSection()->getSkeleton()) {
        std::string line = std::to_string(element.type) + "|" + element.text.toUtf8() + "|" +
                           PropertyHelper::colourToString(element.colours.topLeft).toUtf8();
        for (const auto& [name, value] : element.userStrings) line += "|" + name.toUtf8() + "=" + value.toUtf8();
        recorded.push_back(line);
    }
    // Links come first; the runs follow by their text, and a run inserted whole stands apart from those beside it.
    EXPECT_EQ(recorded, (std::vector<std::string>{"4|Lk|FFFFFFFF", "0|ab|FFFF0000", "0|de|FFFF0000", "0|fg|FF0000FF",
                                                  "0|hi|FFFF0000", "0|j|FFFF0000", "0|m|FF0000FF|kind=kept"}));
}

TEST_F(NewRich, DraggingSelectsFromTheCursorOfTheLastRelease) {
    mBox->AppendText("abcdefgh", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    // A release records the cursor before its tap moves it: from the end, 8.
    Tap({21, 5});
    EXPECT_EQ(Cursor(), 2u);
    const NewRichSection& section = *mBox->getActiveSection();
    Drag({91, 5}, {51, 5});
    EXPECT_EQ(section.getSelectionStartPos(), 5u);
    EXPECT_EQ(section.getSelectionEndPos(), 8u);
    Tap({21, 5});
    // Tapped twice: the first release records the cursor that the drag left, and only the second
    // records the 2 that the first tap set.
    Tap({21, 5});
    Drag({91, 5}, {61, 5});
    // The selection goes from the recorded 2 to 6, where the drag ended; the drag's start at 91
    // has no say. Both ends belong to it, so the length is 5, not 4.
    EXPECT_EQ(section.getSelectionStartPos(), 2u);
    EXPECT_EQ(section.getSelectionEndPos(), 6u);
    EXPECT_EQ(section.getSelectionLength(), 5u);
}

TEST_F(NewRich, TextWrapsToTheAreaAndANarrowAreaStillTakesOneCharacterALine) {
    mBox->AppendLinkText("abcdefghijklmn", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->AppendText("xy", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    const auto& wrapped = mBox->getActiveSection()->getFormattedLines();
    ASSERT_EQ(wrapped.size(), 2u);
    // The link fills the first line with ten characters; its last four and the "xy" share the
    // second, which makes six blocks in three views.
    EXPECT_EQ(wrapped[0].width, 10 * kBlockAdvance);
    EXPECT_EQ(wrapped[1].viewCount, 3u) << "the rest of the link leaves room for the text after it";
    EXPECT_EQ(wrapped[1].width, 6 * kBlockAdvance);

    mBox->Clear(false);
    mBox->AppendText("abcdefghijkl", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    const auto& lines = mBox->getActiveSection()->getFormattedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].viewCount, 10u);
    EXPECT_EQ(lines[1].top, kBlockHeight + 1);

    mBox->setWidth({0, 36});  // a text area 4 pixels wide
    mBox->Refresh();
    // Each of the twelve characters is wider than the area, but a line takes at least one, so the
    // layout still moves forward.
    EXPECT_EQ(mBox->getActiveSection()->getFormattedLines().size(), 12u);
    mBox->Clear(false);
    mBox->AppendLinkText("linked", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    EXPECT_EQ(mBox->getActiveSection()->getFormattedLines().size(), 6u) << "a link is cut a unit at a time";

    // Back to ten blocks a line: 32 pixels of the width lie outside the text area, as 36 left 4,
    // so 132 leaves 100.
    mBox->setWidth({0, 132});
    mBox->Clear(false);
    mBox->getActiveSection()->setWidth({3, 0});  // three times the text area
    mBox->AppendText("wide", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->setActiveSection(mBox->appendSection());
    mBox->AppendText("next", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    ASSERT_EQ(mBox->getFormattedLines().size(), 2u) << "a section wider than the area has a box line of its own";
    EXPECT_EQ(mBox->getFormattedLines()[0].sectionCount, 1u);
}

TEST_F(NewRich, RemovingSectionsKeepsTheActiveIndexOnASection) {
    // Each row starts with three sections, one left by Clear and two appended. Removing a section
    // at or before the active one moves the index down by one, though not below 0. Removing a
    // later one leaves it alone, and so does 9, which names no section.
    const struct {
        size_t active, removed, expected;
    } cases[] = {{0, 0, 0}, {2, 0, 1}, {1, 1, 0}, {2, 1, 1}, {2, 2, 1}, {0, 2, 0}, {1, 9, 1}};
    for (const auto& c : cases) {
        mBox->Clear(false);
        mBox->appendSection();
        mBox->appendSection();
        mBox->setActiveSection(c.active);
        mBox->removeSection(c.removed);
        EXPECT_EQ(mBox->getActiveSectionIndex(), c.expected) << c.active << " " << c.removed;
        EXPECT_NE(mBox->getActiveSection(), nullptr);
    }
    mBox->Clear(false);
    mBox->appendSection();
    mBox->setActiveSection(1);
    mBox->Refresh();  // both are empty
    // The layout ran with two empty sections and the second one active; the active index must
    // still lead to a section that can take the x.
    Type("x");
    EXPECT_EQ(Plain(), "x");
}

TEST_F(NewRich, TheHintShowsOnlyWhileTheBoxIsEmpty) {
    mBox->setHintText("say something");
    mBox->setHintEnabled(true);
    Render();
    const size_t hinted = QuadsOf(*mBox).size();
    Type("a");
    Render();
    // The thirteen characters of the hint need more quads than the single letter that takes its
    // place, so a lower number means the hint is gone.
    EXPECT_LT(QuadsOf(*mBox).size(), hinted);
    EXPECT_EQ(mBox->getHintText(), "say something");
}

TEST(NewRichComponents, EmotionsShowTheirFramesAndCodes) {
    DefaultLookHarness gui;
    NewRichEditboxEmotionComponent emotion(5);
    // The constructor's 5 alone yields no code. After setID(5) the plain text is "#05", padded to
    // two digits.
    EXPECT_EQ(emotion.GetPureText(), "");
    for (int i = 0; i < 4; ++i) emotion.getImages().push_back(ImageRef::find("DefaultLook", "Caret"));
    emotion.setDuration(1);
    emotion.setID(5);
    emotion.update(0.3f);
    EXPECT_EQ(emotion.GetPureText(), "#05");
    NewRichEditboxEmotionComponent::setEmotionDigitNum(3);
    NewRichEditboxEmotionComponent::setEmotionDigitNum(-1);
    EXPECT_EQ(NewRichEditboxEmotionComponent::getEmotionDigitNum(), 3);
    NewRichEditboxEmotionComponent::setEmotionDigitNum(0);
}

}  // namespace
}  // namespace Gui

namespace Gui {
namespace {

TEST_F(NewRich, ANewBoxAndAClearedOneHoldOneEmptyLockedSection) {
    auto* fresh = Add<NewRichEditbox>("DefaultLook/NewRichEditbox", "Fresh", {0, 100, 200, 200});
    EXPECT_EQ(fresh->getSectionCount(), 1u);
    EXPECT_EQ(fresh->getMaxTextLength(), 65535u);
    EXPECT_EQ(fresh->getTextVerticalAlignment(), NewRichEditbox::AlignBottom);
    EXPECT_TRUE(fresh->isAutoScroll() && fresh->isWordWrapped());
    fresh->setProperty("TextVerticalAlignment", "middle");
    EXPECT_EQ(fresh->getProperty("TextVerticalAlignment"), "Bottom");

    mBox->AppendText("abc", ColourRect(colour(0xFFFF0000)), false);
    mBox->Clear(false);
    EXPECT_TRUE(mBox->isHintVisible());
    ASSERT_EQ(mBox->getSectionCount(), 1u);
    EXPECT_TRUE(mBox->getActiveSection()->empty());
    EXPECT_TRUE(mBox->getActiveSection()->isWidthLocked());

    mBox->Refresh();
    EXPECT_EQ(mBox->getSectionCount(), 1u) << "a layout keeps one section to type into";
    // Takes away the last section, which Clear and Refresh both leave in place, so that the key
    // below meets a box with none.
    mBox->removeSection(0);
    PressKey(Key::Backspace);
    EXPECT_TRUE(mBox->isHintEnabled()) << "Backspace in a box without sections only enables the hint";
}

TEST_F(NewRich, TheBoxFindsItsBarsUnderItsCurrentNameAndNotOnceTheyAreGone) {
    Scrollbar* vertical = mBox->getVertScrollbar();
    // The lookup goes by the box's current name plus a suffix. Renaming the box renames its bars
    // too, so the bar is still found; renaming the bar alone breaks the match until it gets its
    // expected name back.
    mBox->rename("Renamed");
    EXPECT_EQ(mBox->getVertScrollbar(), vertical);
    EXPECT_EQ(vertical->getName(), "Renamed" + NewRichEditbox::VertScrollbarNameSuffix);
    vertical->rename("Elsewhere");
    EXPECT_THROW(mBox->getVertScrollbar(), UnknownObjectException);
    vertical->rename("Renamed" + NewRichEditbox::VertScrollbarNameSuffix);
    EXPECT_EQ(mBox->getVertScrollbar(), vertical);

    // A bar that is being destroyed is no longer found, even by its box's handlers.
    bool foundWhileDestroyed = true;
    vertical->subscribeEvent(Window::EventDestructionStarted, [&](const EventArgs&) {
        try {
            mBox->getVertScrollbar();
        } catch (const UnknownObjectException&) {
            foundWhileDestroyed = false;
        }
        return true;
    });
    mWindows.destroyWindow(vertical);
    // This also fails if the handler never ran, since the flag starts as true.
    EXPECT_FALSE(foundWhileDestroyed);
    EXPECT_THROW(mBox->getVertScrollbar(), UnknownObjectException);
    EXPECT_NE(mBox->getHorzScrollbar(), nullptr);
}

TEST_F(NewRich, BreakSectionsStartBoxLinesAndSectionsShareOne) {
    mBox->AppendText("ab", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->appendSectionBreak();
    mBox->appendSectionBreak();
    mBox->setActiveSection(mBox->appendSection());
    mBox->AppendText("cd", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    const auto& lines = mBox->getFormattedLines();
    // The first break ends the line of "ab". The second has no text before it and forms a line of
    // height 0, so "cd" starts one block height and one pixel down, as if only the first line
    // stood above it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].sectionCount, 2u) << "the text and its break";
    EXPECT_EQ(lines[1].sectionCount, 1u) << "a break alone";
    EXPECT_EQ(lines[1].height, 0);
    EXPECT_EQ(lines[2].top, kBlockHeight + 1);
    EXPECT_EQ(Plain(), "abcd");
}

TEST_F(NewRich, TypedEmotionCodesBecomeEmotionsOnceComplete) {
    NewRichEditboxEmotionComponent::addEmotionDefinition(1);
    NewRichEditboxEmotionComponent::addEmotionDefinition(12);
    NewRichEditboxEmotionComponent::setEmotionDigitNum(2);
    // Codes may have two digits here. "#1" could still become "#12", so it stays as two
    // characters; the "2" completes it, and the whole code turns into one component.
    Type("#1");
    EXPECT_EQ(Components().size(), 2u) << "the player may still be typing";
    Type("2");
    EXPECT_EQ(Components(), std::vector<std::string>{"E|12"});
    EXPECT_EQ(Cursor(), 1u);
    NewRichEditboxEmotionComponent::setEmotionDigitNum(3);
    // With three digits allowed, "#12" could still grow. The x ends it, and 12 is taken rather
    // than 1, which is defined too.
    Type("#12x");
    EXPECT_EQ(Components(), (std::vector<std::string>{"E|12", "E|12", "T|x|FFFFFFFF|"})) << "the longest known wins";
    NewRichEditboxEmotionComponent::setEmotionDigitNum(0);
}

TEST_F(NewRich, LinksAnnounceClicksAndGoToLinksCallTheApplication) {
    mBox->AppendParseText(R"(<L t="ab"/><G t="cd" m="3" x="4" y="5" npcid="6" npckey="-7" j="8" special="9"/>)");
    mBox->Refresh();
    auto components = mBox->getFormattedComponents();
    std::vector<std::string> heard;
    for (auto* component : components) {
        for (const auto& event :
             {NewRichEditboxComponent::EventMouseClicked, NewRichEditboxLinkTextComponent::EventLinkClicked}) {
            // Copies event but refers to heard: the list that event refers to is gone by the time
            // a click calls the handler, while heard lasts through both taps.
            component->subscribeEvent(event, [&heard, event](const EventArgs&) {
                heard.push_back(event.toUtf8());
                return true;
            });
        }
    }
    // Static, because the hook captures nothing and can only write to a variable it reaches
    // without a capture.
    static std::string goneTo;
    mSystem.getHooks().goTo = [](int& map, int& x, int& y, int& npc, int& coachman, int direct, long long key,
                                 int special) {
        goneTo = std::to_string(map) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(npc) +
                 " " + std::to_string(coachman) + " " + std::to_string(direct) + " " + std::to_string(key) + " " +
                 std::to_string(special);
    };
    // The text starts at x 0 in blocks of ten, so the first tap hits "ab" and the second "cd". The
    // link raises its two events; the go-to link raises neither and calls the hook instead.
    Tap({5, 5});
    Tap({25, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"LeftButtonClick", "LinkClick"}));
    // The values follow the hook's order of arguments, not the markup's: "j" arrives fifth and the
    // key seventh. The sixth is 1 because a go-to link without a goto attribute goes directly.
    EXPECT_EQ(goneTo, "3 4 5 6 8 1 -7 9");
    mSystem.getHooks().goTo = nullptr;
    EXPECT_EQ(components[0]->size() + components[1]->size(), mBox->GetCharCount());
    EXPECT_EQ(Plain(), "ab") << "a go-to link counts its characters but has no plain text";
}

TEST_F(NewRich, ViewsSplitTextAndMeasureImages) {
    NewRichEditboxTextComponent text("abcd", &AddBlockFont("Block2"), ColourRect(colour(0xFFFF0000)), false);
    NewRichEditboxTextView view(text);
    // Blocks are ten wide, so 5 pixels take nothing and 25 take two characters, 20 pixels. A split
    // returns the part that fits and leaves the rest in the view.
    const auto nothing = view.split(5);
    EXPECT_EQ(nothing->getLength(), 0u);
    EXPECT_TRUE(view.isWhole()) << "a first character wider than the room leaves the view whole";
    const auto head = view.split(25);
    EXPECT_EQ(head->getText(), "ab");
    EXPECT_EQ(view.getText(), "cd");
    view.split(5);
    EXPECT_EQ(view.getText(), "cd") << "a cut view never shows the whole text again";

    NewRichEditboxImageComponent picture("DefaultLook", "Caret");
    picture.setSizeRatio(0.5f);
    NewRichEditboxImageView image(picture);
    EXPECT_EQ(image.getPixelSize(), Size(1, 12));
    EXPECT_EQ(image.split(0), nullptr);
    NewRichEditboxBreakComponent lineBreak;
    EXPECT_EQ(createView(lineBreak)->getPixelSize(), Size());
    EXPECT_EQ(lineBreak.size(), 1u);
    NewRichEditboxMergedTextComponent merged(text);
    // Merged text has no view of its own, and it refuses to append text that has no font and
    // another colour.
    EXPECT_EQ(createView(merged), nullptr);
    EXPECT_FALSE(merged.append(NewRichEditboxTextComponent("e", nullptr, ColourRect(colour(0xFFFFFFFF)), false)));
    EXPECT_THROW(text.getUserString("missing"), UnknownObjectException);
}

TEST_F(NewRich, TextIsDrawnBeforeImagesAndTheLookAlignsItToTheBottom) {
    mBox->setProperty("TextDrawingVerticalAlignment", "Bottom");
    mBox->AppendImage("DefaultLook", "Caret");
    mBox->AppendText("a", ColourRect(colour(0xFFFFFFFF)), false);
    mBox->Refresh();
    Render();
    const auto quads = QuadsOf(*mBox);
    const auto caret = std::find_if(quads.begin(), quads.end(), [](const RecordedQuad& q) {
        return q.area.getWidth() == 2 && q.area.getHeight() == 24;
    });
    const auto glyph = std::find_if(quads.begin(), quads.end(), [](const RecordedQuad& q) {
        return q.area.getWidth() == kBlockAdvance && q.area.getHeight() == kBlockHeight;
    });
    ASSERT_NE(caret, quads.end());
    ASSERT_NE(glyph, quads.end());
    // The picture was appended first and still comes later in the drawing order.
    EXPECT_LT(glyph - quads.begin(), caret - quads.begin());
    EXPECT_EQ(caret->area.bottom, 60) << "the last line ends at the area's bottom";
}

}  // namespace
}  // namespace Gui
