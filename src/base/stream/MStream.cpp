/*
 * Moves single values, strings and buffers through a stream, with the same code for reading and
 * writing. Their bytes pass through SerializeExactly, which compares a reading stream's remaining
 * bytes with the request before Serialize runs. Strings go through SerializeCount first, so a
 * count too large for the stream is refused before memory is sized by it. MString also changes
 * form on the way, from UTF-8 in memory to 16-bit units in the stream.
 */
#include "base/stream/MStream.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "base/text/StringUtil.h"

namespace Fennibar {
namespace {

static_assert(std::endian::native == std::endian::little, "values are streamed as they lie in memory");

template <class T>
MStream& Transfer(MStream& stream, T& value) {
    stream.SerializeExactly(&value, sizeof value);
    return stream;
}

/// A count, then the string's units as one block.
template <class String>
MStream& TransferCounted(MStream& stream, String& text) {
    constexpr unsigned kUnitSize = sizeof(typename String::value_type);
    const unsigned count = stream.SerializeCount(text.size(), kUnitSize);
    // When writing, the size stays as it was; when reading, this makes room for a count already
    // checked against the bytes left.
    text.resize(count);
    stream.SerializeExactly(text.data(), count * kUnitSize);
    return stream;
}

}  // namespace

void MStream::SerializeExactly(void* data, unsigned length) {
    if (mReading && length > GetBytesLeft()) throw MIOException("Stream reaches end.", 0);
    Serialize(static_cast<unsigned char*>(data), length);
}

unsigned MStream::SerializeCount(size_t count, size_t minElementSize) {
    auto stored = static_cast<uint32_t>(mReading ? 0 : count);
    Transfer(*this, stored);
    // The product is taken in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits
    // and pass.
    if (mReading && uint64_t{stored} * minElementSize > GetBytesLeft()) throw MIOException("Stream reaches end.", 0);
    return stored;
}

MStream& operator<<(MStream& stream, unsigned char& value) {
    return Transfer(stream, value);
}

MStream& operator<<(MStream& stream, short& value) {
    return Transfer(stream, value);
}

MStream& operator<<(MStream& stream, unsigned short& value) {
    return Transfer(stream, value);
}

MStream& operator<<(MStream& stream, int& value) {
    return Transfer(stream, value);
}

MStream& operator<<(MStream& stream, unsigned& value) {
    return Transfer(stream, value);
}

void MStream::RefuseNonFinite(std::span<const float> values) const {
    if (!mReading) return;
    for (const float value : values)
        if (!std::isfinite(value)) throw MIOException("a number is not finite", 0);
}

MStream& operator<<(MStream& stream, float& value) {
    Transfer(stream, value);
    // The value is already stored when this throws, so a caller that catches the exception still
    // holds the bad number.
    stream.RefuseNonFinite({&value, 1});
    return stream;
}

MStream& SerializeCarried(MStream& stream, float& value) {
    return Transfer(stream, value);
}

MStream& operator<<(MStream& stream, bool& flag) {
    // Reading does not look at the old flag, which may be uninitialised.
    uint32_t word = !stream.IsReading() && flag;
    Transfer(stream, word);
    flag = word != 0;
    return stream;
}

MStream& operator<<(MStream& stream, MCString& text) {
    return TransferCounted(stream, text);
}

MStream& operator<<(MStream& stream, MString& text) {
    std::u16string units;
    if (!stream.IsReading()) {
        const std::wstring wide = s2ws(text);
        // The conversion stops at a NUL or at a sequence longer than three bytes; a file must not lose the rest.
        MAssert(ws2s(wide) == text, "text cannot be stored: %s", text.c_str());
        // wchar_t can be wider than 16 bits, hence the copy into char16_t: "é" is two bytes in
        // `text` but one unit here, stored as a count of 1 and two bytes.
        units.assign(wide.begin(), wide.end());
    }
    TransferCounted(stream, units);
    if (stream.IsReading()) text = ws2s(std::wstring(units.begin(), units.end()));
    return stream;
}

MStream& operator<<(MStream& stream, IMResBuffer& buffer) {
    // An empty buffer may answer null for its data, so it is skipped.
    if (buffer.GetNumBytes() > 0) stream.SerializeExactly(buffer.GetData(), buffer.GetNumBytes());
    return stream;
}

MStream& operator<<(MStream& stream, MSafeRefCountPtr<IMResBuffer>& buffer) {
    MAssert(buffer);
    return stream << *buffer;
}

}  // namespace Fennibar
