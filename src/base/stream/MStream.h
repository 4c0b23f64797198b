#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "base/containers/CMap.h"
#include "base/containers/CSet.h"
#include "base/containers/MArray.h"
#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"

namespace Fennibar {

class IMResBuffer;
class MLinearColor;
class MMatrix;
class MVector3;

/// A byte stream that either reads or writes, so that one `operator<<` per type serves both
/// directions. Values are little-endian. One thread uses a stream at a time.
class MStream {
public:
    enum class _ESeekOrig { Start, End, Current };

    explicit MStream(bool reading) : mReading(reading) {}
    virtual ~MStream() = default;

    bool IsReading() const { return mReading; }

    virtual bool Seek(_ESeekOrig /*origin*/, int /*offset*/) { return false; }
    virtual int Tell() { return -1; }

    /// Fills the memory from the stream, or writes it. What it answers is up to the kind of stream.
    virtual int Serialize(unsigned char* data, unsigned length) = 0;
    int SerializeBlock(void* data, unsigned length) { return Serialize(static_cast<unsigned char*>(data), length); }
    /// Transfers all `length` bytes or throws MIOException: a reading stream refuses, before it reads anything, when
    /// fewer bytes are left. Every operator below moves its bytes through here, so no short read goes unnoticed.
    void SerializeExactly(void* data, unsigned length);

    /// The most that can still be read. Every stream that reads overrides it: it bounds all counts.
    virtual size_t GetBytesLeft() { return 0; }

    /// Transfers the u32 count of a sequence: writes `count`, or reads one; answers it. Throws
    /// MIOException when that many elements of at least `minElementSize` bytes cannot follow.
    unsigned SerializeCount(size_t count, size_t minElementSize);

    /// A reading stream throws MIOException when a value is NaN or infinite. No file holds such a number on purpose,
    /// and one would carry into every place, size, time and box made from it. Values read as a block are checked here.
    void RefuseNonFinite(std::span<const float> values) const;

private:
    bool mReading;
};

MStream& operator<<(MStream& stream, unsigned char& value);
MStream& operator<<(MStream& stream, short& value);
MStream& operator<<(MStream& stream, unsigned short& value);
MStream& operator<<(MStream& stream, int& value);
MStream& operator<<(MStream& stream, unsigned& value);
/// Reading refuses NaN and infinities (RefuseNonFinite).
MStream& operator<<(MStream& stream, float& value);
/// A float that a file carries and nothing reads: taken as it stands, whatever its bits.
MStream& SerializeCarried(MStream& stream, float& value);
/// Four bytes; anything but 0 is true.
MStream& operator<<(MStream& stream, bool& flag);

/// A byte count, then the bytes.
MStream& operator<<(MStream& stream, MCString& text);
/// A count of UTF-16 units, then the units; the text is UTF-8 here. Writing asserts when the text
/// holds a NUL or a character beyond three UTF-8 bytes, which the units would not carry.
MStream& operator<<(MStream& stream, MString& text);

/// All bytes of the buffer and no length: the reader sizes the buffer beforehand, and fails when fewer are left.
MStream& operator<<(MStream& stream, IMResBuffer& buffer);
/// The same; asserts that there is a buffer.
MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMResBuffer>& buffer);

/// The fewest bytes that a T takes in a stream. Specialise it to refuse bad counts sooner.
template <class T>
inline constexpr size_t kMinStreamSize = std::is_arithmetic_v<T> ? sizeof(T) : 1;
template <>
inline constexpr size_t kMinStreamSize<bool> = 4;
template <class Kind>
inline constexpr size_t kMinStreamSize<MBasicString<Kind>> = 4;
template <>
inline constexpr size_t kMinStreamSize<MVector3> = 3 * sizeof(float);
template <>
inline constexpr size_t kMinStreamSize<MLinearColor> = 4 * sizeof(float);
template <>
inline constexpr size_t kMinStreamSize<MMatrix> = 16 * sizeof(float);

/// The N elements and no count.
template <class T, size_t N>
MStream& operator<<(MStream& stream, MArray<T, N>& array) {
    for (T& element : array) stream << element;
    return stream;
}

/// Values that lie in memory as the stream stores them, so that a run of them moves as one block. A float read so is
/// refused as operator<< refuses it.
template <class T>
inline constexpr bool kStoredAsInMemory = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

/// A count, then the elements. Reading appends.
template <class T>
MStream& operator<<(MStream& stream, MVector<T>& vector) {
    const unsigned count = stream.SerializeCount(vector.size(), kMinStreamSize<T>);
    if constexpr (kStoredAsInMemory<T>) {
        const size_t start = stream.IsReading() ? vector.size() : 0;
        if (stream.IsReading()) vector.resize(start + count);
        if (count > 0) stream.SerializeExactly(vector.data() + start, static_cast<unsigned>(count * sizeof(T)));
        if constexpr (std::is_same_v<T, float>) stream.RefuseNonFinite({vector.data() + start, count});
    } else {
        // Room for all at once spares the heap a run of growths; a count that the elements then fail to fill
        // could only cost this much.
        constexpr size_t kMostReservedBytes = size_t{1} << 20;
        if (stream.IsReading()) vector.reserve(vector.size() + std::min<size_t>(count, kMostReservedBytes / sizeof(T)));
        for (unsigned i = 0; i < count; ++i) stream << (stream.IsReading() ? vector.emplace_back() : vector[i]);
    }
    return stream;
}

/// A count, then the values in order. Reading inserts.
template <class T, class Less>
MStream& operator<<(MStream& stream, MSet<T, Less>& set) {
    const unsigned count = stream.SerializeCount(set.size(), kMinStreamSize<T>);
    if (!stream.IsReading()) {
        for (T value : set) stream << value;
        return stream;
    }
    for (unsigned i = 0; i < count; ++i) {
        T value{};
        stream << value;
        set.insert(std::move(value));
    }
    return stream;
}

/// A count, then each key and value in key order. Reading keeps the last value of a repeated key.
template <class Key, class Value, class Less>
MStream& operator<<(MStream& stream, MTreeMap<Key, Value, Less>& map) {
    const unsigned count = stream.SerializeCount(map.size(), kMinStreamSize<Key> + kMinStreamSize<Value>);
    if (!stream.IsReading()) {
        for (auto& entry : map) {
            Key key = entry.first;
            stream << key << entry.second;
        }
        return stream;
    }
    for (unsigned i = 0; i < count; ++i) {
        Key key{};
        Value value{};
        stream << key << value;
        map.insert_or_assign(std::move(key), std::move(value));
    }
    return stream;
}

}  // namespace Fennibar
