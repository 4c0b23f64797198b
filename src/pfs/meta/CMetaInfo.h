#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace PFS {

/// Where a file system keeps its meta information, and the versions of that file (major and minor byte).
inline constexpr char kMetaFileName[] = "/files.meta";
inline constexpr uint16_t kMetaVersion10 = 0x100;
inline constexpr uint16_t kMetaVersion11 = 0x101;

/// "ZPD ": the one translator that a package knows of, as its files are deflate streams fit to be entries.
inline constexpr uint32_t kZpdTranslator = 0x2044505A;

/// What a file system knows about one file without reading it.
class CMetaInfo {
public:
    uint64_t GetFileHash() const { return mFileHash; }
    void SetFileHash(uint64_t hash) { mFileHash = hash; }
    uint64_t GetFileSize() const { return mFileSize; }
    void SetFileSize(uint64_t size) { mFileSize = size; }

    /// Of the stored form, for a file that is stored through a translator.
    uint64_t GetFileHash2() const { return mFileHash2; }
    void SetFileHash2(uint64_t hash) { mFileHash2 = hash; }
    uint64_t GetFileSize2() const { return mFileSize2; }
    void SetFileSize2(uint64_t size) { mFileSize2 = size; }
    bool IsV10() const { return mFileSize2 == 0 && mFileHash2 == 0; }

    uint64_t GetFilePathHash() const { return mFilePathHash; }
    void SetFilePathHash(uint64_t hash) { mFilePathHash = hash; }
    const std::string& GetFileDownloadURI() const { return mDownloadUri; }
    void SetFileDownloadURI(std::string uri) { mDownloadUri = std::move(uri); }
    int32_t GetMethod() const { return mMethod; }
    void SetMethod(int32_t method) { mMethod = method; }

    /// The translator's four characters as a little-endian number, or 0.
    uint32_t GetTSID() const { return mTranslator; }
    void SetTSID(uint32_t translator) { mTranslator = translator; }
    uint32_t GetCRC32() const { return mCrc32; }
    void SetCRC32(uint32_t crc) { mCrc32 = crc; }

    /// The translator in the low half, the CRC in the high half.
    uint64_t GetFilePfsxAttributes() const { return uint64_t{mCrc32} << 32 | mTranslator; }
    void SetFilePfsxAttributes(uint64_t attributes) {
        mTranslator = static_cast<uint32_t>(attributes);
        mCrc32 = static_cast<uint32_t>(attributes >> 32);
    }

    bool operator==(const CMetaInfo&) const = default;

private:
    uint64_t mFileHash = 0;
    uint64_t mFilePathHash = 0;
    std::string mDownloadUri;
    uint64_t mFileSize = 0;
    int32_t mMethod = 0;
    uint32_t mTranslator = 0;
    uint32_t mCrc32 = 0;
    uint64_t mFileSize2 = 0;
    uint64_t mFileHash2 = 0;
};

/// Keyed by the path inside one file system, beginning with "/".
using MetaInfoMap = std::map<std::string, CMetaInfo>;

}  // namespace PFS
