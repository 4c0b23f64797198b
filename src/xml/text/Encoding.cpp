/*
 * Recognises the encoding of a document's bytes and converts between UTF-8 and UTF-16. A
 * byte-order mark decides first where there is one; detectEncode judges bytes by whether they form
 * whole UTF-8 sequences. The UTF-8 side rests on two helpers: AsciiPrefixLength skips plain runs
 * quickly, and SequenceLength measures one sequence and answers 0 where the text must stop.
 * CStringHelper converts the single code points, while surrogate pairs are joined and split here.
 */
#include "xml/text/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pfs/CStringHelper.h"

namespace textxml {
namespace {

using PFSX::CStringHelper;

constexpr struct {
    std::string_view bytes;
    // No mark is the start of another, so their order does not matter.
    Encode encoding;
} kMarks[] = {{"\xFE\xFF", UTF_16_BIG_ENDIAN}, {"\xFF\xFE", UTF_16}, {"\xEF\xBB\xBF", UTF_8}};

constexpr unsigned kByteOrderMark = 0xFEFF;
constexpr unsigned kHighSurrogate = 0xD800, kLowSurrogate = 0xDC00, kSurrogateBits = 10;
constexpr unsigned kSurrogateMask = (1 << kSurrogateBits) - 1;
constexpr unsigned kFirstPaired = 0x10000, kLastCodePoint = 0x10FFFF;
constexpr unsigned kFirstNonAscii = 0x80, kLongestSequence = 4;

bool IsContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

/// The length of the sequence that the text starts with; 0 when it is malformed or cut short.
size_t SequenceLength(std::string_view text) {
    // The text must not be empty. Only the bit patterns are tested, not the code point they give:
    // F4 90 80 80 passes with length 4 although it means 0x110000, so Utf8ToMarkedUtf16 tests the
    // upper limit itself.
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    return std::all_of(text.begin() + 1, text.begin() + length, IsContinuation) ? length : 0;
}

/// Most of a document is ASCII, which is passed over a word at a time.
size_t AsciiPrefixLength(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080;
    constexpr size_t kWords = 4;
    size_t length = 0;
    for (uint64_t words[kWords]; text.size() - length >= sizeof words; length += sizeof words) {
        // memcpy because the text need not be aligned for 64-bit words.
        std::memcpy(words, text.data() + length, sizeof words);
        // Leaves before the block is counted, so that the smaller steps below find the exact byte.
        // 45 ASCII bytes are taken as 32, then 8, then five single ones.
        if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
    }
    for (uint64_t word = 0; text.size() - length >= sizeof word; length += sizeof word) {
        std::memcpy(&word, text.data() + length, sizeof word);
        if (word & kHighBits) break;
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < kFirstNonAscii) ++length;
    return length;
}

// The low byte goes first, so 0xFEFF is written as FF FE. The unit must fit 16 bits, which is why
// larger code points are split before they come here.
void AppendUnit(std::string& out, unsigned unit) {
    out += char(unit & 0xFF);
    out += char(unit >> 8);
}

}  // namespace

std::string_view WellFormedPrefix(std::string_view utf8) {
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const bool ascii = static_cast<unsigned char>(rest[0]) < kFirstNonAscii;
        // Either branch moves on by at least one byte or answers 0, so the loop ends. For "a"
        // followed by E2 82, the "a" is taken and the cut-off sequence stops it.
        const size_t length = ascii ? AsciiPrefixLength(rest) : SequenceLength(rest);
        if (length == 0) break;
        rest.remove_prefix(length);
    }
    return utf8.substr(0, utf8.size() - rest.size());
}

Encode detectEncode(const char* bytes, size_t count, bool& sawNonAscii) {
    std::string_view text(bytes, count);
    text.remove_prefix(AsciiPrefixLength(text));
    // Set before the sequences are checked, so it is true for malformed text as well. Empty text
    // counts as UTF_8_NO_MARK without non-ASCII bytes.
    sawNonAscii = !text.empty();
    return WellFormedPrefix(text).size() == text.size() ? UTF_8_NO_MARK : UNKNOWN_ENCODING;
}

std::optional<Encode> TakeByteOrderMark(std::string_view& bytes) {
    for (const auto& mark : kMarks) {
        if (!bytes.starts_with(mark.bytes)) continue;
        bytes.remove_prefix(mark.bytes.size());
        return mark.encoding;
    }
    return std::nullopt;
}

size_t CopyWellFormedPrefix(std::string_view utf8, char* out) {
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const bool ascii = static_cast<unsigned char>(rest[0]) < kFirstNonAscii;
        // Must accept just what WellFormedPrefix accepts. A sequence is copied only once it is
        // known to be whole, so `out` never receives part of one.
        const size_t length = ascii ? AsciiPrefixLength(rest) : SequenceLength(rest);
        if (length == 0) break;
        out = std::copy_n(rest.data(), length, out);
        rest.remove_prefix(length);
    }
    return utf8.size() - rest.size();
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const size_t count = bytes.size() / 2;
    const auto unitAt = [&](size_t index) {
        const unsigned first = uint8_t(bytes[2 * index]), second = uint8_t(bytes[2 * index + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };

    std::string utf8;
    // One byte for each unit is exact for ASCII; other text makes the string grow.
    utf8.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        unsigned point = unitAt(i);
        if (point < kFirstNonAscii) {
            utf8 += char(point);
            continue;
        }
        // Clearing the low ten bits leaves the kind of surrogate. The test of i + 1 keeps a high
        // surrogate at the very end from reading past the bytes.
        if ((point & ~kSurrogateMask) == kHighSurrogate && i + 1 < count &&
            (unitAt(i + 1) & ~kSurrogateMask) == kLowSurrogate) {
            // Each half gives ten bits: D83D DE00 becomes 0x10000 + (0x3D << 10 | 0x200) =
            // 0x1F600. The increment consumes the second unit.
            point = kFirstPaired + ((point & kSurrogateMask) << kSurrogateBits | (unitAt(++i) & kSurrogateMask));
        }
        unsigned char sequence[kLongestSequence];
        utf8.append(reinterpret_cast<char*>(sequence), CStringHelper::encode(&point, sequence, kLongestSequence, 1));
    }
    return utf8;
}

std::optional<std::string> Utf8ToMarkedUtf16(std::string_view utf8) {
    std::string out;
    AppendUnit(out, kByteOrderMark);
    while (!utf8.empty()) {
        const auto length = unsigned(SequenceLength(utf8));
        // One malformed sequence discards the whole result; no converted prefix is answered.
        if (length == 0) return std::nullopt;
        unsigned point = 0;
        CStringHelper::encode(reinterpret_cast<const unsigned char*>(utf8.data()), &point, 1, length);
        utf8.remove_prefix(length);

        if (point > kLastCodePoint) return std::nullopt;
        if (point >= kFirstPaired) {
            // The reverse of the joining above: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D
            // give D83D. The low half, DE00, needs no subtraction, as 0x10000 has no bits under
            // the mask.
            AppendUnit(out, kHighSurrogate | (point - kFirstPaired) >> kSurrogateBits);
            point = kLowSurrogate | (point & kSurrogateMask);
        }
        AppendUnit(out, point);
    }
    return out;
}

}  // namespace textxml
