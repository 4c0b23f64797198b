/*
 * Formats wide text by its own small printf, handing single numbers and pointers to the narrow
 * snprintf. The variadic functions zero their buffer and pass the arguments to vsnwprintf_x, which
 * runs one WideFormatter over the format. Run copies plain units and calls Convert at each percent
 * sign; Convert takes the matching argument and sends its text through Put, where the limit is
 * enforced. The formatter writes a terminator only when the buffer fills up, so a caller of
 * vsnwprintf_x must zero the buffer first.
 */
#include "base/text/WideString.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string_view>
#include <type_traits>

namespace Fennibar {
namespace {

bool IsOneOf(wchar_t unit, std::wstring_view set) {
    return set.find(unit) != set.npos;
}

/// One run of vsnwprintf_x.
class WideFormatter {
public:
    // `size` must be at least 1, or the limit would wrap; vsnwprintf_x turns 0 away. The last
    // place is kept for the terminator.
    WideFormatter(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments)
        : mBuffer(buffer), mLimit(size - 1), mFormat(format) {
        // A copy leaves the caller's list to the caller's own va_end; the destructor ends this
        // one.
        va_copy(mArguments, arguments);
    }
    ~WideFormatter() { va_end(mArguments); }

    int Run() {
        while (*mFormat && !IsFull()) {
            if (Accept(L"%")) {
                Convert();
            } else {
                Put(*mFormat++);
            }
        }
        if (IsFull()) mBuffer[mLimit] = L'\0';
        // Counts the units written, not the length that the whole text would have had, as
        // vsnprintf would.
        return static_cast<int>(mCount);
    }

private:
    bool IsFull() const { return mCount == mLimit; }

    void Put(wchar_t unit) {
        if (!IsFull()) mBuffer[mCount++] = unit;
    }

    template <class Char>
    void PutText(const Char* text) {
        if (!text) return PutText("(null)");
        // Going through the unsigned type keeps a char byte such as 0xE9 at 0x00E9, where a signed
        // char would turn negative. Narrow text is widened byte by byte, not decoded as UTF-8.
        for (; *text && !IsFull(); ++text) Put(static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(*text)));
    }

    /// Steps over `text` when the format continues with it.
    bool Accept(std::wstring_view text) {
        if (std::wcsncmp(mFormat, text.data(), text.size()) != 0) return false;
        mFormat += text.size();
        return true;
    }

    /// The optional flag, width digit, point and precision digit, as a narrow specification.
    std::string ReadModifiers() {
        std::string spec = "%";
        // Each set is tried once and in order, so "%-8.3f" gives "%-8.3" and leaves the "f" for
        // Convert. The end of the format is in no set, so it is not stepped over.
        for (const wchar_t* choices : {L"- 0#+", L"0123456789", L".", L"0123456789"}) {
            if (IsOneOf(*mFormat, choices)) spec += static_cast<char>(*mFormat++);
        }
        return spec;
    }

    template <class Value>
    void PutValue(const std::string& spec, Value value) {
        char text[1024] = {};
        if (std::snprintf(text, sizeof text, spec.c_str(), value) > 0) PutText(text);
    }

    void Convert() {
        // Tried before the modifiers, because strings are copied directly and do not pass through
        // PutValue's 1024-byte buffer.
        if (Accept(L"s")) return PutText(va_arg(mArguments, const char*));
        if (Accept(L"ls") || Accept(L"S")) return PutText(va_arg(mArguments, const wchar_t*));

        const std::string spec = ReadModifiers();
        // A format that ends inside a specification takes no argument and prints nothing for it.
        if (!*mFormat) return;
        const wchar_t conversion = *mFormat++;
        const char letter = static_cast<char>(conversion);
        const bool isLength = IsOneOf(conversion, L"lIhL");

        if (IsOneOf(conversion, L"diouxXcC")) {
            PutValue(spec + letter, va_arg(mArguments, int));
        } else if (IsOneOf(conversion, L"eEfgG")) {
            // Rounds to float first, so 0.1 under "%.9f" prints as 0.100000001.
            PutValue(spec + letter, static_cast<double>(static_cast<float>(va_arg(mArguments, double))));
        } else if (conversion == L'p') {
            PutValue(spec + letter, va_arg(mArguments, void*));
        } else if (conversion == L'n') {
            // The argument is skipped, never written through.
            static_cast<void>(va_arg(mArguments, void*));
        } else if (isLength && Accept(L"ld")) {
            // The first "l" was taken as the conversion, so "ld" is what remains of "%lld".
            PutValue(spec + "lld", va_arg(mArguments, long long));
        } else if (isLength && Accept(L"lu")) {
            PutValue(spec + "llu", va_arg(mArguments, unsigned long long));
        } else {
            // "%%" arrives here and prints one percent sign. No argument is taken.
            Put(conversion);
        }
    }

    wchar_t* mBuffer;
    size_t mLimit;
    size_t mCount = 0;
    const wchar_t* mFormat;
    va_list mArguments;
};

}  // namespace

int vsnwprintf_x(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments) {
    // With size 0 there is no room even for a terminator, so the buffer is not touched.
    if (!format || size == 0) return 0;
    return WideFormatter(buffer, size, format, arguments).Run();
}

int SprintfW(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    std::fill_n(buffer, size, L'\0');
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnwprintf_x(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

int FormatString(std::wstring& out, const wchar_t* format, ...) {
    wchar_t text[1024] = {};
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnwprintf_x(text, std::size(text), format, arguments);
    va_end(arguments);
    // Copies up to the first NUL, which the zeroed array or the formatter's own terminator
    // provides. The result holds at most 1023 units.
    out = text;
    return length;
}

}  // namespace Fennibar
