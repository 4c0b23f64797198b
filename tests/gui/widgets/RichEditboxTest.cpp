/*
 * Feeds markup, keys, touches and time to the rich text box, the hint box and the message tip, and
 * checks what they hold, lay out, draw and report. Many tests go through Append and read the
 * result back through Components, which describes the parsed pieces, or Lines, which shows how
 * they were laid out. The blocks of the test font are ten pixels wide, so expected breaks, offsets
 * and touch points can be worked out by hand. Hook lambdas capture nothing, so those that must
 * hand something back do it through statics or a global, which a test resets before use. The
 * editing tests share the same box, made editable and given the keyboard by a tap.
 */
#include "gui/widgets/richedit/RichEditbox.h"

#include <sstream>

#include "gui/core/properties/PropertyHelper.h"
#include "gui/renderers/SkinRichEditbox.h"
#include "gui/resources/Image.h"
#include "gui/widgets/indicators/CompnentTip.h"
#include "gui/widgets/richedit/HintEditbox.h"
#include "gui/widgets/richedit/MessageTip.h"
#include "gui/widgets/richedit/RichEditbox_xmlHandler.h"
#include "gui/widgets/scrolling/Scrollbar.h"
#include "support/gui/DefaultLookTest.h"
#include "support/gui/MarkupOracle.h"
#include "support/gui/TestFonts.h"

namespace Gui {
namespace {

std::string Hex(const colour& value) {
    return PropertyHelper::colourToString(value).toUtf8();
}

// The order is the one in which the markup's TextColor names the corners: tl, tr, bl, br.
std::string Corners(const ColourRect& c) {
    return Hex(c.topLeft) + "," + Hex(c.topRight) + "," + Hex(c.bottomLeft) + "," + Hex(c.bottomRight);
}

/// One line per component, in the form that tools/formats/richeditmarkup.py describes.
std::string Describe(const RichEditboxComponent& component) {
    std::ostringstream out;
    // Each static_cast below relies on GetType telling the concrete class. A new component type
    // needs its own case here, or it is described only as "?".
    switch (component.GetType()) {
        case RichEditboxComponent::Text: {
            const auto& text = static_cast<const RichEditboxTextComponent&>(component);
            out << "T|" << text.getText().toUtf8() << "|" << Corners(text.getColours());
            break;
        }
        case RichEditboxComponent::Picture: {
            const Image* image = static_cast<const RichEditboxImageComponent&>(component).getImage();
            out << "I|" << (image ? image->getImagesetName().toUtf8() + "/" + image->getName().toUtf8() : "none");
            break;
        }
        case RichEditboxComponent::ButtonImage: {
            const auto& button = static_cast<const RichEditboxButtonImageComponent&>(component);
            out << "BI";
            // The order is normal, hover, pushed. A missing image prints "none" and keeps its
            // place, so a button that has only its normal image still gives three fields.
            for (const Image* image : {button.getImage(), button.getHoverImage(), button.getPushedImage()}) {
                out << "|" << (image ? image->getImagesetName().toUtf8() + "/" + image->getName().toUtf8() : "none");
            }
            out << "|" << button.getKind();
            break;
        }
        case RichEditboxComponent::BreakLine: out << "B"; break;
        case RichEditboxComponent::Emotion:
            out << "E|" << static_cast<const RichEditboxEmotionComponent&>(component).GetAniID();
            break;
        case RichEditboxComponent::LinkText: {
            const auto& link = static_cast<const RichEditboxLinkTextComponent&>(component);
            // Only one corner is written for links of this kind, while plain texts and tips links
            // give all four.
            out << "L|" << link.getText().toUtf8() << "|" << Hex(link.getColours().topLeft);
            break;
        }
        case RichEditboxComponent::GoTo: {
            const auto& link = static_cast<const RichEditboxGoToComponent&>(component);
            const DestPos& d = link.destination();
            out << "G|" << link.getText().toUtf8() << "|" << Hex(link.getColours().topLeft) << "|" << d.mapId << ","
                << d.x << "," << d.y << "," << d.npcId << "," << d.npcKey << "," << d.coachman << ","
                << (d.goDirectly ? 1 : 0) << "," << d.special;
            break;
        }
        case RichEditboxComponent::TipsLink: {
            const auto& link = static_cast<const RichEditboxTipsLinkComponent&>(component);
            out << "P|" << link.getText().toUtf8() << "|" << Corners(link.getColours()) << "|" << link.getRoleId()
                << "," << link.getTipsType() << "," << link.getKey() << "," << link.getBaseId() << ","
                << link.getShopId() << "," << link.getCounter() << "," << link.getBind() << ","
                << link.getLoseEffectTime() << "|" << (link.isUnderline() ? 1 : 0);
            break;
        }
        case RichEditboxComponent::NameLink:
            // Two classes report the type NameLink, so the type alone does not settle the cast.
            // Whatever is not a name link is taken to be a family link.
            if (const auto* name = dynamic_cast<const RichEditboxNameLinkComponent*>(&component)) {
                out << "N|" << name->getRoleName().toUtf8() << "|" << name->getRoleId() << "|"
                    << name->getNameColorType() << "|" << Hex(name->getColours().topLeft);
            } else {
                const auto& family = static_cast<const RichEditboxFamilyRecruitLinkComponent&>(component);
                out << "F|" << family.getFamilyId() << "|" << family.getFamilyName().toUtf8() << "|"
                    << family.getLeaderId() << "|" << family.getLeaderName().toUtf8() << "|" << family.getLevel() << "|"
                    << family.getRank() << "|" << family.getAim().toUtf8();
            }
            break;
        case RichEditboxComponent::Http: {
            const auto& link = static_cast<const RichEditboxHttpComponent&>(component);
            out << "Http|" << link.getText().toUtf8() << "|" << link.getHttpAddress().toUtf8() << "|"
                << Hex(link.getColours().topLeft);
            break;
        }
        default: out << "?";
    }
    return out.str();
}

/// A read-only chat box whose text area holds four lines of twenty blocks.
class Chat : public DefaultLookTest {
protected:
    Chat() {
        mBox->setFont(&AddBlockFont());
        mBox->setReadOnly(true);
    }

    std::vector<std::string> Components() const {
        std::vector<std::string> lines;
        for (const auto& component : mBox->getFormattedComponents()) lines.push_back(Describe(*component));
        return lines;
    }
    /// Each line's components, as texts.
    std::vector<std::string> Lines() const {
        // Components on one line are joined by "+", and a break has an empty text but still counts
        // as a component. The text "ab" ended by a break therefore reads "ab+", while a line that
        // merely wrapped has no trailing "+".
        std::vector<std::string> lines;
        for (size_t n = 0; n < mBox->GetLineCount(); ++n) {
            const RichEditbox::LineInfo line = mBox->getLine(n);
            std::string text;
            // A line names its components by first index and count, so the range ends before first
            // + count.
            for (size_t i = line.first; i < line.first + line.count; ++i) {
                text += (i == line.first ? "" : "+") +
                        mBox->getComponent(i)->GeneratePureText(0, mBox->getComponent(i)->GetMaxIndex()).toUtf8();
            }
            lines.push_back(text);
        }
        return lines;
    }
    void Append(const std::string& markup) {
        // The parse only adds components; the refresh after it brings the lines up to date, so
        // tests can look at the layout right away.
        mBox->AppendParseText(String::fromUtf8(markup));
        mBox->Refresh();
    }

