/*
 * Writes values to the end of a byte stream and reads them back from a moving position. Numbers
 * are big-endian, while lengths use a compact form of 1, 2, 4 or 5 bytes whose first byte tells
 * the width. Reads go through Take, which checks the bounds before it moves the position, so a
 * single failed Take consumes nothing. A value made of several reads can fail halfway, and Begin
 * and Rollback exist to return to its start.
 */
#include "net/wire/Marshal.h"

#include <algorithm>

namespace Wire {

namespace {

constexpr const char* kNumberPastEnd = "marshal::pop_byte\n";
constexpr size_t kMostBytesKeptByCommit = 0x3FFF;

/// One length of a compact number. The first byte starts with as many ones as the form's index; the bits below
/// `valueBits` hold the value, and in the signed forms the highest of those is the sign.
struct CompactForm {
    size_t width;
    uint64_t tag;
    unsigned valueBits;

    uint64_t Limit() const { return uint64_t{1} << valueBits; }
    uint64_t SignBit() const { return Limit() >> 1; }
};

constexpr CompactForm kCompactForms[] = {{1, 0, 7}, {2, 0x8000, 14}, {4, 0xC000'0000, 29}, {5, 0xE0'0000'0000, 37}};

const CompactForm& FormOf(uint8_t firstByte) {
    // Four or more ones still mean the last form: a negative number in five bytes starts with
    // 0xF0, as its sign bit follows the three ones.
    return kCompactForms[std::min(std::countl_one(firstByte), 3)];
}

const CompactForm& ShortestFormFor(uint64_t value) {
    // A form is always found, because callers pass at most 2^32 and the last limit is 2^37. So 127
    // takes one byte, and 128 takes two, 80 80.
    return *std::find_if(std::begin(kCompactForms), std::end(kCompactForms),
                         [&](const CompactForm& form) { return value < form.Limit(); });
}

}  // namespace

OctetsStream& OctetsStream::operator=(const OctetsStream& other) {
    mData = other.mData;
    mPosition = other.mPosition;
    return *this;
}

void OctetsStream::clear() {
    mData.clear();
    mPosition = 0;
}

// ---- Writing

void OctetsStream::PushBigEndian(uint64_t value, size_t width) {
    uint8_t bytes[sizeof value];
    for (size_t i = width; i-- > 0; value >>= 8) bytes[i] = static_cast<uint8_t>(value);
    push_byte(bytes, width);
}

OctetsStream& OctetsStream::operator<<(const Octets& bytes) {
    const Octets source = bytes;  // It may be this stream's own data.
    compact_uint32(static_cast<uint32_t>(source.size()));
    mData.append(source);
    return *this;
}

OctetsStream& OctetsStream::operator<<(const std::wstring& text) {
    // The length counts bytes, not characters: "ab" is written as 04 61 00 62 00.
    compact_uint32(static_cast<uint32_t>(2 * text.size()));
    for (const wchar_t unit : text) {
        const uint8_t littleEndian[] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
        push_byte(littleEndian, sizeof littleEndian);
    }
    return *this;
}

OctetsStream& OctetsStream::operator<<(const Marshal& value) {
    value.marshal(*this);
    return *this;
}

void OctetsStream::compact_uint32(uint32_t value) {
    const CompactForm& form = ShortestFormFor(value);
    PushBigEndian(form.tag | value, form.width);
}

void OctetsStream::compact_sint32(int32_t value) {
    // Widened first, because the magnitude of the lowest int32_t does not fit in 32 signed bits.
    const auto magnitude = static_cast<uint64_t>(std::abs(int64_t{value}));
    // Doubling leaves room for the sign bit. -5 asks for 10 and fits one byte, 0x40 | 5 = 0x45; 64
    // asks for 128 and needs two, 80 40.
    const CompactForm& form = ShortestFormFor(magnitude << 1);
    PushBigEndian(form.tag | (value < 0 ? form.SignBit() : 0) | magnitude, form.width);
}

// ---- Reading

const uint8_t* OctetsStream::Take(size_t count, const char* failure) const {
    if (count > remaining()) throw Exception(failure);
    // Counted from the end, so that a position beyond shortened data still yields a valid pointer
    // for zero bytes. The pointer holds only until mData changes.
    const uint8_t* bytes = end() - remaining();
    mPosition += count;
    return bytes;
}

uint8_t OctetsStream::Peek(const char* failure) const {
    if (eos()) throw Exception(failure);
    return begin()[mPosition];
}

uint64_t OctetsStream::PopBigEndian(size_t width) const {
    const uint8_t* bytes = Take(width, kNumberPastEnd);
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[i];
    return value;
}

void OctetsStream::pop_byte(void* destination, size_t count) const {
    std::copy_n(Take(count, ""), count, static_cast<uint8_t*>(destination));
}

const OctetsStream& OctetsStream::operator>>(Octets& bytes) const {
    bytes = pop_octets(uncompact_uint32());
    return *this;
}

const OctetsStream& OctetsStream::operator>>(std::wstring& text) const {
    const auto bytes = read<Octets>();
    // The text is still unchanged here, but the stream has already moved past the bytes.
    if (bytes.size() % 2 != 0) throw Exception();
    text.clear();
    for (const uint8_t* unit = bytes.begin(); unit != bytes.end(); unit += 2) {
        text += static_cast<wchar_t>(unit[0] | unit[1] << 8);
    }
    return *this;
}

const OctetsStream& OctetsStream::operator>>(Marshal& value) const {
    value.unmarshal(*this);
    return *this;
}

const OctetsStream& OctetsStream::operator>>(Transaction transaction) const {
    switch (transaction) {
        case Begin: mMark = mPosition; break;
        case Rollback: mPosition = mMark; break;
        case Commit:
            // Erasing moves all unread bytes, so it waits until more than 16383 have been read.
            // mMark does not move with them: a new Begin must precede the next Rollback.
            if (mPosition > kMostBytesKeptByCommit) mData.erase(size_t{0}, std::exchange(mPosition, 0));
            break;
    }
    return *this;
}

uint32_t OctetsStream::uncompact_uint32() const {
    // Peeking leaves the position at the first byte, which PopBigEndian then reads again as part
    // of the number. The remainder strips the tag: 0x8080 % 0x4000 = 128.
    const CompactForm& form = FormOf(Peek(kNumberPastEnd));
    return static_cast<uint32_t>(PopBigEndian(form.width) % form.Limit());
}

int32_t OctetsStream::uncompact_sint32() const {
    const CompactForm& form = FormOf(Peek("uncompact_sint32\n"));
    const uint64_t bits = PopBigEndian(form.width);
    const auto magnitude = static_cast<uint32_t>(bits % form.SignBit());
    // Negated as unsigned, so that a magnitude of 2^31 gives the lowest int32_t without overflow.
    return static_cast<int32_t>(bits & form.SignBit() ? 0 - magnitude : magnitude);
}

}  // namespace Wire
