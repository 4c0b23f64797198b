#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pfs/CPFSBase.h"

namespace PFS {

/// The process-wide mount table. It trusts its names and answers codes (0 on success); CEnv is the checked
/// way in, and documents the operations. It takes no lock: lookups only read, and changes are made while no
/// other thread uses it. It is never destroyed, so nothing is written back when the process ends.
class CPacketFileSystem {
public:
    static CPacketFileSystem& GetInstance();

    int Mount(const std::string& point, const std::string& device, FS_TYPE type, unsigned flags);
    int Unmount(const std::string& point, bool commit);
    int Commit(const std::string& point);
    /// Back to the state at process start, committing nothing.
    void Clear();

    /// The file system that holds `path`, which becomes the path inside it. Path points are asked first, then
    /// the base filters, then the deepest mount point. Null when none holds it, or when a ".." would leave
    /// a mount point or path name.
    CPFSBase* FindPFSBase(std::string& path) const;
    /// The file system mounted exactly at `point`, or null.
    CPFSBase* FindMounted(std::string_view point) const;

    int Open(std::string path, unsigned mode, FILE_ACCESS access, FilePtr& file);
    bool IsFileExisting(std::string path) const;
    int RemoveFile(std::string path);
    /// True when both paths lead to one file, through whichever mounts.
    bool IsSameFile(const std::string& first, const std::string& second) const;

    int GetFileMetaInfo(std::string path, CMetaInfo& info) const;
    int SetFileMetaInfo(std::string path, const CMetaInfo& info);
    int AddFileMetaInfo(std::string path, const CMetaInfo& info);
    int GetMetaInfos(const std::string& point, MetaInfoMap& infos);
    int GetMetaInfosEx(const std::string& directory, MetaInfoMap& infos);
    int SetMetaInfos(const std::string& point, MetaInfoMap& infos);
    int CheckMetaInfo(const std::string& point);
    int RefreshMetaFile(const std::string& point);
    int GetMetaFileHash(const std::string& point, uint64_t& hash);

    int AddPathPoint(const std::string& name, const std::string& point);
    int SetBaseFilter(const std::string& point, const std::string& filter);
    int GetBaseFilter(const std::string& point, std::string& filter) const;
    void EnableBaseFilter(bool enable) { mFiltersEnabled = enable; }
    bool IsBaseFilterEnabled() const { return mFiltersEnabled; }

    /// The version as "1.0" or "1.1". An empty `point`, or "/", means the default for later mounts.
    int SetBaseFilesMetaVersion(const std::string& point, const std::string& text);
    int GetBaseFilesMetaVersion(const std::string& point, std::string& text) const;

    int PFSFileNameToNativeFileName(const std::string& path, std::string& native) const;
    int NativeFileNameToPFSFileName(const std::string& native, std::string& path) const;

private:
    /// Longest first, so that the first key found to be a prefix of a path is the deepest one.
    struct stringlengthcasecmp {
        using is_transparent = void;
        bool operator()(std::string_view left, std::string_view right) const {
            return left.size() != right.size() ? left.size() > right.size() : left < right;
        }
    };
    template <class Value>
    using DeepestFirst = std::map<std::string, Value, stringlengthcasecmp>;

    CPacketFileSystem() = default;

    /// The steps of the lookup; each changes `path` only when it finds something.
    CPFSBase* FindPFSBaseUsePathPoints(std::string& path) const;
    CPFSBase* FindPFSBaseUseFilter(std::string& path) const;
    CPFSBase* FindPFSBaseInOriginal(std::string& path) const;
    /// As FindPFSBase, then down through the mounted sub-directories to the directory or package with the bytes.
    CPFSBase* FindStorage(std::string& path) const;

    bool IsRepeatMountZipFile(const std::string& device, unsigned flags) const;

    DeepestFirst<std::unique_ptr<CPFSBase>> mMounts;
    DeepestFirst<std::string> mFilters;
    DeepestFirst<std::vector<std::string>> mPathPoints;
    bool mFiltersEnabled = false;
    uint16_t mDefaultMetaVersion = kMetaVersion10;
};

}  // namespace PFS
