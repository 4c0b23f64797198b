// The frames of the protocol-debug link, read as its client reads them: header, then body, until the bytes end.

#include <cstdlib>

#include "net/debug/DebugFrames.h"

using Fennibar::DebugFrames;

/// Every body that a header announces must frame again to that header's size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (rest.size() >= DebugFrames::kHeaderSize) {
        const auto bodySize = DebugFrames::ParseHeader(rest.substr(0, DebugFrames::kHeaderSize));
        if (!bodySize) return 0;
        rest.remove_prefix(DebugFrames::kHeaderSize);
        if (*bodySize > rest.size()) return 0;
        const std::string frame = DebugFrames::Make(rest.substr(0, *bodySize));
        if (frame.size() != DebugFrames::kHeaderSize + *bodySize ||
            DebugFrames::ParseHeader(std::string_view(frame).substr(0, DebugFrames::kHeaderSize)) != bodySize) {
            std::abort();
        }
        rest.remove_prefix(*bodySize);
    }
    return 0;
}
