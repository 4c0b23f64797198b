/*
 * Keeps the table of mounted file systems and sends each operation on a virtual path to the one
 * that serves it. FindPFSBase does the routing: it normalises the path, tries path points, filters
 * and plain mounts in that order, and rewrites the path to one inside the file system it answers.
 * Calls that take a mount point use FindMounted instead and need the exact point. Mount adds to
 * the table, while Unmount and Clear remove only file systems without open files or mounts lying
 * on them.
 */
#include "pfs/CPacketFileSystem.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "pfs/CEnv.h"
#include "pfs/Names.h"
#include "pfs/native/CNativeFS.h"

namespace PFS {
namespace {

/// The code for an operation that answers a boolean and leaves its reason, if it has one, in the last error.
int CodeOf(bool succeeded, int otherwise) {
    return succeeded ? kOk : CEnv::GetLastErrorOr(otherwise);
}

std::string Comparable(const std::string& nativePath) {
    return Lowered(WithForwardSlashes(nativePath));
}

bool MeansDefault(const std::string& point) {
    return point.empty() || point == "/";
}

std::optional<uint16_t> ParseMetaVersion(std::string_view text) {
    const char* const end = text.data() + text.size();
    unsigned major = 0;
    unsigned minor = 0;
    // On bad text from_chars leaves major at 0, so the next test covers that as well. "1.0" and
    // "1.1" pass and give kMetaVersion10 plus 0 or 1; "1.2" and "2.0" do not.
    const char* dot = std::from_chars(text.data(), end, major).ptr;
    if (major != 1 || dot == end || *dot != '.') return std::nullopt;
    if (std::from_chars(dot + 1, end, minor).ec != std::errc() || minor > 1) return std::nullopt;
    return static_cast<uint16_t>(kMetaVersion10 + minor);
}

}  // namespace

CPacketFileSystem& CPacketFileSystem::GetInstance() {
    // Destructors of other static objects still unmount and close files.
    static auto* const instance = new CPacketFileSystem;
    return *instance;
}

int CPacketFileSystem::Mount(const std::string& point, const std::string& device, FS_TYPE type, unsigned flags) {
    if (mMounts.contains(point)) return kAlreadyMounted;
    // Checked before the file system is created, so a refused archive is never opened.
    if ((type == FS_ZIP || type == FS_RUNZIP) && IsRepeatMountZipFile(device, flags)) return kBusy;

    auto fs = CPFSBase::Create(type);
    if (!fs) return kUnknownFileSystem;
    // On failure fs is destroyed on return and the table stays unchanged. The version is set
    // afterwards, so the default replaces whatever version Initialize left.
    if (const int code = fs->Initialize(device, flags & ~MF_IGNORABLE)) return code;
    fs->SetFilesMetaVersion(mDefaultMetaVersion);
    fs->SetMountPoint(point);
    mMounts.emplace(point, std::move(fs));
    return kOk;
}

bool CPacketFileSystem::IsRepeatMountZipFile(const std::string& device, unsigned flags) const {
    // Starts as the device name because the conversion leaves its output alone when it fails; a
    // device that is already a native path is then compared as it stands.
    std::string native = device;
    PFSFileNameToNativeFileName(device, native);
    native = Comparable(native);
    return std::ranges::any_of(mMounts, [&](const auto& mount) {
        const CPFSBase& fs = *mount.second;
        // Mounts that only read may share an archive. As soon as the old or the new one can write,
        // the second mount is refused.
        return (fs.IsWritable() || (flags & MF_WRITABLE)) && Comparable(fs.GetNativeDevicePath()) == native;
    });
}

int CPacketFileSystem::Unmount(const std::string& point, bool commit) {
    CPFSBase* fs = FindMounted(point);
    if (!fs) return kNotMounted;
    // Children and open files refer to this object, so it must not go before them. Destroy comes
    // next because it may still write; when it fails the mount stays usable. Erasing then runs the
    // destructor, which frees the parent for its own unmounting.
    if (fs->IsFSMountReference() || fs->IsFSBusy()) return kBusy;
    if (!fs->Destroy(commit)) return kCommitFailed;
    mMounts.erase(point);
    return kOk;
}

int CPacketFileSystem::Commit(const std::string& point) {
    CPFSBase* fs = FindMounted(point);
    if (!fs) return kNotMounted;
    // CodeOf takes the reason from the last error, so an error left by an earlier call would
    // otherwise be answered in place of kCommitFailed.
    CEnv::SetLastError(kOk);
    return CodeOf(fs->Commit(), kCommitFailed);
}

void CPacketFileSystem::Clear() {
    const auto isFree = [](const auto& mount) {
        return !mount.second->IsFSMountReference() && !mount.second->IsFSBusy();
    };
    // Each removal can free a parent: an archive inside a native mount goes first, and the native
    // mount then has no reference and goes in the same or the next pass. The loop ends when a pass
    // removes nothing. Destroy is not called, so this path does not ask for a commit.
    while (std::erase_if(mMounts, isFree) > 0) {
    }
    // What is left is still in use by open files, and must outlive them.
    for (auto& mount : mMounts) static_cast<void>(mount.second.release());
    *this = CPacketFileSystem();
}

CPFSBase* CPacketFileSystem::FindMounted(std::string_view point) const {
    const auto found = mMounts.find(point);
    return found != mMounts.end() ? found->second.get() : nullptr;
}

CPFSBase* CPacketFileSystem::FindPFSBase(std::string& path) const {
    auto normal = NormalizePath(std::move(path), [this](std::string_view directory) {
        return mMounts.contains(directory) || mPathPoints.contains(directory);
    });
    // A path that cannot be normalised becomes empty and finds nothing. The caller's string is
    // changed even then.
    path = std::move(normal).value_or("");
    if (path.empty()) return nullptr;

    // Each step rewrites path only when it finds a file system, so the next one still sees the
    // full path.
    if (CPFSBase* fs = FindPFSBaseUsePathPoints(path)) return fs;
    if (CPFSBase* fs = mFiltersEnabled ? FindPFSBaseUseFilter(path) : nullptr) return fs;
    return FindPFSBaseInOriginal(path);
}

CPFSBase* CPacketFileSystem::FindPFSBaseUsePathPoints(std::string& path) const {
    for (const auto& [name, points] : mPathPoints) {
        const auto below = PathBelow(path, name);
        if (!below) continue;
        std::string rest(*below);
        for (const std::string& point : points) {
            // Only existing files are found this way; a file about to be created falls through to
            // the later steps. With the points "/a" and "/b" under the name "/res", "/res/x.txt"
            // is looked for as "/x.txt" in the mount "/a", then in "/b". Points that are not
            // mounted are passed over.
            if (CPFSBase* fs = FindMounted(point); fs && fs->IsFileExisting(rest)) {
                path = std::move(rest);
                return fs;
            }
        }
    }
    return nullptr;
}

CPFSBase* CPacketFileSystem::FindPFSBaseUseFilter(std::string& path) const {
    for (const auto& [point, filter] : mFilters) {
        const auto rest = PathBelow(path, point);
        if (!rest) continue;

        // Example: the point "/game" has the filter "/patch/v2" and "/patch" is mounted. For
        // "/game/x.txt" inner becomes "/v2" in that mount, then "/v2/x.txt". If that file is
        // missing, null sends FindPFSBase on to the plain mounts, which find the original in
        // "/game". The first filter whose point matches decides; later ones are not tried.
        std::string inner = filter;
        CPFSBase* fs = FindPFSBaseInOriginal(inner);
        if (fs) {
            inner += *rest;
            if (!fs->IsFileExisting(inner)) return nullptr;
        } else {
            // A filter that lies in no mount sends the whole of its point straight to the point's own mount.
            inner = *rest;
            fs = FindMounted(point);
        }
        if (fs) path = std::move(inner);
        return fs;
    }
    return nullptr;
}

CPFSBase* CPacketFileSystem::FindPFSBaseInOriginal(std::string& path) const {
    // The first match wins, so the order of mMounts decides between nested points such as "/a" and
    // "/a/b".
    for (const auto& [point, fs] : mMounts) {
        if (PathBelow(path, point)) {
            path.erase(0, point.size());
            return fs.get();
        }
    }
    return nullptr;
}

CPFSBase* CPacketFileSystem::FindStorage(std::string& path) const {
    CPFSBase* fs = FindPFSBase(path);
    // Climbs from a native mount to the file system its directory lies in, so that different names
    // of one file meet in the same place. With the parent path "/sub", "/x" becomes "/sub/x" in
    // the parent. It stops at an archive or at a mount without a parent.
    for (; fs && fs->GetFSType() == FS_NATIVE && fs->GetParent(); fs = fs->GetParent())
        path.insert(0, fs->GetParentPath());
    return fs;
}

int CPacketFileSystem::Open(std::string path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    // The path is taken by value because FindPFSBase turns it into the path inside fs, which is
    // what OpenFile expects. The other calls on a path work the same way.
    CPFSBase* fs = FindPFSBase(path);
    return fs ? fs->OpenFile(path, mode, access, file) : kNoMountPoint;
}

bool CPacketFileSystem::IsFileExisting(std::string path) const {
    CPFSBase* fs = FindPFSBase(path);
    return fs && fs->IsFileExisting(path);
}

int CPacketFileSystem::RemoveFile(std::string path) {
    CPFSBase* fs = FindPFSBase(path);
    return fs ? fs->RemoveFile(path) : kNoMountPoint;
}

bool CPacketFileSystem::IsSameFile(const std::string& first, const std::string& second) const {
    std::string firstRest = first;
    std::string secondRest = second;
    const CPFSBase* firstFs = FindStorage(firstRest);
    const CPFSBase* secondFs = FindStorage(secondRest);
    if (!firstFs || !secondFs) return false;
    // Equal storage and path settle the matter without touching the disk. Otherwise the native
    // files are compared, which also sees through links; an error, such as a missing file, gives
    // false instead of throwing.
    if (firstFs == secondFs && firstRest == secondRest) return true;

    std::error_code missing;
    return std::filesystem::equivalent(firstFs->GetNativeFilePath(firstRest), secondFs->GetNativeFilePath(secondRest),
                                       missing);
}

int CPacketFileSystem::GetFileMetaInfo(std::string path, CMetaInfo& info) const {
    const CPFSBase* fs = FindPFSBase(path);
    return fs ? fs->GetFileMetaInfo(path, info) : kNoMountPoint;
}

int CPacketFileSystem::SetFileMetaInfo(std::string path, const CMetaInfo& info) {
    CPFSBase* fs = FindPFSBase(path);
    return fs ? fs->SetFileMetaInfo(path, info) : kNoMountPoint;
}

int CPacketFileSystem::AddFileMetaInfo(std::string path, const CMetaInfo& info) {
    CPFSBase* fs = FindPFSBase(path);
    return fs ? fs->AddFileMetaInfo(path, info) : kNoMountPoint;
}

int CPacketFileSystem::GetMetaInfos(const std::string& point, MetaInfoMap& infos) {
    CPFSBase* fs = FindMounted(point);
    // The caller gets a copy of the records, or an empty map when nothing is mounted there.
    infos = fs ? fs->GetMetaInfoMap() : MetaInfoMap();
    return fs ? kOk : kNotMounted;
}

int CPacketFileSystem::GetMetaInfosEx(const std::string& directory, MetaInfoMap& infos) {
    infos.clear();
    for (const auto& [point, fs] : mMounts) {
        // A mount counts when it lies below the directory or contains it. For "/a/b", the record
        // "/b/c" of the mount "/a" gives the key "/c", and "/e" of the mount "/a/b/d" gives
        // "/d/e".
        if (!PathBelow(point, directory) && !PathBelow(directory, point)) continue;
        for (const auto& [name, info] : fs->GetMetaInfoMap()) {
            const std::string path = point + name;
            // A record for the directory itself has an empty key and is left out. emplace keeps
            // the first record when two mounts give the same key.
            if (const auto key = PathBelow(path, directory); key && !key->empty()) infos.emplace(*key, info);
        }
    }
    return kOk;
}

int CPacketFileSystem::SetMetaInfos(const std::string& point, MetaInfoMap& infos) {
    CPFSBase* fs = FindMounted(point);
    if (!fs) return kNotMounted;
    // The caller receives the old records in exchange. Since the swap leaves the changed flag
    // alone, a Commit may not write the new records, whereas RefreshMetaFile writes them on a
    // writable mount.
    fs->SwapMetaInfoMap(infos);
    return kOk;
}

int CPacketFileSystem::CheckMetaInfo(const std::string& point) {
    CPFSBase* fs = FindMounted(point);
    if (!fs) return kNotMounted;
    fs->CheckMetaInfo();
    return kOk;
}

int CPacketFileSystem::RefreshMetaFile(const std::string& point) {
    CPFSBase* fs = FindMounted(point);
    return fs ? CodeOf(fs->RefreshMetaFile(), kBadMetaFile) : kNotMounted;
}

int CPacketFileSystem::GetMetaFileHash(const std::string& point, uint64_t& hash) {
    CPFSBase* fs = FindMounted(point);
    return fs ? CodeOf(fs->GetMetaFileHash(hash), kBadMetaFile) : kNotMounted;
}

int CPacketFileSystem::AddPathPoint(const std::string& name, const std::string& point) {
    std::vector<std::string>& points = mPathPoints[name];
    // The order of adding is the order of searching, and a repeated point keeps its first place.
    // The point need not be mounted yet, as lookups check that each time.
    if (std::ranges::find(points, point) == points.end()) points.push_back(point);
    return kOk;
}

int CPacketFileSystem::SetBaseFilter(const std::string& point, const std::string& filter) {
    if (!FindMounted(point)) return kBadFilterPoint;
    // A filter's path goes to its file system without another lookup, so it must not climb either.
    const auto normal = NormalizePath(filter, [](std::string_view) { return true; });
    // Only the verdict of the normalisation counts; the filter is stored as given. A new filter
    // replaces the point's earlier one.
    if (!normal || filter == point) return kBadBaseFilter;
    mFilters[point] = filter;
    return kOk;
}

int CPacketFileSystem::GetBaseFilter(const std::string& point, std::string& filter) const {
    const auto found = mFilters.find(point);
    filter = found != mFilters.end() ? found->second : std::string();
    return found != mFilters.end() ? kOk : kNoBaseFilter;
}

int CPacketFileSystem::SetBaseFilesMetaVersion(const std::string& point, const std::string& text) {
    const auto version = ParseMetaVersion(text);
    if (!version) return kBadOptionValue;
    // The default reaches later mounts only, because Mount copies it into each new file system;
    // those already mounted keep their version.
    if (MeansDefault(point))
        mDefaultMetaVersion = *version;
    else if (CPFSBase* fs = FindMounted(point))
        fs->SetFilesMetaVersion(*version);
    else
        return kBadOptionName;
    return kOk;
}

int CPacketFileSystem::GetBaseFilesMetaVersion(const std::string& point, std::string& text) const {
    uint16_t version = mDefaultMetaVersion;
    if (!MeansDefault(point)) {
        const CPFSBase* fs = FindMounted(point);
        if (!fs) return kBadOptionName;
        version = fs->GetFilesMetaVersion();
    }
    // The high byte is the major number and the low byte the minor one: 0x0101 gives "1.1".
    text = std::to_string(version >> 8) + '.' + std::to_string(version & 0xFF);
    return kOk;
}

int CPacketFileSystem::PFSFileNameToNativeFileName(const std::string& path, std::string& native) const {
    std::string rest = path;
    const CPFSBase* fs = FindPFSBase(rest);
    // An empty rest means that path is itself a mount point, and the native path of its device is
    // wanted, even for an archive. Otherwise the search starts again from the full path, as the
    // first lookup has shortened rest, and must end in a native file system: a file inside an
    // archive has no native name.
    if (fs && !rest.empty()) fs = FindStorage(rest = path);
    if (!fs || (!rest.empty() && fs->GetFSType() != FS_NATIVE)) return kNotConvertible;
    native = fs->GetNativeFilePath(rest);
    return kOk;
}

int CPacketFileSystem::NativeFileNameToPFSFileName(const std::string& native, std::string& path) const {
    // Lowered for comparing, so the part below the mount point comes back in lower case.
    std::string name = Comparable(native);
    // The first step leaves the native name space, later ones enter mounted sub-directories; no mount is used twice.
    std::set<const CPFSBase*> used;
    const auto step = [&] {
        for (const auto& [point, fs] : mMounts) {
            if (fs->GetFSType() != FS_NATIVE || (!used.empty() && !fs->GetParent())) continue;
            const auto rest = PathBelow(name, Comparable(static_cast<const CNativeFS&>(*fs).GetBasePath()));
            // The insertion stands last so that only a mount that really matches is marked as
            // used. As each step uses up one mount, the loop below must end. A base directory
            // itself, with nothing after it, is not converted.
            if (!rest || rest->empty() || !used.insert(fs.get()).second) continue;
            // Example: with the base path "c:/game" at "/g" and "/g/mods" at "/m",
            // "c:/game/mods/a.txt" becomes "/g/mods/a.txt" and then "/m/a.txt".
            name = point + std::string(*rest);
            return true;
        }
        return false;
    };
    while (step()) {
    }
    // No step matched, so the name lies under no native mount; path is left untouched.
    if (used.empty()) return kNotConvertible;
    path = std::move(name);
    return kOk;
}

}  // namespace PFS
