/*
 * Converts bytes to padded Base64 text and back, shifting input into a bit accumulator and writing
 * whenever enough bits are held. Each length function gives a buffer size for its counterpart,
 * terminator included.
 */
#include "base/digest/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kDigitBits = 6;
constexpr unsigned kDigitMask = 0x3F;

constexpr auto kDigitValues = [] {
    std::array<uint8_t, 256> values{};
    for (uint8_t value = 0; value <= kDigitMask; ++value) values[static_cast<uint8_t>(kAlphabet[value])] = value;
    return values;
}();

// Stops at the first character outside the alphabet, so padding or a line break ends the input.
int CountDigits(const char* text) {
    return static_cast<int>(std::strspn(text, kAlphabet));
}

}  // namespace

// Each started group of 3 bytes takes 4 characters: 4 bytes need 2 * 4 + 1 = 9.
int Base64encode_len(int length) {
    return (length + 2) / 3 * 4 + 1;
}

int Base64encode(char* out, const char* data, int length) {
    int written = 0;
    unsigned bits = 0;
    int held = 0;
    for (int i = 0; i < length; ++i) {
        bits = bits << 8 | static_cast<uint8_t>(data[i]);
        for (held += 8; held >= kDigitBits; held -= kDigitBits)
            out[written++] = kAlphabet[bits >> (held - kDigitBits) & kDigitMask];
    }
    // The 2 or 4 bits left over are filled with zeros on the right.
    if (held > 0) out[written++] = kAlphabet[bits << (kDigitBits - held) & kDigitMask];
    while (written % 4 != 0) out[written++] = '=';
    // The terminator is counted in the result here, but not in Base64decode's.
    out[written++] = '\0';
    return written;
}

int Base64decode_len(const char* text) {
    return (CountDigits(text) + 3) / 4 * 3 + 1;
}

int Base64decode(char* out, const char* text) {
    int written = 0;
    unsigned bits = 0;
    int held = 0;
    for (int i = 0, digits = CountDigits(text); i < digits; ++i) {
        bits = bits << kDigitBits | kDigitValues[static_cast<uint8_t>(text[i])];
        held += kDigitBits;
        if (held >= 8) {
            held -= 8;
            out[written++] = static_cast<char>(bits >> held);
        }
    }
    out[written] = '\0';
    return written;
}
