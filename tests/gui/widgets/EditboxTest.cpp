/*
 * Types, pastes and selects in a one-line text box and compares its text, events and drawn
 * rectangles. The fixture gives the box the keyboard first, since keys go to the window that has
 * it. Tests that look at pixels switch to the block font, where a character's column follows from
 * its index: the text starts at 14 and each character is 10 wide.
 */
#include "gui/widgets/text/Editbox.h"

#include "gui/core/support/Exceptions.h"
#include "gui/text/Font.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// A box that has the keyboard. Its text area runs from 14 to 186.
class EditboxTest : public DefaultLookTest {
protected:
    // Member initialisers run before this body, so mBox already exists when it is tapped.
    EditboxTest() { Tap(*mBox); }

    /// Ten pixels a character.
    void UseBlockFont() { mBox->setFont(&AddBlockFont()); }
    // Keeps the drawing order. The caret test relies on this, as it takes the caret to be the last
    // rectangle.
    std::vector<Rect> DrawnAreas() {
        std::vector<Rect> areas;
        for (const RecordedQuad& quad : QuadsOf(*mBox)) areas.push_back(quad.area);
        return areas;
    }

    Editbox* mBox = Add<Editbox>("DefaultLook/Editbox", "E", {0, 0, 200, 48});
};

TEST_F(EditboxTest, ChineseIsTypedInsertedAndDeleted) {
    // Traced: the text grows to 你a好世界, Backspace removes 界, Home and a second Backspace do nothing
    // at the start, and Delete after 你 removes the a. The caret index 1 counts characters, not the
    // three UTF-8 bytes of 你.
    Type("你a");
    mSystem.injectChar("好世界", false);
    PressKey(Key::Backspace);
    PressKey(Key::Home);
    PressKey(Key::Backspace);
    PressKey(Key::ArrowRight);
    PressKey(Key::Delete);
    EXPECT_EQ(mBox->getText().toUtf8(), "你好世");
    EXPECT_EQ(mBox->getCaratIndex(), 1u);

    Watch(mBox, {Editbox::EventTextAccepted});
    PressKey(Key::Return);
    EXPECT_EQ(TakeEvents(), Names{"E:TextAccepted"});

    mBox->setReadOnly(true);
    Type("x");
    mSystem.injectChar("y", false);
    PressKey(Key::Backspace);
    EXPECT_EQ(mBox->getText().toUtf8(), "你好世");
}

TEST_F(EditboxTest, NumbersAreBoundedAndWrittenPlainly) {
    // A maximum of -1 sets no limit but that of int64_t, where longer input stops at the largest
    // value. Letters are left out, numbers above the maximum become the maximum, and leading zeros
    // stay only with keepAsTyped.
    const struct {
        int64_t maximum;
        bool keepAsTyped;
        const char *typed, *held;
    } cases[] = {
        {99, false, "123", "99"},
        {99, false, "05", "5"},
        {99, true, "05", "05"},
        {99, false, "1a2", "12"},
        {0, false, "7", "0"},
        {-1, false, "123456", "123456"},
        {-1, false, "99999999999999999999999", "9223372036854775807"},
    };
    for (const auto& c : cases) {
        mBox->setText("");
        mBox->SetOnlyNumberMode(true, c.maximum, c.keepAsTyped);
        Type(c.typed);
        EXPECT_EQ(mBox->getText(), c.held) << c.typed;
    }
    mBox->SetOnlyNumberMode(true, 99, true);
    // This is 2 to the power of 64 plus 1, which would wrap to 1 in 64 bits. It must count as too
    // large and give 99.
    mSystem.injectString("18446744073709551617");
    EXPECT_EQ(mBox->getText(), "99");
}

