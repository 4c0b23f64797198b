/*
 * Checks the XML reader on its two kinds of input, marked-up text and a binary octet form, which
 * give the same node tree. Helpers build the input bytes; the tests open them with CFileReader and
 * compare an outline of the tree, a return code, or values read through CINode handles. An octet
 * document is a magic number, a dictionary of strings, and node records, parent before children,
 * that refer to strings by number. Later tests cover failure messages, number conversion, and
 * writing a tree back as octets or text.
 */
#include <gtest/gtest.h>

#include "pfs/XBuffer.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/xml/Outline.h"
#include "xml/CFileReader.h"
#include "xml/octets/MemoryModel.h"

using namespace XMLIO;
using namespace std::string_literals;
using Names = std::vector<std::string>;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;

/// An octet document from its dictionary and the numbers of its node records, each below 128 or kNone.
std::string Octets(const Names& dictionary, const std::vector<uint32_t>& numbers) {
    // Lengths and counts are written in the one-byte form, so a string may have at most 62 bytes:
    // 2 * 62 + 2 = 126. The extra two bytes are its terminator.
    std::string bytes = "\x89\xAB\xCD\xEF"s + char(dictionary.size());
    for (const std::string& text : dictionary) {
        bytes += char(2 * text.size() + 2);
        // Each UTF-8 byte becomes a two-byte unit, low byte first. "é&" has three bytes, so it
        // takes four units with its terminator, 8 bytes in all.
        for (const char c : text + '\0') bytes += {c, '\0'};
    }
    // A record holds kind, name, text, attribute count, a name and value for each attribute, and
    // child count. So 0, 0, kNone, 1, 1, 2, 0 is an element named by string 0, without text, whose
    // attribute 1 has the value of string 2, and without children.
    for (const uint32_t number : numbers)
        bytes += number == kNone ? "\xE0\xFF\xFF\xFF\xFF"s : std::string(1, char(number));
    return bytes;
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    // The byte order mark goes first and comes out as FF FE or FE FF. An emoji is two units, and
    // each is put in byte order on its own.
    for (const char16_t unit : u"\uFEFF" + std::u16string(text)) {
        bytes += {char(bigEndian ? unit >> 8 : unit), char(bigEndian ? unit : unit >> 8)};
    }
    return bytes;
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

int Open(CFileReader& reader, const std::string& bytes) {
    return reader.OpenData(bytes.data(), unsigned(bytes.size()));
}

}  // namespace

TEST(XmlReading, EveryFormOfADocumentGivesTheSameTree) {
    const std::string utf8 = R"(<?xml version="1.0"?><r a="é&amp;" b="中😀"><e/><t>x&lt;y</t></r>)";
    const std::u16string utf16 = uR"(<?xml version="1.0"?><r a="é&amp;" b="中😀"><e/><t>x&lt;y</t></r>)";
    const std::string octets = Octets({"r", "a", "é&", "b", "中😀", "e", "t", "x<y"},
                                      {0, 0,     kNone, 2, 3, 4, 1, 2, 2,  // r, with b stored before a
                                       0, 5,     kNone, 0, 0,              // e
                                       0, 6,     kNone, 0, 1,              // t
                                       1, kNone, 7,     0, 0});            // its text
    // An odd byte after UTF-16 text and whatever follows the last octet record are ignored.
    for (const std::string& form :
         {utf8, "\xEF\xBB\xBF" + utf8, Utf16(utf16, false), Utf16(utf16, true) + 'x', octets, octets + "ignored"}) {
        EXPECT_EQ(OutlineOfDocument(form), "r[a=é& b=中😀](e t('x<y'))");
    }
}

