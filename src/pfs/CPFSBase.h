#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "pfs/CBaseFile.h"
#include "pfs/meta/CMetaInfo.h"

namespace PFS {

/// A file system: what the mount table, or a device, holds. Paths are those inside it: normalised, beginning
/// with "/", or empty for its root. An `int` result is 0, an ErrorCode or a native errno.
///
/// Files may be opened, queried and closed on several threads at once. The meta information is not locked.
class CPFSBase : public CUncopyableObject {
public:
    /// A new, uninitialised file system; null for a type that has none.
    static std::unique_ptr<CPFSBase> Create(FS_TYPE type);
    static const char* GetMetaFileName() { return kMetaFileName; }

    ~CPFSBase() override;

    /// A new, uninitialised object of the same kind.
    virtual std::unique_ptr<CPFSBase> Clone() const = 0;
    virtual int Initialize(const std::string& device, unsigned flags) = 0;
    virtual FS_TYPE GetFSType() const = 0;

    virtual int OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) = 0;
    virtual int RemoveFile(const std::string& path) = 0;
    virtual int CreateDirectory(const std::string& path, bool failIfExists) = 0;
    virtual int RemoveDirectory(const std::string& path, bool onlyIfEmpty) = 0;
    virtual bool IsDirectoryExisting(const std::string& path) = 0;
    virtual bool IsFileExisting(const std::string& path) = 0;

    /// Told by every COwnedFile of this file system as it closes.
    virtual void OnFileClose(CBaseFile*) {}
    /// True while such files are open.
    virtual bool IsFSBusy() const { return mOpenFiles > 0; }

    /// Counts the mounts that lie on paths of this file system, which cannot be unmounted before them.
    void AddRefMountFSDevive(const std::string& path) { mMountReferences.insert(path); }
    void RemoveRefMountFSDevive(const std::string& path);
    bool IsFSMountReference() const { return !mMountReferences.empty(); }

    /// Writes back what has changed.
    virtual bool Commit();
    /// The last call before the object is deleted; when it fails the object stays in use.
    virtual bool Destroy(bool commit);

    /// Rebuilds the meta information from the stored files.
    virtual void CheckMetaInfo() = 0;
    virtual const MetaInfoMap& GetMetaInfoMap() { return mMetaInfos; }
    /// Does not count as a change.
    void SwapMetaInfoMap(MetaInfoMap& infos) { mMetaInfos.swap(infos); }
    int GetFileMetaInfo(const std::string& path, CMetaInfo& info) const;
    int SetFileMetaInfo(const std::string& path, const CMetaInfo& info);
    int AddFileMetaInfo(const std::string& path, const CMetaInfo& info);
    bool RemoveFileMetaInfo(const std::string& path);
    bool SetFilesMetaVersion(uint16_t version);
    uint16_t GetFilesMetaVersion() const { return mMetaVersion; }
    /// Writes "/files.meta", unless the file system is read-only.
    bool RefreshMetaFile();
    /// The folded MD5 of "/files.meta".
    bool GetMetaFileHash(uint64_t& hash);

    virtual std::string GetNativeFilePath(const std::string& path) const;
    const std::string& GetNativeDevicePath() const { return mNativeDevicePath; }
    const std::string& GetDeviceName() const { return mDeviceName; }
    const std::string& GetMountPoint() const { return mMountPoint; }
    void SetMountPoint(std::string point) { mMountPoint = std::move(point); }
    bool HasFlags(unsigned flags) const { return (mFlags & flags) == flags; }
    bool IsWritable() const { return HasFlags(MF_WRITABLE); }

    /// The file system that this one's device lies in, and where; null for a native device.
    CPFSBase* GetParent() const { return mParent; }
    const std::string& GetParentPath() const { return mParentPath; }

protected:
    /// The steps of Initialize, in this order. SetParent holds a mount reference until destruction.
    void SetDevice(const std::string& device, unsigned flags);
    void SetParent(CPFSBase& parent, const std::string& path);
    void CalcNativeDevicePath();
    /// Reads "/files.meta" through OpenFile, when it is there and the mount keeps meta information.
    void LoadMetaFile();

    /// Gives a file that is being created an empty record, when the mount keeps meta information.
    void CheckOpenFileMetaInfo(const std::string& path, unsigned mode);

    MetaInfoMap mMetaInfos;

private:
    template <class File>
    friend class COwnedFile;

    std::string _CalcNativeDevicePathForChildPFS(const std::string& device) const;
    /// Logs "<what> DeviceName = ..." with the last error, and answers false.
    bool LogMetaFailure(const char* what) const;

    std::multiset<std::string> mMountReferences;
    std::atomic<int> mOpenFiles{0};
    bool mMetaChanged = false;
    uint16_t mMetaVersion = kMetaVersion10;
    unsigned mFlags = 0;
    std::string mMountPoint;
    std::string mDeviceName;
    std::string mNativeDevicePath;
    CPFSBase* mParent = nullptr;
    std::string mParentPath;
};

/// A file as a file system hands it out: it keeps its owner busy for as long as it lives.
template <class File>
class COwnedFile : public File {
public:
    template <class... Arguments>
    explicit COwnedFile(CPFSBase& owner, Arguments&&... arguments)
        : File(std::forward<Arguments>(arguments)...), mOwner(owner) {
        ++mOwner.mOpenFiles;
    }
    ~COwnedFile() override {
        mOwner.OnFileClose(this);
        --mOwner.mOpenFiles;
    }

private:
    CPFSBase& mOwner;
};

}  // namespace PFS