    // The text area starts at (8, 6) and is 16 pixels narrower than the box: 216 leaves 200, or
    // twenty blocks. Tests that need another width add the same 16, such as 21 for five pixels of
    // text.
    RichEditbox* mBox = Add<RichEditbox>("DefaultLook/RichEditbox", "Chat", {0, 0, 216, 100});
};

/// Runs richeditmarkup.py over the fragments: for each, what Python's XML parser reads from it and the markup written
/// for that, as lines "read<TAB>descriptions" and "write<TAB>markup".
std::vector<std::string> PythonOracle(const std::vector<std::string>& fragments) {
    // The set names the one picture that the Python reader is to take as present, so any other
    // image reads as "none" there too. The script prints exactly two lines for a fragment, and the
    // separator \x1f keeps the descriptions apart, since "|" and "," already divide the fields
    // within one.
    return MarkupOracle("from formats.richeditmarkup import read, write", fragments,
                        "    lines = read(f, {'DefaultLook/Caret'})\n"
                        "    print('read\\t' + '\\x1f'.join(lines))\n"
                        "    print('write\\t' + write(lines))\n");
}

TEST_F(Chat, EveryElementReadsAndWritesAsPythonsParserReadsIt) {
    // Besides plain cases the fragments hold missing attributes, escaped characters, colours that
    // are not hex, numbers too big for their type, the smallest 64-bit number, an unknown element
    // and a nested root. Add a fragment here when an element gains an attribute.
    const std::vector<std::string> fragments = {
        R"(<T t="a&amp;b"/><T/><T t="x" c="FFFF0000" TextColor="tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00"/>)",
        R"(<T t="q" c=" 80123456" TextColor="FF0000FF"/><T t="r" TextColor="tl:FF000001 tr:zz"/><T t="s" c="nothex"/>)",
        R"(<I s="DefaultLook" i="Caret"/><I s="DefaultLook" i="Nope"/><I s="NoSuchSet" i="Caret"/><B/>)",
        R"(<BI s="DefaultLook" i="Caret" hs="DefaultLook" hi="Caret" ps="DefaultLook" pi="Caret" type="3"/>)"
        R"(<BI s="DefaultLook" i="Caret" hs="DefaultLook" hi="Nope" type="x"/>)",
        R"(<E e="7"/><E e="-1"/><E/><E e="99999999999"/>)",
        R"(<L t="a &lt;b&gt; &quot;c&quot; &apos;d&apos;"/><L t="l" c="FF0000FF"/>)",
        R"(<G t="go" m="3" x="-4" y="5" npcid="6" npckey="9000000000" j="2" special="7"/><G goto="0"/><G goto="2" c="FF112233"/>)",
        R"(<G goto="yes"/><G goto=""/><G goto=" 1"/>)",
        R"(<G t="key" npckey="-9223372036854775808"/><G t="big" npckey="99999999999999999999" m="99999999999"/>)",
        R"(<P t="sword" type="3" key="4" baseid="5" roleid="6000000000" shopid="7000000000" counter="8" bind="1" loseefftime="9000000000" c="FFFF0000" underline="1"/>)",
        R"(<P t="cloak" TextColor="FF00FF00" underline="0"/><N RoleName="Ann &amp; Bo" roleid="5000000000" c="1"/><N RoleName="Cy" c="5"/>)",
        R"(<F id="12" name="Wolves" headID="8000000000" leader="Dag" level="3" rank="2" aim="hunt &lt;all&gt;"/>)",
        R"(<Http t="site" address="http://a.example/?q=1&amp;r=2"/><Http c="FF0000FF"/>)",
        R"(<T t="a"/><X t="lost"/><T t="b"/><content><T t="nested"/></content>)",
    };
    const auto oracle = PythonOracle(fragments);
    // The loop reads oracle[2 * i] and the entry after it, so a script that printed too little
    // must stop the test here instead of sending the index past the end.
    ASSERT_EQ(oracle.size(), 2 * fragments.size());
    for (size_t i = 0; i < fragments.size(); ++i) {
        mBox->Clear();
        Append(fragments[i]);
        std::string described;
        for (const std::string& line : Components()) described += (described.empty() ? "" : "\x1f") + line;
        EXPECT_EQ("read\t" + described, oracle[2 * i]) << fragments[i];
        EXPECT_EQ("write\t" + mBox->GenerateParseText(false).toUtf8(), oracle[2 * i + 1]) << fragments[i];

        // What the box writes, root and all, reads back to itself.
        const String markup = mBox->GenerateParseText(true);
        // The flag adds the root element and nothing else. The space in "<content >" is part of
        // the text the box writes, so the comparison needs it.
        EXPECT_EQ(markup, "<content >" + mBox->GenerateParseText(false) + "</content>");
        mBox->Clear();
        Append(markup.toUtf8());
        EXPECT_EQ(mBox->GenerateParseText(true), markup) << fragments[i];
    }
    EXPECT_TRUE(mLog.Contains("RichEditbox_xmlHandler::elementStart: Unknown element encountered: X"));
}

TEST_F(Chat, TheBoxFindsItsBarsUnderItsCurrentNameAndNotOnceTheyAreGone) {
    // The pointer serves for comparison. After destroyWindow it must not be followed any more,
    // which is why the check below asks the box again.
    Scrollbar* vertical = mBox->getVertScrollbar();
    ASSERT_NE(vertical, nullptr);
    mBox->rename("Renamed");
    EXPECT_EQ(mBox->getVertScrollbar(), vertical);
    mWindows.destroyWindow(vertical);
    EXPECT_EQ(mBox->getVertScrollbar(), nullptr);
    EXPECT_NE(mBox->getHorzScrollbar(), nullptr);
}

TEST_F(Chat, AButtonWithOnlyItsNormalImageKeepsItsRoomWhenWrittenAndReadBack) {
    // The button takes room on the first line, so the text wraps early; the pieces it wraps into are written as
    // they lie, and read back they must lie the same way, which they do only if the button is written too.
    Append(R"(<BI s="DefaultLook" i="Caret" type="2"/><T t="abcdefghijklmnopqrstuvwxyz"/>)");
    // Twenty-six letters take 260 pixels against the 200 of a line, so there is always a wrap.
    // Without one, the comparison of the lines after reading back would prove nothing.
    ASSERT_GT(mBox->GetLineCount(), 1u);
    const std::vector<std::string> lines = Lines();
    const String written = mBox->GenerateParseText(false);
    // A search backwards from position 0 can match only at the very start, so this tests a prefix.
    // The written button carries neither empty hover and pushed attributes nor its type.
    EXPECT_EQ(written.toUtf8().rfind(R"(<BI s="DefaultLook" i="Caret"></BI><T t=")", 0), 0u) << written.toUtf8();
    mBox->Clear();
    Append(written.toUtf8());
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(mBox->GenerateParseText(false), written);
}

TEST_F(Chat, MarkupThatDoesNotParseIsLoggedWithWhereItStopped) {
    // Bytes count in the markup as the box reads it, after "<content>".
    Append(R"(<T t="a"/><T t="b"><E e="1"/>)");
    // The first text is complete, yet it is not kept either: an append that does not parse adds
    // nothing. The byte in the message is 9 for "<content>" plus 10 for the first element, so the
    // second T opens at 19.
    EXPECT_EQ(mBox->GetComponentCount(), 0u);
    EXPECT_TRUE(
        mLog.Contains("XMLIOParser: the XML text does not parse: the element 'content' is not closed by the "
                      "end; the last element opened is 'T' at byte 19"));
    EXPECT_TRUE(mLog.Contains("an error occurred while parsing the XML document <content>"));
}

TEST_F(Chat, HostileMarkupIsOnlyLogged) {
    std::string deep;
    // The tags are balanced, so nothing but the depth of 10000 can make the reader refuse this
    // one.
    for (int i = 0; i < 10000; ++i) deep += "<T t=\"d\">";
    for (int i = 0; i < 10000; ++i) deep += "</T>";
    std::string formats;
    // Every attribute that the markup knows; "f", a font name, ends the parse when no font has it (below).
    for (const char* name :
         {"t",        "c",      "s",      "i",      "hs",      "hi",     "ps",          "pi",        "m",
          "j",        "goto",   "x",      "y",      "npcid",   "npckey", "special",     "e",         "type",
          "key",      "roleid", "baseid", "shopid", "counter", "bind",   "loseefftime", "underline", "TextColor",
          "RoleName", "id",     "name",   "headID", "leader",  "rank",   "level",       "aim",       "address"}) {
        // The values hold printf conversions. Were one of them used as a format instead of as an
        // argument, the log or the text would come out garbled, or the test would crash.
        formats += std::string(" ") + name + "=\"%n%s%n\"";
    }
    struct Case {
        std::string markup;
        size_t components;
    };
    // The reader differs from standard XML in both directions. It refuses single quotes and a bare
    // ">" inside a value, which XML allows, and it accepts an end tag whose name does not match,
    // which XML forbids. A change of parser would show up in these rows.
    const std::vector<Case> cases = {
        // Not well formed, or too deep: nothing of it is read.
        {R"(<T t="open")", 0},
        {R"(<T t='single'/>)", 0},
        {R"(<T t="a>b"/>)", 0},
        {"<%n%s%n" + formats + "/>", 0},
        {deep, 0},
        // An unknown font ends the parse where it stands.
        {R"(<T t="a"/><T t="b" f="%n%s%n"/><T t="c"/>)", 1},
        // What the parser takes is read as it stands.
        {"<T t=\"a\"\n c=\"FFFF0000\"/>", 1},
        {"<T t=\"\xF0\x9F\x98\x80\"/>", 1},
        {R"(<T t="x"></L>)", 1},
    };
    for (const Case& c : cases) {
        mBox->Clear();
        Append(c.markup);
        // The deep case is 130000 characters long, so a failure prints only its beginning.
        EXPECT_EQ(mBox->GetComponentCount(), c.components) << c.markup.substr(0, 40);
    }
    // Well-formed markup full of formats reads as the text it is, and an unknown element's name is logged as such.
    mBox->Clear();
    std::string every;
    for (const char* element : {"T", "I", "BI", "B", "L", "G", "E", "P", "N", "F", "Http", "n%s%n"}) {
        every += std::string("<") + element + formats + "/>";
    }
    Append(every);
    // Twelve elements went in and the unknown one makes no component, which leaves eleven. Its
    // name starts with a letter because a name starting with "%" would fail the whole parse, as in
    // the cases above.
    EXPECT_EQ(mBox->GetComponentCount(), 11u);
    // Pictures without images and the break show nothing; the emotion's number reads as 0.
    EXPECT_EQ(mBox->GetPureText(), "%n%s%n%n%s%n%n%s%n#0 [%n%s%n]%n%s%n%n%s%n%n%s%n");
    EXPECT_TRUE(mLog.Contains("Unknown element encountered: n%s%n"));
}

TEST_F(Chat, AGoToLinkHandsItsWholeNpcKeyToTheHookThatMayClearTheBox) {
    static DestPos heard;
    static RichEditbox* box;
    // Assigned apart from the declaration, since a static's initialiser runs only once, and a
    // repeated run of the test has a new box.
    box = mBox;
    heard = {};
    mSystem.getHooks().goTo = [](int& mapId, int& x, int& y, int& npcId, int& coachman, int goDirectly,
                                 long long npcKey, int special) {
        heard = {mapId, x, y, npcId, npcKey, coachman, goDirectly != 0, special};
        box->Clear();  // the link that is running goes with it
    };
    Append(
        R"(<T t="go "/><G t="there" m="9" x="10" y="11" npcid="12" npckey="-6000000000123" j="1" goto="0" special="3"/>)");
    // The text before the link is three blocks wide, so the link starts at 8 + 30 = 38. The tap at
    // 63 lands 25 pixels into it.
    Tap({8 + 4 * 10 + 15, 6 + 10});
    mSystem.getHooks().goTo = nullptr;
    // The key does not fit in 32 bits, and it is negative, so a cut to int or a lost sign anywhere
    // on the way from the markup to the hook would show.
    EXPECT_EQ(heard.npcKey, -6000000000123);
    EXPECT_EQ((std::vector<int>{heard.mapId, heard.x, heard.y, heard.npcId, heard.coachman, heard.special}),
              (std::vector<int>{9, 10, 11, 12, 1, 3}));
    EXPECT_FALSE(heard.goDirectly);
    EXPECT_EQ(mBox->GetComponentCount(), 0u);
}

TEST_F(Chat, EachLinkHandsItsHookWhatItCarriesAndOnlyTipsTakeTheRightButton) {
    static std::vector<std::string> heard;
    heard.clear();
    ApplicationHooks& hooks = mSystem.getHooks();
    hooks.tipsLinkClick = [](const String& text, int64_t roleId, int type, int key, int baseId, int64_t shopId,
                             int counter, const colour& linkColour, int bind, int64_t loseEffectTime) {
        std::ostringstream out;
        out << "P|" << text.toUtf8() << "|" << roleId << "|" << type << "|" << key << "|" << baseId << "|" << shopId
            << "|" << counter << "|" << Hex(linkColour) << "|" << bind << "|" << loseEffectTime;
        heard.push_back(out.str());
    };
    hooks.nameLinkClick = [](int64_t roleId, const String& name) {
        heard.push_back("N|" + std::to_string(roleId) + "|" + name.toUtf8());
    };
    // This hook takes the rank before the level, while the markup here gives the level first. With
    // level 3 and rank 2, the expected text therefore ends in "2|3|hunt".
    hooks.familyRecruitClick = [](int id, const String& name, int64_t leaderId, const String& leader, int rank,
                                  int level, const String& aim) {
        heard.push_back("F|" + std::to_string(id) + "|" + name.toUtf8() + "|" + std::to_string(leaderId) + "|" +
                        leader.toUtf8() + "|" + std::to_string(rank) + "|" + std::to_string(level) + "|" +
                        aim.toUtf8());
    };
    hooks.webLinkClick = [](const String& address) { heard.push_back("Http|" + address.toUtf8()); };
    Append(R"(<P t="sword" type="3" key="4" baseid="5" roleid="6000000000" shopid="7000000000" counter="8" bind="1")"
           R"( loseefftime="9000000000" c="FFFF0000"/><N RoleName="Ann" roleid="5000000000"/>)"
           R"(<F id="12" name="Wolves" headID="8000000000" leader="Dag" level="3" rank="2" aim="hunt"/>)"
           R"(<Http t="site" address="http://a.example/"/>)");
    // The handlers are called directly, without a position, so neither layout nor finding the
    // component under the finger plays a part. Eight clicks give five entries: the right button
    // yields the tips link alone, then the left button yields all four in order.
    for (const MouseButton button : {RightButton, LeftButton}) {
        for (size_t i = 0; i < 4; ++i) {
            MouseEventArgs press(mBox);
            press.button = button;
            mBox->getComponent(i)->onMouseButtonDown(press);
            mBox->getComponent(i)->onMouseButtonUp(press);
        }
    }
    hooks.tipsLinkClick = nullptr;
    hooks.nameLinkClick = nullptr;
    hooks.familyRecruitClick = nullptr;
    hooks.webLinkClick = nullptr;
    const std::string tips = "P|sword|6000000000|3|4|5|7000000000|8|FFFF0000|1|9000000000";
    EXPECT_EQ(heard, (std::vector<std::string>{tips, tips, "N|5000000000|Ann", "F|12|Wolves|8000000000|Dag|2|3|hunt",
                                               "Http|http://a.example/"}));
}

TEST_F(Chat, EveryGoToLinkIsCalledUntilAHandlerClearsTheBox) {
    static int calls;
    static RichEditbox* box;
    calls = 0;
    box = mBox;
    mSystem.getHooks().goTo = [](int&, int&, int&, int&, int&, int, long long, int) {
        if (++calls == 2) box->Clear();
    };
    Append(R"(<G t="one"/><T t=" or "/><G t="two"/><G t="three"/>)");
    // In spite of its name the call goes on from link to link. The second hook call empties the
    // box, so the walk must notice that the components are gone: the third link is not called, and
    // nothing already freed may be touched.
    mBox->OnFirstGotoLinkClick();
    mSystem.getHooks().goTo = nullptr;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mBox->GetComponentCount(), 0u);
}

TEST_F(Chat, LeavingALinkOrAPictureTakesTheDefaultComponentTipAway) {
    mSystem.setDefaultCompnenttip("DefaultLook/CompnentTip");
    // The cast to a reference throws if the default tip is of another class, so the test stops
    // before it uses a wrong window.
    auto& tip = dynamic_cast<CompnentTip&>(*mSystem.getDefaultCompnenttip());
    Append(R"(<G t="inn"/><BI s="DefaultLook" i="Plus" hs="DefaultLook" hi="Plus" ps="DefaultLook" pi="Plus"/>)");
    for (size_t i = 0; i < 2; ++i) {
        RichEditboxComponent& component = *mBox->getComponent(i);
        // The tip is aimed by hand, so the test does not depend on a hover delay; what counts is
        // that leaving the component clears both the target and the window.
        tip.SetTargetCompnent(&component);
        EXPECT_TRUE(tip.isVisible());
        component.onMouseEnter();
        component.onMouseLeave();
        EXPECT_EQ(tip.getTargetCompnent(), nullptr) << i;
        EXPECT_FALSE(tip.isVisible());
    }
    mSystem.setDefaultCompnenttip("");
}

TEST_F(Chat, ATouchOnALineThatSelectsLinesPressesItsLink) {
    Append(R"(<T t="ab "/><L t="link"/><B/><T t="plain"/>)");
    mBox->EnableClickSelectLine(true);
    // "ab " reaches from 8 to 38, so the touch at 18 is on the text and not on the link. That the
    // link is pressed all the same comes from the line being selectable as a whole; the break
    // keeps the second line out of it.
    const Vector2 text{8 + 10, 6 + 10};  // on "ab", in the text area at (8, 6)
    TouchDown(text);
    EXPECT_TRUE(mBox->getComponent(1)->isPushed());
    EXPECT_TRUE(mBox->isPushedLine(0));
    EXPECT_FALSE(mBox->isPushedLine(1));
    TouchUp(text);
    EXPECT_FALSE(mBox->isPushedLine(0));
    mBox->EnableClickSelectLine(false);
    TouchDown(text);
    EXPECT_FALSE(mBox->isPushedLine(0)) << "the text itself was pressed";
    TouchUp(text);
}

TEST_F(Chat, TheComponentUnderTheFingerIsHoveredUntilItLeavesOrTheTouchEnds) {
    Append(R"(<G t="inn"/><T t=" plain"/>)");
    RichEditboxComponent& link = *mBox->getComponent(0);
    // The link covers 8 to 38, so x = 18 is on it and x = 58 is on the text behind it.
    const Vector2 onLink{8 + 10, 6 + 10}, onText{8 + 50, 6 + 10};
    // The touch begins on the text, which shows that hovering follows the finger and not the
    // component that was first pressed.
    TouchDown(onText);
    TouchMove(onLink);
    EXPECT_TRUE(link.isHovered());
    TouchMove(onText);
    EXPECT_FALSE(link.isHovered());
    TouchMove(onLink);
    TouchUp(onLink);
    EXPECT_FALSE(link.isHovered()) << "a tap leaves no link lit";
}

TEST_F(Chat, AForcedHiddenBarStaysHidden) {
    mBox->SetForceHideVerscroll(true);
    // Twenty lines are far more than the four that fit, so without the force the bar would show.
    for (int i = 0; i < 20; ++i) Append("<T t=\"line\"/><B/>");
    EXPECT_FALSE(mBox->getVertScrollbar()->isVisible());
    mBox->SetForceHideVerscroll(false);
    // The bar is looked at only after one more append; the test leaves open whether lifting the
    // force is enough to bring it back.
    Append("<T t=\"more\"/><B/>");
    EXPECT_TRUE(mBox->getVertScrollbar()->isVisible());
}

TEST_F(Chat, LinesBreakAtTheAreaAndWhatDoesNotFitGoesOn) {
    struct Case {
        std::string markup;
        std::vector<std::string> lines;
    };
    // Twenty-five letters split into 20 and 5. A break stays on the line that it ends. A link is
    // never cut: with its brackets this one takes 24 blocks, so it moves to a line of its own and
    // hangs over the edge.
    const std::vector<Case> cases = {
        {R"(<T t="abcdefghijklmnopqrstuvwxy"/>)", {"abcdefghijklmnopqrst", "uvwxy"}},
        {R"(<T t="ab"/><B/><T t="cd"/>)", {"ab+", "cd"}},
        // A link longer than the area stands alone on its line, and the text after it is still laid out.
        {R"(<T t="abc"/><L t="0123456789012345678901"/><T t="after"/>)", {"abc", "[0123456789012345678901]", "after"}},
        {R"(<L t="0123456789012345678901"/><T t="after"/>)", {"[0123456789012345678901]", "after"}},
    };
    for (const Case& c : cases) {
        mBox->Clear();
        Append(c.markup);
        EXPECT_EQ(Lines(), c.lines) << c.markup;
    }
}

TEST_F(Chat, InAnAreaNarrowerThanACharacterEachTextTakesALineOfItsOwn) {
    mBox->setArea(URect(UDim(0, 0), UDim(0, 0), UDim(0, 21), UDim(0, 100)));  // five pixels of text area
    Append(R"(<T t="abc"/><T t="de"/>)");
    // Five pixels hold only half a block. Each text is then placed whole, so the layout still
    // moves forward instead of trying for ever to split off a piece that fits.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "de"}));
}

TEST_F(Chat, ATextOfWhichNothingFitsTheRestOfALineStartsTheNext) {
    mBox->setArea(URect(UDim(0, 0), UDim(0, 0), UDim(0, 221), UDim(0, 100)));  // 205 pixels: five left after 20
    Append(R"(<T t="abcdefghijklmnopqrst"/><T t="uv"/>)");
    // The five pixels left after 200 hold no character, so "uv" moves down whole and leaves no
    // empty piece behind on the first line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefghijklmnopqrst", "uv"}));
}

TEST_F(Chat, AnAreaWithoutRoomKeepsWhatItHoldsUntilItHasRoom) {
    mBox->setArea(URect(UDim(0, 0), UDim(0, 0), UDim(0, 10), UDim(0, 100)));  // a text area of negative width
    Append(R"(<T t="kept"/><B/><T t="too"/>)");
    // 10 - 16 leaves a width of -6, and no lines are made. The components stay, and the wider area
    // below lays them out without a new append.
    EXPECT_EQ(mBox->GetLineCount(), 0u);
    mBox->setArea(URect(UDim(0, 0), UDim(0, 0), UDim(0, 216), UDim(0, 100)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"kept+", "too"}));
}

TEST_F(Chat, LinesComponentsAndEmotionsAreFoundWhereTheyStand) {
    mBox->setPosition(UVector2(UDim(0, 30), UDim(0, 40)));
    Append(R"(<T t="ab"/><L t="cd"/><E e="1"/><B/><T t="ef"/><B/><E e="2"/><E e="3"/>)");
    // The height of a line of text plus the space between lines, which is one pixel unless
    // LineSpace changes it.
    const float line = kBlockHeight + 1;
    // These positions start from the box's own corner, without the 8 and 6 pixels of the text
    // area. Touch points do need them, as further down.
    EXPECT_EQ(mBox->GetLineScreenPos(0), Vector2(30, 40));
    EXPECT_EQ(mBox->GetLineScreenPos(1), Vector2(30, 40 + line));
    // There are three lines, 0 to 2. An index past the last one gives the origin, not the box's
    // position.
    EXPECT_EQ(mBox->GetLineScreenPos(3), Vector2(0, 0));
    EXPECT_EQ(mBox->GetCpnScreenPos(mBox->getComponent(1)), Vector2(30 + 20, 40));
    EXPECT_EQ(mBox->GetCpnScreenPos(mBox->getComponent(4)), Vector2(30, 40 + line));
    // The text area starts 8 and 6 pixels into the box.
    EXPECT_EQ(mBox->GetLinkTextOnPos({30 + 8 + 150, 40 + 6 + 5}), mBox->getComponent(1));
    EXPECT_EQ(mBox->GetLinkTextOnPos({30 + 8 + 5, 40 + 6 + line + 5}), nullptr);
    EXPECT_EQ(mBox->GetEmotionLineNum(), 2u);
    EXPECT_EQ(mBox->GetEmotionNum(), 3u);
    // Each row holds the lines with emotions, all lines, and the expected scale. Two of two stay
    // at full size, two of three shrink. The function is static and takes bare numbers, so a row
    // such as 3 of 1 needs no box that looks like that. The scales are exact in binary, hence the
    // plain equality.
    for (const auto& [emotionLines, lines, scale] : std::vector<std::tuple<size_t, size_t, float>>{
             {0, 0, 1}, {1, 5, 1}, {2, 2, 1}, {2, 3, 0.84375f}, {3, 1, 0.75f}, {4, 9, 1}}) {
        EXPECT_EQ(RichEditbox::GetEmotionScaleByLineNum(emotionLines, lines), Vector2(scale, scale))
            << emotionLines << " of " << lines;
    }
}

TEST_F(Chat, WithoutWordWrapOnlyBreaksEndLinesAndStrictWrapLaysOutOneLine) {
    const std::string markup = R"(<T t="abcdefghijklmnopqrstuvwxy"/><B/><T t="cd"/>)";
    mBox->setWordWrapping(false);
    Append(markup);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefghijklmnopqrstuvwxy+", "cd"}));
    // The width of a line is that of its content, here 25 blocks, and may exceed the 200 pixels of
    // the area.
    EXPECT_EQ(mBox->GetLineSize(0).width, 250);
    mBox->Clear();
    // Word wrapping is still off, so it is the strict mode alone that cuts the text at twenty
    // blocks. The rest of the text, the break and "cd" get no line at all.
    mBox->setStrictWordWrap(true);
    Append(markup);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefghijklmnopqrst"}));
}

TEST_F(Chat, ALockedPaneShowsNothingNewUntilItIsUnlockedAndThenGoesToItsEnd) {
    for (int i = 0; i < 10; ++i) Append("<T t=\"line\"/><B/>");
    Scrollbar& bar = *mBox->getVertScrollbar();
    // The furthest that the bar can scroll: the whole document less the one page on view.
    const float end = bar.getDocumentSize() - bar.getPageSize();
    bar.setScrollPosition(0);
    mBox->SetLockState(true);
    mBox->Clear();  // ignored while locked
    for (int i = 0; i < 5; ++i) Append("<T t=\"new\"/><B/>");
    // Ten texts, each ended by a break, make ten lines; the last break opens no empty eleventh.
    // The five added under the lock are not counted yet.
    EXPECT_EQ(mBox->GetLineCount(), 10u);
    EXPECT_EQ(bar.getScrollPosition(), 0);
    mBox->SetLockState(false);
    EXPECT_EQ(mBox->GetLineCount(), 15u);
    // The five held-back lines lengthen the document by five line heights, and the view follows by
    // just as much.
    EXPECT_EQ(bar.getScrollPosition(), end + 5 * (kBlockHeight + 1));

    // A view that the reader holds stays where it is.
    mBox->SetScrollbarViewLocked(true);
    bar.setScrollPosition(0);
    mBox->SetLockState(true);
    Append("<T t=\"more\"/><B/>");
    mBox->SetLockState(false);
    EXPECT_EQ(mBox->GetLineCount(), 16u);
    EXPECT_EQ(bar.getScrollPosition(), 0);
}

TEST_F(Chat, AppendingReflowsTheLastLineAndTheOldestLinesGo) {
    mBox->SetMaxLineNumber(3);
    for (const char* line : {"one", "two", "three", "four"}) Append(std::string("<T t=\"") + line + "\"/><B/>");
    Append(R"(<T t="fi"/>)");
    Append(R"(<T t="ve"/>)");
    // With room for three lines, "four" pushes out "one" and "fi" pushes out "two". "ve" makes no
    // new line, since no break stands before it: the last line is laid out again with both pieces.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"three+", "four+", "fi+ve"}));
    EXPECT_EQ(mBox->GetLineVertOffset(0), 0);
    EXPECT_EQ(mBox->GetLineVertOffset(2), 2 * (kBlockHeight + 1));
    EXPECT_EQ(mBox->GetExtendSize().height, 3 * (kBlockHeight + 1));
    EXPECT_EQ(mBox->GetLineIndexByComponent(4), 2);
}

TEST_F(Chat, ATapFindsTheNearerEdgeOfTheCharacterUnderIt) {
    mBox->setReadOnly(false);
    Append(R"(<T t="abcdef"/>)");
    const RichEditboxComponent& text = *mBox->getComponent(0);
    // A block is ten pixels wide, so its middle lies at 5: 4 goes to the edge before the first
    // character and 6 to the edge behind it. In the same way 24 gives 2 and 26 gives 3.
    for (const auto& [x, index] : std::vector<std::pair<float, size_t>>{{0, 0}, {4, 0}, {6, 1}, {24, 2}, {26, 3}}) {
        EXPECT_EQ(text.GetIndexByWidth(x), index) << x;
    }
}

TEST_F(Chat, TheWordFilterMasksEachTextInPlace) {
    mSystem.getHooks().wordFilter = [](String& text) {
        std::u16string units(text.view());
        // The mask is as long as the word, so each text can take back as many characters as it
        // gave. The mask does not contain the word, so the loop ends.
        for (size_t at; (at = units.find(u"bad")) != std::u16string::npos;) units.replace(at, 3, u"***");
        text = String(units);
        return true;
    };
    mBox->AppendParseText(R"(<T t="ba"/><L t="bad"/><T t="d ok"/>)", true);
    mBox->Refresh();
    mSystem.getHooks().wordFilter = nullptr;
    // The texts "ba" and "d ok" are filtered as one; the link is not a text.
    EXPECT_EQ(mBox->GetPureText(), "**bad* ok");
    EXPECT_EQ(mBox->GenerateAllPureText(), "**[bad]* ok");
}

TEST_F(Chat, LayoutsSetTheBoxByItsProperties) {
    mBox->setProperty("ReadOnly", "False");
    mBox->setProperty("MaxTextLength", "12");
    mBox->setProperty("ForceVertScrollbar", "True");
    mBox->setProperty("LineSpace", "4");
    Append(R"(<T t="a"/>)");
    EXPECT_FALSE(mBox->isReadOnly());
    EXPECT_EQ(mBox->getMaxTextLength(), 12u);
    // One line needs no bar; it shows because of the forced setting.
    EXPECT_TRUE(mBox->getVertScrollbar()->isVisible());
    EXPECT_EQ(mBox->GetExtendSize().height, kBlockHeight + 4);
}

TEST_F(Chat, TheWheelAndAFingerSlideScrollTheHistory) {
    for (int i = 0; i < 20; ++i) Append("<T t=\"line\"/><B/>");
    Scrollbar& bar = *mBox->getVertScrollbar();
    const float end = bar.getDocumentSize() - bar.getPageSize();
    ASSERT_GT(end, 0);
    // Each append leaves the view at the end, so the wheel below starts from there.
    EXPECT_EQ(bar.getScrollPosition(), end);
    mSystem.injectMousePosition(100, 50);
    mSystem.injectMouseWheelChange(1);
    // A positive wheel change goes back in the history, one step for one notch.
    EXPECT_EQ(bar.getScrollPosition(), end - bar.getStepSize());

    // The slide is injected after a drag has begun on the box, as a finger on the screen would do
    // it.
    mSystem.injectMouseDrag(kGestureBegan, 100, 50, 0, 0);
    EXPECT_TRUE(mSystem.injectMouseSlide(100, 50, 0, 400));  // the finger flicks down
    Advance(2);
    EXPECT_LT(bar.getScrollPosition(), end - bar.getStepSize()) << "the slide glides towards the top";

    // Without the bars following the content, a slide scrolls nothing.
    mBox->SetSlide(false);
    const float before = bar.getScrollPosition();
    EXPECT_FALSE(mSystem.injectMouseSlide(100, 50, 0, -400));
    Advance(2);
    EXPECT_EQ(bar.getScrollPosition(), before);
}

TEST_F(Chat, AHistoryAnimatesTheEmotionsItDrewAndAnInputLineAllOfThem) {
    for (int i = 0; i < 30; ++i) Append("<E e=\"1\"/><T t=\"line\"/><B/>");
    // Counts the emotions whose clock has moved on. The cast gives null for the texts and breaks
    // among them.
    const auto movedEmotions = [this] {
        size_t moved = 0;
        for (size_t i = 0; i < mBox->getFormattedComponents().size(); ++i) {
            const auto* emotion = dynamic_cast<const RichEditboxEmotionComponent*>(mBox->getComponent(i));
            if (emotion && emotion->GetElapseTime() > 0) ++moved;
        }
        return moved;
    };
    // The first time pulse draws the box, the later ones move what it drew.
    Advance(0.5f);
    const size_t drawn = dynamic_cast<const SkinRichEditbox&>(*mBox->getWindowRenderer()).getDrawnLineCount();
    // Each line holds exactly one emotion, so the number of lines drawn is also the number of
    // emotions that should have moved.
    EXPECT_EQ(movedEmotions(), drawn);

    mBox->setReadOnly(false);
    mBox->Refresh();
    Advance(0.5f);
    EXPECT_EQ(movedEmotions(), 30u);
}

TEST_F(Chat, AScrolledHistoryDrawsOnlyTheLinesOnView) {
    for (int i = 0; i < 500; ++i) Append("<T t=\"line " + std::to_string(i) + "\"/><B/>");
    Scrollbar* bar = mBox->getVertScrollbar();
    EXPECT_TRUE(bar->isVisible());
    bar->setScrollPosition(bar->getDocumentSize() / 2);
    Render();
    const auto& renderer = dynamic_cast<const SkinRichEditbox&>(*mBox->getWindowRenderer());
    // Four whole lines fit. A scroll position between two lines adds a cut one at either edge, so
    // up to six may be drawn, but not the other hundreds.
    EXPECT_LE(renderer.getDrawnLineCount(), 6u);
    EXPECT_GE(renderer.getDrawnLineCount(), 4u);
}

}  // namespace
}  // namespace Gui