/// The reader parses a copy of its own: what it was handed is left as it was, and may go at once.
TEST(XmlReading, OpenedBytesAreNeitherWrittenNorKept) {
    const std::string text = R"(<r a="x&amp;y"><e b="1">text</e></r>)";
    for (const std::string& form : {text, Octets({"r", "a", "x&y"}, {0, 0, kNone, 1, 1, 2, 0})}) {
        std::string bytes = form;
        CFileReader reader;
        ASSERT_EQ(Open(reader, bytes), kOk);
        EXPECT_EQ(bytes, form);
        // If the reader still pointed into the caller's bytes, these would show up in the outline.
        std::fill(bytes.begin(), bytes.end(), '<');
        EXPECT_EQ(Outline(reader.GetRootNode()), form == text ? "r[a=x&y](e[b=1]('text'))" : "r[a=x&y]");
    }
}

TEST(XmlReading, TextIsReadLeniently) {
    // End tags close the innermost element whatever their name. Text survives only directly before
    // an end tag; before a child or a comment it is lost. Attributes need double quotes, and a '>'
    // ends the tag even inside them. Each "<!" label counts as a comment, cut by three characters
    // in front, '!' included, and two at the end, so "![CDATA[xy]]" leaves "DATA[xy".
    const struct {
        const char* text;
        // An outline is a name, its attributes in square brackets and its children in round ones,
        // with text in quotes and other nodes as their kind in angle brackets. A repeated
        // attribute is listed twice, but both show the first value. Entities are decoded once, in
        // names too, so "&amp;lt;" gives "&lt;"; numeric and unfinished ones stay as written.
        const char* outline;
    } cases[] = {
        {"<a></b>", "a('')"},
        {"<a> x </a>", "a(' x ')"},
        {"<a>lost<b/>lost<c />lost</a>", "a(b c)"},
        {"<a>lost<?pi?>kept</a>", "a('kept')"},
        {"<!-- first --><a/><second/>", "a"},
        {"<a><!-- <b> &lt; -->lost</a>", "a(<-1> <b> &lt; )"},
        {"<a><!----></a>", "a(<-1>)"},
        {"<a><![CDATA[xy]]><!中文字符串></a>", "a(<-1>DATA[xy <-1>字)"},
        {"<a\r\n\tz=\"1\"\r\n\tb\n=\n\"2\"\n/>", "a[z=1 b=2]"},
        {"<a b \"1\"c=\"2\" b=\"3\"/>", "a[b=1 c=2 b=1]"},
        {"<a b='1' c=2></a>", "a('')"},
        {"<a b=\"1\" c=\"x>y\"/></a>", "a[b=1]('y\"/>')"},
        {"<a b=\"</'\"/>", "a[b=</']"},
        {"<a b=\"&quot;&apos;&amp;lt;&gt;&#65;&am\">&lt;&l</a>", "a[b=\"'&lt;>&#65;&am]('<&l')"},
        {"<a&amp;b c&gt;=\"\"/>", "a&b[c>=]"},
        {"<a/><><b>", "a"},
        {"<a/><b", "a"},
        {"<a/><!-- open <b>", "a"},
        {"no markup", "<-1>"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutlineOfDocument(c.text), c.outline) << c.text;
}

TEST(XmlReading, DamagedDocumentsAreRefusedWithTheirCode) {
    // The second string is an element record with one child, so repeating it nests elements. It
    // needs the s suffix, because a plain literal would end at its first zero byte.
    const std::string magic = "\x89\xAB\xCD\xEF", nested = "\0\0\0\0\1"s;
    const struct {
        const char* what;
        std::string bytes;
        int code;
    } cases[] = {
        {"three bytes", "<a>", kTooShort},
        {"element left open", "<a><b/>", kFailed},
        {"end tag too many", "<a/></a>", kFailed},
        {"short ! label", "<a><!中文></a>", kFailed},
        {"stray continuation byte", "<a b=\"\x80\"/>", kFailed},
        {"sequence cut short", "<a/>\xE4\xB8", kFailed},
        {"deep text", Repeated("<a>", 100'000) + Repeated("</a>", 100'000), kFailed},
        {"magic alone", magic, kBadOctets},
        {"no root", magic + '\0', kBadOctets},
        {"huge dictionary", magic + "\xE0\xFF\xFF\xFF\xFF", kBadOctets},
        {"huge string", magic + "\x01\xE0\xFF\xFF\xFF\xFE" + nested, kBadOctets},
        {"huge attribute count", Octets({}, {0, 0, 0, kNone, 0, 0, 0}), kBadOctets},
        {"huge child count", Octets({}, {0, 0, 0, 0, kNone, 0, 0, 0, 0, 0}), kBadOctets},
        {"deep octets", magic + '\0' + Repeated(nested, 100'000) + "\0\0\0\0\0"s, kBadOctets},
    };
    // One reader takes all the cases, so a refused document must not spoil the next opening.
    CFileReader reader;
    for (const auto& c : cases) EXPECT_EQ(Open(reader, c.bytes), c.code) << c.what;
    // Exactly kMaxDepth nested elements are still accepted.
    EXPECT_EQ(Open(reader, Repeated("<a>", kMaxDepth) + Repeated("</a>", kMaxDepth)), kOk);
    // The innermost record is of kind 1, a text, and may sit below the deepest element allowed.
    // The dictionary is empty, so a string number outside it is no error.
    EXPECT_EQ(Open(reader, magic + '\0' + Repeated(nested, kMaxDepth) + "\1\0\0\0\0"s), kOk);
}

TEST(XmlReading, AStringThatDoesNotParseSaysWhereAndWhy) {
    // Positions are byte offsets from the start. In the first case "</content>" closes T, so
    // content stays open. In the third "</T>" at byte 19 closes content, and the next end tag, at
    // 9 + 10 + 4 + 1 = 24, has nothing left to close. With three bytes to a tag, the 257th "<a>"
    // starts at byte 768.
    const struct {
        std::string text;
        const char* failure;
    } cases[] = {
        {R"(<content><T t="a"><E e="1"/> </content>)",
         "the element 'content' is not closed by the end; the last element opened is 'T' at byte 9"},
        {"<open>", "the element 'open' is not closed by the end"},
        {R"(<content><T t="a"/></T> </content>)", "an end tag that closes no element at byte 24"},
        {"<a><!x></a>", "a '!' label too short for a comment at byte 3"},
        {Repeated("<a>", kMaxDepth + 1), "an element nested deeper than 256 at byte 768"},
        {"<a/>", ""},
    };
    CFileReader reader;
    for (const auto& c : cases) {
        // An empty failure marks a document that must open. The last case also shows that a
        // success clears the message of the failure before it.
        EXPECT_EQ(reader.OpenString(c.text) == kOk, !*c.failure) << c.text;
        EXPECT_EQ(reader.GetFailure(), c.failure) << c.text;
    }
}

TEST(XmlReading, FilesOpenByVirtualAndNativePath) {
    LogCapture log;
    MountedRoot root;
    // Write returns the native path, which OpenNativeFile takes, while OpenFile takes the virtual
    // one.
    const std::string text = root.Write("/a.xml", "<text/>"),
                      octets = root.Write("/b.xml", Octets({"b"}, {0, 0, 1, 0, 0}));
    CFileReader reader;
    EXPECT_EQ(reader.OpenFile("/b.xml"), kOk);
    EXPECT_EQ(Outline(reader.GetRootNode()), "b");
    EXPECT_EQ(reader.OpenNativeFile(text), kOk);
    EXPECT_EQ(Outline(reader.GetRootNode()), "text");

    EXPECT_EQ(reader.OpenFile("/missing.xml"), kFailed);
    EXPECT_TRUE(log.Contains("reallyLoad from memory enter size <3"));
    // The native way refuses an octet document, which the virtual way accepts, and gives the same
    // code for a directory and a missing file.
    for (const std::string& path : {octets, root.Path(), root.Path("missing")}) {
        EXPECT_EQ(reader.OpenNativeFile(path), kBadNativeFile) << path;
    }
    CINode node;
    EXPECT_EQ(reader.OpenString("<open>"), kFailed);
    // A failed opening leaves no root, not even that of a document opened earlier.
    EXPECT_FALSE(reader.GetRootNode(node));
}

TEST(XmlReading, NumbersFallBackToTheirDefault) {
    CFileReader reader;
    ASSERT_EQ(reader.OpenString(R"(<a empty="" word="px" size=" 12px" minus="-1" big="5000000000" real="2.5e1"/>)"),
              kOk);
    const CINode node = reader.GetRootNode();
    // A value without leading digits counts as absent, and names are case-sensitive, so "Size"
    // does not find "size".
    for (const char* name : {"absent", "empty", "word", "Size"}) EXPECT_EQ(node.GetIntAttribute(name, 7), 7) << name;
    // Leading space is skipped and the unit after the digits is ignored.
    EXPECT_EQ(node.GetIntAttribute("size", 7), 12);
    // A negative value wraps: -1 becomes 2^32 - 1.
    EXPECT_EQ(node.GetUIntAttribute("minus"), 4294967295u);
    EXPECT_EQ(node.GetInt64Attribute("big"), 5000000000);
    EXPECT_EQ(node.GetFloatAttribute("real"), 25);
    EXPECT_EQ(CINode().GetFloatAttribute("real", 1.5), 1.5);
}

TEST(XmlReading, HandlesAreIndependentAndMayBeEmpty) {
    CFileReader reader;
    ASSERT_EQ(reader.OpenString("<r><a>text</a><b/><c/></r>"), kOk);
    const CINode root = reader.GetRootNode();
    std::string order;
    // The indexes jump back, repeat and overshoot, so the answer must not depend on the child
    // asked for before. Index 9 gives an empty handle, whose name adds nothing.
    for (const unsigned index : {2, 0, 1, 1, 9, 2, 1}) order += root.GetChildAt(index).GetName();
    EXPECT_EQ(order, "cabbcb");

    CINode walker = root;
    // The handle may be overwritten by its own child; the root it was copied from stays as it was.
    EXPECT_TRUE(walker.GetChildAt(0, walker));
    EXPECT_EQ(walker.GetSubText(), "text");
    EXPECT_EQ(root.GetName(), "r");
    // Asking an empty handle leaves the output untouched, whereas a missing child of a real node,
    // below, resets it.
    EXPECT_FALSE(CINode().GetChildAt(0, walker));
    EXPECT_EQ(walker.GetName(), "a");
    EXPECT_FALSE(root.GetChildAt(3, walker));
    EXPECT_EQ(walker.GetType(), kOtherNode);
}

TEST(XmlOctets, NumbersAndStringsAreDecoded) {
    // The top bits of the first byte give the length, and the high byte comes first. 0x7F stands
    // alone; 0x80 0x80 is 128 in two bytes; 0xC0 0 0 0x80 is 128 again in four; 0xFF announces
    // four more bytes that hold the whole value.
    const uint8_t numbers[] = {0x7F, 0x80, 0x80, 0xBF, 0xFF, 0xC0, 0,    0,    0x80, 0xDF,
                               1,    2,    3,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    OCTETSIO::CMemoryObject cursor(numbers);
    for (const uint32_t value : {127u, 128u, 0x3FFFu, 128u, 0x1F010203u, kNone})
        EXPECT_EQ(cursor.PopCompactUint32(), value);
    // The last 0x80 announces a second byte that is not there.
    EXPECT_THROW(cursor.PopCompactUint32(), OCTETSIO::CMemoryException);

    // High bytes, the terminator and an odd last byte are dropped; a string of one byte is empty.
    EXPECT_EQ(OutlineOfDocument("\x89\xAB\xCD\xEF\2\7x\1y\2z\3!\1?\0\0\1\0\0"s), "xy");
}

TEST(XmlOctets, AttributesAreSortedAndTheFirstOfANameWins) {
    CFileReader reader;
    // The root has the text "é" and four attributes in stored order: é="r", b="a", a without a
    // value, and b="r".
    ASSERT_EQ(Open(reader, Octets({"r", "é", "b", "a"}, {0, 0, 1, 4, 1, 0, 2, 3, 3, kNone, 2, 0, 0})), kOk);
    const CINode root = reader.GetRootNode();
    Names names{"stale"};
    root.GetAttributeNames(names);
    // The output list is replaced, not extended, and b appears once although it is stored twice.
    EXPECT_EQ(names, (Names{"a", "b", "é"}));
    EXPECT_EQ(root.GetAttribute("b"), "a");
    std::string value = "stale";
    // An attribute whose value is kNone is listed by name but has no value to give, so the call
    // returns false and empties the output.
    EXPECT_FALSE(root.GetAttribute("a", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(root.GetText(), "é");
}

TEST(XmlOctets, AreCopiedOrDumpedAsText) {
    const std::string octets =
        Octets({"r", "<&>", "#comment", "e"}, {0,     0,     1,     1, 3, 1, 6,  // r e="<&>", with text
                                               7,     0,     0,     0, 0,        // an unknown kind
                                               kNone, 2,     1,     0, 0,        // a comment
                                               2,     kNone, 1,     0, 0,        // CDATA
                                               1,     kNone, 1,     0, 0,        // text
                                               0,     3,     0,     0, 0,        // e with text
                                               0,     3,     kNone, 0, 0});      // e without
    CFileReader reader;
    ASSERT_EQ(Open(reader, octets), kOk);
    EXPECT_EQ(reader.GetRootNode().GetSubText(), "<&>");
    Zandrel::XBuffer copy;
    std::string text;
    EXPECT_EQ(reader.SaveAsOctets(copy), 1);
    EXPECT_EQ(reader.SaveAsString(text), 1);
    // Attribute values and text are escaped, while comments and CDATA are written raw. The child
    // of unknown kind leaves only its tab, hence the two before the comment. An element with text
    // and no children stays on one line; the root's own text follows its last child.
    EXPECT_EQ(
        text,
        "<r e=\"&lt;&amp;&gt;\">\r\n\t\t<!--<&>-->\r\n\t<![CDATA[<&>]]>\r\n\t&lt;&amp;&gt;\r\n\t<e>r</e>\r\n\t<e/>\r\n"
        "&lt;&amp;&gt;\r\n</r>\r\n");

    // A root whose only child is of an unknown kind can be opened but not dumped.
    ASSERT_EQ(Open(reader, Octets({"r"}, {0, 0, kNone, 0, 1, 7, 0, 0, 0, 0})), kOk);
    EXPECT_EQ(reader.SaveAsString(text), 0);
    ASSERT_EQ(reader.OpenString("<r/>"), kOk);
    // A document read as text has no octets to copy, and the refused call leaves the earlier copy
    // in the buffer, as the next check shows.
    EXPECT_EQ(reader.SaveAsOctets(copy), 0);
    EXPECT_EQ(copy.view(), octets);
}

TEST(XmlOctets, ADumpOfAbsurdSizeIsRefused) {
    // One name of half a megabyte, used by 16,000 children.
    const std::string octets = "\x89\xAB\xCD\xEF\1\xC0\x10\0\0"s + std::string(0x100000, 'n') + "\0\0\1\0\xBE\x80"s +
                               Repeated("\0\0\1\0\0"s, 16'000);
    // The length C0 10 00 00 is 0x100000 bytes, or 524,287 characters and a terminator, and the
    // child count BE 80 is 0x3E80 = 16,000.
    CFileReader reader;
    std::string text;
    ASSERT_EQ(Open(reader, octets), kOk);
    // Little more than a megabyte of input would dump to over 16,000 * 524,287 bytes, about 8.4
    // billion and more than 32 bits can count.
    EXPECT_EQ(reader.SaveAsString(text), 0);
}
