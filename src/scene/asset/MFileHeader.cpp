/*
 * Runs signature and version through one sequence for both directions, so the checks matter when
 * reading and compare a value with itself when writing.
 */
#include "scene/asset/MFileHeader.h"

#include "base/log/MAssert.h"
#include "base/stream/MStream.h"

namespace Fennibar {

void SerializeFileHeader(MStream& stream, std::string_view signature) {
    // Stays empty when reading, until the stream fills it.
    MCString stored(stream.IsReading() ? std::string_view() : signature);
    int major = MFileHeader::kMajorVersion;
    int minor = MFileHeader::kMinorVersion;
    stream << stored;
    MAssert(stored == signature);
    stream << major << minor;
    MAssert(major == MFileHeader::kMajorVersion && minor == MFileHeader::kMinorVersion, "版本(%d.%d)不匹配", major,
            minor);
}

}  // namespace Fennibar