namespace Gui {
namespace {

/// The chat input line: editable, with emotions up to 60.
class ChatInput : public Chat {
protected:
    // The tap makes the box the keyboard target, without which Type and PressKey would not reach
    // it.
    ChatInput() {
        mBox->setReadOnly(false);
        mSystem.setMaxEmotionId(60);
        Tap(*mBox);
    }
};

TEST_F(ChatInput, TypedCodesBecomeEmotionsOnceTheyCanGrowNoLonger) {
    enum class Then { Nothing, Enter, NewColours };
    struct Case {
        const char* typed;
        Then then;
        std::vector<std::string> components;
    };
    // With 60 as the highest emotion, "#5" could still become "#50", so it stays text until Enter
    // or new colours end it. "#75" is too high, so the 7 becomes an emotion at once and the 5
    // stays text. In the long run the first 9 goes the same way, since 99 is above 60.
    const std::vector<Case> cases = {
        {"hi #5", Then::Nothing, {"T|hi #5|FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF"}},
        {"hi #5", Then::Enter, {"T|hi |FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF", "E|5"}},
        {"hi #5", Then::NewColours, {"T|hi |FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF", "E|5"}},
        {"#75", Then::Nothing, {"E|7", "T|5|FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF"}},
        // A long run cannot overflow; the rest wraps onto a second line as it is typed.
        {"#99999999999999999999999x",
         Then::Nothing,
         {"E|9", "T|99999999999999999999|FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF",
          "T|99x|FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF"}},
    };
    for (const Case& c : cases) {
        mBox->Clear();
        // An earlier case may have left red as the colour for typing, and Clear is not relied on
        // to undo that.
        mBox->SetColourRect(ColourRect(colour(0xFFFFFFFF)));
        Type(c.typed);
        if (c.then == Then::Enter) PressKey(Key::Return);
        if (c.then == Then::NewColours) mBox->SetColourRect(ColourRect(colour(0xFFFF0000)));
        EXPECT_EQ(Components(), c.components) << c.typed;
    }
}

TEST_F(ChatInput, WhatIsTypedOrInsertedTellsTheScriptsThatTheTextChanged) {
    int changes = 0;
    mBox->subscribeEvent(Window::EventTextChanged, [&changes](const EventArgs&) {
        ++changes;
        return true;
    });
    Type("ab");
    EXPECT_EQ(changes, 2);
    mBox->InsertLinkTextInCarat("link", ColourRect(colour(0xFFFFFF00)));
    // A link inserted at once counts as a single change, however many letters it has; typed
    // characters count one by one.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(mBox->GetPureText(), "ablink");
}

TEST_F(ChatInput, BackspaceTakesACharacterOrAWholeLink) {
    EXPECT_EQ(mSystem.getKeyboardTargetWindow(), mBox);
    Append(R"(<T t="ab"/><L t="link"/>)");
    // The caret is put behind the link before typing. The first Backspace takes the "c", the
    // second the link as a whole, and the third only the "b".
    mBox->SetCaratEnd();
    Type("c");
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(mBox->GenerateAllPureText(), "ab");
    PressKey(Key::Backspace);
    EXPECT_EQ(mBox->GenerateAllPureText(), "a");
}

TEST_F(ChatInput, AFullBoxRefusesAnEmotionButTakesTwoCharacters) {
    mBox->setMaxTextLength(10);
    Type("abcdefgh");
    mBox->InserEmotionInCarat(3);
    // Two places are left of ten. They do not suffice for an emotion, but they do for the two
    // characters that follow.
    EXPECT_EQ(mBox->GetEmotionNum(), 0u);
    mBox->InsertTextInCarat("ij", ColourRect(colour(0xFFFFFFFF)));
    EXPECT_EQ(mBox->GenerateAllPureText(), "abcdefghij");
}

TEST_F(ChatInput, DeletingASelectionAcrossRunsKeepsTheirOuterEnds) {
    Append(R"(<T t="abcd"/><L t="link"/><T t="efgh" c="FFFF0000"/>)");
    const size_t last = mBox->GetComponentCount() - 1;
    // A position is a component's index and a character offset within it. The box puts the two
    // ends in order itself, so the start reads back as the earlier one.
    mBox->setSelection({last, 2}, {0, 2});  // given back to front
    EXPECT_EQ(mBox->getSelectionStartPos(), (CaratPos{0, 2}));
    // "cd", the four letters of the link and "ef". The brackets in the generated text are not part
    // of the length.
    EXPECT_EQ(mBox->getSelectionLength(), 2u + 4u + 2u);
    EXPECT_EQ(mBox->GenerateSelectPureText(), "cd[link]ef");
    PressKey(Key::Delete);
    EXPECT_EQ(Components(), (std::vector<std::string>{"T|ab|FFFFFFFF,FFFFFFFF,FFFFFFFF,FFFFFFFF",
                                                      "T|gh|FFFF0000,FFFF0000,FFFF0000,FFFF0000"}));
    EXPECT_EQ(mBox->getCaratPos(), (CaratPos{0, 2}));
    // Within one run, and a whole run.
    mBox->setSelection({1, 0}, {1, 1});
    PressKey(Key::Backspace);
    EXPECT_EQ(mBox->GenerateAllPureText(), "abh");
    mBox->setSelection({0, 0}, {0, 2});
    Type("z");
    EXPECT_EQ(mBox->GenerateAllPureText(), "zh");
}

TEST_F(ChatInput, ShiftAndTheArrowsSelectFromWhereTheyStarted) {
    Type("hello");
    Watch(mBox, {RichEditbox::EventTextSelectionChanged});
    // Shift is held through both arrow presses and let go only afterwards. Each press changes the
    // selection and raises one event, which makes two.
    mSystem.injectKeyDown(Key::LeftShift);
    PressKey(Key::ArrowLeft);
    PressKey(Key::ArrowLeft);
    mSystem.injectKeyUp(Key::LeftShift);
    EXPECT_EQ(mBox->GenerateSelectPureText(), "lo");
    EXPECT_EQ(TakeEvents().size(), 2u);
    // An arrow without Shift drops the selection.
    PressKey(Key::ArrowLeft);
    EXPECT_EQ(mBox->getSelectionLength(), 0u);
    // Delete takes the character after the caret; at the end, nothing.
    PressKey(Key::Delete);
    EXPECT_EQ(mBox->GenerateAllPureText(), "helo");
    mBox->SetCaratEnd();
    PressKey(Key::Delete);
    EXPECT_EQ(mBox->GenerateAllPureText(), "helo");
}

// The clipboard of the test, outside any function so that the copy and paste hooks can both reach
// it without a capture.
String gClipboard;

TEST_F(ChatInput, CopyAndPasteGoThroughTheApplicationsHooks) {
    mBox->HandlePasteFromClipBord();  // no hooks: nothing
    ApplicationHooks& hooks = mSystem.getHooks();
    hooks.copyToClipboard = [](const String& text) { gClipboard = text; };
    hooks.pasteFromClipboard = [](String& text) { text = gClipboard; };
    Type("say #3 hi");
    PressKey(Key::Return);
    // The last component is " hi", so offset 3 is its end and the selection covers everything.
    mBox->setSelection({0, 0}, {mBox->GetComponentCount() - 1, 3});
    mBox->HandleCopyToClipBord();
    EXPECT_EQ(gClipboard, "say #3  hi");  // an emotion reads as its code and a space
    mBox->SetCaratEnd();
    // The selection still covers the whole text, and what is entered replaces a selection, so it
    // has to go before pasting.
    mBox->clearSelection();
    mBox->HandlePasteFromClipBord();
    // The pasted "#3 " turns into an emotion again, and both spaces behind the code stay text.
    // Together with the space that the emotion itself writes there are now three, so each copy and
    // paste adds one.
    EXPECT_EQ(mBox->GenerateAllPureText(), "say #3  hisay #3   hi");
    hooks.copyToClipboard = nullptr;
    hooks.pasteFromClipboard = nullptr;
}

TEST_F(ChatInput, InsertedLinksGoInAtTheCaretAndRefuseAFullBox) {
    Type("ab");
    mBox->setCaratPos(0, 1);
    mBox->InsertNameLinkInCarat(-6000000000123, "Ann", 2);
    mBox->InsertGoToTextInCarat("inn", ColourRect(colour(0xFF00FF00)));
    mBox->InsertBreakInCarat();
    mBox->InsertTipsLinkInCarat("", "", 0, 1, 1, 0, 0, 0, 0, 0, colour(0xFFFFFFFF));  // no text: nothing
    // Each insertion leaves the caret behind what it put in, so the pieces stand in the order of
    // the calls, between "a" and "b". The break has no text but is the fifth component.
    EXPECT_EQ(mBox->GenerateAllPureText(), "aAnninnb");
    EXPECT_EQ(mBox->GetComponentCount(), 5u);
    // Removing the name link leaves the caret on its character.
    mBox->setCaratPos(4, 1);
    // A position inside a component is enough to remove all of it. The caret stood in component 4,
    // which moves down to 3, while its offset stays 1.
    mBox->RemoveComponentByPos({1, 1});
    EXPECT_EQ(mBox->GenerateAllPureText(), "ainnb");
    EXPECT_EQ(mBox->getCaratPos(), (CaratPos{3, 1}));

    // The limit is set to what the box already holds, so there is no place left for even one more
    // character.
    mBox->setMaxTextLength(mBox->GetCharCount());
    Watch(mBox, {RichEditbox::EventEditboxFull});
    mBox->InsertLinkTextInCarat("more", colour(0xFFFFFFFF));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Chat:EditboxFullEvent"});
    EXPECT_EQ(mBox->GenerateAllPureText(), "ainnb");
}

TEST_F(ChatInput, ASingleLineKeepsItsCaretOnViewAndOnlyTheKeyboardTargetShowsIt) {
    mBox->setWordWrapping(false);
    auto& renderer = dynamic_cast<SkinRichEditbox&>(*mBox->getWindowRenderer());
    const auto caretQuads = [this] {
        Render();
        size_t count = 0;
        // The caret is told apart by its width of 2; the blocks of the text are 10 wide.
        for (const RecordedQuad& quad : QuadsOf(*mBox)) count += quad.area.getWidth() == 2 ? 1 : 0;
        return count;
    };
    Type("abcdefghijklmnopqrstuvwxy");  // 250 pixels in an area of 200, with a caret 2 wide
    EXPECT_EQ(caretQuads(), 1u);
    EXPECT_FLOAT_EQ(renderer.GetLastTestOffest(), 200 - 250 - 2);
    // Character 10 lies at 100 - 52 = 48, inside the 200 pixels on view.
    mBox->setCaratPos(0, 10);  // still on view: the text stays where it is
    Render();
    EXPECT_FLOAT_EQ(renderer.GetLastTestOffest(), 200 - 250 - 2);
    mBox->setCaratPos(0, 2);  // left of the view: the text moves right to show it
    Render();
    // The caret at character 2 is 20 pixels into the text, and an offset of -20 puts it exactly on
    // the left edge: the text moves no further than it must.
    EXPECT_FLOAT_EQ(renderer.GetLastTestOffest(), -20);
    mBox->SetCaratEnd();
    // Seventeen letters are left, 170 pixels and the caret, so nothing has to be shifted any more.
    for (int i = 0; i < 8; ++i) PressKey(Key::Backspace);
    Render();
    EXPECT_FLOAT_EQ(renderer.GetLastTestOffest(), 0) << "the text fits again";
    mSystem.setKeyboardTargetWindow(nullptr);
    // Asks for a new drawing, so the count cannot come from quads made while the box still had the
    // keyboard.
    mBox->invalidate();
    EXPECT_EQ(caretQuads(), 0u);
}

TEST_F(ChatInput, ATapOnASingleLineMovedSidewaysFindsTheCharacterShownThere) {
    mBox->setWordWrapping(false);
    Type("abcdefghijklmnopqrstuvwxy");  // 250 pixels in an area of 200: the text moves 52 to the left
    Render();
    // The area's left edge shows pixel 52 of the text, so the tap is at 53. "f" covers 50 to 60,
    // and 53 is nearer to its front edge, which is position 5.
    Tap({8 + 1, 6 + 10});  // on the area's left edge, in the first half of "f"
    EXPECT_EQ(mBox->getCaratPos(), (CaratPos{0, 5}));
}

TEST_F(ChatInput, TextMakesRoomForTheBarThatItBringsOn) {
    // Four lines of twenty fit; the fifth brings the bar on, and the text area narrows to eighteen.
    Type(String(81, u'a'));
    ASSERT_TRUE(mBox->getVertScrollbar()->isVisible());
    EXPECT_EQ(mBox->getLine(0).count, 1u);
    EXPECT_EQ(mBox->GetLineSize(0).width, 18 * kBlockAdvance);
    EXPECT_EQ(mBox->GetLineCount(), 5u);
}

TEST_F(ChatInput, TheSelectionIsDrawnBehindTheSelectedCharacters) {
    Type("abcdef");
    mBox->setSelection({0, 1}, {0, 3});
    Render();
    // The selection brush "White" covers two characters, from the second.
    const std::vector<std::string> pictures = PicturesOf(*mBox);
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "White"), 1);
    std::vector<float> widths;
    for (const RecordedQuad& quad : QuadsOf(*mBox)) {
        // The brush takes its colour from the selection, so the colour singles out its quads. A
        // single quad two blocks wide is expected, not one for each character.
        if (quad.colours.topLeft == colour(0xFF607FFF)) widths.push_back(quad.area.getWidth());
    }
    EXPECT_EQ(widths, std::vector<float>{2 * kBlockAdvance});
}

