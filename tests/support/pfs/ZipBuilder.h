#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Puts a zip package together byte by byte, with zlib's help only.
class ZipBuilder {
public:
    /// What the headers will say; a test may make them lie.
    struct Entry {
        std::string name;
        std::string stored;
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t originalSize;
    };

    ZipBuilder& Stored(std::string name, std::string_view data);
    ZipBuilder& Deflated(std::string name, std::string_view data);
    Entry& Last() { return mEntries.back(); }
    const std::vector<Entry>& Entries() const { return mEntries; }

    std::string Build(std::string_view comment = {}) const;
    /// The same with the signatures "PFSH", "PFSF" and "PFSD".
    std::string BuildPfsVariant() const;

private:
    std::string Build(const char* local, const char* central, const char* end, std::string_view comment) const;

    std::vector<Entry> mEntries;
};

/// Raw deflate data, made and read by zlib. RawInflate throws unless the stream is complete.
std::string RawDeflate(std::string_view data);
std::string RawInflate(std::string_view deflated);

/// The lowest `size` bytes of a number, lowest first.
std::string LittleEndian(uint64_t value, int size);

/// Repeatable bytes that deflate to about half their size.
std::string SampleData(size_t size, unsigned seed = 1);
