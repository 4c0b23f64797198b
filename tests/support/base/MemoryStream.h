#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "base/stream/MIOException.h"
#include "base/stream/MStream.h"

/// An MStream over a vector of bytes.
class MemoryStream : public Fennibar::MStream {
public:
    /// A stream that writes.
    MemoryStream() : MStream(false) {}
    /// A stream that reads `bytes`, and throws MIOException past their end.
    explicit MemoryStream(std::vector<unsigned char> bytes) : MStream(true), mBytes(std::move(bytes)) {}

    int Serialize(unsigned char* data, unsigned length) override {
        if (!IsReading()) {
            mBytes.insert(mBytes.end(), data, data + length);
        } else if (length <= GetBytesLeft()) {
            std::copy_n(mBytes.data() + mPosition, length, data);
        } else {
            throw Fennibar::MIOException("Stream reaches end.", 0);
        }
        mPosition += length;
        return static_cast<int>(length);
    }

    size_t GetBytesLeft() override { return mBytes.size() - mPosition; }
    const std::vector<unsigned char>& Bytes() const { return mBytes; }

private:
    std::vector<unsigned char> mBytes;
    size_t mPosition = 0;
};

/// The bytes that writing `value` to a stream makes; the stream takes what it writes by reference.
template <class T>
std::vector<unsigned char> WriteStreamed(T&& value) {
    MemoryStream out;
    out << value;
    return out.Bytes();
}
