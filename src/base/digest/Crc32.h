#pragma once

#include <cstdint>

extern "C" {

/// Continues the CRC-32 of ISO 3309 (the one of zip and PNG) over more bytes; a new sum starts from 0.
/// Exported from the library.
[[gnu::visibility("default")]] uint32_t crc32_nn(uint32_t crc, const void* data, unsigned length);
}
