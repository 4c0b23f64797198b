/*
 * Holds what the kinds of file system have in common: creation by type, the link to a parent file
 * system, native paths and the meta information. Changes to single records or to the version set
 * mMetaChanged; Commit then writes the records through the derived class's OpenFile, and the flag
 * is cleared only after success. A child counts itself in its parent through SetParent and
 * uncounts itself in its destructor, so the parent must outlive it.
 */
#include "pfs/CPFSBase.h"

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/Names.h"
#include "pfs/meta/FileHash.h"
#include "pfs/meta/MetaFile.h"
#include "pfs/native/CNativeFS.h"
#include "pfs/zip/CRunZipFS.h"
#include "pfs/zip/CZipFS.h"

namespace PFS {

std::unique_ptr<CPFSBase> CPFSBase::Create(FS_TYPE type) {
    // The prototypes are built on the first call and serve only to be asked their type and cloned.
    // A type without an entry here makes Create answer null.
    static const std::unique_ptr<CPFSBase> kPrototypes[] = {
        std::make_unique<CNativeFS>(),
        std::make_unique<CZipFS>(),
        std::make_unique<CRunZipFS>(),
    };
    for (const auto& prototype : kPrototypes) {
        if (prototype->GetFSType() == type) return prototype->Clone();
    }
    return nullptr;
}

CPFSBase::~CPFSBase() {
    if (mParent) mParent->RemoveRefMountFSDevive(mParentPath);
}

void CPFSBase::RemoveRefMountFSDevive(const std::string& path) {
    // extract takes out one entry, where erase by key would take all equal ones. Two mounts on the
    // same path count twice, and dropping one must leave the other.
    mMountReferences.extract(path);
}

bool CPFSBase::Commit() {
    return !mMetaChanged || RefreshMetaFile();
}

bool CPFSBase::Destroy(bool commit) {
    return !commit || Commit();
}

void CPFSBase::SetDevice(const std::string& device, unsigned flags) {
    mDeviceName = device;
    mFlags = flags;
}

void CPFSBase::SetParent(CPFSBase& parent, const std::string& path) {
    // The new reference is taken before the old one is dropped, so setting the same parent and
    // path again never leaves the path uncounted. The old reference must go before mParentPath is
    // overwritten, since it is found by that path.
    parent.AddRefMountFSDevive(path);
    if (mParent) mParent->RemoveRefMountFSDevive(mParentPath);
    mParent = &parent;
    mParentPath = path;
}

void CPFSBase::CalcNativeDevicePath() {
    mNativeDevicePath =
        mParent ? mParent->_CalcNativeDevicePathForChildPFS(mDeviceName) : WithForwardSlashes(mDeviceName);
}

std::string CPFSBase::_CalcNativeDevicePathForChildPFS(const std::string& device) const {
    // For a file system mounted at "/data", the device "/data/a.zip" leaves "/a.zip", which is
    // then joined to its native path. A device outside the mount point gives an empty string.
    const auto rest = PathBelow(device, mMountPoint);
    return rest ? GetNativeFilePath(std::string(*rest)) : std::string();
}

std::string CPFSBase::GetNativeFilePath(const std::string& path) const {
    return path.empty() ? mNativeDevicePath : JoinPath(mNativeDevicePath, path);
}

int CPFSBase::GetFileMetaInfo(const std::string& path, CMetaInfo& info) const {
    const auto found = mMetaInfos.find(path);
    if (found == mMetaInfos.end()) return kNotFound;
    info = found->second;
    return kOk;
}

int CPFSBase::SetFileMetaInfo(const std::string& path, const CMetaInfo& info) {
    // Changes existing records only, while AddFileMetaInfo also creates them.
    return mMetaInfos.contains(path) ? AddFileMetaInfo(path, info) : kNotFound;
}

int CPFSBase::AddFileMetaInfo(const std::string& path, const CMetaInfo& info) {
    const auto [record, isNew] = mMetaInfos.try_emplace(path);
    // isNew is tested separately because a new record that equals the default one would otherwise
    // not count as a change.
    if (isNew || record->second != info) mMetaChanged = true;
    record->second = info;
    return kOk;
}

bool CPFSBase::RemoveFileMetaInfo(const std::string& path) {
    if (mMetaInfos.erase(path) == 0) return false;
    mMetaChanged = true;
    return true;
}

bool CPFSBase::SetFilesMetaVersion(uint16_t version) {
    if (std::exchange(mMetaVersion, version) != version) mMetaChanged = true;
    return true;
}

void CPFSBase::CheckOpenFileMetaInfo(const std::string& path, unsigned mode) {
    // An existing record is kept, so creating a file over an old one does not reset its
    // information.
    if (!HasFlags(MF_NOMETA) && (mode & FM_CREATE) && !mMetaInfos.contains(path)) AddFileMetaInfo(path, {});
}

void CPFSBase::LoadMetaFile() {
    // A file that cannot be opened is not an error here: nothing is reported and the records stay
    // as they are.
    FilePtr file;
    if (!HasFlags(MF_NOMETA) && OpenFile(kMetaFileName, FM_OPEN, FA_READ, file) == kOk)
        CMetaFileRead::DoRead(*file, mMetaInfos);
}

bool CPFSBase::RefreshMetaFile() {
    // A read-only file system writes nothing and still succeeds, so that a commit on unmounting
    // does not fail for it.
    if (IsWritable()) {
        FilePtr file;
        if (!CEnv::Report(OpenFile(kMetaFileName, FM_REPLACE, FA_WRITE, file)))
            return LogMetaFailure("Open files.meta for write error");
        // Opening the file for writing can itself add a record for it through
        // CheckOpenFileMetaInfo, so this must come after OpenFile. The meta file is not to list
        // itself.
        mMetaInfos.erase(kMetaFileName);
        if (!CMetaFileWrite::DoWriteByVersion(*file, mMetaInfos, mMetaVersion))
            return LogMetaFailure("Save files.meta error");
    }
    mMetaChanged = false;
    return true;
}

bool CPFSBase::GetMetaFileHash(uint64_t& hash) {
    FilePtr file;
    if (!CEnv::Report(OpenFile(kMetaFileName, FM_OPEN, FA_READ, file)))
        return LogMetaFailure("Open files.meta for read error");
    return helper::CMD5FileHashMethod().MakeFileHash(*file, hash) || LogMetaFailure("MakeFileHash files.meta error");
}

bool CPFSBase::LogMetaFailure(const char* what) const {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s DeviceName = %s (%d)\n", what, mDeviceName.c_str(),
                     CEnv::GetLastError());
    return false;
}

}  // namespace PFS
