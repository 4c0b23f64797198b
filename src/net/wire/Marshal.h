#pragma once

#include <bit>
#include <concepts>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "net/wire/Octets.h"

namespace Wire {

/// Whatever can be written to and read from a stream.
class Marshal {
public:
    class OctetsStream;

    /// A read has failed.
    class Exception : public std::runtime_error {
    public:
        explicit Exception(const char* text = "") : std::runtime_error(text) {}
    };

    /// Read from a stream, Begin marks its position, Rollback returns there, and Commit lets it drop what was read.
    enum Transaction { Begin, Commit, Rollback };

    virtual ~Marshal() = default;
    virtual void marshal(OctetsStream& stream) const = 0;
    virtual void unmarshal(const OctetsStream& stream) = 0;
};

template <class T>
concept Number = std::is_arithmetic_v<T>;

/// Bytes in the wire encoding (docs/formats/protocol.md), and the one bounds-checked reader of it. Writing appends;
/// reading advances a position, also through a const stream, and throws Marshal::Exception at the end.
class Marshal::OctetsStream {
public:
    OctetsStream() = default;
    explicit OctetsStream(Octets data) : mData(std::move(data)) {}
    /// The copy reads from the start.
    OctetsStream(const OctetsStream& other) : mData(other.mData) {}
    /// Takes the position too.
    OctetsStream& operator=(const OctetsStream& other);

    size_t size() const { return mData.size(); }
    size_t position() const { return mPosition; }
    size_t remaining() const { return size() > mPosition ? size() - mPosition : 0; }
    bool eos() const { return remaining() == 0; }

    const Octets& getdata() const { return mData; }
    operator const Octets&() const { return mData; }
    operator Octets&() { return mData; }

    const uint8_t* begin() const { return getdata().begin(); }
    const uint8_t* end() const { return getdata().end(); }
    void reserve(size_t count) { mData.reserve(count); }
    void insert(const void* position, const void* source, size_t count) { mData.insert(position, source, count); }
    void erase(const void* first, const void* last) { mData.erase(first, last); }
    void clear();
    /// Exchanges the data alone.
    void swap(OctetsStream& other) { mData.swap(other.mData); }
    bool operator==(const OctetsStream& other) const { return mData == other.mData; }

    // ---- Writing

    template <Number T>
    OctetsStream& operator<<(T value) {
        PushBigEndian(std::bit_cast<Bits<T>>(value), sizeof(T));
        return *this;
    }
    OctetsStream& operator<<(const Octets& bytes);
    /// The low 16 bits of each character.
    OctetsStream& operator<<(const std::wstring& text);
    OctetsStream& operator<<(const Marshal& value);
    void push_byte(const void* bytes, size_t count) { mData.append(bytes, count); }
    void compact_uint32(uint32_t value);
    void compact_sint32(int32_t value);

    // ---- Reading

    template <Number T>
    const OctetsStream& operator>>(T& value) const {
        const auto bits = static_cast<Bits<T>>(PopBigEndian(sizeof(T)));
        if constexpr (std::same_as<T, bool>) {
            value = bits != 0;
        } else {
            value = std::bit_cast<T>(bits);
        }
        return *this;
    }
    const OctetsStream& operator>>(Octets& bytes) const;
    const OctetsStream& operator>>(std::wstring& text) const;
    const OctetsStream& operator>>(Marshal& value) const;
    const OctetsStream& operator>>(Transaction transaction) const;
    void pop_byte(void* destination, size_t count) const;
    /// The next `count` bytes.
    Octets pop_octets(size_t count) const { return Octets(Take(count, ""), count); }
    uint32_t uncompact_uint32() const;
    int32_t uncompact_sint32() const;

    template <class T>
    T read() const {
        T value{};
        *this >> value;
        return value;
    }

private:
    /// The unsigned integer as wide as T.
    template <class T>
    using Bits = std::tuple_element_t<std::countr_zero(sizeof(T)), std::tuple<uint8_t, uint16_t, uint32_t, uint64_t>>;

    void PushBigEndian(uint64_t value, size_t width);
    uint64_t PopBigEndian(size_t width) const;
    uint8_t Peek(const char* failure) const;
    const uint8_t* Take(size_t count, const char* failure) const;

    mutable Octets mData;  ///< A Commit drops bytes while reading.
    mutable size_t mPosition = 0;
    mutable size_t mMark = 0;
};

using OctetsStream = Marshal::OctetsStream;

/// Writes and reads a variable in the compact form.
class CompactUINT final : public Marshal {
public:
    explicit CompactUINT(uint32_t& value) : mValue(value) {}
    void marshal(OctetsStream& stream) const override { stream.compact_uint32(mValue); }
    void unmarshal(const OctetsStream& stream) override { mValue = stream.uncompact_uint32(); }

private:
    uint32_t& mValue;
};

// Containers are a compact count and their elements. Reading reserves nothing, so a false count only runs into the
// end of the stream.

template <class T>
OctetsStream& operator<<(OctetsStream& stream, const std::vector<T>& elements) {
    stream.compact_uint32(static_cast<uint32_t>(elements.size()));
    for (const T& element : elements) stream << element;
    return stream;
}

template <class T>
const OctetsStream& operator>>(const OctetsStream& stream, std::vector<T>& elements) {
    elements.clear();
    for (uint32_t count = stream.uncompact_uint32(); count > 0; --count) elements.push_back(stream.read<T>());
    return stream;
}

template <class Key, class Value>
OctetsStream& operator<<(OctetsStream& stream, const std::map<Key, Value>& entries) {
    stream.compact_uint32(static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) stream << key << value;
    return stream;
}

/// A repeated key keeps its first value.
template <class Key, class Value>
const OctetsStream& operator>>(const OctetsStream& stream, std::map<Key, Value>& entries) {
    entries.clear();
    for (uint32_t count = stream.uncompact_uint32(); count > 0; --count) {
        const auto key = stream.read<Key>();
        entries.emplace(key, stream.read<Value>());
    }
    return stream;
}

/// Makes `Self` a Marshal from its one list of fields: `static auto Fields(auto& self) { return std::tie(...); }`.
template <class Self, class Base = Marshal>
class MarshalFields : public Base {
public:
    using Base::Base;

    void marshal(OctetsStream& stream) const override {
        std::apply([&](const auto&... field) { (stream << ... << field); },
                   Self::Fields(static_cast<const Self&>(*this)));
    }
    void unmarshal(const OctetsStream& stream) override {
        std::apply([&](auto&... field) { (stream >> ... >> field); }, Self::Fields(static_cast<Self&>(*this)));
    }
};

}  // namespace Wire
