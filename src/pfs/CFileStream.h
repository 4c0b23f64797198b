#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <exception>
#include <string>
#include <type_traits>

#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"

namespace PFS {

class CFileStream;

/// Thrown when a stream's file fails or ends early.
class CFileStreamException : public std::exception {
public:
    const char* what() const noexcept override { return "PFS::CFileStreamException"; }
};

/// A record that travels through a CFileStream.
class CFileMarshal {
public:
    virtual ~CFileMarshal() = default;
    virtual void marshal(CFileStream& out) const = 0;
    virtual void unmarshal(const CFileStream& in) = 0;
};

/// Reverses the bytes of a value.
template <class T>
void bigendian(T& value) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    value = std::bit_cast<T>(bytes);
}
inline uint16_t bigendian_16(uint16_t value) {
    return __builtin_bswap16(value);
}
inline uint32_t bigendian_32(uint32_t value) {
    return __builtin_bswap32(value);
}
inline uint64_t bigendian_64(uint64_t value) {
    return __builtin_bswap64(value);
}

/// Typed values to and from a file, which must outlive the stream: little-endian, with compact sizes.
/// Every failure throws CFileStreamException.
class CFileStream : public CUncopyableObject {
    /// `long` travels as 4 bytes on every platform. As uint64_t may be `unsigned long`, 64-bit fields go through
    /// push_byte_64 and pop_byte_64.
    template <class T>
    using Stored = std::conditional_t<std::same_as<T, long>, int32_t,
                                      std::conditional_t<std::same_as<T, unsigned long>, uint32_t,
                                                         std::conditional_t<std::same_as<T, bool>, uint8_t, T>>>;

public:
    explicit CFileStream(CBaseFile& file) : CFileStream(file, std::endian::little) {}

    /// The file's own seek.
    uint64_t Seek(int64_t offset, FILE_SEEK_METHOD method) const { return mFile.Seek(offset, method); }

    void push_byte(const void* data, unsigned size);
    void push_byte_8(uint8_t value) { Push(value); }
    void push_byte_16(uint16_t value) { Push(value); }
    void push_byte_32(uint32_t value) { Push(value); }
    void push_byte_64(uint64_t value) { Push(value); }
    /// One, two, four or five bytes, by magnitude.
    virtual void push_size(unsigned size);
    /// The size in bytes, then each character as a sign-extended 16-bit unit.
    void push_string(const std::string& text);
    void push_data(const CDataBlock& block);

    void pop_byte(void* buffer, unsigned size) const;
    uint8_t pop_byte_8() const { return Pop<uint8_t>(); }
    uint16_t pop_byte_16() const { return Pop<uint16_t>(); }
    uint32_t pop_byte_32() const { return Pop<uint32_t>(); }
    uint64_t pop_byte_64() const { return Pop<uint64_t>(); }
    virtual unsigned pop_size() const;
    /// Both allocate as the bytes arrive, never on the word of the stored size.
    void pop_string(std::string& text) const;
    void pop_data(CDataBlock& block) const;

    template <class T>
    CFileStream& operator<<(const T& value) {
        if constexpr (std::integral<T>)
            Push(static_cast<Stored<T>>(value));
        else if constexpr (std::same_as<T, double>)
            push_double(value);
        else if constexpr (std::same_as<T, CDataBlock>)
            push_data(value);
        else if constexpr (std::derived_from<T, CFileMarshal>)
            value.marshal(*this);
        else
            push_string(value);
        return *this;
    }

    template <class T>
    const CFileStream& operator>>(T& value) const {
        if constexpr (std::integral<T>)
            value = static_cast<T>(Pop<Stored<T>>());
        else if constexpr (std::same_as<T, double>)
            value = pop_double();
        else if constexpr (std::same_as<T, CDataBlock>)
            pop_data(value);
        else if constexpr (std::derived_from<T, CFileMarshal>)
            value.unmarshal(*this);
        else
            pop_string(value);
        return *this;
    }

protected:
    CFileStream(CBaseFile& file, std::endian order) : mFile(file), mSwapsBytes(order != std::endian::native) {}

    virtual void push_double(double value) { Push(value); }
    virtual double pop_double() const { return Pop<double>(); }

private:
    template <class T>
    void Push(T value) {
        if (mSwapsBytes) bigendian(value);
        push_byte(&value, sizeof value);
    }

    template <class T>
    T Pop() const {
        T value;
        pop_byte(&value, sizeof value);
        if (mSwapsBytes) bigendian(value);
        return value;
    }

    CBaseFile& mFile;
    const bool mSwapsBytes;
};

/// The form for exchange: sizes are four bytes, a double is a decimal fixed-point number.
class CPortableFileStream : public CFileStream {
public:
    void push_size(unsigned size) override { push_byte_32(size); }
    unsigned pop_size() const override { return pop_byte_32(); }

protected:
    CPortableFileStream(CBaseFile& file, std::endian order) : CFileStream(file, order) {}

    void push_double(double value) override;
    double pop_double() const override;
};

class CFileStreamLE : public CPortableFileStream {
public:
    explicit CFileStreamLE(CBaseFile& file) : CPortableFileStream(file, std::endian::little) {}
};

class CFileStreamBE : public CPortableFileStream {
public:
    explicit CFileStreamBE(CBaseFile& file) : CPortableFileStream(file, std::endian::big) {}
};

/// Makes portable streams in the process's byte order.
class StreamFactory {
public:
    static constexpr bool isLE = true;

    static StreamFactory& GetStreamFactory();
    std::unique_ptr<CFileStream> GetFileStreamPtr(CBaseFile& file) const;
    bool ReleaseStreamPtr(std::unique_ptr<CFileStream>) const { return true; }
};

}  // namespace PFS
