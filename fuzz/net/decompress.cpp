#include <cstdlib>
#include <string>

#include "net/wire/Compression.h"

namespace {

std::string Decode(std::string_view stream, size_t readSize) {
    Wire::Decompress decompress;
    std::string text;
    for (size_t at = 0; at < stream.size(); at += readSize) {
        Wire::Octets piece(stream.substr(at, readSize));
        text += decompress.Update(piece).view();
    }
    return text;
}

}  // namespace

/// As a stream, the input must decode alike however it is split; as a text, it must survive compression.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Wire::Octets bytes(data, size);
    const std::string input(bytes.view());
    if (Decode(input, size) != Decode(input, size % 13 + 1)) std::abort();
    if (Decode(Wire::Compress().Final(bytes).view(), 100) != input) std::abort();
    return 0;
}
