#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Fennibar {

/// The standard narrow string under a type of its own, so that streams can tell the kinds apart.
template <class Kind>
class MBasicString : public std::string {
public:
    using std::string::basic_string;
    MBasicString() = default;
    MBasicString(std::string text) : std::string(std::move(text)) {}
    /// Null gives the empty string.
    MBasicString(const char* text) : std::string(text ? text : "") {}

    /// Asserts that the result is shorter than 2048 bytes.
    [[gnu::format(printf, 1, 2)]] static MBasicString Printf(const char* format, ...);
};

/// UTF-8 text; asset streams store it as UTF-16.
using MString = MBasicString<struct MTextKind>;
/// A byte string; asset streams store it as it stands.
using MCString = MBasicString<struct MByteKind>;

using MStringHash = std::hash<std::string>;
using MCStringHash = std::hash<std::string>;

}  // namespace Fennibar

template <class Kind>
struct std::hash<Fennibar::MBasicString<Kind>> {
    // Not noexcept on purpose: hash tables then keep each key's hash rather than compute it again.
    size_t operator()(const std::string& text) const { return std::hash<std::string>{}(text); }
};
