#pragma once

#include "pfs/CFile.h"
#include "pfs/device/Devices.h"

namespace PFS {

/// Holds one device (see Devices.h). Without one, operations fail with kDeviceNotMounted.
class CDevice : public CUncopyableObject {
public:
    /// Unmounts. A device whose files are still open is left to them, and never freed.
    ~CDevice() override;

    /// `flags` are MOUNT_FLAG bits, and may name the type as CDeviceFactory describes.
    bool Mount(const std::string& path, unsigned flags);
    /// Commits and drops the device; fails with kBusy while files are open. After a failed commit the
    /// device stays, with its changes.
    bool Unmount();

    CBaseFile* OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access);
    void CloseFile(CBaseFile* file);
    bool IsFileExisting(const std::string& path) const;
    bool IsDirectoryExisting(const std::string& path) const;
    bool RemoveFile(const std::string& path);

private:
    bool RequireMounted() const;

    std::unique_ptr<IAbstractDevice> mDevice;
};

/// A CFile that can be opened through a device, which must outlive the open file.
class CDeviceFile : public CFile {
public:
    ~CDeviceFile() override { CDeviceFile::Close(); }

    bool Open(CDevice* device, const std::string& path, unsigned mode, FILE_ACCESS access);
    /// Through the device of the last Open, if it has not been closed since; else by virtual path.
    bool Open(const std::string& path, unsigned mode, FILE_ACCESS access) override;
    /// Closes a file of a device and forgets the device. Does nothing without one.
    bool Close() override;

private:
    CDevice* mDevice = nullptr;
};

}  // namespace PFS
