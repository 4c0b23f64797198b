/*
 * Builds zip packages in memory, along with the deflate data and sample bytes that they hold.
 * Entries are collected first, with sizes and checksum worked out as they are added. Build then
 * writes them out as they stand, so changes made to an entry in between end up in the headers.
 */
#include "support/pfs/ZipBuilder.h"

#define ZLIB_CONST
#include <zlib.h>

#include <random>
#include <stdexcept>

namespace {

const Bytef* AsInput(std::string_view data) {
    return reinterpret_cast<const Bytef*>(data.data());
}

// Takes all input in one go and drains the output piece by piece; 40000 bytes come out as 16384,
// 16384 and 7232. A full piece means that more may follow. One with room left but no end of stream
// means that the data is broken or cut short.
std::string RunToEnd(z_stream& stream, int (*step)(z_streamp, int), int (*end)(z_streamp), std::string_view input) {
    stream.next_in = AsInput(input);
    stream.avail_in = static_cast<uInt>(input.size());
    std::string output;
    int result;
    do {
        char piece[16384];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = step(&stream, Z_FINISH);
        output.append(piece, sizeof piece - stream.avail_out);
    } while (result != Z_STREAM_END && stream.avail_out == 0);
    // The stream is released before the throw, so a failure does not leak it.
    end(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib answered " + std::to_string(result));
    return output;
}

}  // namespace

std::string RawDeflate(std::string_view data) {
    z_stream stream{};
    // Negative window bits leave out the zlib header and checksum, as zip entries need; RawInflate
    // must ask for the same.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    return RunToEnd(stream, deflate, deflateEnd, data);
}

std::string RawInflate(std::string_view deflated) {
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    return RunToEnd(stream, inflate, inflateEnd, deflated);
}

std::string LittleEndian(uint64_t value, int size) {
    std::string bytes;
    // The shift is by 8 * i bits, so 0x1234 in 2 bytes gives 34 12. The size may be at most 8.
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * i);
    return bytes;
}

std::string SampleData(size_t size, unsigned seed) {
    std::minstd_rand random(seed);
    std::string data(size, '\0');
    // Only 16 byte values occur, 0x00, 0x11 and so on to 0xff, so each byte carries 4 bits of
    // chance; 5 * 17, for one, is 0x55.
    for (char& byte : data) byte = static_cast<char>((random() >> 8) % 16 * 17);
    return data;
}

ZipBuilder& ZipBuilder::Stored(std::string name, std::string_view data) {
    const auto size = static_cast<uint32_t>(data.size());
    const auto crc = static_cast<uint32_t>(crc32(0, AsInput(data), size));
    mEntries.push_back({std::move(name), std::string(data), 0, crc, size, size});
    return *this;
}

ZipBuilder& ZipBuilder::Deflated(std::string name, std::string_view data) {
    Entry& entry = Stored(std::move(name), data).Last();
    // The checksum and original size from Stored stay, since zip takes both from the data before
    // compression.
    entry.stored = RawDeflate(data);
    entry.method = Z_DEFLATED;
    entry.compressedSize = static_cast<uint32_t>(entry.stored.size());
    return *this;
}

std::string ZipBuilder::Build(std::string_view comment) const {
    return Build("PK\3\4", "PK\1\2", "PK\5\6", comment);
}

std::string ZipBuilder::BuildPfsVariant() const {
    return Build("PFSH", "PFSF", "PFSD", {});
}

std::string ZipBuilder::Build(const char* local, const char* central, const char* end, std::string_view comment) const {
    const auto u16 = [](size_t value) { return LittleEndian(value, 2); };
    const auto u32 = [](size_t value) { return LittleEndian(value, 4); };
    const std::string version = u16(20);
    const std::string timeAndDate = u16(0) + u16(0x21);

    std::string data;
    std::string directory;
    for (const Entry& entry : mEntries) {
        const std::string fields = version + u16(0) + u16(entry.method) + timeAndDate + u32(entry.crc) +
                                   u32(entry.compressedSize) + u32(entry.originalSize) + u16(entry.name.size()) +
                                   u16(0);
        // The offset of the local header is the size of the data so far, so this line must run
        // before the next one. After an entry "a" of 3 stored bytes the second offset is 30 + 1 +
        // 3 = 34.
        directory += central + version + fields + std::string(10, '\0') + u32(data.size()) + entry.name;
        data += local + fields + entry.name + entry.stored;
    }
    const std::string count = u16(mEntries.size());
    // The count appears twice, for this disk and for the whole archive; the directory starts where
    // the data ends.
    return data + directory + end + u32(0) + count + count + u32(directory.size()) + u32(data.size()) +
           u16(comment.size()) + std::string(comment);
}
