#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace Fennibar {

/// A small wide printf. It knows %s (bytes, widened one by one), %ls and %S, and the number,
/// character and pointer conversions with at most one flag, one width digit and one precision
/// digit; 64-bit values are %lld and %llu. Anything else after a '%' is copied as text.
/// Answers the units written, at most `size` - 1, and adds a terminator only when it cuts the text.
int vsnwprintf_x(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments);
/// Zeroes the buffer, then formats into it with vsnwprintf_x.
int SprintfW(wchar_t* buffer, size_t size, const wchar_t* format, ...);
/// Replaces `out` by the formatted text, cut to 1023 units; answers the units written.
int FormatString(std::wstring& out, const wchar_t* format, ...);

// The C library's wide-string functions, the same on every platform and in every locale.

size_t wcslen_x(const wchar_t* text);
size_t wcsnlen_x(const wchar_t* text, size_t limit);
/// The comparisons answer the difference of the first units that differ.
int wcscmp_x(const wchar_t* left, const wchar_t* right);
/// Case is ignored for units below 256 only.
int wcscasecmp_x(const wchar_t* left, const wchar_t* right);
int wcsncasecmp_x(const wchar_t* left, const wchar_t* right, size_t limit);
wchar_t* wcschr_x(const wchar_t* text, wchar_t unit);
wchar_t* wcschrnul_x(const wchar_t* text, wchar_t unit);
wchar_t* wcsstr_x(const wchar_t* haystack, const wchar_t* needle);
size_t wcscspn_x(const wchar_t* text, const wchar_t* reject);
wchar_t* wcscat_x(wchar_t* destination, const wchar_t* source);
wchar_t* wcsncat_x(wchar_t* destination, const wchar_t* source, size_t limit);
wchar_t* wcpcpy_x(wchar_t* destination, const wchar_t* source);
wchar_t* wcpncpy_x(wchar_t* destination, const wchar_t* source, size_t count);
wchar_t* wcsncpy_x(wchar_t* destination, const wchar_t* source, size_t count);
/// The caller frees the copy with free(); null when memory is short.
wchar_t* wcsdup_x(const wchar_t* text);
/// Change the case of the units below 256, in place.
void tolower_x(wchar_t* text);
void toupper_x(wchar_t* text);

}  // namespace Fennibar
