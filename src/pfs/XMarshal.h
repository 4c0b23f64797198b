#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "pfs/XBuffer.h"

/// The binary encoding of the 2D engine's files: little-endian, without padding.
namespace Zandrel {

static_assert(std::endian::native == std::endian::little, "values are copied as they lie in memory");

class XIStream;
class XOStream;

/// An object that can write and read itself.
class XMarshal {
public:
    /// Thrown by every read past the end, and by readers that find their data malformed.
    class Exception : public std::exception {
    public:
        const char* what() const noexcept override { return "XMarshal::Exception"; }
    };

    virtual ~XMarshal() = default;
    virtual void marshal(XOStream& out) const = 0;
    virtual void unmarshal(const XIStream& in) = 0;
};

/// The shapes of POINT, CPOINT and CRECT, which are declared above this module.
template <class T>
concept IntegerPoint = std::same_as<decltype(T::x), int> && std::same_as<decltype(T::y), int> &&
                       sizeof(T) == 2 * sizeof(int);
template <class T>
concept IntegerRect = std::same_as<decltype(T::left), int> && std::same_as<decltype(T::bottom), int> &&
                      sizeof(T) == 4 * sizeof(int);

/// Appends values to a buffer.
class XOStream {
public:
    const XBuffer& buffer() const { return mBuffer; }
    unsigned size() const { return mBuffer.size(); }

    XOStream& push_byte(const void* data, unsigned size) {
        mBuffer.append(data, size);
        return *this;
    }
    /// A number of any width.
    template <class T>
    XOStream& push_byte(T value) requires std::is_arithmetic_v<T> {
        return push_byte(&value, sizeof value);
    }

    XOStream& operator<<(bool value) { return push_byte<uint8_t>(value); }
    XOStream& operator<<(int value) { return push_byte(value); }
    XOStream& operator<<(unsigned value) { return push_byte(value); }
    XOStream& operator<<(float value) { return push_byte(value); }
    XOStream& operator<<(const IntegerPoint auto& point) { return *this << point.x << point.y; }
    XOStream& operator<<(const IntegerRect auto& rect) {
        return *this << rect.left << rect.top << rect.right << rect.bottom;
    }
    XOStream& operator<<(const XMarshal& object) {
        object.marshal(*this);
        return *this;
    }

    /// A byte count and the bytes. XIStream's `>>` does not read this form: see WriteUnitString.
    XOStream& operator<<(const std::string& text);
    XOStream& operator<<(const char* text) { return *this << std::string(text); }
    /// A character count and one 16-bit unit for each: the form XIStream's `>>` reads.
    XOStream& WriteUnitString(std::string_view text);

private:
    XBuffer mBuffer;
};

/// Reads values from a buffer, whose bytes it shares. A read that finds too few bytes throws
/// XMarshal::Exception and leaves the position where it was.
class XIStream {
public:
    explicit XIStream(const XBuffer& buffer) : mBuffer(buffer), mBytes(mBuffer.bytes()) {}

    unsigned size() const { return static_cast<unsigned>(mBytes.size()); }
    unsigned position() const { return mPosition; }
    unsigned remaining() const { return size() - mPosition; }
    bool eos() const { return remaining() == 0; }

    /// Throws unless `count` elements of at least `elementSize` bytes each can still follow. Ask before
    /// allocating for a number that came from the data, such as width times height.
    void Require(uint64_t count, size_t elementSize = 1) const {
        if (count > remaining() / (elementSize > 0 ? elementSize : 1)) throw XMarshal::Exception();
    }
    /// Reads a 32-bit count and requires that many elements; a negative count is too large.
    unsigned ReadCount(size_t elementSize) const;
    /// The next bytes, not copied; valid as long as this stream or its buffer.
    std::span<const uint8_t> ReadBytes(uint64_t size) const {
        Require(size);
        const auto bytes = mBytes.subspan(mPosition, static_cast<size_t>(size));
        mPosition += static_cast<unsigned>(size);
        return bytes;
    }
    /// A number of any width.
    template <class T>
    T Read() const requires std::is_arithmetic_v<T> &&(!std::same_as<T, bool>) {
        T value;
        std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
        return value;
    }

    uint8_t pop_byte_8() const { return Read<uint8_t>(); }
    uint16_t pop_byte_16() const { return Read<uint16_t>(); }
    uint32_t pop_byte_32() const { return Read<uint32_t>(); }
    uint64_t pop_byte_64() const { return Read<uint64_t>(); }
    void pop_byte(void* destination, unsigned size) const { fast_memmove(destination, ReadBytes(size).data(), size); }

    const XIStream& operator>>(bool& value) const { return Assign(value, pop_byte_8() != 0); }
    const XIStream& operator>>(int& value) const { return Assign(value, Read<int>()); }
    const XIStream& operator>>(unsigned& value) const { return Assign(value, Read<unsigned>()); }
    const XIStream& operator>>(float& value) const { return Assign(value, Read<float>()); }
    const XIStream& operator>>(IntegerPoint auto& point) const {
        Require(sizeof point);
        return *this >> point.x >> point.y;
    }
    const XIStream& operator>>(IntegerRect auto& rect) const {
        Require(sizeof rect);
        return *this >> rect.left >> rect.top >> rect.right >> rect.bottom;
    }
    const XIStream& operator>>(XMarshal& object) const {
        object.unmarshal(*this);
        return *this;
    }
    /// A count, then that many 16-bit units, of which the low bytes make the string.
    const XIStream& operator>>(std::string& text) const;

private:
    template <class T>
    const XIStream& Assign(T& target, T value) const {
        target = value;
        return *this;
    }

    XBuffer mBuffer;
    std::span<const uint8_t> mBytes;
    mutable unsigned mPosition = 0;
};

/// An object with a file form. Loading and saving answer false where the stream throws; an object whose
/// loading failed may keep the fields read so far.
class PObject : public XMarshal {
public:
    /// Leaves `out` alone on failure.
    bool SaveToMem(XBuffer& out) const;
    bool LoadFromMem(const XBuffer& in);
    bool LoadFromMem(const void* data, int size);

    bool Save(FILE* file) const;
    /// Reads the whole file, wherever its position is.
    bool Load(FILE* file);

    bool SaveToNativePath(const char* path) const;
    bool LoadFromNativePath(const char* path);

    /// By virtual path. A missing file loads like an empty one; saving there is not offered.
    bool Load(const char* path);
    bool Save(const char*) const { return false; }
};

}  // namespace Zandrel
