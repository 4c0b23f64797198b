#include "pfs/CStringHelper.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace PFSX {
namespace {

// By the length of a UTF-8 sequence: the marker of its lead byte, and the bits of that byte which carry the value.
constexpr unsigned char kLeadMarker[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
constexpr unsigned kTailMarker = 0x80, kTailBits = 0x3F, kBitsPerTail = 6;

unsigned SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

template <class Number>
Number ReadDecimal(const std::string& text) {
    Number value = 0;
    std::istringstream(text) >> value;
    return value;
}

}  // namespace

int CStringHelper::HexToInt(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return 0;
}

PFS::CDataBlock CStringHelper::String2Data(const std::string& hex) {
    PFS::CDataBlock data;
    data.Resize(unsigned((hex.size() + 1) / 2));
    uint8_t* bytes = data.GetData();
    for (size_t i = 0; i < hex.size(); ++i) bytes[i / 2] = uint8_t((i % 2 ? bytes[i / 2] << 4 : 0) | HexToInt(hex[i]));
    return data;
}

std::string CStringHelper::Data2String(const PFS::CDataBlock& data) {
    std::string hex;
    for (const uint8_t byte : data.Bytes()) hex.append({TABLE[byte >> 4], TABLE[byte & 0xF]});
    return hex;
}

uint64_t CStringHelper::String2Hash(const std::string& hex) {
    uint64_t hash = 0;
    const PFS::CDataBlock data = String2Data(hex.substr(0, 2 * sizeof hash));
    for (unsigned i = 0; i < data.GetSize(); ++i) hash |= uint64_t{data.GetData()[i]} << 8 * i;
    return hash;
}

std::string CStringHelper::Hash2String(uint64_t hash) {
    uint8_t bytes[sizeof hash];
    for (unsigned i = 0; i < sizeof hash; ++i) bytes[i] = uint8_t(hash >> 8 * i);
    return Data2String(PFS::CDataBlock(bytes, sizeof bytes));
}

int CStringHelper::String2Int(const std::string& text) {
    return ReadDecimal<int>(text);
}

uint64_t CStringHelper::String2FileSize(const std::string& text) {
    return ReadDecimal<uint64_t>(text);
}

std::string CStringHelper::Double2String(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

unsigned CStringHelper::utf_length(const unsigned char* utf8) {
    return unsigned(std::strlen(reinterpret_cast<const char*>(utf8)));
}

unsigned CStringHelper::utf_length(const unsigned* points) {
    unsigned length = 0;
    while (points[length] != 0) ++length;
    return length;
}

unsigned CStringHelper::encoded_size(unsigned point) {
    return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

unsigned CStringHelper::encoded_size(const unsigned* points, unsigned count) {
    unsigned size = 0;
    for (unsigned i = 0; i < count; ++i) size += encoded_size(points[i]);
    return size;
}

unsigned CStringHelper::encoded_size(const unsigned char* utf8, unsigned count) {
    unsigned points = 0;
    for (unsigned i = 0; i < count; i += SequenceLength(utf8[i])) ++points;
    return points;
}

unsigned CStringHelper::encode(const unsigned* points, unsigned char* out, unsigned capacity, unsigned count) {
    if (count == 0) count = utf_length(points);
    unsigned written = 0;
    for (unsigned i = 0; i < count; ++i) {
        unsigned point = points[i];
        const unsigned length = encoded_size(point);
        if (length > capacity - written) break;
        for (unsigned tail = length - 1; tail > 0; --tail, point >>= kBitsPerTail) {
            out[written + tail] = uint8_t(kTailMarker | (point & kTailBits));
        }
        out[written] = uint8_t(kLeadMarker[length] | (point & kLeadBits[length]));
        written += length;
    }
    return written;
}

unsigned CStringHelper::encode(const unsigned char* utf8, unsigned* out, unsigned capacity, unsigned count) {
    if (count == 0) count = utf_length(utf8);
    unsigned written = 0;
    for (unsigned i = 0; i < count && written < capacity;) {
        const unsigned length = SequenceLength(utf8[i]), end = i + length;
        unsigned point = utf8[i] & kLeadBits[length];
        while (++i < end) point = point << kBitsPerTail | (i < count ? utf8[i] & kTailBits : 0);
        out[written++] = point;
    }
    return written;
}

std::string CStringHelper::Wstring2String(const std::wstring& text) {
    const std::vector<unsigned> points(text.c_str(), text.c_str() + text.size() + 1);
    unsigned char utf8[kMaxConvertedLength];
    return {utf8, utf8 + encode(points.data(), utf8, kMaxConvertedLength, unsigned(text.size()))};
}

std::wstring CStringHelper::String2Wstring(const std::string& text) {
    const auto* utf8 = reinterpret_cast<const unsigned char*>(text.c_str());
    unsigned points[kMaxConvertedLength];
    return {points, points + encode(utf8, points, kMaxConvertedLength, unsigned(text.size()))};
}

}  // namespace PFSX
