/*
 * Passes file operations on to the one device that is mounted, and lets a file object open and
 * close through it. Calls that need a device test for one first, and a refusal records its reason
 * as the last error. A file remembers the device it was opened through, since its base file has to
 * go back there on closing.
 */
#include "pfs/device/CDevice.h"

#include "pfs/CEnv.h"

namespace PFS {

CDevice::~CDevice() {
    if (mDevice && mDevice->IsBusy()) static_cast<void>(mDevice.release());
}

bool CDevice::Mount(const std::string& path, unsigned flags) {
    if (mDevice) return CEnv::Report(kDeviceAlreadyMounted);
    mDevice = CDeviceManager::CreateDevice(path, flags);
    return mDevice != nullptr;
}

bool CDevice::Unmount() {
    if (mDevice && mDevice->IsBusy()) return CEnv::Report(kBusy);
    // The busy test comes first, so nothing is committed while files are open. With no device both
    // tests are skipped and the result is true.
    if (mDevice && !mDevice->Commit()) return CEnv::Report(kCommitFailed);
    mDevice.reset();
    return true;
}

bool CDevice::RequireMounted() const {
    return mDevice || CEnv::Report(kDeviceNotMounted);
}

CBaseFile* CDevice::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access) {
    return RequireMounted() ? mDevice->OpenFile(path, mode, access) : nullptr;
}

void CDevice::CloseFile(CBaseFile* file) {
    if (file && RequireMounted()) mDevice->CloseFile(file);
}

bool CDevice::IsFileExisting(const std::string& path) const {
    return RequireMounted() && mDevice->IsFileExisting(path);
}

bool CDevice::IsDirectoryExisting(const std::string& path) const {
    return RequireMounted() && mDevice->IsDirectoryExisting(path);
}

bool CDevice::RemoveFile(const std::string& path) {
    return RequireMounted() && mDevice->RemoveFile(path);
}

bool CDeviceFile::Open(CDevice* device, const std::string& path, unsigned mode, FILE_ACCESS access) {
    if (!device) return CEnv::Report(kNullDevice);
    // Close forgets the device, so it runs before the new one is stored. It returns false for a
    // file opened by virtual path, which CFile::Close then closes.
    if (!Close()) CFile::Close();
    mDevice = device;
    AttackBaseFile(device->OpenFile(path, mode, access));
    return IsOpen();
}

bool CDeviceFile::Open(const std::string& path, unsigned mode, FILE_ACCESS access) {
    return mDevice ? Open(mDevice, path, mode, access) : CFile::Open(path, mode, access);
}

bool CDeviceFile::Close() {
    CDevice* device = std::exchange(mDevice, nullptr);
    if (!device || !IsOpen()) return false;
    device->CloseFile(DetackBaseFile());
    return true;
}

}  // namespace PFS
