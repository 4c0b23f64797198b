/*
 * Chooses, creates and runs the file system behind a device path. CreateDevice lets the factory
 * pick the kind and perhaps rewrite the path, then initialises the device with that path. Only a
 * successful Initialize stores the file system, which the file operations use without a test for
 * null. Paths given to them go through InnerPath first.
 */
#include "pfs/device/Devices.h"

#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/Names.h"
#include "pfs/native/CFileIO.h"

namespace PFS {
namespace {

/// The path as a file system takes it.
std::optional<std::string> InnerPath(const std::string& path) {
    auto inner = NormalizePath('/' + path);
    if (!inner) CEnv::SetLastError(kBadFileName);
    return inner;
}

bool HasExtension(const std::string& path) {
    // A dot counts only after the last separator: "pack.zip" has an extension, "data.v1/pack" has
    // none.
    const size_t last = path.find_last_of("./\\");
    return last != std::string::npos && path[last] == '.';
}

std::nullptr_t Refuse(int code) {
    CEnv::SetLastError(code);
    return nullptr;
}

}  // namespace

CPFSBaseDevice::~CPFSBaseDevice() {
    if (mFileSystem) mFileSystem->Destroy(true);
}

bool CPFSBaseDevice::Initialize(const std::string& path, unsigned flags) {
    auto fs = CPFSBase::Create(mType);
    if (!CEnv::Report(fs ? fs->Initialize(path, flags & ~MF_IGNORABLE) : kUnknownFileSystem)) return false;
    fs->SetMountPoint(path);
    mFileSystem = std::move(fs);
    return true;
}

CBaseFile* CPFSBaseDevice::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access) {
    FilePtr file;
    if (const auto inner = InnerPath(path)) CEnv::SetLastError(mFileSystem->OpenFile(*inner, mode, access, file));
    return file.release();
}

void CPFSBaseDevice::CloseFile(CBaseFile* file) {
    CEnv::CloseFile(file);
}

bool CPFSBaseDevice::IsFileExisting(const std::string& path) const {
    const auto inner = InnerPath(path);
    return inner && mFileSystem->IsFileExisting(*inner);
}

bool CPFSBaseDevice::IsDirectoryExisting(const std::string& path) const {
    const auto inner = InnerPath(path);
    return inner && mFileSystem->IsDirectoryExisting(*inner);
}

bool CPFSBaseDevice::RemoveFile(const std::string& path) {
    const auto inner = InnerPath(path);
    return inner && CEnv::Report(mFileSystem->RemoveFile(*inner));
}

bool CMountDirectoryDevice::Initialize(const std::string& path, unsigned flags) {
    // The type has to be settled before the base class creates the file system from it. A path
    // that names no file keeps FS_NATIVE from the constructor.
    if (CFile::IsFileExisting(path)) mType = flags & MF_WRITABLE ? FS_ZIP : FS_RUNZIP;
    return CPFSBaseDevice::Initialize(path, flags);
}

std::unique_ptr<IAbstractDevice> CDeviceFactory::CreateDeviceObject(std::string& path, unsigned flags) {
    if (path.empty()) return Refuse(kEmptyDevicePath);
    const bool writable = flags & MF_WRITABLE;
    // A read-only path with a leading slash is translated in place, and counts as native from here
    // on if that succeeds. A writable one stays virtual and unchanged.
    const bool isVirtual = path.starts_with('/') && (writable || !CEnv::PFSFileNameToNativeFileName(path, path));

    // Flags of 0x84000000 give type 4: the top bit is cleared, and the shift drops the low 24
    // bits.
    if (flags & kExplicitType)
        return std::make_unique<CPFSBaseDevice>(static_cast<FS_TYPE>((flags & ~kExplicitType) >> kTypeShift));
    if (isVirtual) return std::make_unique<CMountDirectoryDevice>();
    if (CFileIO::IsFileExisting(path)) return std::make_unique<CPackageFileDevice>();
    if (!CFileIO::IsDirectoryExisting(path)) {
        if (!writable) return Refuse(kDevicePathMissing);
        // Nothing was found there, so the name decides: "new.zip" becomes a package and "new" a
        // directory, unless MF_DIRDEVICE asks for a directory.
        if (!(flags & MF_DIRDEVICE) && HasExtension(path)) return std::make_unique<CPackageFileDevice>();
    }
    return std::make_unique<CWindowsDirectoryDevice>();
}

std::unique_ptr<IAbstractDevice> CDeviceManager::CreateDevice(std::string path, unsigned flags) {
    auto device = CDeviceFactory::CreateDeviceObject(path, flags);
    return device && device->Initialize(path, flags) ? std::move(device) : nullptr;
}

}  // namespace PFS
