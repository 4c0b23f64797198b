// Any bytes as a material asset file ("MM.MAT"). What reads must write, and read and write again to the same bytes.

#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/material/MMaterialAnimation.h"
#include "scene/material/MStandardMaterialData.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(MFullLodMaterialDataPtr material) {
    MemoryStream out;
    out << material;
    return out.Bytes();
}

MFullLodMaterialDataPtr Read(const unsigned char* data, size_t size) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(data, data + size));
    MFullLodMaterialDataPtr material;
    in << material;
    return material;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterMaterialAnimationData(), true);
    (void)registered;
    Bytes first;
    try {
        first = Written(Read(data, size));
    } catch (const MAssertException&) {
        return 0;  // a wrong header, an unknown animation, or a name that UTF-16 units cannot carry back
    } catch (const MIOException&) {
        return 0;
    }
    if (Written(Read(first.data(), first.size())) != first) std::abort();
    return 0;
}
