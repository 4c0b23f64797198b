#pragma once

#include <memory>

#include "base/memory/MResBuffer.h"
#include "render/VertexElement.h"

namespace Fennibar {

class MStream;
class MVertexData;
using MVertexDataPtr = MSafeRefCountPtr<MVertexData>;

/// The interleaved vertices of one mesh part in memory, with the elements that describe one vertex. It may be built on
/// one thread and used on another, but has no lock.
class MVertexData {
public:
    /// No vertices and no elements, ready to be read from a stream.
    MVertexData() = default;

    /// The stride is the sum of the element sizes, and the count as many vertices as the buffer holds. Asserts that
    /// there is a buffer and that the stride is not 0.
    MVertexData(MSafeRefCountPtr<IMResBuffer> buffer, const MVertexElementList& elements, bool software);

    /// Whether the vertices are drawn from memory rather than from a vertex buffer.
    bool IsSoftware() const { return mSoftware; }
    void SetSoftware(bool software) { mSoftware = software; }
    uint32_t GetStride() const { return mStride; }
    uint32_t GetVertexCount() const { return mVertexCount; }
    const MSafeRefCountPtr<IMResBuffer>& GetBuffer() const { return mBuffer; }
    const MVertexElementList& GetElements() const { return mElements; }

    /// Counts the vertices again after the buffer has changed its size.
    void UpdateByResBuffer();

    /// Null when there is no such vertex.
    unsigned char* GetOriginVertexAt(int index) const;

    /// The offset of an element within a vertex, or -1.
    int GetUsageOffset(EVertexElementUsage usage, uint8_t usageIndex) const;

    /// Moves the other vertices to a new buffer; does nothing when there is no such vertex.
    void RemoveVertex(int index);

    /// A copy with a buffer of its own.
    std::unique_ptr<MVertexData> Clone(bool software) const;

    /// Other vertices in this stream's layout: its elements, its stride (which may exceed what the elements cover) and
    /// its software flag, with as many vertices as `buffer` holds. Asserts that there is a buffer.
    MVertexDataPtr WithVertices(MSafeRefCountPtr<IMResBuffer> buffer) const;

    /// Where there are several sets of texture coordinates, drops those whose first two vertices show them to be
    /// unused: outside the texture, or both at (1, 0). A set whose bytes another element also covers stays.
    void OptimiseData();

    /// Interleaves the inputs, followed by zeros for the extra elements, all in stream 0. A single input is answered
    /// as it is, and none gives an empty pointer. Asserts that the inputs agree in count and software flag, and that
    /// the elements and their offsets fit an element list.
    static MVertexDataPtr SCombineVertexData(const MVector<MVertexDataPtr>& inputs, const MVertexElementList& extra);
    static MVertexDataPtr SCombineVertexData(const MVector<MVertexDataPtr>& inputs);

    /// Either direction clears the software flag. Reading asserts on a count or stride that is not positive and on an
    /// element outside the vertex, throws MIOException when the bytes run out, and changes nothing if it fails.
    friend MStream& operator<<(MStream& stream, MVertexData& data);

private:
    bool IsUnusedTextureSet(const SVertexElement& element) const;
    void DropElement(size_t slot);

    bool mSoftware = false;
    uint32_t mStride = 0;
    uint32_t mVertexCount = 0;
    MSafeRefCountPtr<IMResBuffer> mBuffer;
    MVertexElementList mElements = MakeVertexElementList({});
};

/// Fifteen bytes. A whole list is its sixteen slots, those after the end marker included.
MStream& operator<<(MStream& stream, SVertexElement& element);

}  // namespace Fennibar
