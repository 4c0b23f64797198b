/*
 * Holds an index list as raw bytes plus an index size, and reads, writes and streams it. The count
 * is derived from the buffer by UpdateByResBuffer, so after the buffer changes size that has to
 * run again before GetIndexAt sees the new range.
 */
#include "mesh/data/MIndexData.h"

#include <cstring>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "base/stream/MStream.h"

namespace Fennibar {

MIndexData::MIndexData(MSafeRefCountPtr<IMResBuffer> buffer, int indexSize, int dynamic)
    : mDynamic(dynamic), mIndexSize(indexSize), mBuffer(std::move(buffer)) {
    UpdateByResBuffer();
}

void MIndexData::UpdateByResBuffer() {
    // Rounds down: 7 bytes of 2-byte indices count as 3. The size test also keeps a list with
    // index size 0 from dividing by zero.
    mIndexCount = mBuffer && mBuffer->GetData() && mIndexSize > 0
                      ? static_cast<int>(mBuffer->GetNumBytes() / static_cast<unsigned>(mIndexSize))
                      : 0;
}

unsigned char* MIndexData::GetData() const {
    return mBuffer ? mBuffer->GetData() : nullptr;
}

// The wide return type leaves -1 free as a failure value, because a 32-bit index can use the whole
// unsigned range.
int64_t MIndexData::GetIndexAt(int i) const {
    const unsigned char* data = GetData();
    if (!data || i < 0 || i >= mIndexCount) return -1;
    if (mIndexSize == 2) {
        uint16_t value;
        std::memcpy(&value, data + size_t{2} * i, sizeof value);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, data + size_t{4} * i, sizeof value);
    return value;
}

void MIndexData::SetIndexAt(int i, uint32_t value) {
    unsigned char* data = GetData();
    if (mIndexSize == 2) {
        const auto narrow = static_cast<uint16_t>(value);
        std::memcpy(data + size_t{2} * i, &narrow, sizeof narrow);
    } else {
        std::memcpy(data + size_t{4} * i, &value, sizeof value);
    }
}

MIndexDataPtr MIndexData::Clone(int dynamic) const {
    auto copy = MakeSafeRefCounted<MIndexData>();
    copy->mDynamic = dynamic;
    copy->mIndexSize = mIndexSize;
    copy->mIndexCount = mIndexCount;
    // Both lists now point at the same bytes, so SetIndexAt on one shows in the other.
    copy->mBuffer = mBuffer;
    return copy;
}

MStream& operator<<(MStream& stream, MIndexData& data) {
    unsigned flag = 0;
    auto count = static_cast<unsigned>(data.mIndexCount);
    unsigned byteSize = data.GetData() ? static_cast<unsigned>(data.mIndexCount) * data.mIndexSize : 0;
    if (!stream.IsReading()) {
        MAssert(count == 0 || data.GetData());
        // Writing also changes the object in memory: it is no longer dynamic afterwards.
        data.mDynamic = 0;
    }
    stream << flag << count << byteSize;
    if (!stream.IsReading()) {
        if (byteSize > 0) stream.SerializeExactly(data.GetData(), byteSize);
        return stream;
    }

    if (byteSize == 0) {
        MAssert(count == 0);
        data = MIndexData();
        data.mIndexSize = 0;
        return stream;
    }
    // A block of bytes that claims no indices would divide by zero below.
    MAssert(count > 0 && byteSize % count == 0);
    // For 6 indices, 12 bytes give a size of 2 and 24 bytes a size of 4.
    const unsigned indexSize = byteSize / count;
    MAssert(indexSize == 2 || indexSize == 4);
    // Checked before allocating, so a damaged size cannot claim more memory than the stream has
    // bytes left.
    if (byteSize > stream.GetBytesLeft()) throw MIOException("Stream reaches end.", 0);
    auto buffer = MakeSafeRefCounted<MBlockResBuffer>(byteSize);
    stream.SerializeExactly(buffer->GetData(), byteSize);
    data = MIndexData(std::move(buffer), static_cast<int>(indexSize), 0);
    return stream;
}

}  // namespace Fennibar
