#include "render/vertex/StreamedVertexBuffer.h"

#include <cstring>

#include "render/RSI.h"

namespace Fennibar {

void StreamedVertexBuffer::Rebuild() {
    // Without a size, each unlock hands GL new storage of the locked size.
    mBuffer = RSICreateVertexBuffer(0, nullptr, true);
}

void StreamedVertexBuffer::Stream(std::span<const std::byte> bytes, uint32_t stride) {
    MAssert(mBuffer);
    const auto size = static_cast<uint32_t>(bytes.size());
    std::memcpy(RSILockVertexBuffer(mBuffer, 0, size, true), bytes.data(), size);
    RSIUnlockVertexBuffer(mBuffer);
    RSISetStreamSource(0, mBuffer, 0, stride);
}

}  // namespace Fennibar
