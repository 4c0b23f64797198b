#include "platform/java/JavaText.h"

#include <bit>

namespace Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

/// The smallest character that takes 1, 2, 3 and 4 bytes.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, kFirstPaired};

constexpr bool IsAmong(char32_t surrogates, char32_t unit) {
    return (unit & ~0x3FFu) == surrogates;
}

constexpr bool IsSurrogate(char32_t unit) {
    return IsAmong(kHighSurrogates, unit) || IsAmong(kLowSurrogates, unit);
}

/// Takes one character off the front of a text that is not empty.
char32_t TakeCharacter(std::string_view& utf8) {
    const auto lead = static_cast<unsigned char>(utf8.front());
    const auto length = static_cast<size_t>(std::countl_one(lead));
    utf8.remove_prefix(1);
    if (length == 0) return lead;
    if (length == 1 || length > 4 || length - 1 > utf8.size()) return kReplacement;

    char32_t character = lead & (0x7Fu >> length);
    for (const char next : utf8.substr(0, length - 1)) {
        if ((next & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (next & 0x3F);
    }
    if (character < kSmallestOfLength[length] || character > kLastCharacter || IsSurrogate(character)) {
        return kReplacement;
    }
    utf8.remove_prefix(length - 1);
    return character;
}

void AppendCharacter(std::string& utf8, char32_t character) {
    int length = 4;
    while (character < kSmallestOfLength[length]) --length;
    const unsigned leadMark = length == 1 ? 0 : 0xFF00u >> length;
    utf8 += static_cast<char>(leadMark | character >> 6 * (length - 1));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6) {
        utf8 += static_cast<char>(0x80 | (character >> shift & 0x3F));
    }
}

}  // namespace

std::u16string ToJavaText(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t character = TakeCharacter(utf8);
        if (character < kFirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            units += static_cast<char16_t>(kHighSurrogates + ((character - kFirstPaired) >> 10));
            units += static_cast<char16_t>(kLowSurrogates + (character & 0x3FF));
        }
    }
    return units;
}

std::string FromJavaText(std::u16string_view units) {
    std::string utf8;
    utf8.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        if (IsAmong(kHighSurrogates, character) && i + 1 < units.size() && IsAmong(kLowSurrogates, units[i + 1])) {
            character = kFirstPaired + ((character & 0x3FF) << 10 | (units[++i] & 0x3FF));
        }
        AppendCharacter(utf8, IsSurrogate(character) ? kReplacement : character);
    }
    return utf8;
}

}  // namespace Platform
