/*
 * Checks names, passes the work to the one CPacketFileSystem and stores the resulting code as the
 * last error, mostly through Report, which also turns it into the bool answer. File paths pass
 * RequireFile, which yields the lowered copy that the table gets; mount points and directories
 * pass RequireDirectory and go on as they stand. Copying is built on top of opening: FileCopier
 * moves the bytes between two open files, and FileCopy then carries over the meta information. The
 * last error is one atomic shared by all threads, so a caller should read it straight after the
 * failing call.
 */
#include "pfs/CEnv.h"

#include <atomic>
#include <vector>

#include "pfs/CPacketFileSystem.h"
#include "pfs/Log.h"
#include "pfs/Names.h"
#include "pfs/meta/FileHash.h"

namespace PFS {
namespace {

constexpr char kBadDirectoryMessage[] = "不合法的目录格式!";
constexpr char kBadDeviceMessage[] = "不合法的设备名!";
constexpr char kBadFileMessage[] = "不合法的文件名格式!";
constexpr char kBadPathNameMessage[] = "不合法的PATH!";
constexpr char kBadPathPointMessage[] = "不合法的MOUNT点名称!";

constexpr char kBaseFilterOption[] = "base-filter";
constexpr char kUpdateLog[] = "update.log";

// Constant initialisation makes the value usable by constructors of static objects in other files,
// whatever order they run in.
constinit std::atomic<int> gLastError{kOk};

CPacketFileSystem& Table() {
    return CPacketFileSystem::GetInstance();
}

bool Refuse(int code, const char* message, const std::string& name) {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s%s\n", message, name.c_str());
    // The code is stored after logging, so nothing the logger does can replace it.
    return CEnv::Report(code);
}

bool RequireDirectory(const std::string& name, int code = kBadDirectoryName,
                      const char* message = kBadDirectoryMessage) {
    return CheckDirFileStringFormat(name) || Refuse(code, message, name);
}

/// The same, without the second log line.
bool RequireOptionDirectory(const std::string& name, int code) {
    return CheckDirFileStringFormat(name) || CEnv::Report(code);
}

bool RequireFile(const std::string& name, std::string& lowered) {
    return CheckDirFileStringFormatEx(name, lowered) || Refuse(kBadFileName, kBadFileMessage, name);
}

/// Groups 1 and 2 are known, but have no options.
int UnknownOptionCode(int group) {
    // Group 0 comes here only with a name other than "base-filter". Groups 0 to 2 thus blame the
    // name, while 5, say, blames the group.
    return group >= 0 && group <= 2 ? kBadOptionName : kBadOptionGroup;
}

/// One copy of a file's bytes.
class FileCopier {
public:
    // Both names must already be lowered by RequireFile, since Run also hands them straight to the
    // table.
    FileCopier(std::string source, std::string destination, bool logFailures)
        : mSource(std::move(source)), mDestination(std::move(destination)), mLogFailures(logFailures) {}

    bool Run(bool failIfExists) const {
        // This refusal sets the last error but writes no log line, even when failures are logged.
        if (failIfExists && Table().IsFileExisting(mDestination)) return CEnv::Report(kDestinationExists);

        // The source is opened first, so that a missing source fails before the destination is
        // replaced.
        const FilePtr from(CEnv::OpenFile(mSource, FM_OPEN, FA_READ));
        if (!from) return Fail("open src file " + mSource + " fail");
        // Opening the destination would empty the source.
        if (Table().IsSameFile(mSource, mDestination)) return CEnv::Report(kDestinationExists);
        const FilePtr to(CEnv::OpenFile(mDestination, FM_REPLACE, FA_WRITE));
        if (!to) return Fail("open dst file " + mDestination + " fail");

        if (!CopyBytes(*from, *to)) return false;
        // Equal sizes store kOk and end the expression there; otherwise kCopySizeDiffers is stored
        // and Fail adds the log line.
        return CEnv::Report(to->GetSize() == from->GetSize() ? kOk : kCopySizeDiffers) ||
               Fail("ECX_BADFORMAT file " + mDestination);
    }

private:
    static constexpr unsigned kPieceSize = 40960;

    bool CopyBytes(CBaseFile& from, CBaseFile& to) const {
        std::vector<uint8_t> piece(kPieceSize);
        while (const unsigned count = from.Read(piece.data(), kPieceSize)) {
            // kIoFailed is nonzero and so enters the loop; it has to be caught before it is used
            // as the length of the write.
            if (count == kIoFailed)
                return Fail("read file " + mSource +
                            " fail, FILE_SIZE_ERROR, srcSize = " + std::to_string(from.GetSize()));
            // Only an outright failure stops the copy here. A write that moves fewer bytes than
            // asked shows up in Run's comparison of the sizes.
            if (to.Write(piece.data(), count) == kIoFailed)
                return Fail("write file " + mDestination + " fail, FILE_SIZE_ERROR");
        }
        return true;
    }

