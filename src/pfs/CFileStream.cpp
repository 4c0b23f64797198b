/*
 * Encodes values as bytes in a file and reads them back. Everything passes through push_byte and
 * pop_byte, which throw on a short transfer, so a failure can leave a record half written or half
 * read. Strings and blocks are prefixed through the virtual push_size and pop_size, which lets the
 * portable streams change the prefix alone.
 */
#include "pfs/CFileStream.h"

#include <cmath>

namespace PFS {
namespace {

// A compact size announces its length in the top bits of its first byte.
constexpr unsigned kMaxOneByteSize = 0x7F;
constexpr unsigned kMaxTwoByteSize = 0x3FFF;
constexpr unsigned kMaxFourByteSize = 0x1FFFFFFF;
constexpr unsigned kTwoByteMark = 0x80;
constexpr unsigned kFourByteMark = 0xC0;
constexpr unsigned kFiveByteMark = 0xE0;
constexpr unsigned kFirstUnusedMark = 0xF0;

constexpr uint8_t kDecimalPlaces = 4;
constexpr double kDecimalScale = 10000;

}  // namespace

void CFileStream::push_byte(const void* data, unsigned size) {
    // A size of 0 never reaches the file, so an empty block may come with a null pointer.
    if (size > 0 && mFile.Write(data, size) != size) throw CFileStreamException();
}

void CFileStream::pop_byte(void* buffer, unsigned size) const {
    if (size > 0 && mFile.Read(buffer, size) != size) throw CFileStreamException();
}

void CFileStream::push_size(unsigned size) {
    // Bytes go out singly, highest first whatever the stream's byte order, because the mark must
    // be in the first byte. Example: 300 is 0x012C, marked 0x812C, written as 0x81 0x2C; pop_size
    // gets 0x81 - 0x80 = 1, then 1 << 8 | 0x2C = 300.
    const auto pushHighestFirst = [this](unsigned value, int bytes) {
        while (bytes-- > 0) push_byte_8(static_cast<uint8_t>(value >> 8 * bytes));
    };
    if (size <= kMaxOneByteSize) return pushHighestFirst(size, 1);
    if (size <= kMaxTwoByteSize) return pushHighestFirst(kTwoByteMark << 8 | size, 2);
    if (size <= kMaxFourByteSize) return pushHighestFirst(kFourByteMark << 24 | size, 4);
    push_byte_8(kFiveByteMark);
    pushHighestFirst(size, 4);
}

unsigned CFileStream::pop_size() const {
    const auto continued = [this](unsigned value, int bytes) {
        while (bytes-- > 0) value = value << 8 | pop_byte_8();
        return value;
    };
    const unsigned first = pop_byte_8();
    if (first < kTwoByteMark || first >= kFirstUnusedMark) return first;
    if (first < kFourByteMark) return continued(first - kTwoByteMark, 1);
    if (first < kFiveByteMark) return continued(first - kFourByteMark, 3);
    return continued(0, 4);
}

void CFileStream::push_string(const std::string& text) {
    push_size(static_cast<unsigned>(text.size() * sizeof(int16_t)));
    // Going through signed char gives the same units where plain char is unsigned: byte 0xE9
    // becomes 0xFFE9.
    for (const char character : text) Push<int16_t>(static_cast<signed char>(character));
}

void CFileStream::pop_string(std::string& text) const {
    CDataBlock units;
    pop_data(units);
    const auto bytes = units.Bytes();
    // pop_data leaves the units in file order. On a little-endian machine a unit that needs
    // swapping has its low byte second, as in 0x00 0x41 for 'A'. High bytes are dropped, and so is
    // an odd last byte.
    const size_t lowByte = mSwapsBytes ? 1 : 0;
    text.resize(bytes.size() / sizeof(int16_t));
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(bytes[i * sizeof(int16_t) + lowByte]);
}

void CFileStream::push_data(const CDataBlock& block) {
    push_size(block.GetSize());
    push_byte(block.GetData(), block.GetSize());
}

void CFileStream::pop_data(CDataBlock& block) const {
    uint8_t piece[4096];
    block.Clear();
    // A size of 10000 arrives as 4096, 4096 and 1808 bytes. If the file ends early, the block
    // keeps the pieces read before the throw.
    for (unsigned left = pop_size(); left > 0;) {
        const unsigned count = std::min<unsigned>(left, sizeof piece);
        pop_byte(piece, count);
        block.Append(piece, count);
        left -= count;
    }
}

void CPortableFileStream::push_double(double value) {
    const double scaled = value * kDecimalScale;
    // The negated test also catches NaN; values out of range would make the cast undefined. The
    // cast cuts towards zero: 1.23456 scales to 12345.6, is stored as 12345 with 4 places and
    // reads back as 1.2345.
    if (!(std::abs(scaled) < 0x1p63)) throw CFileStreamException();
    push_byte_64(static_cast<uint64_t>(static_cast<int64_t>(scaled)));
    push_byte_8(kDecimalPlaces);
}

double CPortableFileStream::pop_double() const {
    const auto scaled = static_cast<double>(static_cast<int64_t>(pop_byte_64()));
    return scaled / std::pow(10.0, pop_byte_8());
}

StreamFactory& StreamFactory::GetStreamFactory() {
    static StreamFactory factory;
    return factory;
}

std::unique_ptr<CFileStream> StreamFactory::GetFileStreamPtr(CBaseFile& file) const {
    if (isLE) return std::make_unique<CFileStreamLE>(file);
    return std::make_unique<CFileStreamBE>(file);
}

}  // namespace PFS
