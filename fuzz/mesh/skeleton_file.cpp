// Any bytes as a skeleton file, baked at 30 frames a second. What reads must write a file that reads again, and then
// writes the same bytes.

#include "support/mesh/FuzzRoundTrip.h"
#include "support/mesh/SkeletonFiles.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MSkeletonTmpl::SetBakeRate(30);
    // Writing refuses an action without tracks; what it writes must read again and write again unchanged.
    return FuzzRoundTrip(data, size, ReadSkeleton, WriteSkeleton,
                         [](const Bytes& first, const Bytes& second) { return second == first; });
}
