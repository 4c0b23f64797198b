/*
 * Serves stream reads out of a shared memory buffer, copying from a cursor that Seek and Serialize
 * keep between 0 and the buffer's current size. A read near the end is cut short rather than
 * refused.
 */
#include "scene/io/MMemoryInputStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/log/MAssert.h"

namespace Fennibar {

MMemoryInputStream::MMemoryInputStream(MSafeRefCountPtr<IMResBuffer> buffer)
    : MStream(true), mBuffer(std::move(buffer)) {
    MAssert(mBuffer);
}

bool MMemoryInputStream::Seek(_ESeekOrig origin, int offset) {
    const int64_t size = mBuffer->GetNumBytes();
    int64_t base = 0;
    switch (origin) {
        case _ESeekOrig::Start: base = 0; break;
        case _ESeekOrig::End: base = size; break;
        case _ESeekOrig::Current: base = mPosition; break;
        default: MAssertFail();
    }
    // The sum is made in 64 bits so that a large offset cannot wrap before the clamp. With 100
    // bytes and the cursor at 90, Current plus 20 stops at 100; Start minus 5 stops at 0.
    mPosition = static_cast<unsigned>(std::clamp<int64_t>(base + offset, 0, size));
    return true;
}

size_t MMemoryInputStream::GetBytesLeft() {
    const unsigned size = mBuffer->GetNumBytes();
    return size > mPosition ? size - mPosition : 0;
}

int MMemoryInputStream::Serialize(unsigned char* data, unsigned length) {
    const unsigned size = mBuffer->GetNumBytes();
    mPosition = std::min(mPosition, size);  // the buffer may have been emptied meanwhile
    const unsigned count = std::min(length, size - mPosition);
    if (count > 0) std::memcpy(data, mBuffer->GetData() + mPosition, count);
    mPosition += count;
    return static_cast<int>(count);
}

}  // namespace Fennibar
