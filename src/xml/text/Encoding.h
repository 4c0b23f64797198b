#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text/StringUtil.h"

namespace textxml {

enum Encode { UNKNOWN_ENCODING, UTF_8, UTF_8_NO_MARK, UTF_16, UTF_16_BIG_ENDIAN };

using Fennibar::utf16toutf8;
using Fennibar::utf8toutf16;

/// UTF_8_NO_MARK when every sequence is complete and well formed, else UNKNOWN_ENCODING.
Encode detectEncode(const char* bytes, size_t count, bool& sawNonAscii);

/// The encoding that a byte-order mark names, which is then removed from `bytes`; nothing without a mark.
std::optional<Encode> TakeByteOrderMark(std::string_view& bytes);
/// The text up to its first malformed sequence.
std::string_view WellFormedPrefix(std::string_view utf8);
/// Copies WellFormedPrefix(utf8) to `out`, which has room for all of `utf8`, in the same pass that finds it. Answers
/// its length.
size_t CopyWellFormedPrefix(std::string_view utf8, char* out);

/// A surrogate pair becomes one four-byte sequence; an odd last byte is ignored.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

/// Little-endian, after a byte-order mark. Nothing when the text is not UTF-8.
std::optional<std::string> Utf8ToMarkedUtf16(std::string_view utf8);

}  // namespace textxml