TEST_F(EditboxTest, RefusedEditsSayWhyAndChangeNothing) {
    Type("abcd");
    Watch(mBox, {Editbox::EventEditboxFull, Editbox::EventInvalidEntryAttempted, Editbox::EventTextInvalidated,
                 Window::EventTextChanged});
    mBox->setValidationString("[a-z ]{3,}");
    mBox->setMaxTextLength(3);
    EXPECT_EQ(TakeEvents(), Names(2, "E:TextChanged"));

    // The pattern allows a space, so only the shield stops it, and without an event.
    mBox->SetShieldSpace(true);
    Type(" x");
    PressKey(Key::Backspace);
    mSystem.injectChar("1", false);
    mBox->setValidationString("[a-b]*");
    // In order: x finds the box full, Backspace would leave two characters where the pattern wants
    // three, 1 does not match, and the new pattern does not fit the c of the text already held.
    EXPECT_EQ(TakeEvents(),
              (Names{"E:EditboxFull", "E:InvalidInputAttempt", "E:InvalidInputAttempt", "E:TextInvalidated"}));
    EXPECT_EQ(mBox->getText(), "abc");

    // The ends are given in reverse and 50 is past the text, so this selects from 2 to 3, the c.
    // Typing a replaces it. The limit of 3 does not hold back the injected bb.
    mBox->setSelection(50, 2);
    Type("a");
    mSystem.injectChar("bb", false);
    EXPECT_EQ(mBox->getText(), "ababb");
    EXPECT_THROW(mBox->setValidationString("("), InvalidRequestException);
}

TEST_F(EditboxTest, FingerAndKeysSelect) {
    UseBlockFont();
    Type("one two three");
    // 42 and 72 pixels into the text are columns 4 and 7, the bounds of "two". The selection is
    // drawn from 14 + 40 to 14 + 70.
    Drag({14 + 42, 24}, {14 + 72, 24});
    EXPECT_EQ(mBox->GetSelectText(), "two");
    EXPECT_THAT(DrawnAreas(), Contains(Rect(54, 9, 84, 39)));
    Type("2");
    EXPECT_EQ(mBox->getText(), "one 2 three");

    PressKey(Key::End);
    mSystem.injectKeyDown(Key::LeftShift);
    mSystem.injectKeyDown(Key::LeftControl);
    PressKey(Key::ArrowLeft);
    EXPECT_EQ(mBox->GetSelectText(), "three");

    Tap({14 + 12, 24});
    // A double click selects the word together with the space after it.
    mSystem.injectMouseButtonDoubleClick(LeftButton);
    EXPECT_EQ(mBox->GetSelectText(), "one ");

    // The selection still covers four characters when the text shrinks to one. It must shrink too,
    // so that the k replaces the o.
    mBox->setText("o", 0, false);
    Render();
    Type("k");
    EXPECT_EQ(mBox->getText(), "k");
}

TEST_F(EditboxTest, AMaskedTextIsNeitherDrawnNorCopiedNorLogged) {
    // Static, so that the lambda can use it without a capture.
    static String clipboard;
    mSystem.getHooks().copyToClipboard = [](const String& text) { clipboard = text; };
    // Nine stars, as many as "[hunter2]" has characters, so the masked text must be drawn exactly
    // like them. They also stay on the clipboard, which shows that the masked copy did nothing.
    mBox->setText("*********");
    mBox->SelectAll();
    mBox->HandleCopyToClipBoard();
    const auto stars = DrawnAreas();

    mBox->setTextMasked(true);
    mBox->setText("[hunter2]");
    mBox->SelectAll();
    mBox->HandleCopyToClipBoard();
    EXPECT_EQ(DrawnAreas(), stars);
    EXPECT_EQ(clipboard, "*********");
    EXPECT_FALSE(mLog.Contains("hunter2"));
}

TEST_F(EditboxTest, MarkupIsTakenOut) {
    mSystem.injectString("[colour='FFFF0000']red [x]");
    // Only the colour tag is taken out. The brackets around x are no markup and stay, and the
    // caret stands after all seven characters.
    EXPECT_EQ(mBox->getText(), "red [x]");
    EXPECT_EQ(mBox->getCaratIndex(), 7u);
}

