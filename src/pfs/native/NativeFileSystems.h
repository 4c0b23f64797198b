#pragma once

#include <string>
#include <utility>

#include "pfs/CPFSBase.h"

namespace PFS {

/// Where a CNativeFS keeps its files. The operations are those of CPFSBase; the owner has checked the rights.
class CNativeAbstractFileSystem : public CUncopyableObject {
public:
    /// Checks, creates or empties the directory, as the owner's mount flags ask.
    virtual int Prepare() = 0;

    virtual int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) = 0;
    virtual int RemoveFile(const std::string& path) = 0;
    virtual int CreateDirectory(const std::string& path, bool failIfExists) = 0;
    virtual int RemoveDirectory(const std::string& path, bool onlyIfEmpty) = 0;
    virtual bool IsDirectoryExisting(const std::string& path) const = 0;
    virtual bool IsFileExisting(const std::string& path) const = 0;

    /// Each adds to `infos`: the stored records; those and records for all other files; fresh records for all files.
    virtual void InitMetaInfoFromMetaFile(MetaInfoMap& infos) = 0;
    virtual void MakeMetaInfo(MetaInfoMap& infos) = 0;
    virtual void CheckMetaInfo(MetaInfoMap& infos) = 0;

protected:
    CNativeAbstractFileSystem(CPFSBase& owner, std::string basePath) : mOwner(owner), mBasePath(std::move(basePath)) {}

    std::string GetRealFileName(const std::string& path) const;

    CPFSBase& mOwner;
    const std::string mBasePath;
};

/// A directory of the device.
class CNativeDirectoryFileSystem final : public CNativeAbstractFileSystem {
public:
    CNativeDirectoryFileSystem(CPFSBase& owner, std::string directory)
        : CNativeAbstractFileSystem(owner, std::move(directory)) {}

    int Prepare() override;
    int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) override;
    int RemoveFile(const std::string& path) override;
    int CreateDirectory(const std::string& path, bool failIfExists) override;
    int RemoveDirectory(const std::string& path, bool onlyIfEmpty) override;
    bool IsDirectoryExisting(const std::string& path) const override;
    bool IsFileExisting(const std::string& path) const override;
    void InitMetaInfoFromMetaFile(MetaInfoMap& infos) override;
    void MakeMetaInfo(MetaInfoMap& infos) override;
    /// Also writes the records to "/files.meta" when the mount is writable.
    void CheckMetaInfo(MetaInfoMap& infos) override;
};

/// A directory inside another mounted file system, whose meta information it borrows.
class CNativeMountFileSystem final : public CNativeAbstractFileSystem {
public:
    CNativeMountFileSystem(CPFSBase& owner, CPFSBase& base, std::string directory)
        : CNativeAbstractFileSystem(owner, std::move(directory)), mBase(base) {}

    int Prepare() override;
    int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) override;
    int RemoveFile(const std::string& path) override { return mBase.RemoveFile(GetRealFileName(path)); }
    int CreateDirectory(const std::string& path, bool failIfExists) override {
        return mBase.CreateDirectory(GetRealFileName(path), failIfExists);
    }
    int RemoveDirectory(const std::string& path, bool onlyIfEmpty) override {
        return mBase.RemoveDirectory(GetRealFileName(path), onlyIfEmpty);
    }
    bool IsDirectoryExisting(const std::string& path) const override {
        return mBase.IsDirectoryExisting(GetRealFileName(path));
    }
    bool IsFileExisting(const std::string& path) const override { return mBase.IsFileExisting(GetRealFileName(path)); }
    void InitMetaInfoFromMetaFile(MetaInfoMap&) override {}
    void MakeMetaInfo(MetaInfoMap& infos) override;
    void CheckMetaInfo(MetaInfoMap& infos) override { MakeMetaInfo(infos); }

private:
    CPFSBase& mBase;
};

}  // namespace PFS
