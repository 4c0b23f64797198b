/*
 * Keeps changes to a package pending until a commit writes them. Opening, removing and creating
 * alter only the records in mReader and the windows in mTempFiles, while mOpenEntries notes who
 * has which entry open and so decides what may be opened or removed. Commit passes the whole state
 * to CArrangeZipManager, and drops the deletion markers and windows only after that has returned
 * without an exception.
 */
#include "pfs/zip/CZipFS.h"

#include <algorithm>

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/meta/FileHash.h"
#include "pfs/meta/MetaFile.h"
#include "pfs/native/CFileIO.h"
#include "pfs/zip/CArrangeZip.h"
#include "pfs/zip/CZipBaseFile.h"

namespace PFS {
namespace {

std::string DirectoryName(const std::string& path) {
    return std::string(CPackageFS::EntryName(path)) + '/';
}

}  // namespace

int CZipFS::Initialize(const std::string& device, unsigned flags) {
    if (device.empty()) return kBadPackage;
    // Has to come first: OpenPackage asks for the device name and for whether the mount is
    // writable.
    SetDevice(device, flags);
    const unsigned mode = !IsWritable() ? FM_OPEN : HasFlags(MF_RECREATE) ? FM_REPLACE : FM_CREATE;
    if (const int code = OpenPackage(mode, IsWritable() ? FA_READWRITE : FA_READ)) return code;
    if (const int code = ReadDirectory()) return code;
    CalcNativeDevicePath();
    LoadMetaFile();
    return kOk;
}

int CZipFS::ReadDirectory() {
    try {
        mReader.SetFileIO(*mPackage);
        // Without a handle, entries are copied out of the package, and so survive its rewriting.
        if (!IsWritable()) MakeImageHandle();
    } catch (const ZIPFILE::CZipFileBadFormat&) {
        return kBadPackage;
    } catch (const CFileIOException& failure) {
        return failure.GetCode();
    }
    return kOk;
}

bool CZipFS::HasEntry(std::string_view name) const {
    const ZIPFILE::CFileCentral* record = mReader.GetFileCentral(name);
    // A removed entry keeps its record until the commit, so finding one does not yet mean that the
    // entry exists.
    return record && !record->IsFileDeleted();
}

// Two readers get along; a writer clashes with anyone. RemoveFile asks with FA_WRITE, so that even
// a single reader prevents the removal.
bool CZipFS::IsInUse(std::string_view name, FILE_ACCESS access) const {
    return std::ranges::any_of(mOpenEntries, [&](const auto& open) {
        return open.second.name == name && (open.second.access != FA_READ || access != FA_READ);
    });
}

int CZipFS::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    if (!IsWritable() && (mode != FM_OPEN || access != FA_READ)) return kReadOnly;
    const std::string name(EntryName(path));
    // Made outside the lock, which a file takes as it closes.
    auto opened = std::make_unique<COwnedFile<CZipBaseFile>>(*this, *this, access);
    {
        const std::scoped_lock lock(mLock);
        if (IsInUse(name, access)) return kSharingViolation;
        if (const int code = opened->InnerCreateFile(name, mode)) return code;
        // The file's address is the key under which OnFileClose erases it. A file that failed to
        // open was never added, and erasing an absent key does nothing.
        mOpenEntries.emplace(opened.get(), OpenEntry{name, access});
    }
    CheckOpenFileMetaInfo(path, mode);
    file.reset(opened.release());
    return kOk;
}

void CZipFS::OnFileClose(CBaseFile* file) {
    const std::scoped_lock lock(mLock);
    mOpenEntries.erase(file);
}

int CZipFS::RemoveFile(const std::string& path) {
    if (!IsWritable()) return kReadOnly;
    const std::string_view name = EntryName(path);
    const std::scoped_lock lock(mLock);
    if (IsInUse(name, FA_WRITE)) return kRemovingOpenFile;
    RemoveFileMetaInfo(path);
    // HasEntry is asked first, so that removing the same entry a second time answers kNotFound
    // although its marked record is still there.
    return HasEntry(name) && mReader.DeleteFileA(name) ? kOk : kNotFound;
}

int CZipFS::CreateDirectory(const std::string& path, bool failIfExists) {
    if (!IsWritable()) return kReadOnly;
    if (failIfExists && IsDirectoryExisting(path)) return kDirectoryExists;
    // Unlike a new file in CZipBaseFile::InnerCreateFile, the record is not marked as modified
    // here.
    mReader.AddFile(DirectoryName(path));
    return kOk;
}

