#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "render/RenderResource.h"

namespace Fennibar {

/// A dynamic vertex buffer for vertices that are drawn once and then replaced, as a batch is. Each fill gives it new
/// storage, so the GPU may go on drawing from the old, and binds it as stream 0. Its GL buffer goes with the GL
/// context: whoever owns it calls Rebuild first, and again in each new context. Render thread only.
class StreamedVertexBuffer {
public:
    /// Makes a new GL buffer, and drops the old one.
    void Rebuild();
    /// Drops the GL buffer; Stream asserts until the next Rebuild.
    void Release() { mBuffer = nullptr; }

    /// Copies the vertices in, and binds the buffer as stream 0 with a stride of one vertex.
    template <class Vertex>
    void Stream(std::span<const Vertex> vertices) {
        Stream(std::as_bytes(vertices), sizeof(Vertex));
    }
    void Stream(std::span<const std::byte> bytes, uint32_t stride);

private:
    RSIVertexBufferPtr mBuffer;
};

}  // namespace Fennibar
