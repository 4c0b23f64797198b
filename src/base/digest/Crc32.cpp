#include "base/digest/Crc32.h"

#include <array>

namespace {

constexpr uint32_t kReflectedPolynomial = 0xEDB88320;
constexpr unsigned kStride = 8;

/// Table k holds what a byte contributes when k more bytes follow it, so that a whole stride is folded in at once.
constexpr auto kTables = [] {
    std::array<std::array<uint32_t, 256>, kStride> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t value = byte;
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (value & 1 ? kReflectedPolynomial : 0);
            table[byte] = value;
        }
    }
    return tables;
}();

}  // namespace

uint32_t crc32_nn(uint32_t crc, const void* data, unsigned length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (; length >= kStride; length -= kStride, bytes += kStride) {
        uint32_t next = 0;
#pragma GCC unroll 8
        for (unsigned i = 0; i < kStride; ++i, crc >>= 8) next ^= kTables[kStride - 1 - i][(crc ^ bytes[i]) & 0xFF];
        crc = next;
    }
    for (; length > 0; --length) crc = kTables[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
