#pragma once

#include <cstddef>
#include <string>

namespace Fennibar {

/// Zeroes the buffer, then formats into it. Answers what vsnprintf does.
[[gnu::format(printf, 3, 4)]] int Sprintf(char* buffer, size_t size, const char* format, ...);

// Conversions between UTF-8 and UTF-16 held in wchar_t, one code unit each. They stop at a full
// destination, and at UTF-8 that is cut short or does not start a sequence of one to three bytes.

/// Answers the units written; adds no terminator.
size_t utf8toutf16(const char* source, size_t count, wchar_t* destination, size_t capacity);
/// Answers the bytes written; adds no terminator. Surrogates are encoded one by one.
size_t utf16toutf8(const wchar_t* source, size_t count, char* destination, size_t capacity);
/// The text up to its first NUL.
std::string ws2s(const std::wstring& text);
std::wstring s2ws(const std::string& text);

/// "a/b/mesh.mdl" gives "mesh". Asserts that the path has a dot.
std::string GetFileBaseName(const std::string& path);

// The number at the start of the text, or 0 when there is none.
int _ctoi(const char* text);
float _ctof(const char* text);
long long _ctoi64(const char* text);
long _ctol(const char* text);
unsigned long _ctou(const char* text);

}  // namespace Fennibar