TEST_F(EditboxTest, TheCaretBlinksStaysInViewAndLeavesWithTheKeyboard) {
    UseBlockFont();
    Type(String(30, u'm'));
    // Thirty characters need 300 pixels and the area has 172, so the text scrolls until the caret
    // ends at 186. The last character then covers 174 to 184, which is why 180 gives index 29.
    EXPECT_EQ(DrawnAreas().back(), Rect(184, 11, 186, 37));
    EXPECT_EQ(mBox->getTextIndexFromPosition({180, 24}), 29u);
    PressKey(Key::Home);
    const Rect atStart(14, 11, 16, 37);
    EXPECT_EQ(DrawnAreas().back(), atStart);

    Advance(0.7f);
    EXPECT_THAT(DrawnAreas(), Not(Contains(atStart)));
    Advance(0.7f);
    EXPECT_THAT(DrawnAreas(), Contains(atStart));
    Tap({500, 500});
    // A single frame is enough: the caret has to go with the keyboard, not with the next blink.
    Advance(kFrameSeconds);
    EXPECT_THAT(DrawnAreas(), Not(Contains(atStart)));
}

TEST_F(EditboxTest, TheHintShowsWhileTheBoxIsEmpty) {
    // Without the keyboard there is no caret, and without the background nothing else is drawn, so
    // the counts below are those of letters.
    Tap({500, 500});
    mBox->setProperty("BackGroundEnable", "False");
    EXPECT_THAT(DrawnAreas(), IsEmpty());
    mBox->setProperty("HintText", "Name");
    mBox->setProperty("HintFont", "sysfont-12");
    // An unknown font name must leave the former font in place.
    mBox->setProperty("HintFont", "none");
    EXPECT_EQ(mBox->getProperty("HintFont"), "sysfont-12");
    EXPECT_EQ(DrawnAreas().size(), 4u);
    mBox->setText("x");
    EXPECT_EQ(DrawnAreas().size(), 1u);
}

TEST_F(EditboxTest, TabHandsTheKeyboardOn) {
    const auto add = [&](const char* order) {
        auto* box = Add<Editbox>("DefaultLook/Editbox", "", {0, 100, 200, 148});
        box->setProperty("TabOrderID", order);
        box->setProperty("SupportTabKey", "True");
        return box;
    };
    // The read-only box and the hidden one come earlier in the order, and Tab must pass over both.
    add("1")->setReadOnly(true);
    add("2")->hide();
    Editbox* next = add("3");
    next->setText("ab");

    // The first Tab stays in the box, because support for the key is not yet switched on there.
    PressKey(Key::Tab);
    EXPECT_TRUE(mBox->isInputFocus());
    mBox->setProperty("SupportTabKey", "True");
    PressKey(Key::Tab);
    Type("c");
    // The box reached takes typing at the end of its text, and the next Tab goes round to the
    // first box again.
    EXPECT_EQ(next->getText(), "abc");
    PressKey(Key::Tab);
    EXPECT_TRUE(mBox->isInputFocus());
}

TEST_F(EditboxTest, APasteReplacesWhatATripleClickSelected) {
    mSystem.getHooks().pasteFromClipboard = [](String& text) { text = "new"; };
    Type("one two");
    // The triple click selects both words, so nothing of the old text is left around the pasted
    // one.
    mSystem.injectMouseButtonTripleClick(LeftButton);
    mBox->HandlePasteFromClipBoard();
    EXPECT_EQ(mBox->getText(), "new");
}

TEST_F(EditboxTest, AnEmojiIsValidatedAndDeletedLikeOtherText) {
    const String smile(u"\U0001F600");
    mSystem.injectChar("a" + smile, true);
    EXPECT_EQ(mBox->getText(), "a" + smile);
    // The emoji is two UTF-16 units and each Backspace removes one, so two presses leave the a.
    for (int unit = 0; unit < 2; ++unit) PressKey(Key::Backspace);
    mBox->setValidationString("[a-z]*");
    mSystem.injectChar(smile, false);
    EXPECT_EQ(mBox->getText(), "a");
}

}  // namespace
}  // namespace Gui
