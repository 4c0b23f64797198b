// Any bytes as a skeleton file, baked at 30 frames a second. What reads must write a file that reads again, and then
// writes the same bytes.

#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "support/mesh/SkeletonFiles.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MSkeletonTmpl::SetBakeRate(30);
    MSkeletonTmplPtr tmpl;
    try {
        tmpl = ReadSkeleton(Bytes(data, data + size));
    } catch (const MAssertException&) {
        return 0;
    } catch (const MIOException&) {
        return 0;
    }
    // Writing refuses an action without tracks; what it writes must read again and write again unchanged.
    Bytes first;
    try {
        first = WriteSkeleton(tmpl);
    } catch (const MAssertException&) {
        return 0;
    }
    MSkeletonTmplPtr again;
    try {
        again = ReadSkeleton(first);
    } catch (...) {
        std::abort();
    }
    if (WriteSkeleton(again) != first) std::abort();
    return 0;
}
