// Any bytes as an XML document walked into events.

#include "base/log/MAssert.h"
#include "scene/io/MSAXReader.h"

using namespace Fennibar;

namespace {

// Adds up the sizes it is handed, so attribute lists and texts are looked at and not just passed.
class Counter : public ISAXContentHandler {
public:
    // A tag with two attributes adds 3.
    void StartElement(const MString&, const MSAXAttributes& attributes) override { mEvents += attributes.size() + 1; }
    void EndElement(const MString&) override { ++mEvents; }
    void Characters(const MString& text) override { mEvents += text.size(); }

private:
    size_t mEvents = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input ends here, before a buffer or a reader is made.
    if (size == 0) return 0;
    Counter counter;
    try {
        MSAXReader().Process(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(data, data + size), &counter);
    } catch (const MAssertException&) {
    }
    return 0;
}