// The hint and the typed text use the same block font, so both are found by the same width, and
// only their colour tells them apart.
class HintBox : public DefaultLookTest {
protected:
    HintBox() {
        mBox->setFont(&mBlock);
        mBox->setHintFont("Block");
        mBox->setHintText("say");
        Tap(*mBox);
    }
    /// The colours of the text quads drawn.
    std::vector<std::string> TextColours() {
        Render();
        std::vector<std::string> colours;
        for (const RecordedQuad& quad : QuadsOf(*mBox)) {
            // One entry for each character drawn; the thinner caret is left out by its width.
            if (quad.area.getWidth() == kBlockAdvance) colours.push_back(Hex(quad.colours.topLeft));
        }
        return colours;
    }

    Font& mBlock = AddBlockFont();
    HintEditbox* mBox = Add<HintEditbox>("DefaultLook/HintEditbox", "Hint", {0, 0, 216, 40});
};

TEST_F(HintBox, TheHintShowsInItsColourWhileTheBoxIsEmpty) {
    const std::string hint = "FF8C8577", normal = "FFF4EBD3";
    EXPECT_EQ(TextColours(), (std::vector<std::string>(3, hint)));
    mBox->setHintText("chat");  // a new hint replaces the old one
    // Four quads, one for each letter of "chat". Seven would mean that the old "say" was still
    // drawn.
    EXPECT_EQ(TextColours(), (std::vector<std::string>(4, hint)));
    Type("a");
    EXPECT_EQ(TextColours(), (std::vector<std::string>{normal}));
    PressKey(Key::Backspace);
    EXPECT_EQ(TextColours(), (std::vector<std::string>(4, hint)));
    mBox->setHintFont("NoSuchFont");
    // A name that no font has leaves the earlier hint font in place.
    EXPECT_EQ(mBox->getHintFont(), &mBlock);
}

