/*
 * Converts wire bytes to lower-case hex text and back.
 */
#pragma once

#include <string>
#include <string_view>

#include "net/wire/Octets.h"

inline std::string ToHex(const Wire::Octets& bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

/// Blanks are ignored.
inline Wire::Octets FromHex(std::string text) {
    std::erase(text, ' ');
    std::string bytes;
    // Each pair of digits is one byte, so "0a ff" gives two; a lone last digit counts as a byte of
    // its own.
    for (size_t i = 0; i < text.size(); i += 2) bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return Wire::Octets(bytes);
}
