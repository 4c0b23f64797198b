#pragma once

/// Base64 of RFC 4648, with padding and without line breaks. Exported from the library.
extern "C" {

/// The size of the text for `length` bytes, its terminating zero included.
[[gnu::visibility("default")]] int Base64encode_len(int length);

/// Answers the number of bytes written, the terminating zero included.
[[gnu::visibility("default")]] int Base64encode(char* out, const char* data, int length);

/// A buffer size that is enough for Base64decode.
[[gnu::visibility("default")]] int Base64decode_len(const char* text);

/// Decodes up to the first character outside the alphabet, adds a zero and answers the number of data bytes.
[[gnu::visibility("default")]] int Base64decode(char* out, const char* text);
}
