/*
 * Builds length-prefixed frames and reads their headers.
 */
#include "net/debug/DebugFrames.h"

#include <algorithm>
#include <charconv>

namespace Fennibar {

std::string DebugFrames::Make(std::string_view body) {
    const std::string size = std::to_string(body.size());
    // A body of 5 bytes gets nine blanks and "5". The min keeps the unsigned subtraction from
    // wrapping.
    return std::string(kHeaderSize - std::min(size.size(), kHeaderSize), ' ') + size + std::string(body);
}

std::optional<size_t> DebugFrames::ParseHeader(std::string_view header) {
    // In a header of blanks the search gives npos; the min then removes everything and the parse
    // fails.
    header.remove_prefix(std::min(header.find_first_not_of(' '), header.size()));
    size_t size = 0;
    const bool isNumber = std::from_chars(header.data(), header.data() + header.size(), size).ec == std::errc();
    return isNumber && size <= kMaxBodySize ? std::optional(size) : std::nullopt;
}

}  // namespace Fennibar
