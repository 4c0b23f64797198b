#pragma once

#include <stdexcept>
#include <string>

namespace Fennibar {

/// A stream could not transfer what was asked of it.
class MIOException : public std::runtime_error {
public:
    MIOException(const std::string& message, int transferred)
        : std::runtime_error(message), mTransferred(transferred) {}

    /// The bytes that the failing call moved before it failed.
    int GetTransferred() const { return mTransferred; }

private:
    int mTransferred;
};

}  // namespace Fennibar
