#pragma once

#include <cstdint>
#include <string>

#include "pfs/CDataBlock.h"

namespace PFSX {

/// The text forms of the numbers, digests and names that the file system stores.
class CStringHelper {
public:
    static constexpr char TABLE[] = "0123456789abcdef";

    /// 0 for anything but a hexadecimal digit.
    static int HexToInt(char digit);
    /// Two digits a byte; a digit left over becomes a byte of its own.
    static PFS::CDataBlock String2Data(const std::string& hex);
    static std::string Data2String(const PFS::CDataBlock& data);
    /// A digest's text is its eight bytes, least significant first; missing bytes count as 0.
    static uint64_t String2Hash(const std::string& hex);
    static std::string Hash2String(uint64_t hash);

    /// The decimal number at the start of the text, or 0.
    static int String2Int(const std::string& text);
    static uint64_t String2FileSize(const std::string& text);
    static std::string Int2String(int value) { return std::to_string(value); }
    static std::string UInt2String(unsigned value) { return std::to_string(value); }
    static std::string Long2String(long value) { return std::to_string(value); }
    static std::string FileSize2String(uint64_t value) { return std::to_string(value); }
    /// Six significant digits.
    static std::string Double2String(double value);

    /// The units before the first 0.
    static unsigned utf_length(const unsigned char* utf8);
    static unsigned utf_length(const unsigned* points);

    /// The bytes that code points take as UTF-8.
    static unsigned encoded_size(unsigned point);
    static unsigned encoded_size(const unsigned* points, unsigned count);
    static unsigned encoded_size(const unsigned* points) { return encoded_size(points, utf_length(points)); }
    /// The code points in UTF-8 text; a sequence cut off by the end counts.
    static unsigned encoded_size(const unsigned char* utf8, unsigned count);
    static unsigned encoded_size(const unsigned char* utf8) { return encoded_size(utf8, utf_length(utf8)); }

    /// Both convert `count` units (0: up to the first 0), as far as whole characters fit, and answer the units written.
    /// Only the lead bytes of UTF-8 are checked; bytes missing at its end count as zero bits.
    static unsigned encode(const unsigned* points, unsigned char* out, unsigned capacity, unsigned count = 0);
    static unsigned encode(const unsigned char* utf8, unsigned* out, unsigned capacity, unsigned count = 0);

    /// Between UTF-32 and UTF-8; the result is cut to kMaxConvertedLength units.
    static std::string Wstring2String(const std::wstring& text);
    static std::wstring String2Wstring(const std::string& text);
    static constexpr unsigned kMaxConvertedLength = 4096;
};

}  // namespace PFSX
