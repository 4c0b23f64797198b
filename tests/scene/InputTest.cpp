/*
 * Checks the memory input stream and the XML reader that turns a document into events. The stream
 * tests walk a cursor through seeks and reads and watch it stay between 0 and the size of the
 * buffer. The reader tests feed documents from a buffer or a path to an EventLog, which keeps one
 * line per event, so order and content are compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/io/MSAXReader.h"
#include "support/platform/TempDir.h"

using namespace Fennibar;
using Origin = MStream::_ESeekOrig;

namespace {

MSafeRefCountPtr<IMResBuffer> Buffer(std::string_view bytes) {
    return MakeSafeRefCounted<MVectorResBuffer<char>>(bytes.begin(), bytes.end());
}

/// Writes each event as one line.
class EventLog : public ISAXContentHandler {
public:
    void StartElement(const MString& name, const MSAXAttributes& attributes) override {
        std::string line = "start " + name;
        std::map<std::string, std::string> sorted(attributes.begin(), attributes.end());
        for (const auto& [key, value] : sorted) line += " " + key + "=" + value;
        events.push_back(line);
    }
    void EndElement(const MString& name) override { events.push_back("end " + name); }
    void Characters(const MString& text) override { events.push_back("text " + text); }

    std::vector<std::string> events;
};

}  // namespace

TEST(MemoryInputStream, SeeksFromTheEndForwardAndStaysInTheBuffer) {
    MMemoryInputStream in(Buffer("0123456789"));
    // Each step starts where the last one ended. End adds its offset to 10, so -4 gives 6 and 3 is
    // held at 10; -3 from the start is held at 0.
    const struct {
        Origin origin;
        int offset;
        int position;
    } steps[] = {
        {Origin::End, -4, 6},     {Origin::Start, -3, 0},         {Origin::Current, 100, 10}, {Origin::End, 3, 10},
        {Origin::Current, -2, 8}, {Origin::Start, INT32_MAX, 10}, {Origin::Start, 2, 2},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(in.Seek(step.origin, step.offset)) << &step - steps;
        EXPECT_EQ(in.Tell(), step.position) << &step - steps;
    }
    EXPECT_THROW(in.Seek(static_cast<Origin>(3), 0), MAssertException);
}

TEST(MemoryInputStream, ReadsWhatIsLeftAndNoMore) {
    MMemoryInputStream in(Buffer("0123456789"));
    in.Seek(Origin::Start, 6);
    std::string bytes(8, '?');
    // Serialize gives a short read: 4 of the 8 bytes asked for, the rest of the target untouched,
    // and then 0 at the end.
    EXPECT_EQ(in.Serialize(reinterpret_cast<unsigned char*>(bytes.data()), 8), 4);
    EXPECT_EQ(bytes, "6789????");
    EXPECT_EQ(in.Serialize(reinterpret_cast<unsigned char*>(bytes.data()), 8), 0);
    EXPECT_EQ(in.Tell(), 10);

    // A value that the bytes left cannot hold fails, and takes nothing.
    in.Seek(Origin::End, -3);
    int value = 0;
    // An int needs four bytes but three are left; unlike Serialize, the stream operator is all or
    // nothing.
    EXPECT_THROW(in << value, MIOException);
    EXPECT_EQ(in.GetBytesLeft(), 3u);
    EXPECT_THROW(MMemoryInputStream(nullptr), MAssertException);
}

TEST(SAXReader, EventsStartBelowTheRootInDocumentOrder) {
    // The document tree keeps the text of elements that hold no other element.
    EventLog log;
    MSAXReader reader;
    ASSERT_TRUE(
        reader.Process(Buffer(R"(<root kind="x"><empty/><a b="1" c="2"><b>in</b></a><!-- note --></root>)"), &log));
    EXPECT_EQ(log.events, (std::vector<std::string>{"start empty", "end empty", "start a b=1 c=2", "start b", "text in",
                                                    "end b", "end a"}));
}

TEST(SAXReader, BadDocumentsGiveNoEvents) {
    EventLog log;
    MSAXReader reader;
    // The open element stands before the mismatch, yet gives no event: the document is parsed in
    // full before the first one is sent.
    EXPECT_FALSE(reader.Process(Buffer("<root><open></root>"), &log));
    EXPECT_FALSE(reader.Process(Buffer("no markup"), &log));
    EXPECT_TRUE(log.events.empty());
    // An empty buffer or a null handler is an error of the caller and asserts; a malformed
    // document returns false.
    EXPECT_THROW(reader.Process(Buffer(""), &log), MAssertException);
    EXPECT_THROW(reader.Process(Buffer("<a/>"), nullptr), MAssertException);
}

TEST(SAXReader, ReadsNativeFiles) {
    const TempDir folder;
    const std::string path = folder.Write("doc.xml", "<root><leaf/></root>");
    EventLog log;
    MSAXReader reader;
    EXPECT_TRUE(reader.Process(path, &log));
    EXPECT_EQ(log.events, (std::vector<std::string>{"start leaf", "end leaf"}));

    const auto failure = [&](const std::string& missing) {
        try {
            reader.Process(missing, &log);
        } catch (const MAssertException& failure) {
            return std::string(failure.GetMessage());
        }
        return std::string("none");
    };
    EXPECT_EQ(failure(folder.Path("missing.xml")), "xml cannot open " + folder.Path("missing.xml") + "\n");
    // A folder exists but cannot be read as a file, so it fails as a missing one does.
    EXPECT_EQ(failure(folder.Path()), "xml cannot open " + folder.Path() + "\n");
}
