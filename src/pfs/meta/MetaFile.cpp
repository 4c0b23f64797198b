/*
 * Converts a map of meta records to and from a plain header followed by one deflate stream. Names
 * are shortened against the name before them, so records can be decoded only in order from the
 * first. The reader fills a copy of the map and swaps it in at the end, which leaves the caller's
 * map alone on failure. The block variants go through a file in memory and use the same code.
 */
#include "pfs/meta/MetaFile.h"

#include <algorithm>

#include "pfs/CEnv.h"
#include "pfs/CFileStream.h"
#include "pfs/MemoryFiles.h"
#include "pfs/zip/DeflateFiles.h"

namespace PFS {
namespace {

constexpr uint16_t kMagic = 0x464D;
// Four 16-bit fields and two 32-bit ones: 4 * 2 + 2 * 4 = 16.
constexpr uint16_t kHeaderSize = 16;
constexpr uint16_t kReservedBytes = 0x0100;
constexpr int kCompressionLevel = 9;

constexpr uint32_t kXmlToOctetsTranslator = 0x204F3258;  // "X2O "

// A name that begins like the one before it is stored as the mark, the length they share, and the rest.
constexpr char kPrefixMark = '*';
// Mark and length take two bytes, so a shared beginning of 5 saves 3.
constexpr size_t kMinSharedPrefix = 5;
// The length is stored in one char, and 127 fits whether char is signed or not.
constexpr size_t kMaxSharedPrefix = 127;

bool IsKnownVersion(uint16_t version) {
    return version == kMetaVersion10 || version == kMetaVersion11;
}

std::string EncodeName(const std::string& name, const std::string& previous) {
    const auto firstDifference = std::ranges::mismatch(name, previous).in1;
    const size_t shared = std::min(static_cast<size_t>(firstDifference - name.begin()), kMaxSharedPrefix);
    // After "/data/a.txt", "/data/b.txt" shares 6 and is stored as the mark, 6 and "b.txt". A name
    // that itself begins with the mark is encoded even with nothing shared, or DecodeName would
    // misread it.
    if (shared < kMinSharedPrefix && !name.starts_with(kPrefixMark)) return name;
    return std::string{kPrefixMark, static_cast<char>(shared)} + name.substr(shared);
}

std::string DecodeName(const std::string& stored, const std::string& previous) {
    if (!stored.starts_with(kPrefixMark)) return stored;
    if (stored.size() < 2) throw CFileStreamException();
    const size_t shared = static_cast<uint8_t>(stored[1]);
    if (shared > previous.size()) throw CFileStreamException();
    return previous.substr(0, shared) + stored.substr(2);
}

bool HasStoredForm(const CMetaInfo& info) {
    return info.GetTSID() != 0 && info.GetTSID() != kXmlToOctetsTranslator;
}

void WriteInfo(CFileStream& out, const CMetaInfo& info, uint16_t version) {
    out.push_byte_8(static_cast<uint8_t>(info.GetMethod()));
    out.push_byte_64(info.GetFileHash());
    out.push_byte_64(info.GetFilePfsxAttributes());
    out.push_size(static_cast<unsigned>(info.GetFileSize()));
    if (version == kMetaVersion11 && HasStoredForm(info)) {
        out.push_size(static_cast<unsigned>(info.GetFileSize2()));
        out.push_byte_64(info.GetFileHash2());
    }
}

CMetaInfo ReadInfo(const CFileStream& in, uint16_t version) {
    CMetaInfo info;
    info.SetMethod(in.pop_byte_8());
    info.SetFileHash(in.pop_byte_64());
    info.SetFilePfsxAttributes(in.pop_byte_64());
    info.SetFileSize(in.pop_size());
    if (version == kMetaVersion11) {
        // HasStoredForm looks at the translator, so the attributes must have been read by now.
        // Without a stored form the second pair repeats the first; version 1.0 leaves it at zero.
        info.SetFileSize2(HasStoredForm(info) ? in.pop_size() : info.GetFileSize());
        info.SetFileHash2(HasStoredForm(info) ? in.pop_byte_64() : info.GetFileHash());
    }
    return info;
}

/// Throws CFileStreamException for a file that ends early.
int ReadMetaFile(CBaseFile& file, MetaInfoMap& infos) {
    uint16_t magic, version, headerSize, reservedBytes;
    uint32_t count, unused;
    CFileStream(file) >> magic >> version >> headerSize >> reservedBytes >> count >> unused;
    if (magic != kMagic || headerSize != kHeaderSize || reservedBytes != kReservedBytes) return kBadMetaFile;
    if (!IsKnownVersion(version)) return kBadMetaVersion;
    if (count == 0) return kOk;

    PFSX::CZipReadFile body(file, PFSX::CZipReadFile::kUndeclaredSize, true);
    const CFileStream in(body);
    MetaInfoMap merged = infos;
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        std::string stored;
        in >> stored;
        name = DecodeName(stored, name);
        // ReadInfo runs even when the name is already present, so the stream stays in step. The
        // entry in the map then wins, and the repeated name adds nothing to the size that is
        // compared with `count` below.
        merged.try_emplace(merged.end(), name, ReadInfo(in, version));
    }
    if (merged.size() != count) return kBadMetaFile;
    infos.swap(merged);
    return kOk;
}

}  // namespace

bool CMetaFileRead::DoRead(CBaseFile& file, MetaInfoMap& infos) {
    try {
        return CEnv::Report(ReadMetaFile(file, infos));
    } catch (const CFileStreamException&) {
        return CEnv::Report(kBadMetaFile);
    }
}

bool CMetaDataRead::DoRead(const CDataBlock& block, MetaInfoMap& infos) {
    CImageFile file(DataBlockToImageData(block));
    return CMetaFileRead::DoRead(file, infos);
}

bool CMetaFileWrite::DoWriteByVersion(CBaseFile& file, const MetaInfoMap& infos, uint16_t version) {
    if (!IsKnownVersion(version)) return CEnv::Report(kBadMetaVersion);
    try {
        CFileStream header(file);
        header << kMagic << version << kHeaderSize << kReservedBytes << static_cast<uint32_t>(infos.size()) << 0u;

        PFSX::CZipWriteFile body(file, kCompressionLevel);
        CFileStream out(body);
        std::string previous;
        for (const auto& [name, info] : infos) {
            // The map's order puts names with a common beginning next to each other, which is what
            // EncodeName profits from.
            out << EncodeName(name, previous);
            WriteInfo(out, info, version);
            previous = name;
        }
        return body.SetEnd();
    } catch (const CFileStreamException&) {
        return false;
    }
}

bool CMetaDataWrite::DoWriteByVersion(CDataBlock& block, const MetaInfoMap& infos, uint16_t version) {
    // A file of its own keeps a failed write out of the block.
    CDataFile file;
    if (!CMetaFileWrite::DoWriteByVersion(file, infos, version)) return false;
    block.Append(file.GetDataBlock());
    return true;
}

}  // namespace PFS
