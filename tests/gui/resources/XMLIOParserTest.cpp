/*
 * Checks that the XML parser replays a document to a handler in order, and that its failures reach
 * the log and not the caller. The handler writes down each call it receives, and two helpers
 * return those notes for markup given directly or for a file read through the pack provider.
 * Comparing the notes shows both the order of events and how far a failed parse got.
 */
#include "gui/resources/XMLIOParser.h"

#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLHandler.h"
#include "support/gui/GuiTest.h"
#include "support/pfs/MountedRoot.h"

namespace Gui {
namespace {

struct NotingHandler : XMLHandler {
    void elementStart(const String& element, const XMLAttributes& attributes) override {
        // Thrown before anything is noted, so the element that fails leaves no trace in the notes.
        if (element == "throw") throw std::runtime_error("the handler's own");
        notes += "<" + element;
        for (size_t i = 0; i < attributes.getCount(); ++i) {
            notes += " " + attributes.getName(i) + "=" + attributes.getValue(i);
        }
    }
    void elementEnd(const String& element) override { notes += "/" + element + ">"; }
    void text(const String& text) override { notes += "[" + text + "]"; }

    String notes;
};

/// A base of its own, as the provider must be there before the System and outlive it.
struct Packs {
    MountedRoot mPacks;
    NativeResourceProvider mProvider;
};

// Bases are constructed in the order listed, so Packs must come first for mProvider to be usable
// in the GuiTest constructor.
class GuiParser : public Packs, public GuiTest {
protected:
    GuiParser() : GuiTest(&mProvider) {}

    static std::string Content(const std::string& markup) {
        NotingHandler handler;
        XMLIOParser().parseXMLContent(handler, markup.c_str());
        return handler.notes.toUtf8();
    }
    static std::string File(const char* name) {
        NotingHandler handler;
        XMLIOParser().parseXMLFile(handler, name, "unused.xsd", "");
        return handler.notes.toUtf8();
    }
};

TEST_F(GuiParser, ReplaysElementsAndTextInDocumentOrder) {
    const std::string document = R"(<a x="1&amp;é"><b/><!-- skipped --><c>中</c><d></d></a>)";
    // Stored in lower case and requested below in mixed case, so the lookup has to fold the name.
    mPacks.Write("/ui/doc.xml", document);
    EXPECT_EQ(Content(document), "<a x=1&é<b/b><c[中]/c><d/d>/a>");
    EXPECT_EQ(File("/UI/Doc.XML"), "<a x=1&é<b/b><c[中]/c><d/d>/a>");
}

TEST_F(GuiParser, FailuresAreOnlyLogged) {
    EXPECT_EQ(File("missing"), "");
    EXPECT_TRUE(mLog.Contains("while opening the XML document 'missing' - check it for potential errors!."));
    // Nothing is noted although two elements open before the mismatch: the handler is not called
    // until the whole document has proved well-formed.
    EXPECT_EQ(Content("<a><b></a>"), "");
    EXPECT_TRUE(mLog.Contains("while parsing the XML document <a><b></a>"));
    // A handler that throws ends the replay, but the calls made before it stand: b is noted, c is
    // not.
    EXPECT_EQ(Content("<a><b/><throw/><c/></a>"), "<a<b/b>");
    EXPECT_TRUE(mLog.Contains("the handler's own"));
}

TEST_F(GuiParser, MarkupThatNestsWithoutBoundIsRefused) {
    std::string open, close;
    for (int i = 0; i < 100000; ++i) open += "<a>", close += "</a>";
    EXPECT_EQ(Content(open + close), "");
}

TEST_F(GuiParser, AFileThatCannotBeParsedIsNamedWithTheCause) {
    std::string open, close;
    // 300 levels exceed the limit of 256 that the expected message names.
    for (int i = 0; i < 300; ++i) open += "<a>", close += "</a>";
    const struct {
        const char* name;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"/ui/deep.layout", open + close,
         "'/ui/deep.layout' is empty or not well-formed XML, or nests deeper than 256"},
        {"/ui/empty.layout", "", "'/ui/empty.layout' is empty or not well-formed XML"},
        {"/ui/plain.layout", "a layout", "'/ui/plain.layout' holds no element"},
        {"/ui/helo.imageset", "", "'/ui/helo.imageset' does not exist: no file has that name"},
    };
    for (const auto& c : cases) {
        // The imageset is deliberately not written, so that a missing file is told apart from an
        // empty one.
        if (!std::string_view(c.name).ends_with("imageset")) mPacks.Write(c.name, c.bytes);
        // Without this a message left by an earlier case could satisfy the checks, as the fixed
        // one is shared by all cases.
        mLog.lines.clear();
        EXPECT_EQ(File(c.name), "");
        EXPECT_TRUE(mLog.Contains(c.cause)) << c.name;
        EXPECT_TRUE(mLog.Contains("check it for potential errors!.")) << c.name;  // the fixed message follows
    }
}

}  // namespace
}  // namespace Gui
