/*
 * Converts text between UTF-8 and 16-bit units, and holds small helpers for formatting, file names
 * and numbers. The two converters work on caller-sized buffers and share the lead marks and the
 * six-bit continuation layout. ws2s and s2ws wrap them: they allocate a zeroed string for the
 * worst case, convert, then cut at the first NUL. The number readers all go through Scan, so they
 * treat null and unreadable text alike.
 */
#include "base/text/StringUtil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

constexpr size_t kMaxUtf8BytesPerUnit = 3;
constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned kContinuationMask = 0x3F;
/// The fixed bits of a lead byte, by the length of its sequence.
constexpr unsigned kLeadMark[] = {0, 0x00, 0xC0, 0xE0};

/// 0 for a byte that starts no sequence of a 16-bit unit.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == kLeadMark[2]) return 2;
    if ((lead & 0xF0) == kLeadMark[3]) return 3;
    // Continuation bytes (0x80 to 0xBF) and leads from 0xF0 up end here, which makes utf8toutf16
    // stop.
    return 0;
}

size_t EncodedLength(uint16_t unit) {
    return unit <= 0x7F ? 1 : unit <= 0x7FF ? 2 : 3;
}

template <class Number>
Number Scan(const char* text, const char* format) {
    // sscanf answers 0 when nothing matches and EOF for empty text; both give zero, as null does.
    // `format` must hold the one conversion that fits Number.
    Number value{};
    return text && std::sscanf(text, format, &value) == 1 ? value : Number{};
}

template <class String>
void CutAtTerminator(String& text) {
    // c_str() ends in a NUL even when the string is full, so the search stays inside it.
    text.resize(String::traits_type::length(text.c_str()));
}

}  // namespace

int Sprintf(char* buffer, size_t size, const char* format, ...) {
    std::fill_n(buffer, size, '\0');
    va_list arguments;
    va_start(arguments, format);
    // Text that does not fit is cut, yet the length is that of the whole text: an answer of `size`
    // or more means it was cut.
    const int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

size_t utf8toutf16(const char* source, size_t count, wchar_t* destination, size_t capacity) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    size_t written = 0;
    while (count > 0 && written < capacity) {
        const size_t length = SequenceLength(bytes[0]);
        if (length == 0 || length > count) break;
        // The XOR strips the lead's fixed bits. For E2 82 AC it leaves 2, then the loop makes 0x82
        // and finally 0x20AC.
        unsigned unit = bytes[0] ^ kLeadMark[length];
        for (size_t i = 1; i < length; ++i) unit = unit << kContinuationBits | (bytes[i] & kContinuationMask);
        destination[written++] = static_cast<wchar_t>(unit);
        bytes += length;
        count -= length;
    }
    return written;
}

size_t utf16toutf8(const wchar_t* source, size_t count, char* destination, size_t capacity) {
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        auto unit = static_cast<uint16_t>(source[i]);
        const size_t length = EncodedLength(unit);
        // `written` never exceeds `capacity`, so the subtraction cannot wrap. A unit is written
        // whole or not at all.
        if (length > capacity - written) break;
        // Fills the sequence from its last byte, since the low bits come off first. 0xE9 puts A9
        // at the end, and the 3 left over joins the mark 0xC0 as C3.
        for (size_t at = length - 1; at > 0; --at, unit >>= kContinuationBits) {
            destination[written + at] = static_cast<char>(kContinuationMark | (unit & kContinuationMask));
        }
        destination[written] = static_cast<char>(kLeadMark[length] | unit);
        written += length;
    }
    return written;
}

std::string ws2s(const std::wstring& text) {
    std::string bytes(text.size() * kMaxUtf8BytesPerUnit, '\0');
    utf16toutf8(text.data(), text.size(), bytes.data(), bytes.size());
    CutAtTerminator(bytes);
    return bytes;
}

std::wstring s2ws(const std::string& text) {
    // Each sequence of one to three bytes gives one unit, so there are never more units than
    // bytes.
    std::wstring units(text.size(), L'\0');
    utf8toutf16(text.data(), text.size(), units.data(), units.size());
    CutAtTerminator(units);
    return units;
}

std::string GetFileBaseName(const std::string& path) {
    const size_t dot = path.rfind('.');
    MAssert(dot != std::string::npos);
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot before the last slash belongs to a directory: "a.b/mesh" gives "mesh". Only the last
    // dot counts, so "mesh.lod.mdl" gives "mesh.lod".
    return dot < start ? path.substr(start) : path.substr(start, dot - start);
}

int _ctoi(const char* text) {
    return Scan<int>(text, "%d");
}

float _ctof(const char* text) {
    return Scan<float>(text, "%f");
}

long long _ctoi64(const char* text) {
    return Scan<long long>(text, "%lld");
}

long _ctol(const char* text) {
    return Scan<long>(text, "%ld");
}

unsigned long _ctou(const char* text) {
    return Scan<unsigned long>(text, "%lu");
}

}  // namespace Fennibar
