/*
 * Holds the XML layer to exact text. The attribute table is filled by hand, the serializer writes
 * into a string stream that is read once the serializer is gone, and the chained handler gets its
 * element events straight from the test, with no parser in between.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLHandler.h"
#include "gui/core/xml/XMLSerializer.h"

namespace Gui {
namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(XMLAttributes, AreIndexedInKeyOrderAndConvertedStrictly) {
    XMLAttributes attributes;
    attributes.add("width", "old");
    attributes.add("width", "12.5px");
    attributes.add("x", "1");
    attributes.add("name", "True");
    attributes.add("counter", "5000000000");
    // Shorter keys sort first, so the order is x, name, width, counter. The second "width"
    // replaced the first, which makes index 3 the last valid one.
    EXPECT_EQ(attributes.getName(0) + attributes.getName(1) + attributes.getValue(2), "xname12.5px");
    EXPECT_THROW(attributes.getName(4), InvalidRequestException);
    EXPECT_THROW(attributes.getValue("absent"), UnknownObjectException);

    // A number may be followed by other text, so "12.5px" gives 12 or 12.5, but a value without
    // leading digits throws.
    EXPECT_EQ(attributes.getValueAsInteger("width"), 12);
    EXPECT_EQ(attributes.getValueAsFloat("width"), 12.5f);
    EXPECT_EQ(attributes.getValueAsInt64("counter"), 5000000000);
    EXPECT_EQ(attributes.getValueAsInteger("absent", 7), 7);
    EXPECT_TRUE(attributes.getValueAsBool("x"));
    EXPECT_THROW(attributes.getValueAsBool("name"), InvalidRequestException);
    EXPECT_THROW(attributes.getValueAsFloat("name"), InvalidRequestException);
    EXPECT_THROW(attributes.getValueAsInteger("counter"), InvalidRequestException);
}

TEST(XMLSerializer, IndentsElementsAndEscapesValues) {
    std::ostringstream out;
    {
        XMLSerializer xml(out, 2);
        xml.openTag("a").attribute("v", "<\"'&\n>é");
        xml.openTag("b").openTag("empty").closeTag().closeTag();
        xml.openTag("t").text("1<2\n").closeTag().closeTag();
        // Counts the tags opened so far, not those still open, of which there are none here.
        EXPECT_EQ(xml.getTagCount(), 4u);
    }
    // A newline becomes a backslash and an n inside an attribute but stays raw in text. The end
    // tag follows text directly, since indentation would alter the content.
    EXPECT_EQ(out.str(), kDeclaration +
                             "\n<a v=\"&lt;&quot;&apos;&amp;\\n&gt;é\" >"
                             "\n  <b >"
                             "\n    <empty />"
                             "\n  </b>"
                             "\n  <t >1&lt;2\n</t>"
                             "\n</a>\n");
}

TEST(XMLSerializer, StopsForGoodWhenMisused) {
    std::ostringstream closedTooOften, lateAttribute;
    EXPECT_FALSE(XMLSerializer(closedTooOften).closeTag().openTag("a"));
    EXPECT_EQ(closedTooOften.str(), kDeclaration);
    // Once the late attribute has failed, closeTag writes no end tag either.
    EXPECT_FALSE(XMLSerializer(lateAttribute).openTag("a").text("t").attribute("x", "1").closeTag());
    EXPECT_EQ(lateAttribute.str(), kDeclaration + "\n<a >t\n");
}

/// Notes each event with its own level, and hands every "s" section to a handler one level down.
struct SectionHandler : ChainedXMLHandler {
    SectionHandler(String& notes, int level) : notes(notes), level(level) {}

    void elementStartLocal(const String& element, const XMLAttributes&) override {
        notes += "<" + element + std::to_string(level);
        // All levels append to the same string, so the notes keep the order across handlers.
        if (element == "s") chain(std::make_unique<SectionHandler>(notes, level + 1));
    }
    void elementEndLocal(const String& element) override {
        notes += ">" + element + std::to_string(level);
        // The end of "s" reaches the handler that was chained for it, which then steps aside for
        // its parent.
        if (element == "s") setCompleted();
    }

    String& notes;
    int level;
};

TEST(ChainedXMLHandler, SectionsGoToTheInnermostHandlerUntilItCompletes) {
    String notes;
    SectionHandler handler(notes, 0);
    for (const char* element : {"s", "s", "a"}) handler.elementStart(element, {});
    for (const char* element : {"a", "s", "s"}) handler.elementEnd(element);
    handler.elementStart("b", {});
    EXPECT_EQ(notes, "<s0<s1<a2>a2>s2>s1<b0");
}

}  // namespace
}  // namespace Gui
