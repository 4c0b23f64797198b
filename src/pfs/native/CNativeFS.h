#pragma once

#include <memory>

#include "pfs/CPFSBase.h"

namespace PFS {

class CNativeAbstractFileSystem;

/// A mounted directory: one inside an earlier mount (a package, too) when the device's name resolves in the
/// mount table, otherwise one of the device. The latter need not exist.
class CNativeFS final : public CPFSBase {
public:
    CNativeFS();
    ~CNativeFS() override;

    std::unique_ptr<CPFSBase> Clone() const override { return std::make_unique<CNativeFS>(); }
    int Initialize(const std::string& device, unsigned flags) override;
    FS_TYPE GetFSType() const override { return FS_NATIVE; }

    int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) override;
    int RemoveFile(const std::string& path) override;
    int CreateDirectory(const std::string& path, bool failIfExists) override;
    int RemoveDirectory(const std::string& path, bool onlyIfEmpty) override;
    bool IsDirectoryExisting(const std::string& path) override;
    bool IsFileExisting(const std::string& path) override;

    /// Both may hash every file of the directory: the second does so when there are no records yet.
    void CheckMetaInfo() override;
    const MetaInfoMap& GetMetaInfoMap() override;

    /// The directory: a native path, or a virtual one when it lies inside another mount.
    std::string GetBasePath() const;

private:
    std::unique_ptr<CNativeAbstractFileSystem> mDirectory;
};

}  // namespace PFS
