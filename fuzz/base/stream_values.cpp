#include <cstdlib>

#include "base/containers/CMap.h"
#include "base/geometry/IMCurve.h"
#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

/// Counted values of the kinds that asset files hold.
struct Values {
    MVector<MCString> names;
    CMap<int, MVector<float>> table;
    MSafeRefCountPtr<IMCurve> curve;

    void Transfer(MStream& stream) { stream << names << table << curve; }
};

std::vector<unsigned char> Written(Values& values) {
    MemoryStream out;
    values.Transfer(out);
    return out.Bytes();
}

}  // namespace

/// Whatever reads must write bytes that read back to the same values; text read as UTF-16 must not fail.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream in(std::vector<unsigned char>(data, data + size));
    Values values;
    try {
        values.Transfer(in);
        MString title;
        if (in.GetBytesLeft() > 0) in << title;
    } catch (const MIOException&) {
        return 0;
    } catch (const MAssertException&) {
        return 0;  // A curve of no known kind.
    }

    const auto bytes = Written(values);
    MemoryStream again(bytes);
    Values reread;
    reread.Transfer(again);
    if (Written(reread) != bytes || again.GetBytesLeft() != 0) std::abort();
    return 0;
}
