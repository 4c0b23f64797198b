#pragma once

#include <map>

#include "pfs/CMutex.h"
#include "pfs/zip/CPackageFS.h"
#include "pfs/zip/ZipReaders.h"

namespace PFS {

/// A read-only package, through which nearly all game data is read. It keeps no entry names. The package's
/// image is taken once: stored entries are pieces of it, deflated ones are inflated straight out of it. Only
/// where address space is short is a large package mapped entry by entry instead.
///
/// With MF_IMAGECACHE an entry's image is kept from its first opening until the package is unmounted.
class CRunZipFS final : public CPackageFS {
public:
    std::unique_ptr<CPFSBase> Clone() const override { return std::make_unique<CRunZipFS>(); }
    int Initialize(const std::string& device, unsigned flags) override;
    FS_TYPE GetFSType() const override { return FS_RUNZIP; }

    int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) override;
    int RemoveFile(const std::string&) override { return kReadOnly; }
    int CreateDirectory(const std::string&, bool) override { return kReadOnly; }
    int RemoveDirectory(const std::string&, bool) override { return kReadOnly; }
    void CheckMetaInfo() override {}

private:
    bool HasEntry(std::string_view name) const override { return mReader.GetFileCentral(name) != nullptr; }

    int ReadDirectory();
    /// Null when the entry cannot be read.
    FilePtr OpenCached(const std::string& path, const ZIPFILE::CRunFileCentral& entry);

    FilePtr mResidentPackage;  ///< mPackage's image as a file, where it is kept
    ZIPFILE::CRunFileReader mReader;

    CMutex mCacheLock;
    std::map<ZIPFILE::HashPair, CImageData> mImageCache;
};

}  // namespace PFS
