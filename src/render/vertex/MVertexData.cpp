/*
 * Edits, combines and streams interleaved vertices, each of them mStride bytes of mBuffer laid out
 * as mElements says. Stride, count, buffer and elements have to change together, because vertex
 * addresses are computed from the stride and checked against the count, not against the buffer's
 * size. RemoveVertex and DropElement build a new buffer instead of shifting bytes in the old one,
 * so whoever shares the old one keeps its vertices. Reading from a stream fills locals and hands
 * them over once they have passed the checks.
 */
#include "render/vertex/MVertexData.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/stream/MIOException.h"
#include "base/stream/MStream.h"

namespace Fennibar {
namespace {

struct TextureCoordinate {
    float u, v;
};

constexpr float kLowestCoordinate = -0.1f;
// Applies to the first vertex alone: a u of 1.05 marks a set as unused there, but not at the
// second vertex, which may reach 1.1.
constexpr float kHighestFirstU = 1.0f;
constexpr float kHighestCoordinate = 1.1f;
constexpr float kAlmostOne = 0.99999f;
constexpr float kAlmostZero = 0.00001f;

/// The elements before the end marker; asserts that there is one.
std::span<const SVertexElement> UsedElements(const MVertexElementList& list) {
    size_t count = 0;
    while (list[count] != gVE_END) ++count;
    return {list.data(), count};
}

// Adds sizes up to the first element without one: 12, 12 and 8 give 32. Gaps between the offsets
// do not count.
uint32_t SumOfSizes(const MVertexElementList& list) {
    uint32_t sum = 0;
    for (const SVertexElement& element : list) {
        if (element.mSize == 0) break;
        sum += element.mSize;
    }
    return sum;
}

/// The bytes that a draw reads of an element: its type decides that, whatever size it claims.
int DrawnSize(const SVertexElement& element) {
    constexpr int kWord = 4;
    // Up to VET_Float4 the type's value is its number of floats, so 3 gives 12 bytes. Every later
    // type counts as one word.
    return element.mType <= VET_Float4 ? element.mType * kWord : kWord;
}

bool LieWithin(const MVertexElementList& list, int stride) {
    return std::all_of(list.begin(), std::ranges::find(list, gVE_END), [stride](const SVertexElement& element) {
        // The larger of both sizes counts: an element of three floats at offset 24 that claims 8
        // bytes would seem to fit a stride of 32, yet a draw reads up to byte 36.
        return element.mOffset + std::max<int>(element.mSize, DrawnSize(element)) <= stride;
    });
}

/// Whether another element of the list reads any of the bytes of the one in `slot`, or starts among them: taking those
/// bytes out of the vertex would cut that element short or move it before its own start.
bool IsCrossed(std::span<const SVertexElement> elements, size_t slot) {
    const int begin = elements[slot].mOffset;
    const int end = begin + elements[slot].mSize;
    for (size_t other = 0; other < elements.size(); ++other) {
        const SVertexElement& element = elements[other];
        const int extent = std::max<int>(element.mSize, DrawnSize(element));
        // Both ranges exclude their end. For a slot at 12 to 20, an element that ends at 12 or
        // starts at 20 does not cross it, but one that starts at 16 does.
        if (other != slot && element.mOffset < end && element.mOffset + extent > begin) return true;
    }
    return false;
}

/// A new buffer of `count` records of `recordSize` bytes, each without its bytes from `gap` to `gap + gapSize`.
MSafeRefCountPtr<IMResBuffer> CopyWithGap(const unsigned char* source, uint32_t count, uint32_t recordSize,
                                          uint32_t gap, uint32_t gapSize) {
    // Three records of 32 bytes with a gap of 8 give 72, exactly what the loop writes.
    const unsigned size = count * (recordSize - gapSize);
    const auto copy = MakeSafeRefCounted<MBlockResBuffer>(size);
    MAssert(copy->GetNumBytes() == size);
    unsigned char* out = copy->GetData();
    for (uint32_t i = 0; i < count; ++i, source += recordSize) {
        out = std::copy(source, source + gap, out);
        out = std::copy(source + gap + gapSize, source + recordSize, out);
    }
    return copy;
}

/// Lays element lists one behind the other in a single stream.
class LayoutBuilder {
public:
    void Append(const MVertexElementList& list, uint32_t size) {
        for (SVertexElement element : UsedElements(list)) {
            // Summed in 64 bits, so an offset too large for its byte is caught before the cast.
            // After a first list of 24 bytes, an element at 12 lands at 36.
            const uint64_t offset = element.mOffset + mStride;
            MAssert(offset <= UINT8_MAX);
            element.mStream = 0;
            element.mOffset = static_cast<uint8_t>(offset);
            mElements[mCount++] = element;
        }
        // A further Append overwrites this marker, as mCount does not move past it.
        mElements[mCount] = gVE_END;
        mStride += size;
    }

