/*
 * Formats text through a fixed stack buffer into a new string, for both string kinds.
 */
#include "base/text/MString.h"

#include <cstdarg>
#include <cstdio>

#include "base/log/MAssert.h"

namespace Fennibar {

template <class Kind>
MBasicString<Kind> MBasicString<Kind>::Printf(const char* format, ...) {
    constexpr int kCapacity = 2048;
    char text[kCapacity];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    MAssert(length < kCapacity);
    // A negative length, by which vsnprintf reports an error, gives the empty string.
    return std::string(text, length > 0 ? length : 0);
}

// The template's body is visible only here, so each kind must be instantiated here.
template MString MString::Printf(const char* format, ...);
template MCString MCString::Printf(const char* format, ...);

}  // namespace Fennibar
