#pragma once

#include "base/memory/MRefCountPtr.h"
#include "render/vertex/MSoftwareVertexBuffer.h"
#include "render/vertex/SVertexEffect.h"

namespace Fennibar {

/// The CPU-side vertices of the planes, ribbons, trails and screen planes.
using MEffectVertexBuffer = MSoftwareVertexBuffer<SVertexEffect>;
using MEffectVertexBufferPtr = MRefCountPtr<MEffectVertexBuffer>;
using MEffectVertexArray = MVectorResBuffer<SVertexEffect>;

/// A buffer of `count` white vertices at the origin, with its render-system declaration made.
MEffectVertexBufferPtr MakeEffectVertexBuffer(size_t count);

/// Draws `primitives` triangles of the buffer as a strip from vertex `first`, as many of them as the buffer holds;
/// nothing for none.
void DrawEffectStrip(const MEffectVertexBuffer& buffer, int primitives, int first = 0);

}  // namespace Fennibar
