#include "fx/kinds/MEffectVertices.h"

#include <algorithm>

#include "render/RSI.h"

namespace Fennibar {

MEffectVertexBufferPtr MakeEffectVertexBuffer(size_t count) {
    auto vertices = MakeSafeRefCounted<MEffectVertexArray>(count);
    auto buffer = MakeRefCounted<MEffectVertexBuffer>(std::move(vertices), SVertexEffect::GetDeclaration());
    buffer->InitRSIRes();
    return buffer;
}

void DrawEffectStrip(const MEffectVertexBuffer& buffer, int primitives, int first) {
    // A strip of n triangles reads n + 2 vertices from `first`: never more than the buffer holds.
    const int available = buffer.GetVertexNum() - first;
    primitives = std::min(primitives, available - 2);
    if (first < 0 || primitives <= 0) return;
    RSIDrawPrimitiveUP(PT_TriangleStrip, uint32_t(primitives), buffer.GetVertexDataAt(first),
                       MEffectVertexBuffer::GetStride(), uint32_t(available) * MEffectVertexBuffer::GetStride());
}

}  // namespace Fennibar
