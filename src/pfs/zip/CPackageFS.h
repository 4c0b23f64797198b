#pragma once

#include <string_view>

#include "pfs/CPFSBase.h"
#include "pfs/native/FileImages.h"

namespace PFS {

/// What all file systems over a zip package share: the package file, native or inside another mount.
class CPackageFS : public CPFSBase {
public:
    /// Packages seldom list their directories, so whatever begins with "/assets" is taken to exist; any other
    /// directory needs an entry of its own.
    bool IsDirectoryExisting(const std::string& path) override;
    bool IsFileExisting(const std::string& path) override;
    /// The package's native path, "$", and `path`.
    std::string GetNativeFilePath(const std::string& path) const override;

    /// `path` without its leading slashes.
    static std::string_view EntryName(std::string_view path);

protected:
    virtual bool HasEntry(std::string_view name) const = 0;

    /// Opens the device as mPackage. One that lies in another mount makes that the parent.
    int OpenPackage(unsigned mode, FILE_ACCESS access);
    /// Makes mImageHandle valid when mPackage is a native file. Throws CFileIOException.
    void MakeImageHandle();

    FilePtr mPackage;
    CFileImageHandle mImageHandle;

private:
    bool mIsNative = false;
};

}  // namespace PFS