    const MVertexElementList& GetElements() const { return mElements; }
    uint64_t GetStride() const { return mStride; }

private:
    MVertexElementList mElements;
    size_t mCount = 0;
    uint64_t mStride = 0;
};

}  // namespace

MVertexData::MVertexData(MSafeRefCountPtr<IMResBuffer> buffer, const MVertexElementList& elements, bool software)
    : mSoftware(software), mStride(SumOfSizes(elements)), mBuffer(std::move(buffer)), mElements(elements) {
    UpdateByResBuffer();
}

void MVertexData::UpdateByResBuffer() {
    MAssert(mBuffer && mStride != 0);
    // Rounds down: 100 bytes at a stride of 32 make 3 vertices, and the last 4 bytes are ignored.
    mVertexCount = mBuffer->GetNumBytes() / mStride;
}

unsigned char* MVertexData::GetOriginVertexAt(int index) const {
    if (!mBuffer || !mBuffer->GetData() || index < 0 || static_cast<uint32_t>(index) >= mVertexCount) return nullptr;
    return mBuffer->GetData() + static_cast<size_t>(index) * mStride;
}

int MVertexData::GetUsageOffset(EVertexElementUsage usage, uint8_t usageIndex) const {
    for (size_t slot = 0; mElements[slot] != gVE_END; ++slot) {
        const SVertexElement& element = mElements[slot];
        if (element.mUsage == usage && element.mUsageIndex == usageIndex) return element.mOffset;
    }
    return -1;
}

void MVertexData::RemoveVertex(int index) {
    if (!GetOriginVertexAt(index)) return;
    // Treats all vertices as one record and the removed one as its gap: for vertex 2 of 4 at a
    // stride of 32, a record of 128 bytes loses 32 from byte 64.
    mBuffer = CopyWithGap(mBuffer->GetData(), 1, mVertexCount * mStride, index * mStride, mStride);
    --mVertexCount;
}

std::unique_ptr<MVertexData> MVertexData::Clone(bool software) const {
    auto clone = std::make_unique<MVertexData>(*this);
    clone->mSoftware = software;
    if (mBuffer) {
        const unsigned char* const bytes = mBuffer->GetData();
        clone->mBuffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(bytes, bytes + mBuffer->GetNumBytes());
        clone->UpdateByResBuffer();
    }
    return clone;
}

void MVertexData::OptimiseData() {
    const auto elements = UsedElements(mElements);
    if (std::ranges::count(elements, VEU_TextureCoordinate, &SVertexElement::mUsage) < 2 || !GetOriginVertexAt(1))
        return;
    // Runs backwards because DropElement moves the later slots down by one, and those have been
    // judged by then.
    for (size_t slot = elements.size(); slot-- > 0;) {
        // A set that shares its bytes with another element stays, unused or not.
        if (IsUnusedTextureSet(mElements[slot]) && !IsCrossed(UsedElements(mElements), slot)) DropElement(slot);
    }
}

bool MVertexData::IsUnusedTextureSet(const SVertexElement& element) const {
    // Only a pair of floats can be judged, and the last element of a vertex has to stay.
    if (element.mUsage != VEU_TextureCoordinate || element.mSize != sizeof(TextureCoordinate)) return false;
    if (element.mSize >= mStride || uint32_t{element.mOffset} + element.mSize > mStride) return false;

    TextureCoordinate first;
    TextureCoordinate second;
    // OptimiseData has made sure that vertex 1 exists, so neither address is null. The bytes are
    // copied because they need not be aligned for floats.
    std::memcpy(&first, GetOriginVertexAt(0) + element.mOffset, sizeof first);
    std::memcpy(&second, GetOriginVertexAt(1) + element.mOffset, sizeof second);
    const auto isOutside = [](TextureCoordinate c, float highestU) {
        return c.u < kLowestCoordinate || c.v < kLowestCoordinate || c.u > highestU || c.v > kHighestCoordinate;
    };
    const auto isInCorner = [](TextureCoordinate c) { return c.u >= kAlmostOne && c.v <= kAlmostZero; };
    // One vertex outside, such as (0.5, 1.2), is enough, but the corner has to show at both.
    // Comparisons with NaN are false, so NaN does not condemn a set.
    return isOutside(first, kHighestFirstU) || isOutside(second, kHighestCoordinate) ||
           (isInCorner(first) && isInCorner(second));
}

void MVertexData::DropElement(size_t slot) {
    const SVertexElement dropped = mElements[slot];
    // Needs the old stride, so it comes before the subtraction.
    mBuffer = CopyWithGap(mBuffer->GetData(), mVertexCount, mStride, dropped.mOffset, dropped.mSize);
    mStride -= dropped.mSize;

    *std::shift_left(mElements.begin() + slot, mElements.end(), 1) = SVertexElement{};
    for (SVertexElement& element : mElements) {
        if (element == gVE_END) break;
        // IsCrossed has ruled out elements that start inside the gap, so these start at its end or
        // later. Without 8 bytes at 24, an element at 32 moves to 24 and one at 12 stays.
        if (element.mOffset > dropped.mOffset) element.mOffset -= dropped.mSize;
    }
}

MVertexDataPtr MVertexData::WithVertices(MSafeRefCountPtr<IMResBuffer> buffer) const {
    auto made = MakeSafeRefCounted<MVertexData>();
    made->mSoftware = mSoftware;
    // Taken over rather than summed from the elements, which would lose any bytes of the stride
    // that they do not cover.
    made->mStride = mStride;
    made->mElements = mElements;
    made->mBuffer = std::move(buffer);
    made->UpdateByResBuffer();
    return made;
}

MVertexDataPtr MVertexData::SCombineVertexData(const MVector<MVertexDataPtr>& inputs, const MVertexElementList& extra) {
    if (inputs.empty()) return {};
    if (inputs.size() == 1) return inputs[0];

    LayoutBuilder layout;
    for (const MVertexDataPtr& input : inputs) {
        MAssert(input && input->mVertexCount == inputs[0]->mVertexCount && input->mSoftware == inputs[0]->mSoftware);
        layout.Append(input->mElements, input->mStride);
    }
    layout.Append(extra, SumOfSizes(extra));

    const uint32_t count = inputs[0]->mVertexCount;
    // Keeps the byte count of the whole buffer within 32 bits; the maximum avoids a division by
    // zero when the inputs have no vertices.
    MAssert(layout.GetStride() <= UINT32_MAX / std::max(count, 1u));
    auto combined = MakeSafeRefCounted<MVertexData>();
    combined->mElements = layout.GetElements();
    combined->mStride = static_cast<uint32_t>(layout.GetStride());
    combined->mVertexCount = count;
    // Starts as zeros, and the loop writes just the inputs' bytes. With strides of 24 and 8 and 4
    // extra bytes, bytes 32 to 35 of each vertex stay zero.
    combined->mBuffer = MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(size_t{count} * combined->mStride);
    for (int vertex = 0; vertex < static_cast<int>(count); ++vertex) {
        unsigned char* out = combined->GetOriginVertexAt(vertex);
        for (const MVertexDataPtr& input : inputs)
            out = std::copy_n(input->GetOriginVertexAt(vertex), input->mStride, out);
    }
    return combined;
}

MVertexDataPtr MVertexData::SCombineVertexData(const MVector<MVertexDataPtr>& inputs) {
    return SCombineVertexData(inputs, MakeVertexElementList({}));
}

namespace {

/// Each vertex's position of floats; a NaN or infinite place would spread into every box made of the vertices.
void RefuseNonFinitePositions(const MStream& stream, const MVertexElementList& elements, const IMResBuffer& buffer,
                              int count, int stride) {
    for (const SVertexElement& element : elements) {
        if (element.mUsage == VEU_End) break;
        if (element.mUsage != VEU_Position || element.mType < VET_Float1 || element.mType > VET_Float4) continue;
        const size_t floats = element.mType;
        for (int vertex = 0; vertex < count; ++vertex) {
            float position[VET_Float4];
            // Stays inside the vertex because LieWithin has already measured the element by its
            // type.
            std::memcpy(position, buffer.GetData() + size_t(vertex) * stride + element.mOffset, floats * sizeof(float));
            stream.RefuseNonFinite({position, floats});
        }
    }
}

}  // namespace

MStream& operator<<(MStream& stream, SVertexElement& element) {
    if (stream.IsReading()) element = {};
    stream << element.mStream << element.mOffset << element.mType << element.mUsage << element.mUsageIndex
           << element.mSize << element.mExtraByte << element.mExtraWord;
    stream.SerializeBlock(element.mExtraBytes.data(), element.mExtraBytes.size());
    return stream;
}

MStream& operator<<(MStream& stream, MVertexData& data) {
    // Written as 0, and whatever a stream holds here is read past and not used.
    int software = 0;
    auto count = static_cast<int>(data.mVertexCount);
    auto stride = static_cast<int>(data.mStride);
    MVertexElementList elements = data.mElements;
    stream << software << count << stride << elements;

    const int64_t size = int64_t{count} * stride;
    MSafeRefCountPtr<IMResBuffer> buffer = data.mBuffer;
    if (stream.IsReading()) {
        MAssert(count > 0 && stride > 0 && size <= UINT32_MAX && LieWithin(elements, stride));
        // Comes before the allocation, so a count that the stream cannot fill does not claim
        // memory first.
        if (static_cast<uint64_t>(size) > stream.GetBytesLeft()) throw MIOException("Stream reaches end.", 0);
        buffer = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(size));
    }
    if (size > 0) {
        MAssert(buffer->GetNumBytes() >= size);
        stream.SerializeBlock(buffer->GetData(), static_cast<unsigned>(size));
    }

    if (stream.IsReading()) RefuseNonFinitePositions(stream, elements, *buffer, count, stride);

    // Nothing in `data` has changed up to here, so a read that throws leaves the old vertices
    // whole.
    data.mSoftware = false;
    data.mVertexCount = count;
    data.mStride = stride;
    data.mElements = elements;
    data.mBuffer = std::move(buffer);
    return stream;
}

}  // namespace Fennibar
