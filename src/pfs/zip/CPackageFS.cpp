/*
 * Answers whether paths exist by looking up entry names, and opens the package itself, either
 * through the mount that holds it or as a native file. OpenPackage has to succeed before
 * MakeImageHandle is of use, since the latter examines the mPackage that the former fills.
 */
#include "pfs/zip/CPackageFS.h"

#include <algorithm>

#include "pfs/CPacketFileSystem.h"
#include "pfs/native/CNativeFile.h"

namespace PFS {

bool CPackageFS::IsDirectoryExisting(const std::string& path) {
    // Directory entries end in a slash, so "/data/ui" is looked up as "data/ui/".
    return path.starts_with("/assets") || (!path.empty() && HasEntry(std::string(EntryName(path)) + '/'));
}

bool CPackageFS::IsFileExisting(const std::string& path) {
    return !path.empty() && HasEntry(EntryName(path));
}

std::string CPackageFS::GetNativeFilePath(const std::string& path) const {
    return path.empty() ? GetNativeDevicePath() : GetNativeDevicePath() + '$' + path;
}

std::string_view CPackageFS::EntryName(std::string_view path) {
    // For a path of slashes alone the search finds nothing; the clamp to size() then yields an
    // empty name where substr would throw.
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

int CPackageFS::OpenPackage(unsigned mode, FILE_ACCESS access) {
    // A package that is opened again stays where it was, whatever has been mounted since.
    if (GetParent()) return GetParent()->OpenFile(GetParentPath(), mode, access, mPackage);

    std::string rest = GetDeviceName();
    if (CPFSBase* parent = mIsNative ? nullptr : CPacketFileSystem::GetInstance().FindPFSBase(rest)) {
        if (IsWritable() && !parent->IsWritable()) return kReadOnly;
        if (const int code = parent->OpenFile(rest, mode, access, mPackage)) return code;
        SetParent(*parent, rest);
        return kOk;
    }

    auto native = std::make_unique<PFSX::CNativeFile>();
    if (const int code = native->OpenWithCode(GetDeviceName(), mode, access)) return code;
    // mPackage changes only after the native file has opened, so a failure above leaves the
    // earlier one in place.
    mPackage.reset(native.release());
    mIsNative = true;
    return kOk;
}

void CPackageFS::MakeImageHandle() {
    if (const auto* native = dynamic_cast<PFSX::IGetFileIO*>(mPackage.get()))
        mImageHandle.Initialize(*native->GetRawFileIO());
}

}  // namespace PFS
