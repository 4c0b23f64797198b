#pragma once

#include <cstdint>

#include "base/memory/MResBuffer.h"

namespace Fennibar {

class MStream;
class MIndexData;
using MIndexDataPtr = MSafeRefCountPtr<MIndexData>;

/// A list of 16- or 32-bit vertex indices in CPU memory, little-endian. A dynamic list stays in memory (drawn from it,
/// or copied into a shared buffer); any other gets a GPU index buffer of its own. Built on one thread and read on
/// others, without a lock.
class MIndexData {
public:
    /// No indices, 16 bits each.
    MIndexData() = default;
    /// The count is what the buffer holds: its bytes / `indexSize`, 0 without data.
    MIndexData(MSafeRefCountPtr<IMResBuffer> buffer, int indexSize, int dynamic);

    int IsDynamic() const { return mDynamic; }
    void SetDynamic(int dynamic) { mDynamic = dynamic; }
    /// 2 or 4; 0 for a list read without indices.
    int GetIndexSize() const { return mIndexSize; }
    int GetIndexCount() const { return mIndexCount; }
    const MSafeRefCountPtr<IMResBuffer>& GetBuffer() const { return mBuffer; }

    /// Counts the indices again from the buffer.
    void UpdateByResBuffer();
    /// Null without a live buffer.
    unsigned char* GetData() const;
    /// The i-th index, or -1 without a buffer or for an i outside the list.
    int64_t GetIndexAt(int i) const;
    /// Writes the i-th index in the list's own size; the caller keeps i inside the list.
    void SetIndexAt(int i, uint32_t value);
    /// Shares the buffer and the index size.
    MIndexDataPtr Clone(int dynamic) const;

    /// The index block: flag (written 0, ignored when read), count, byte size, the indices. Reading asserts on a byte
    /// size that does not fit the count (a count without bytes, bytes without a count, anything but 2 or 4 bytes an
    /// index), and throws MIOException when the bytes are not there. Writing asserts on a count without a buffer.
    friend MStream& operator<<(MStream& stream, MIndexData& data);

private:
    int mDynamic = 0;
    int mIndexSize = 2;
    int mIndexCount = 0;
    MSafeRefCountPtr<IMResBuffer> mBuffer;
};

}  // namespace Fennibar
