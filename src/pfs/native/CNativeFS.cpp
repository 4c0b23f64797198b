/*
 * Serves a mounted directory by checking the mount's rights and passing each operation to
 * mDirectory, which works either on the device or inside an earlier mount. Initialize makes that
 * choice and has to succeed first, since the other operations use mDirectory unchecked. The meta
 * records in mMetaInfos are kept here, beside the files, and follow successful opens and removals.
 */
#include "pfs/native/CNativeFS.h"

#include <cerrno>

#include "pfs/CPacketFileSystem.h"
#include "pfs/Names.h"
#include "pfs/native/NativeFileSystems.h"

namespace PFS {

CNativeFS::CNativeFS() = default;
CNativeFS::~CNativeFS() = default;

int CNativeFS::Initialize(const std::string& device, unsigned flags) {
    SetDevice(device, flags);
    std::string rest = device;
    if (CPFSBase* base = CPacketFileSystem::GetInstance().FindPFSBase(rest)) {
        if (!CheckDirFileStringFormat(device)) return kBadDeviceName;
        SetParent(*base, rest);
        mDirectory = std::make_unique<CNativeMountFileSystem>(*this, *base, rest);
    } else {
        mDirectory = std::make_unique<CNativeDirectoryFileSystem>(*this, device);
    }
    // Prepare may empty the directory, so the meta file is read only afterwards.
    if (const int code = mDirectory->Prepare()) return code;

    CalcNativeDevicePath();
    if (!HasFlags(MF_NOMETA)) mDirectory->InitMetaInfoFromMetaFile(mMetaInfos);
    return kOk;
}

int CNativeFS::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    // Even a reading open is refused when its mode could create or empty the file.
    if (!IsWritable() && (mode != FM_OPEN || access != FA_READ)) return kReadOnly;
    if (const int code = mDirectory->OpenFile(path, mode, access, file)) return code;
    CheckOpenFileMetaInfo(path, mode);
    return kOk;
}

int CNativeFS::RemoveFile(const std::string& path) {
    if (!IsWritable()) return kReadOnly;
    const int code = mDirectory->RemoveFile(path);
    // A file that was already gone loses its record too; after other failures it may still exist,
    // so the record stays.
    if (code == kOk || code == ENOENT || code == kNotFound) RemoveFileMetaInfo(path);
    return code;
}

int CNativeFS::CreateDirectory(const std::string& path, bool failIfExists) {
    return IsWritable() ? mDirectory->CreateDirectory(path, failIfExists) : kReadOnly;
}

int CNativeFS::RemoveDirectory(const std::string& path, bool onlyIfEmpty) {
    return IsWritable() ? mDirectory->RemoveDirectory(path, onlyIfEmpty) : kReadOnly;
}

bool CNativeFS::IsDirectoryExisting(const std::string& path) {
    return mDirectory->IsDirectoryExisting(path);
}

bool CNativeFS::IsFileExisting(const std::string& path) {
    return mDirectory->IsFileExisting(path);
}

void CNativeFS::CheckMetaInfo() {
    // The search hashes only paths without a record, so starting from mMetaInfos would leave old
    // hashes unchecked.
    MetaInfoMap rebuilt;
    mDirectory->CheckMetaInfo(rebuilt);
    SwapMetaInfoMap(rebuilt);
}

const MetaInfoMap& CNativeFS::GetMetaInfoMap() {
    // An empty map counts as not made yet, so a directory without files is gone through again at
    // each call.
    if (mMetaInfos.empty()) mDirectory->MakeMetaInfo(mMetaInfos);
    return mMetaInfos;
}

std::string CNativeFS::GetBasePath() const {
    return GetParent() ? GetParent()->GetMountPoint() + GetParentPath() : GetDeviceName();
}

}  // namespace PFS
