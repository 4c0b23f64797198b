#pragma once

#include <exception>

/// Checks an invariant, in every build: MAssert(condition) or MAssert(condition, format, args...).
/// A failure is logged to "engine.log", announced to the assertion listeners and thrown as an
/// MAssertException.
#define MAssert(condition, ...)        \
    do {                               \
        if (!(condition)) [[unlikely]] \
            MAssertFail(__VA_ARGS__);  \
    } while (false)

/// A check that has already failed: MAssertFail() or MAssertFail(format, args...). Never returns.
#define MAssertFail(...) ::Fennibar::RaiseAssertion(__FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

namespace Fennibar {

/// What a failed MAssert throws. File and message are cut to 255 bytes.
class MAssertException : public std::exception {
public:
    /// `message` may be null.
    MAssertException(const char* file, int line, const char* message);

    const char* GetFile() const { return mFile; }
    int GetLine() const { return mLine; }
    /// Empty when the check has no message.
    const char* GetMessage() const { return mMessage; }

    /// The message, or "MAssert" when there is none.
    const char* what() const noexcept override;

private:
    static constexpr int kTextCapacity = 256;

    char mFile[kTextCapacity];
    int mLine;
    char mMessage[kTextCapacity];
};

[[noreturn, gnu::cold]] void RaiseAssertion(const char* file, int line);
[[noreturn, gnu::cold, gnu::format(printf, 3, 4)]] void RaiseAssertion(const char* file, int line, const char* format,
                                                                       ...);

/// Logs and announces a failure without throwing, for destructors. `message` may be null.
[[gnu::cold]] void ReportAssertion(const char* file, int line, const char* message = nullptr);

}  // namespace Fennibar
