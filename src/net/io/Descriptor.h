#pragma once

#include <unistd.h>

#include <utility>

namespace Wire {

/// Owns a file descriptor; a negative one is none.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : mNumber(number) {}
    Descriptor(Descriptor&& other) noexcept : mNumber(std::exchange(other.mNumber, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(mNumber, other.mNumber);
        return *this;
    }
    ~Descriptor() {
        if (mNumber >= 0) ::close(mNumber);
    }

    int Get() const { return mNumber; }

private:
    int mNumber;
};

}  // namespace Wire
