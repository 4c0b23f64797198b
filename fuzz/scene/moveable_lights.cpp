// Any bytes as the moveable lights of a place. What reads must write, and read and write again to the same bytes.

#include <cstdlib>

#include "base/stream/MIOException.h"
#include "scene/lights/MStaticLightInfo.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(MStaticLightInfo& info) {
    MemoryStream out;
    out << info;
    return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MStaticLightInfo info;
    try {
        MemoryStream in(Bytes(data, data + size));
        in << info;
    } catch (const MIOException&) {
        return 0;
    }
    const Bytes first = Written(info);
    MStaticLightInfo again;
    MemoryStream in(first);
    in << again;
    if (Written(again) != first) std::abort();
    return 0;
}
