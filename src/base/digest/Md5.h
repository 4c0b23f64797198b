#pragma once

#include <cstdint>

/// MD5 of RFC 1321. Exported from the library.
extern "C" {

struct MD5_CTX {
    uint32_t state[4];
    uint64_t bitCount;
    unsigned char buffer[64];
};

[[gnu::visibility("default")]] void MD5Init(MD5_CTX* context);
[[gnu::visibility("default")]] void MD5Update(MD5_CTX* context, const void* data, unsigned length);
/// Writes the digest and clears the context.
[[gnu::visibility("default")]] void MD5Final(unsigned char digest[16], MD5_CTX* context);
}
