#pragma once

#include <map>

#include "pfs/CMutex.h"
#include "pfs/zip/CPackageFS.h"
#include "pfs/zip/ZipReaders.h"
#include "pfs/zip/ZipTempFiles.h"

namespace PFS {

namespace helper {
class CArrangeZip;
}
class CZipBaseFile;

/// A package that can be changed. Until Commit the package file is not touched: removals are markers on the records,
/// and what is written lies in temporary files. Readers share an entry; a writer excludes everyone else.
///
/// Changes and commits are made on one thread, while no other opens files of the package.
class CZipFS final : public CPackageFS {
public:
    std::unique_ptr<CPFSBase> Clone() const override { return std::make_unique<CZipFS>(); }
    /// A writable mount creates a missing package, and with MF_RECREATE empties an existing one.
    int Initialize(const std::string& device, unsigned flags) override;
    FS_TYPE GetFSType() const override { return FS_ZIP; }

    int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) override;
    int RemoveFile(const std::string& path) override;
    /// A new directory reaches the package only together with a file in it.
    int CreateDirectory(const std::string& path, bool failIfExists) override;
    int RemoveDirectory(const std::string& path, bool onlyIfEmpty) override;
    void OnFileClose(CBaseFile* file) override;
    void CheckMetaInfo() override;

    /// Fails with kBusy while a file is open. After any failure the changes are still pending, and a later
    /// commit may succeed. See docs/formats/packages.md for what the package file holds meanwhile.
    bool Commit() override;
    bool Destroy(bool commit) override;

private:
    friend class CZipBaseFile;
    friend class helper::CArrangeZip;

    struct OpenEntry {
        std::string name;
        FILE_ACCESS access;
    };

    bool HasEntry(std::string_view name) const override;
    int ReadDirectory();
    /// Whether opening the entry with this access would clash with a file that is open. Needs mLock.
    bool IsInUse(std::string_view name, FILE_ACCESS access) const;
    MetaInfoMap MakeZipMetaInfo();

    bool CommitEntries();
    void LogEntriesWithoutData() const;
    void ReleaseCommitted();

    CMutex mLock;  ///< guards mOpenEntries, and mTempFiles against readers that seek
    std::map<CBaseFile*, OpenEntry> mOpenEntries;
    ZIPFILE::CFileEditableReader mReader;
    CZipTempFileManager mTempFiles;
};

}  // namespace PFS
