/*
 * Checks the XML library from both ends. The writing tests build a tree through CFileWriter and
 * CONode, save it to mounted or native paths, and compare the result with raw bytes, with Python's
 * parser and with OutlineOfDocument. The others parse short strings into XmlDocument, edit or
 * infer a schema from them, and compare the text that TextOf returns. Expected strings are exact,
 * so attribute order, tabs and CR LF line ends all count.
 */
#include <gtest/gtest.h>

#include "pfs/MemoryFiles.h"
#include "support/pfs/MountedRoot.h"
#include "support/platform/RunCommand.h"
#include "support/xml/Outline.h"
#include "xml/StringHelper.h"
#include "xml/XMLIO.h"
#include "xml/text/XmlSchema.h"

using namespace XMLIO;
using namespace std::string_literals;
using textxml::XmlDocument;
using textxml::XmlNode;
using textxml::XmlSchema;

namespace {

// Starting at depth -1 puts the document's children at column zero: the expected texts below show
// the root element without a tab and its children with one.
std::string TextOf(const XmlDocument& document) {
    std::string text;
    document.writeNode(text, -1);
    return text;
}

}  // namespace

TEST(XmlWriting, AnotherParserReadsWhatIsSaved) {
    CFileWriter writer;
    CONode root = writer.GetRootNode(), item = writer.CreateElement(root, "item");
    root.SetAttribute("text", "replaced");
    root.SetAttribute("int", -5);
    // Setting a name again replaces the value but keeps its place, so text still comes before int
    // in the expected outline.
    root.SetAttribute("text", "<\"é'&中😀>");
    item.SetAttribute("big", 5'000'000'000LL);
    item.SetAttribute("unsigned", ~0u);
    // 2 to the power 100 is exact in binary floating point, so all 31 digits of the expected text
    // are determined.
    item.CreateSubElement("real").SetAttribute("wide", 0x1p100);

    MountedRoot files;
    ASSERT_EQ(writer.Save("/new/a.xml"), kOk);
    ASSERT_EQ(writer.SaveNative(files.Path("b.xml")), kOk);
    EXPECT_EQ(files.Read("/b.xml"), files.Read("/new/a.xml"));

    // Prints tag[attributes](children), leaving out the parentheses for a childless element.
    // Writing encoded bytes to stdout.buffer keeps the locale from altering the non-ASCII
    // characters.
    const std::string script = files.Write("/outline.py", R"py(
import sys, xml.etree.ElementTree as tree
def outline(e):
    children = ' '.join(map(outline, e))
    return e.tag + '[' + ' '.join(f'{k}={v}' for k, v in e.items()) + ']' + (children and f'({children})')
sys.stdout.buffer.write(outline(tree.parse(sys.argv[1]).getroot()).encode())
)py");
    const std::string expected =
        "data[text=<\"é'&中😀> int=-5](item[big=5000000000 unsigned=4294967295]"
        "(real[wide=1267650600228229401496703205376.000000]))";
    EXPECT_EQ(RunCommand("python3 " + script + ' ' + files.Path("b.xml")).output, expected);
    EXPECT_EQ(OutlineOfDocument(files.Read("/b.xml")), expected);
}

TEST(XmlWriting, TextIsMarkedLittleEndianUtf16) {
    CFileWriter writer;
    writer.GetRootNode();
    PFS::CDataFile file;
    ASSERT_EQ(writer.Save(file), kOk);
    // The s suffix keeps the embedded zero bytes; a plain literal would end after the first '<'.
    // FF FE is the byte order mark, and each character follows with its low byte first.
    EXPECT_EQ(file.GetImage().View(), "\xFF\xFE<\0d\0a\0t\0a\0/\0>\0\r\0\n\0"s);
}

TEST(XmlWriting, FailuresAreReportedAndDestroyNothing) {
    MountedRoot files;
    files.Write("/old.xml", "<old/>");
    CFileWriter writer;
    CONode root = writer.GetRootNode(), unbound;
    EXPECT_FALSE(unbound.SetAttribute("a", 1));
    EXPECT_FALSE(unbound.CreateSubElement("a", root));

    PFS::CImageFile readOnly;
    EXPECT_EQ(writer.Save(readOnly), kFailed);
    EXPECT_EQ(writer.Save("/old.xml/below.xml"), kFailed);
    // On Linux this device opens normally and then refuses every write for lack of space, so the
    // error must be noticed after opening.
    EXPECT_EQ(writer.SaveNative("/dev/full"), kFailed);

    // B2 is a continuation byte with no lead byte, so the text cannot be converted to UTF-16. Save
    // must fail before it touches the existing file, which the last check reads back.
    root.SetAttribute("name", "not UTF-8: \xB2\xE2");
    EXPECT_EQ(writer.Save("/old.xml"), kFailed);
    EXPECT_EQ(files.Read("/old.xml"), "<old/>");
}

TEST(XmlDocument, IsSearchedEditedAndWrittenBack) {
    XmlDocument document;
    ASSERT_TRUE(document.OpenString(R"(<r on="TRUE" hex="1f" word="x"><!--n--><a i="1"/><b>&amp;</b><a i="2"/></r>)"));
    XmlNode& root = *document.findChild("r");
    EXPECT_TRUE(root.readAttributeAsBool("on"));
    // The default stands in only for an absent attribute: "x" is present, so it reads as false
    // here and as 0 below, not as 7.
    EXPECT_FALSE(root.readAttributeAsBool("word", true));
    EXPECT_EQ(root.readAttributeAsHex("hex"), 31u);
    EXPECT_EQ(root.readAttributeAsInt("word", 7), 0);
    EXPECT_EQ(root.readAttributeAsFloat("absent", 7), 7);
    EXPECT_EQ(root.getChildCount("a"), 2u);

    // The iterator carries the search position from one call to the next, so findFirstChild has to
    // set it before findNextChild can go on.
    XmlNode::Iterator position;
    EXPECT_EQ(root.findFirstChild("a", position)->readAttributeAsInt("i"), 1);
    const XmlNode* last = root.findNextChild("a", position);
    EXPECT_EQ(root.findNextChild("a", position), nullptr);

    root.removeChild(last);
    // The document is not a child of root, so this changes nothing. Four children less one, plus
    // c, with d refused, leaves the four counted below.
    root.removeChild(&document);
    root.removeAttribute(root.findAttribute("on"));
    root.addAttribute("real", 0.1f);
    root.addChild("c")->setString("<");
    EXPECT_EQ(root.addChild("d", textxml::DOCUMENT), nullptr);
    EXPECT_EQ(root.getChildCount(), 4u);
    EXPECT_EQ(TextOf(document),
              "<r hex=\"1f\" word=\"x\" real=\"0.1\">\r\n\t<!--n-->\r\n\t<a i=\"1\"/>\r\n\t<b>&amp;</b>\r\n"
              "\t<c>&lt;</c>\r\n</r>\r\n");
}

TEST(XmlEntities, AreReplacedOnceAndCounted) {
    std::string text;
    EXPECT_EQ(StringHelper::EscapeXml("<a b=\"&lt;\">'", text), 6);
    EXPECT_EQ(text, "&lt;a b=&quot;&amp;lt;&quot;&gt;&apos;");
    // One pass only: "&amp;lt;" becomes "&lt;" and is not decoded further. The numeric reference
    // and the unterminated "&amp" stay as they are and are not counted.
    EXPECT_EQ(StringHelper::UnescapeXml((text + "&#38;&amp").c_str(), text), 6);
    EXPECT_EQ(text, "<a b=\"&lt;\">'&#38;&amp");
}

TEST(XmlSchema, GuessesTypes) {
    const struct {
        const char* text;
        const char* type;
    } cases[] = {{"true", "bool"}, {"TRUE", "string"}, {"", "string"},      {"-12", "int"},    {"(12)", "int"},
                 {"-.5", "float"}, {"(1.5)", "float"}, {"1.2.3", "string"}, {"1,2", "string"}, {"--1", "string"}};
    for (const auto& c : cases) EXPECT_STREQ(XmlSchema::guessType(c.text), c.type) << c.text;
}

TEST(XmlSchema, IsInferredFromASampleAndTurnedIntoRecords) {
    XmlDocument sample;
    ASSERT_TRUE(sample.OpenString(R"(<menu id="1"><entry>2.5</entry><entry>3</entry><menu title="x"/></menu>)"));
    XmlSchema schema;
    ASSERT_TRUE(schema.constructFromXml(sample));
    // 2.5 and 3 together make entry a float, and its repetition makes it multiple. The inner menu
    // is marked recursive, and its title joins the outer menu's members.
    EXPECT_EQ(TextOf(schema),
              "<!--xml data schema-->\r\n<menu>\r\n\t<id type=\"int\" attribute=\"true\"/>\r\n"
              "\t<entry type=\"float\" multiple=\"true\"/>\r\n\t<menu recursive=\"true\"/>\r\n"
              "\t<title type=\"string\" attribute=\"true\"/>\r\n</menu>\r\n");

    // The added default reaches the generated constructor as id(4).
    schema.findChild("menu")->findChild("id")->addAttribute("default", 4);
    std::string header, source;
    XmlSchema::generateCodeForNode(schema, header, source);
    for (const char* line :
         {"struct Menu {", "    int                      id;", "    Fennibar::CVector<float> entries;",
          "Menu::Menu() : id(4), menu(nullptr), title(L\"\") {}", "    delete menu;",
          "    if (menu) menu->write(node->addChild(\"menu\"));"}) {
        EXPECT_NE((header + source).find(line + "\n"s), std::string::npos) << line << " is not in\n"
                                                                           << header << source;
    }

    // Attributes and child elements share one set of names in a schema, so an attribute b beside
    // an element b is refused.
    ASSERT_TRUE(sample.OpenString(R"(<a b="1"><b/></a>)"));
    EXPECT_FALSE(schema.constructFromXml(sample));
}
