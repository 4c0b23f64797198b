#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Fennibar {

/// The frames of the protocol-debug link: the size of the body in ten characters, decimal and padded with blanks on
/// the left, then the body.
struct DebugFrames {
    static constexpr size_t kHeaderSize = 10;
    /// A frame that announces more is refused.
    static constexpr size_t kMaxBodySize = 16 << 20;

    static std::string Make(std::string_view body);
    /// The body size that a header announces; empty when it is not a size, or too large.
    static std::optional<size_t> ParseHeader(std::string_view header);
};

}  // namespace Fennibar