    // Leaves the last error alone, so the reason stored by the failing call remains for the
    // caller.
    bool Fail(const std::string& what) const {
        if (mLogFailures) MLogManager::Log(kUpdateLog, ELogLevel::Error, "CEnv::FileCopy %s\n", what.c_str());
        return false;
    }

    const std::string mSource;
    const std::string mDestination;
    const bool mLogFailures;
};

}  // namespace

int CEnv::GetLastError() {
    return gLastError.load(std::memory_order_relaxed);
}

int CEnv::GetLastErrorOr(int otherwise) {
    // One read serves both the test and the result; with a second read, another thread could store
    // kOk in between and 0 would be returned.
    const int code = GetLastError();
    return code != kOk ? code : otherwise;
}

void CEnv::SetLastError(int code) {
    // Relaxed order keeps the value itself whole but orders no other memory: seeing a code says
    // nothing about what else its thread has written.
    gLastError.store(code, std::memory_order_relaxed);
}

bool CEnv::Mount(const std::string& point, const std::string& device, FS_TYPE type, unsigned flags) {
    // The point is checked before the device, so if both are malformed the last error names the
    // directory. The table is not asked in either case.
    if (!RequireDirectory(point)) return false;
    if (!CheckDeviceStringFormat(device)) return Refuse(kBadDeviceName, kBadDeviceMessage, device);
    return Report(Table().Mount(point, device, type, flags));
}

bool CEnv::Unmount(const std::string& point, bool commit) {
    return RequireDirectory(point) && Report(Table().Unmount(point, commit));
}

bool CEnv::Commit(const std::string& point) {
    return RequireDirectory(point) && Report(Table().Commit(point));
}

bool CEnv::AddPathPoint(const std::string& name, const std::string& point) {
    // The two names fail with different codes: kBadDirectoryName for `name`, kBadPathPoint for
    // `point`.
    return RequireDirectory(name, kBadDirectoryName, kBadPathNameMessage) &&
           RequireDirectory(point, kBadPathPoint, kBadPathPointMessage) && Report(Table().AddPathPoint(name, point));
}

bool CEnv::SetBaseFilter(const std::string& point, const std::string& filter) {
    return RequireOptionDirectory(point, kBadFilterPoint) && RequireOptionDirectory(filter, kBadBaseFilter) &&
           Report(Table().SetBaseFilter(point, filter));
}

bool CEnv::GetBaseFilter(const std::string& point, std::string& filter) {
    return RequireOptionDirectory(point, kBadFilterPoint) && Report(Table().GetBaseFilter(point, filter));
}

bool CEnv::EnableBaseFilter(bool enable) {
    Table().EnableBaseFilter(enable);
    // Switching cannot fail, so this clears whatever error was stored before.
    return Report(kOk);
}

bool CEnv::IsBaseFilterEnabled() {
    return Table().IsBaseFilterEnabled();
}

bool CEnv::SetOption(int group, const std::string& name, const std::string& value) {
    // In this group `name` is the mount point and `value` the filter; SetBaseFilter checks both.
    if (group == kBaseFilterOptions) return SetBaseFilter(name, value);
    if (group == kMetaVersionOptions)
        return RequireOptionDirectory(name, kBadOptionName) && Report(Table().SetBaseFilesMetaVersion(name, value));
    if (group != kGeneralOptions || name != kBaseFilterOption) return Report(UnknownOptionCode(group));

    // Only these four spellings count. "TRUE" ends in kBadOptionValue and leaves the switch as it
    // was.
    if (value == "true" || value == "1") return EnableBaseFilter(true);
    if (value == "false" || value == "0") return EnableBaseFilter(false);
    return Report(kBadOptionValue);
}

bool CEnv::GetOption(int group, const std::string& name, std::string& value) {
    if (group == kBaseFilterOptions) return GetBaseFilter(name, value);
    if (group == kMetaVersionOptions)
        return RequireOptionDirectory(name, kBadOptionName) && Report(Table().GetBaseFilesMetaVersion(name, value));
    if (group != kGeneralOptions || name != kBaseFilterOption) return Report(UnknownOptionCode(group));

    // The answer is a word even if the option was set with "1" or "0".
    value = IsBaseFilterEnabled() ? "true" : "false";
    return Report(kOk);
}

CBaseFile* CEnv::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access) {
    FilePtr file;
    // A malformed path skips the table, so the code stored by RequireFile stays and the result is
    // null. Otherwise the table's code is stored, kOk included.
    if (std::string name; RequireFile(path, name)) SetLastError(Table().Open(std::move(name), mode, access, file));
    return file.release();
}

