#pragma once

#include <compare>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "pfs/CFileStream.h"

/// The records of a package (docs/formats/packages.md). Each reads and writes what follows its signature.
namespace ZIPFILE {

/// The package's directory, or an entry's data, cannot be read.
class CZipFileBadFormat : public std::exception {
public:
    const char* what() const noexcept override { return "ZIPFILE::CZipFileBadFormat"; }
};

struct Signatures {
    uint32_t localHeader;
    uint32_t centralHeader;
    uint32_t endOfDirectory;
};
inline constexpr Signatures kZipSignatures{0x04034B50, 0x02014B50, 0x06054B50};
inline constexpr Signatures kPfsSignatures{0x48534650, 0x46534650, 0x44534650};
inline constexpr unsigned kSignatureSize = sizeof(uint32_t);

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;
/// Of the flags: the data is encrypted, which no reader here undoes.
inline constexpr uint16_t kEncryptedFlag = 0x1;

/// Hashes of entry names. Bytes count as signed on every platform.
struct CHash {
    static uint32_t Hash_ELF(std::string_view bytes);
    static uint32_t Hash_JS(std::string_view bytes);
    static uint32_t Hash_BKDR(std::string_view bytes);
};

/// What a read-only package keeps in place of a name.
struct HashPair {
    static HashPair Of(std::string_view name) { return {CHash::Hash_ELF(name), CHash::Hash_JS(name)}; }
    auto operator<=>(const HashPair&) const = default;

    uint32_t hash1 = 0;
    uint32_t hash2 = 0;
};

/// Widens and narrows unit by unit, without any code page.
struct CStr {
    static size_t GetWideSize(std::string_view text) { return text.size(); }
    static std::wstring MutilByteToWide(std::string_view text);
    static std::string WideToMutilByte(std::wstring_view text);
};

/// A block's bytes without a length in front.
class CMarshalData : public PFS::CFileMarshal {
public:
    explicit CMarshalData(PFS::CDataBlock& block) : mBlock(block) {}
    /// Resizes the block, for reading that many bytes.
    CMarshalData(PFS::CDataBlock& block, unsigned size) : mBlock(block) { block.Resize(size); }

    void marshal(PFS::CFileStream& out) const override { out.push_byte(mBlock.Bytes().data(), mBlock.GetSize()); }
    void unmarshal(const PFS::CFileStream& in) override { in.pop_byte(mBlock.GetData(), mBlock.GetSize()); }

private:
    PFS::CDataBlock& mBlock;
};

struct CFileHeaderDataDescriptor : PFS::CFileMarshal {
    void marshal(PFS::CFileStream& out) const override { out << crc32 << compressedSize << originalSize; }
    void unmarshal(const PFS::CFileStream& in) override { in >> crc32 >> compressedSize >> originalSize; }
    virtual unsigned GetDataSize() const { return 3 * sizeof(uint32_t); }
    bool operator==(const CFileHeaderDataDescriptor& other) const;

    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t originalSize = 0;
};

/// The local header, which stands in front of an entry's data.
struct CFileHeader : CFileHeaderDataDescriptor {
    void marshal(PFS::CFileStream& out) const override;
    void unmarshal(const PFS::CFileStream& in) override;
    unsigned GetDataSize() const override;
    /// Compares neither times, names nor extra fields.
    bool operator==(const CFileHeader& other) const;

    const std::string& GetFileName() const { return name; }
    bool IsDirectory() const { return name.ends_with('/'); }
    bool IsHasDataDescriptor() const { return flags & kDataDescriptorFlag; }
    void ClearDataDescriptorFlag() { flags &= ~kDataDescriptorFlag; }
    bool CheckDataDescriptor(const CFileHeaderDataDescriptor& descriptor) const {
        return CFileHeaderDataDescriptor::operator==(descriptor);
    }

