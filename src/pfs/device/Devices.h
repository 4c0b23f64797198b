#pragma once

#include <memory>
#include <string>

#include "pfs/CPFSBase.h"

/// A device is one file system opened by its path, without a place in the mount table. Paths inside it are
/// normalised but keep their case; one that would leave the device fails with kBadFileName. Failures show in the
/// result, their reason in the last error.
namespace PFS {

/// Destroying a device commits it.
class IAbstractDevice : public CUncopyableObject {
public:
    virtual bool Initialize(const std::string& path, unsigned flags) = 0;
    virtual CBaseFile* OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access) = 0;
    virtual void CloseFile(CBaseFile* file) = 0;
    virtual bool IsFileExisting(const std::string& path) const = 0;
    virtual bool IsDirectoryExisting(const std::string& path) const = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    /// True while files of the device are open.
    virtual bool IsBusy() const = 0;
    /// Writes back what has changed.
    virtual bool Commit() = 0;
    virtual FS_TYPE GetFSType() const = 0;
};

/// A device over a file system of any type. Its operations need a successful Initialize.
class CPFSBaseDevice : public IAbstractDevice {
public:
    explicit CPFSBaseDevice(FS_TYPE type) : mType(type) {}
    ~CPFSBaseDevice() override;

    bool Initialize(const std::string& path, unsigned flags) override;
    CBaseFile* OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access) override;
    void CloseFile(CBaseFile* file) override;
    bool IsFileExisting(const std::string& path) const override;
    bool IsDirectoryExisting(const std::string& path) const override;
    bool RemoveFile(const std::string& path) override;
    bool IsBusy() const override { return mFileSystem->IsFSBusy(); }
    bool Commit() override { return mFileSystem->Commit(); }
    FS_TYPE GetFSType() const override { return mType; }

protected:
    FS_TYPE mType;

private:
    std::unique_ptr<CPFSBase> mFileSystem;
};

template <FS_TYPE kType>
class CTypedDevice final : public CPFSBaseDevice {
public:
    CTypedDevice() : CPFSBaseDevice(kType) {}
};
using CWindowsDirectoryDevice = CTypedDevice<FS_NATIVE>;
using CPackageFileDevice = CTypedDevice<FS_ZIP>;
using CBriefDirectoryDevice = CTypedDevice<FS_BRIEF>;
using CRuntimePackageFileDevice = CTypedDevice<FS_RUNZIP>;
using CInetHttpDirectoryDevice = CTypedDevice<FS_INETHTTP>;

/// A path in the mounted name space: a package when it names a file, else a directory.
class CMountDirectoryDevice final : public CPFSBaseDevice {
public:
    CMountDirectoryDevice() : CPFSBaseDevice(FS_NATIVE) {}

    bool Initialize(const std::string& path, unsigned flags) override;
};

struct CDeviceFactory {
    /// With this flag set, the seven bits below it are the device's FS_TYPE.
    static constexpr unsigned kExplicitType = 1u << 31;
    static constexpr unsigned kTypeShift = 24;

    /// The kind of device that suits `path`, uninitialised. A virtual path may be turned into a native one.
    static std::unique_ptr<IAbstractDevice> CreateDeviceObject(std::string& path, unsigned flags);
};

struct CDeviceManager {
    /// A device that is ready for use, or null.
    static std::unique_ptr<IAbstractDevice> CreateDevice(std::string path, unsigned flags);
};

}  // namespace PFS