bool CEnv::CloseFile(CBaseFile* file) {
    // The temporary owner closes the file through Delete at the end of the statement, after the
    // comparison. Null closes nothing and answers false; the last error is not touched here.
    return FilePtr(file) != nullptr;
}

bool CEnv::IsFileExisting(const std::string& path) {
    std::string name;
    // The table's answer is not reported here, so false for an absent file need not come with a
    // fresh last error. A malformed path does set one.
    return RequireFile(path, name) && Table().IsFileExisting(std::move(name));
}

bool CEnv::RemoveFile(const std::string& path) {
    std::string name;
    return RequireFile(path, name) && Report(Table().RemoveFile(std::move(name)));
}

bool CEnv::FileCopy(const std::string& source, const std::string& destination, bool failIfExists) {
    std::string from;
    std::string to;
    // Both paths are checked before anything is opened, so a malformed destination leaves the
    // files untouched.
    if (!RequireFile(source, from) || !RequireFile(destination, to)) return false;
    if (!FileCopier(from, to, true).Run(failIfExists)) return false;
    // The record follows only after the bytes have been copied. A source without one still counts
    // as copied, and the result of adding the record does not change the answer.
    if (CMetaInfo info; Table().GetFileMetaInfo(from, info) == kOk) Table().AddFileMetaInfo(to, info);
    return true;
}

bool CEnv::FileCopyWithoutWMeta(const std::string& source, const std::string& destination, bool failIfExists) {
    std::string from;
    std::string to;
    // Without the logging flag a failed open or read shows only in the result and the last error;
    // malformed names are still logged by RequireFile.
    return RequireFile(source, from) && RequireFile(destination, to) && FileCopier(from, to, false).Run(failIfExists);
}

bool CEnv::GetFileMetaInfo(const std::string& path, CMetaInfo& info) {
    std::string name;
    return RequireFile(path, name) && Report(Table().GetFileMetaInfo(std::move(name), info));
}

bool CEnv::SetFileMetaInfo(const std::string& path, const CMetaInfo& info) {
    std::string name;
    return RequireFile(path, name) && Report(Table().SetFileMetaInfo(std::move(name), info));
}

bool CEnv::AddFileMetaInfo(const std::string& path, const CMetaInfo& info) {
    std::string name;
    return RequireFile(path, name) && Report(Table().AddFileMetaInfo(std::move(name), info));
}

bool CEnv::GetMetaInfos(const std::string& point, MetaInfoMap& infos) {
    return RequireDirectory(point) && Report(Table().GetMetaInfos(point, infos));
}

bool CEnv::GetMetaInfosEx(const std::string& directory, MetaInfoMap& infos) {
    return RequireDirectory(directory) && Report(Table().GetMetaInfosEx(directory, infos));
}

bool CEnv::SetMetaInfos(const std::string& point, MetaInfoMap& infos) {
    return RequireDirectory(point) && Report(Table().SetMetaInfos(point, infos));
}

bool CEnv::CheckMetaInfo(const std::string& point) {
    return RequireDirectory(point) && Report(Table().CheckMetaInfo(point));
}

bool CEnv::RefreshMetaFile(const std::string& point) {
    return RequireDirectory(point) && Report(Table().RefreshMetaFile(point));
}

bool CEnv::GetMetaFileHash(const std::string& point, uint64_t& hash) {
    return RequireDirectory(point) && Report(Table().GetMetaFileHash(point, hash));
}

bool CEnv::PFSFileNameToNativeFileName(const std::string& path, std::string& native) {
    // The path is held to the directory rules and passed on unchanged, so capitals are refused
    // here instead of lowered. The failure is still reported as kBadFileName.
    return RequireDirectory(path, kBadFileName, kBadFileMessage) &&
           Report(Table().PFSFileNameToNativeFileName(path, native));
}

bool CEnv::NativeFileNameToPFSFileName(const std::string& native, std::string& path) {
    // A native name does not follow the virtual naming rules, so it goes to the table unchecked.
    return Report(Table().NativeFileNameToPFSFileName(native, path));
}

void CEnv::SetFileHashMethod(const CFileHashMethod& method) {
    CFileMetaInfo::SetFileHashMethod(method);
}

const CFileHashMethod& CEnv::GetFileHashMethod() {
    return CFileMetaInfo::GetFileHashMethod();
}

void CEnv::SetDefaultFileHashMethod() {
    CFileMetaInfo::SetDefautFileHashMethod();
}

uint64_t CEnv::MakeStringHash(const std::string& text) {
    helper::CMD5Hash md5;
    // The text is hashed as it stands, without the lower-casing that file paths get: "/A" and "/a"
    // are different inputs.
    md5.Update(text.data(), static_cast<unsigned>(text.size()));
    uint64_t hash = 0;
    md5.Final(hash);
    return hash;
}

}  // namespace PFS
