#pragma once

#include "base/memory/MResBuffer.h"
#include "base/stream/MStream.h"

namespace Fennibar {

/// Reads an engine file that is already in memory with the stream operators, as from a file. Shares the buffer; one
/// thread reads at a time.
class MMemoryInputStream : public MStream {
public:
    /// Asserts that there is a buffer.
    explicit MMemoryInputStream(MSafeRefCountPtr<IMResBuffer> buffer);

    /// Moves to the origin plus the offset, also from the end (so a negative offset there goes back), clamped to the
    /// buffer. Answers true; asserts for an origin outside _ESeekOrig.
    bool Seek(_ESeekOrig origin, int offset) override;
    int Tell() override { return static_cast<int>(mPosition); }
    /// Copies as many of the bytes as are left and answers their number; 0 at the end.
    int Serialize(unsigned char* data, unsigned length) override;
    size_t GetBytesLeft() override;

private:
    MSafeRefCountPtr<IMResBuffer> mBuffer;
    unsigned mPosition = 0;
};

}  // namespace Fennibar
