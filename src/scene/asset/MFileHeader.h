#pragma once

#include <string_view>

namespace Fennibar {

class MStream;

/// Every binary file of the 3D engine opens with the signature of its kind and the version of the format.
struct MFileHeader {
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 19;
};

/// Writes the signature, 1 and 19; or reads them and checks them against the kind `signature` that the reader
/// expects. A different signature raises the engine assertion without a message, before the version is read; another
/// version raises it with "版本(%d.%d)不匹配" filled with the file's own numbers. A file cut short throws MIOException.
void SerializeFileHeader(MStream& stream, std::string_view signature);

}  // namespace Fennibar
