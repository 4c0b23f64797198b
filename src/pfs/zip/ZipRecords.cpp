/*
 * Converts package records between bytes and structs, and hashes entry names. Records are read and
 * written without their signatures, which are left to the caller. Fixed fields come first,
 * including the lengths of the variable parts that follow. Reading a directory record also visits
 * the entry's local header, because the extra field there can have another length and the data
 * starts right behind it. A part too long for its 16-bit length, or a failed seek, throws
 * CFileStreamException.
 */
#include "pfs/zip/ZipRecords.h"

#include <algorithm>
#include <limits>

namespace ZIPFILE {
namespace {

using PFS::CFileStream;
using PFS::CFileStreamException;

// The fixed parts of the records, without their signatures.
constexpr unsigned kLocalFieldsSize = 26;
// The made-by version (2), the fields shared with the local header (26), then comment length,
// disk, attributes and offset (14).
constexpr unsigned kCentralFieldsSize = 42;
// Four 16-bit counts and disk numbers, two 32-bit values and the comment's length: 8 + 8 + 2.
constexpr unsigned kEndFieldsSize = 18;

constexpr unsigned kLocalHeaderSize = kSignatureSize + kLocalFieldsSize;
/// The lengths of the name and of the extra field end the local header.
constexpr unsigned kLocalLengthsOffset = kLocalHeaderSize - 2 * sizeof(uint16_t);

// Makes the hashes independent of whether plain char is signed: byte 0xE9 gives 0xFFFFFFE9 on
// every platform.
uint32_t SignExtended(char byte) {
    return static_cast<uint32_t>(static_cast<signed char>(byte));
}

uint16_t Length16(size_t length) {
    // A plain cast would turn 65,536 into 0 and make the record unreadable.
    if (length > std::numeric_limits<uint16_t>::max()) throw CFileStreamException();
    return static_cast<uint16_t>(length);
}

uint64_t SeekOrThrow(const CFileStream& in, int64_t offset, PFS::FILE_SEEK_METHOD method) {
    const uint64_t position = in.Seek(offset, method);
    if (position == PFS::kSeekFailed) throw CFileStreamException();
    return position;
}

void Skip(const CFileStream& in, unsigned size) {
    SeekOrThrow(in, size, PFS::FSM_CURRENT);
}

/// Calls `read(nameLength, extraLength)` with the stream at a local header's name, then returns to where it was.
template <class Read>
void VisitLocalHeader(const CFileStream& in, uint32_t offset, Read read) {
    // A seek by 0 only tells the position.
    const uint64_t resume = SeekOrThrow(in, 0, PFS::FSM_CURRENT);
    SeekOrThrow(in, int64_t{offset} + kLocalLengthsOffset, PFS::FSM_BEGIN);
    uint16_t nameLength, extraLength;
    in >> nameLength >> extraLength;
    read(nameLength, extraLength);
    // The directory walk continues from here; without the return it would look for its next
    // signature inside the local header.
    SeekOrThrow(in, static_cast<int64_t>(resume), PFS::FSM_BEGIN);
}

std::string ReadName(const CFileStream& in, uint16_t length) {
    std::string name(length, '\0');
    in.pop_byte(name.data(), length);
    return name;
}

void ReadBlock(const CFileStream& in, PFS::CDataBlock& block, uint16_t length) {
    CMarshalData(block, length).unmarshal(in);
}

}  // namespace

uint32_t CHash::Hash_ELF(std::string_view bytes) {
    uint32_t hash = 0;
    for (const char byte : bytes) {
        hash = (hash << 4) + SignExtended(byte);
        const uint32_t top = hash & 0xF0000000;
        // Folds the top four bits into bits 4 to 7 and clears them, so the hash stays below 2^28
        // and the next shift loses nothing. "ab" gives 97 * 16 + 98 = 1650.
        hash = (hash ^ top >> 24) & ~top;
    }
    return hash;
}

uint32_t CHash::Hash_JS(std::string_view bytes) {
    uint32_t hash = 1315423911;
    // The right side is worked out from the old hash before the XOR. An empty name returns the
    // start value.
    for (const char byte : bytes) hash ^= (hash << 5) + SignExtended(byte) + (hash >> 2);
    return hash;
}

uint32_t CHash::Hash_BKDR(std::string_view bytes) {
    uint32_t hash = 0;
    // Wraps modulo 2^32. "ab" gives 97 * 31 + 98 = 3105.
    for (const char byte : bytes) hash = hash * 31 + SignExtended(byte);
    return hash;
}

std::wstring CStr::MutilByteToWide(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    // One unit per byte, without a code page. Going through uint8_t makes 0xE9 into 0x00E9 instead
    // of a sign-extended value.
    std::ranges::transform(text, wide.begin(),
                           [](char byte) { return static_cast<wchar_t>(static_cast<uint8_t>(byte)); });
    return wide;
}

std::string CStr::WideToMutilByte(std::wstring_view text) {
    std::string narrow(text.size(), '\0');
    // Keeps the low 8 bits only. Text from MutilByteToWide comes back unchanged, but 0x0141 would
    // become 0x41.
    std::ranges::transform(text, narrow.begin(), [](wchar_t unit) { return static_cast<char>(unit); });
    return narrow;
}

bool CFileHeaderDataDescriptor::operator==(const CFileHeaderDataDescriptor& other) const {
    return crc32 == other.crc32 && compressedSize == other.compressedSize && originalSize == other.originalSize;
}

void CFileHeader::WriteCommonFields(CFileStream& out) const {
    // The markers live in the flags in memory only and must not reach the file. The cast keeps the
    // field at 16 bits, since & yields an int.
    out << versionNeeded << static_cast<uint16_t>(flags & ~(kDeletedMarker | kModifiedMarker)) << method << time
        << date;
    CFileHeaderDataDescriptor::marshal(out);
    // An overlong name or extra field throws here, when the fields before it are already in the
    // stream.
    out << Length16(name.size()) << Length16(extra.GetSize());
}

// Returns the lengths instead of reading the parts, as a directory record has more fixed fields
// before its name.
CFileHeader::Lengths CFileHeader::ReadCommonFields(const CFileStream& in) {
    in >> versionNeeded >> flags >> method >> time >> date;
    CFileHeaderDataDescriptor::unmarshal(in);
    Lengths lengths{};
    in >> lengths.name >> lengths.extra;
    return lengths;
}

void CFileHeader::WriteNameAndExtra(CFileStream& out) const {
    out.push_byte(name.data(), Length16(name.size()));
    out.push_byte(extra.GetData(), extra.GetSize());
}

void CFileHeader::marshal(CFileStream& out) const {
    WriteCommonFields(out);
    WriteNameAndExtra(out);
}

void CFileHeader::unmarshal(const CFileStream& in) {
    const Lengths lengths = ReadCommonFields(in);
    name = ReadName(in, lengths.name);
    ReadBlock(in, extra, lengths.extra);
}

unsigned CFileHeader::GetDataSize() const {
    return kLocalFieldsSize + static_cast<unsigned>(name.size()) + extra.GetSize();
}

bool CFileHeader::operator==(const CFileHeader& other) const {
    // The flags include the in-memory markers, so marking one of two equal records makes them
    // differ.
    return CheckDataDescriptor(other) && versionNeeded == other.versionNeeded && flags == other.flags &&
           method == other.method;
}

void CFileCentral::marshal(CFileStream& out) const {
    out << versionMadeBy;
    WriteCommonFields(out);
    out << Length16(comment.GetSize()) << diskNumberStart << internalAttributes << externalAttributes
        << localHeaderOffset;
    WriteNameAndExtra(out);
    out.push_byte(comment.GetData(), comment.GetSize());
}

void CFileCentral::unmarshal(const CFileStream& in) {
    in >> versionMadeBy;
    const Lengths lengths = ReadCommonFields(in);
    uint16_t commentLength;
    in >> commentLength >> diskNumberStart >> internalAttributes >> externalAttributes >> localHeaderOffset;
    name = ReadName(in, lengths.name);
    // The directory's own extra field is dropped; the local header's is kept instead, because
    // GetDataOffset needs its length. It is also the one that marshal writes.
    Skip(in, lengths.extra);
    ReadBlock(in, comment, commentLength);

    VisitLocalHeader(in, localHeaderOffset, [&](uint16_t, uint16_t extraLength) {
        // Takes the local name to be as long as the directory's, as GetDataOffset does.
        Skip(in, lengths.name);
        ReadBlock(in, extra, extraLength);
    });
}

unsigned CFileCentral::GetDataSize() const {
    return kCentralFieldsSize + static_cast<unsigned>(name.size()) + extra.GetSize() + comment.GetSize();
}

uint64_t CFileCentral::GetDataOffset() const {
    // The base version is named explicitly, since the override would count the directory's fields
    // and the comment. A header at 100 with a 5-byte name and no extra field gives 100 + 4 + 26 +
    // 5 = 135.
    return uint64_t{localHeaderOffset} + kSignatureSize + CFileHeader::GetDataSize();
}

void CRunFileCentral::unmarshal(const CFileStream& in) {
    constexpr unsigned kVersions = 4;
    // Time (2), date (2) and CRC (4).
    constexpr unsigned kTimesAndCrc = 8;
    // Disk number (2), internal attributes (2) and external attributes (4).
    constexpr unsigned kDiskAndAttributes = 8;

    uint16_t nameLength, extraLength, commentLength;
    uint32_t localHeaderOffset;
    uint16_t flags;
    Skip(in, kVersions);
    in >> flags >> mMethod;
    mEncrypted = flags & kEncryptedFlag;
    Skip(in, kTimesAndCrc);
    in >> mCompressedSize >> mOriginalSize >> nameLength >> extraLength >> commentLength;
    Skip(in, kDiskAndAttributes);
    in >> localHeaderOffset;
    // The name itself is not kept; later lookups have only its hashes.
    mHashes = HashPair::Of(ReadName(in, nameLength));
    // Moves to the next record first, as VisitLocalHeader returns to the position it was called
    // at.
    Skip(in, extraLength + commentLength);

    VisitLocalHeader(in, localHeaderOffset, [&](uint16_t localNameLength, uint16_t localExtraLength) {
        // Uses the local header's own lengths. A header at 200 with a name of 8 and an extra field
        // of 12 gives 200 + 30 + 8 + 12 = 250.
        const uint64_t offset = uint64_t{localHeaderOffset} + kLocalHeaderSize + localNameLength + localExtraLength;
        // mDataOffset has 32 bits; a wrapped offset would point at other data.
        if (offset > std::numeric_limits<uint32_t>::max()) throw CFileStreamException();
        mDataOffset = static_cast<uint32_t>(offset);
    });
}

void CDirCentral::marshal(CFileStream& out) const {
    out << disk << directoryDisk << entriesOnDisk << totalEntries << directorySize << directoryOffset
        << Length16(comment.GetSize());
    out.push_byte(comment.GetData(), comment.GetSize());
}

void CDirCentral::unmarshal(const CFileStream& in) {
    in >> disk >> directoryDisk >> entriesOnDisk >> totalEntries >> directorySize >> directoryOffset;
    // The length is the last fixed field and is read before the comment. Padding behind the
    // comment stays unread.
    ReadBlock(in, comment, in.pop_byte_16());
}

unsigned CDirCentral::GetDataSize() const {
    return kEndFieldsSize + comment.GetSize();
}

}  // namespace ZIPFILE