    /// An edited package marks its records in the high byte of the flags; each marker replaces that whole
    /// byte. Markers are never written out.
    void SetFileDeleted() { Mark(kDeletedMarker); }
    void SetFileModified() { Mark(kModifiedMarker); }
    void ClearModifiedFlag() { Mark(0); }
    bool IsFileDeleted() const { return flags & kDeletedMarker; }
    bool IsFileModified() const { return flags & kModifiedMarker; }

    uint16_t versionNeeded = 20;
    uint16_t flags = 0;
    uint16_t method = kMethodDeflated;
    uint16_t time = 0;  ///< both in DOS format
    uint16_t date = 0;
    std::string name;
    PFS::CDataBlock extra;

protected:
    /// The run of fields that both headers have, from the needed version to the extra field's length.
    struct Lengths {
        uint16_t name;
        uint16_t extra;
    };
    void WriteCommonFields(PFS::CFileStream& out) const;
    Lengths ReadCommonFields(const PFS::CFileStream& in);
    void WriteNameAndExtra(PFS::CFileStream& out) const;

private:
    static constexpr uint16_t kDataDescriptorFlag = 0x8;
    static constexpr uint16_t kDeletedMarker = 0x100;
    static constexpr uint16_t kModifiedMarker = 0x200;

    void Mark(uint16_t marker) { flags = (flags & 0xFF) | marker; }
};

/// What reading an entry's data needs to know.
class CFileCentralBase {
public:
    virtual uint64_t GetDataOffset() const = 0;
    virtual uint32_t GetOrginalSize() const = 0;
    virtual uint32_t GetCompressedSize() const = 0;
    virtual uint16_t GetMethod() const = 0;
    virtual bool IsEncrypted() const = 0;
    /// Any other entry is inflated, whatever its method.
    bool IsRawData() const { return GetMethod() == kMethodStored && GetCompressedSize() == GetOrginalSize(); }

protected:
    ~CFileCentralBase() = default;
};

/// A full record of the central directory. Its extra field is the local header's, which unmarshal looks up:
/// the stream must be over the whole package.
struct CFileCentral final : CFileHeader, CFileCentralBase {
    void marshal(PFS::CFileStream& out) const override;
    void unmarshal(const PFS::CFileStream& in) override;
    unsigned GetDataSize() const override;

    uint64_t GetDataOffset() const override;
    uint32_t GetOrginalSize() const override { return originalSize; }
    uint32_t GetCompressedSize() const override { return compressedSize; }
    uint16_t GetMethod() const override { return method; }
    bool IsEncrypted() const override { return flags & kEncryptedFlag; }

    uint16_t versionMadeBy = 0x0B14;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
    PFS::CDataBlock comment;
};

/// The same record cut down to what a read-only package needs; it is never written.
class CRunFileCentral final : public PFS::CFileMarshal, public CFileCentralBase {
public:
    void marshal(PFS::CFileStream&) const override {}
    void unmarshal(const PFS::CFileStream& in) override;

    uint64_t GetDataOffset() const override { return mDataOffset; }
    uint32_t GetOrginalSize() const override { return mOriginalSize; }
    uint32_t GetCompressedSize() const override { return mCompressedSize; }
    uint16_t GetMethod() const override { return mMethod; }
    bool IsEncrypted() const override { return mEncrypted; }
    HashPair GetHashes() const { return mHashes; }

private:
    uint32_t mCompressedSize = 0;
    uint32_t mOriginalSize = 0;
    uint32_t mDataOffset = 0;
    uint16_t mMethod = kMethodStored;
    bool mEncrypted = false;  ///< kept only to say why the entry cannot be read
    HashPair mHashes;
};

/// The end of the central directory.
struct CDirCentral final : PFS::CFileMarshal {
    void marshal(PFS::CFileStream& out) const override;
    void unmarshal(const PFS::CFileStream& in) override;
    unsigned GetDataSize() const;
    uint32_t GetOffsetDirectory() const { return directoryOffset; }

    uint16_t disk = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t totalEntries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    PFS::CDataBlock comment;
};

}  // namespace ZIPFILE
