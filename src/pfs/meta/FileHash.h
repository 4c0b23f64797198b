#pragma once

#include <memory>
#include <string>

#include "base/digest/Md5.h"
#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"
#include "pfs/meta/CMetaInfo.h"

namespace PFS {

/// A way to compute a file's 64-bit content hash.
class CFileHashMethod : public CUncopyableObject {
public:
    virtual std::unique_ptr<CFileHashMethod> Clone() const = 0;
    /// Reads from the file's position to its end; false when a read fails.
    virtual bool MakeFileHash(CBaseFile& file, uint64_t& hash) const = 0;
};

namespace helper {

/// One MD5 computation; a Final ends it.
class CMD5Hash : public CUncopyableObject {
public:
    CMD5Hash() { MD5Init(&mContext); }

    void Update(const void* data, unsigned size) { MD5Update(&mContext, data, size); }
    void Update(const CDataBlock& block) { Update(block.GetData(), block.GetSize()); }
    void Update(const uint64_t& value) { Update(&value, sizeof value); }

    /// The 16 bytes of the digest.
    void Final(CDataBlock& digest);
    /// The digest's two little-endian halves, one XORed onto the other.
    void Final(uint64_t& folded);

private:
    MD5_CTX mContext;
};

/// The hash of a path with a seed.
class CFileNameHash : public CMD5Hash {
public:
    void Update(const std::string& path, const uint64_t& seed);
};

class CMD5FileHashMethod : public CFileHashMethod {
public:
    std::unique_ptr<CFileHashMethod> Clone() const override { return std::make_unique<CMD5FileHashMethod>(); }
    bool MakeFileHash(CBaseFile& file, uint64_t& hash) const override;
    bool MakeFileHash(CBaseFile& file, CDataBlock& digest) const;
};

/// The method in use until another is set.
class CDefaultMD5FileHashMethod final : public CMD5FileHashMethod {
public:
    static const CDefaultMD5FileHashMethod& GetInstance();
};

}  // namespace helper

/// Fills meta information from a file's content, with a replaceable hash method.
class CFileMetaInfo {
public:
    /// The one that the file systems use; the static operations act on it.
    static CFileMetaInfo& GetInstance();
    static void SetFileHashMethod(const CFileHashMethod& method) { GetInstance().SetMethod(method); }
    static const CFileHashMethod& GetFileHashMethod() { return GetInstance().GetMethod(); }
    static void SetDefautFileHashMethod() { GetInstance().SetDefault(); }
    static const char* GetMetaFileName() { return kMetaFileName; }

    CFileMetaInfo() { SetDefault(); }

    /// Keeps a clone.
    void SetMethod(const CFileHashMethod& method) { mMethod = method.Clone(); }
    void SetDefault() { SetMethod(helper::CDefaultMD5FileHashMethod::GetInstance()); }
    const CFileHashMethod& GetMethod() const { return *mMethod; }

    /// Set the size and, when the file can be read, the hash: the first pair, the second, or both.
    bool MakeFileMetaInfo(CBaseFile& file, CMetaInfo& info) const;
    bool MakeFileMetaInfo2(CBaseFile& file, CMetaInfo& info) const;
    bool MakeFileMetaInfoBoth(CBaseFile& file, CMetaInfo& info) const;

private:
    std::unique_ptr<CFileHashMethod> mMethod;
};

}  // namespace PFS
