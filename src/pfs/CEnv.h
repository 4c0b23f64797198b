#pragma once

#include <cstdint>
#include <string>

#include "pfs/Types.h"
#include "pfs/meta/CMetaInfo.h"

namespace PFS {

class CBaseFile;
class CFileHashMethod;

/// The way into the virtual name space: checks the names, asks the mount table and keeps its answer as the
/// last error (0 on success).
///
/// A mount point or directory begins with "/", does not end with one and has neither capitals nor
/// backslashes. A file path may have both: it is lower-cased and normalised.
///
/// Any thread may open and query files. Mounts, filters, path points and options change only while no other
/// thread uses the file system.
class CEnv {
public:
    /// `device` is a native path, or a virtual one inside an earlier mount. `flags` are MOUNT_FLAG bits.
    static bool Mount(const std::string& point, const std::string& device, FS_TYPE type, unsigned flags);
    /// Fails with kBusy while files are open or another mount lies on this one.
    static bool Unmount(const std::string& point, bool commit);
    /// Writes back what has changed.
    static bool Commit(const std::string& point);

    /// Files under `name` are looked for in its mount points, in the order they were added.
    static bool AddPathPoint(const std::string& name, const std::string& point);

    /// While filters are enabled, files under `point` are looked for first under the directory `filter`.
    static bool SetBaseFilter(const std::string& point, const std::string& filter);
    static bool GetBaseFilter(const std::string& point, std::string& filter);
    static bool EnableBaseFilter(bool enable);
    static bool IsBaseFilterEnabled();

    enum OptionGroup : int {
        kGeneralOptions = 0,      ///< "base-filter": "true" or "false"
        kBaseFilterOptions = 10,  ///< mount point: its filter
        kMetaVersionOptions = 11  ///< mount point: "1.0" or "1.1"
    };
    static bool SetOption(int group, const std::string& name, const std::string& value);
    static bool GetOption(int group, const std::string& name, std::string& value);

    /// Null on failure. The file is ended by CloseFile; CFile and FilePtr see to that.
    static CBaseFile* OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access);
    static bool CloseFile(CBaseFile* file);
    static bool IsFileExisting(const std::string& path);
    static bool RemoveFile(const std::string& path);

    /// Copies the bytes and the meta information, logging failures to "update.log". Copying a file onto
    /// itself, under whatever names, fails with kDestinationExists.
    static bool FileCopy(const std::string& source, const std::string& destination, bool failIfExists);
    /// Copies the bytes only, and logs nothing.
    static bool FileCopyWithoutWMeta(const std::string& source, const std::string& destination, bool failIfExists);

    static bool GetFileMetaInfo(const std::string& path, CMetaInfo& info);
    /// Set changes an existing record; Add also makes a new one.
    static bool SetFileMetaInfo(const std::string& path, const CMetaInfo& info);
    static bool AddFileMetaInfo(const std::string& path, const CMetaInfo& info);

    /// The records of the file system mounted exactly at `point`.
    static bool GetMetaInfos(const std::string& point, MetaInfoMap& infos);
    /// The records of all files under `directory`, keyed from there; deeper mounts win.
    static bool GetMetaInfosEx(const std::string& directory, MetaInfoMap& infos);
    /// Exchanges the file system's records with `infos`.
    static bool SetMetaInfos(const std::string& point, MetaInfoMap& infos);
    /// Rebuilds the records from the stored files.
    static bool CheckMetaInfo(const std::string& point);
    static bool RefreshMetaFile(const std::string& point);
    static bool GetMetaFileHash(const std::string& point, uint64_t& hash);

    /// Both fail with kNotConvertible, and leave the result alone, when the file has no name of the other kind.
    static bool PFSFileNameToNativeFileName(const std::string& path, std::string& native);
    static bool NativeFileNameToPFSFileName(const std::string& native, std::string& path);

    static void SetFileHashMethod(const CFileHashMethod& method);
    static const CFileHashMethod& GetFileHashMethod();
    static void SetDefaultFileHashMethod();
    /// MD5, folded to 64 bits.
    static uint64_t MakeStringHash(const std::string& text);

    /// One value for the whole process: an ErrorCode or a native errno, from whichever thread wrote last.
    static int GetLastError();
    /// The reason for a failure, never 0: not every failing file leaves one.
    static int GetLastErrorOr(int otherwise);
    static void SetLastError(int code);
    /// Sets the last error, and answers whether it means success.
    static bool Report(int code) {
        SetLastError(code);
        return code == kOk;
    }
};

}  // namespace PFS