int CZipFS::RemoveDirectory(const std::string& path, bool onlyIfEmpty) {
    if (!IsWritable()) return kReadOnly;
    const std::string name = DirectoryName(path);
    // With onlyIfEmpty, a directory that has no entry of its own counts as missing, even if files
    // lie below it. Without the flag the reader alone decides.
    if (onlyIfEmpty && !HasEntry(name)) return kDirectoryMissing;
    if (onlyIfEmpty && !mReader.IsDirectoryEmpty(name)) return kDirectoryNotEmpty;
    return mReader.RemoveDirectory(name) ? kOk : kDirectoryMissing;
}

void CZipFS::CheckMetaInfo() {
    MetaInfoMap rebuilt = MakeZipMetaInfo();
    if (FilePtr file; OpenFile(kMetaFileName, FM_REPLACE, FA_WRITE, file) == kOk)
        CMetaFileWrite::DoWrite(*file, rebuilt);
    // The new map takes effect even if the meta file could not be opened for writing.
    SwapMetaInfoMap(rebuilt);
}

MetaInfoMap CZipFS::MakeZipMetaInfo() {
    MetaInfoMap infos;
    for (const auto& [name, record] : mReader.GetFileCentralMap()) {
        if (record.IsDirectory() || name.starts_with('.')) continue;
        // Not through OpenFile, which refuses an entry that is being written.
        CZipBaseFile file(*this, FA_READ);
        // The lock covers just the opening. Hashing goes on without it, and a reader that has to
        // move to a window takes it itself in CheckIsTempFile. Records marked as deleted drop out
        // here, since InnerCreateFile answers kNotFound for them.
        if (const std::scoped_lock lock(mLock); file.InnerCreateFile(name, FM_OPEN) != kOk) continue;
        // Entry names have no leading slash but the map's keys do: "data/a.txt" is filed under
        // "/data/a.txt".
        CFileMetaInfo::GetInstance().MakeFileMetaInfo(file, infos['/' + name]);
    }
    return infos;
}

bool CZipFS::Commit() {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: PFS Commit BEGIN\n");
    if (IsFSBusy()) return CEnv::Report(kBusy);
    // Runs before the reader is asked about modifications, so an entry that this step changes is
    // still written by the same commit.
    if (!CPFSBase::Commit()) return false;
    if (IsWritable() && mReader.IsZipFileModified() && !CommitEntries()) return false;
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: PFS Commit END\n");
    return true;
}

bool CZipFS::CommitEntries() {
    LogEntriesWithoutData();
    try {
        // The constructor does all the writing. Either exception leaves before ReleaseCommitted,
        // which keeps markers and windows for another try.
        helper::CArrangeZipManager{*this};
    } catch (const CFileIOException& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - CFileIOException occurred(%d).\n", failure.GetCode());
        CEnv::SetLastError(failure.GetCode());
        return false;
    } catch (const ZIPFILE::CZipWriteError&) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - CZipWriteError occurred(%d).\n", CEnv::GetLastError());
        return false;
    }
    ReleaseCommitted();
    return true;
}

// Only reports; the commit goes on whatever is found. CZipBaseFile marks a record once its window
// exists, so a hit means that records and windows have come apart.
void CZipFS::LogEntriesWithoutData() const {
    int count = 0;
    for (const auto& [name, record] : mReader.GetFileCentralMap()) {
        if (!record.IsFileModified() || record.IsFileDeleted() || mTempFiles.GetTempFile(name)) continue;
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: - No TempFile for file %s found.\n", name.c_str());
        ++count;
    }
    if (count > 0) {
        MLogManager::Log(kEngineLog, ELogLevel::Error,
                         "ERROR: Totally there are %d files not finding its corresponding temp data file.\n", count);
    }
}

// Must follow a successful write only: it gives up the windows, which until then hold the sole
// copy of the changed data.
void CZipFS::ReleaseCommitted() {
    mReader.ClearDeletedFileCentrals();
    if (const auto count = static_cast<int>(mReader.CountModifiedFileCentrals())) {
        MLogManager::Log(kEngineLog, ELogLevel::Info,
                         "WARN: After committing the ZipFS, there are still %d files being modified.\n", count);
    }
    mTempFiles.Commit();  // no file is open, so no window is left
}

bool CZipFS::Destroy(bool commit) {
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: PFS Destroy BEGIN - commit(%d)\n", commit);
    // Without a commit the pending changes are just not written, and the package file stays as it
    // was.
    if (commit) return Commit();
    MLogManager::Log(kEngineLog, ELogLevel::Info, "INFO: PFS Destroy END\n");
    return true;
}

}  // namespace PFS