TEST_F(HintBox, TheClearButtonShowsAtATouchAndEmptiesTheBox) {
    Window& clear = *mBox->getClearButton();
    Type("abc");
    EXPECT_TRUE(clear.isVisible());
    Tap(clear);
    EXPECT_FALSE(clear.isVisible());
    EXPECT_EQ(mBox->GetCharCount(), 0u);
}

class Tip : public DefaultLookTest {
protected:
    Tip() {
        mTip->setText("<T t=\"Saved\"/>");
        Watch(mTip, {MessageTip::EventStartFade});
    }
    // Looks the tip up by name and never through mTip, because a tip destroys itself and the
    // pointer is then no longer valid.
    bool Alive() { return mWindows.isWindowPresent("Tip"); }

    MessageTip* mTip = Add<MessageTip>("DefaultLook/MessageTip", "Tip", {0, 0, 320, 20});
};

TEST_F(Tip, ATipFadesInStaysAndGoesOfItself) {
    mTip->SetTipsType(1);
    EXPECT_EQ(mTip->getRichEditbox()->GenerateAllPureText(), "Saved");
    // The alpha is near one half after a tenth of a second, with enough tolerance for the steps in
    // which time advances.
    Advance(0.1f);
    EXPECT_NEAR(mTip->getAlpha(), 0.5f, 0.11f);
    Advance(0.92f);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Tip:StartFade"});
    // Based at half height it does not rise.
    EXPECT_EQ(mTip->getYPosition(), UDim(0.5f, 0));
    // Just over two seconds have now passed in all, and the fade that began after about one is
    // over.
    Advance(1.0f);
    EXPECT_FALSE(Alive());
    Render();  // and it is freed
}

TEST_F(Tip, ASystemTipLivesFourSecondsAndIgnoresTouches) {
    mTip->SetTipsType(2);
    Tap(*mTip);
    // The two steps lie on either side of four seconds: 3.9 and then 4.1.
    Advance(3.9f);
    EXPECT_TRUE(Alive());
    Advance(0.2f);
    EXPECT_FALSE(Alive());
}

TEST_F(Tip, AOneLineTipGoesAtATouch) {
    mTip->SetTipsType(1);
    Tap(*mTip);
    // No time passes between the tap and this check, so a touch removes the tip at once, without
    // waiting for a fade.
    EXPECT_FALSE(Alive());
}

}  // namespace
}  // namespace Gui
