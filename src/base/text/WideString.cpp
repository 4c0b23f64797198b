/*
 * Forwards searching, copying and measuring to the C library, but compares with a loop of its own,
 * which the three comparison functions steer by a limit and a unit mapping. The in-place case
 * changes go through the same case tables. The caller must provide enough room in every
 * destination.
 */
#include "base/text/WideString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace Fennibar {
namespace {

/// Applies one of the C library's case tables, which cover the units below 256.
wchar_t MapCase(wchar_t unit, int (*table)(int)) {
    // The unsigned cast keeps negative units out of the table, whose functions are defined only
    // for EOF and 0 to 255.
    return static_cast<uint32_t>(unit) <= UINT8_MAX ? static_cast<wchar_t>(table(static_cast<int>(unit))) : unit;
}

wchar_t Lower(wchar_t unit) {
    return MapCase(unit, std::tolower);
}

wchar_t Upper(wchar_t unit) {
    return MapCase(unit, std::toupper);
}

wchar_t Unchanged(wchar_t unit) {
    return unit;
}

int Compare(const wchar_t* left, const wchar_t* right, size_t limit, wchar_t (*fold)(wchar_t)) {
    if (left == right) return 0;
    for (size_t i = 0; i < limit; ++i) {
        // Unsigned subtraction wraps instead of overflowing: 'a' against 'c' gives 0xFFFFFFFE,
        // returned as -2.
        const uint32_t difference = static_cast<uint32_t>(fold(left[i])) - static_cast<uint32_t>(fold(right[i]));
        // Equal units that are zero end both texts, so even a limit of SIZE_MAX stops at the
        // terminator.
        if (difference != 0 || left[i] == L'\0') return static_cast<int32_t>(difference);
    }
    return 0;
}

}  // namespace

size_t wcslen_x(const wchar_t* text) {
    return std::wcslen(text);
}

size_t wcsnlen_x(const wchar_t* text, size_t limit) {
    return wcsnlen(text, limit);
}

int wcscmp_x(const wchar_t* left, const wchar_t* right) {
    return Compare(left, right, SIZE_MAX, Unchanged);
}

int wcscasecmp_x(const wchar_t* left, const wchar_t* right) {
    return Compare(left, right, SIZE_MAX, Lower);
}

int wcsncasecmp_x(const wchar_t* left, const wchar_t* right, size_t limit) {
    return Compare(left, right, limit, Lower);
}

wchar_t* wcschr_x(const wchar_t* text, wchar_t unit) {
    return const_cast<wchar_t*>(std::wcschr(text, unit));
}

wchar_t* wcschrnul_x(const wchar_t* text, wchar_t unit) {
    wchar_t* const found = wcschr_x(text, unit);
    // Searching for zero finds the terminator, so a miss in "abc" answers text + 3, not null.
    return found ? found : wcschr_x(text, L'\0');
}

wchar_t* wcsstr_x(const wchar_t* haystack, const wchar_t* needle) {
    return const_cast<wchar_t*>(std::wcsstr(haystack, needle));
}

size_t wcscspn_x(const wchar_t* text, const wchar_t* reject) {
    return std::wcscspn(text, reject);
}

wchar_t* wcscat_x(wchar_t* destination, const wchar_t* source) {
    return std::wcscat(destination, source);
}

wchar_t* wcsncat_x(wchar_t* destination, const wchar_t* source, size_t limit) {
    return std::wcsncat(destination, source, limit);
}

wchar_t* wcpcpy_x(wchar_t* destination, const wchar_t* source) {
    return std::wcscpy(destination, source) + wcslen_x(source);
}

wchar_t* wcpncpy_x(wchar_t* destination, const wchar_t* source, size_t count) {
    // Points at the first padding zero, or at destination + count when none was written: "ab" with
    // count 5 gives + 2, "abcd" with count 3 gives + 3.
    return wcsncpy_x(destination, source, count) + wcsnlen_x(source, count);
}

wchar_t* wcsncpy_x(wchar_t* destination, const wchar_t* source, size_t count) {
    return std::wcsncpy(destination, source, count);
}

wchar_t* wcsdup_x(const wchar_t* text) {
    return wcsdup(text);
}

void tolower_x(wchar_t* text) {
    std::transform(text, text + wcslen_x(text), text, Lower);
}

void toupper_x(wchar_t* text) {
    std::transform(text, text + wcslen_x(text), text, Upper);
}

}  // namespace Fennibar
