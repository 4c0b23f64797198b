/*
 * Reads an XML mount configuration and carries out its entries one by one: options, path points
 * and mounts. MountDevicesFromXML opens the document and hands each child of the root to
 * ParseOneXMLElement, which picks the step by element name. A successful mount leaves its
 * directory in mMountPoints, and Unmount works through that list backwards, so a mount made inside
 * another goes before the one it rests on. Options and path points leave no trace here.
 */
#include "packs/CMountManager.h"

#include <strings.h>

#include "base/log/MLogManager.h"
#include "pfs/CEnv.h"
#include "pfs/ErrorText.h"
#include "xml/CFileReader.h"

namespace PFSX {

using Fennibar::ELogLevel;
using Fennibar::kEngineLog;
using Fennibar::MLogManager;
using PFS::CEnv;

namespace {

bool EqualIgnoringCase(const std::string& text, const char* word) {
    return strcasecmp(text.c_str(), word) == 0;
}

bool IsElement(const XMLIO::CINode& node) {
    return node.GetType() == XMLIO::kElementNode;
}

constexpr const char* kPackageExtensions[] = {".pfs", ".mp4"};

/// What a device names: its package, or else the directory.
std::string MountedPath(const std::string& device) {
    for (const char* extension : kPackageExtensions) {
        if (CEnv::IsFileExisting(device + extension)) return device + extension;
    }
    return device;
}

/// A package named after the device is preferred to the directory.
bool MountDevice(const std::string& dir, const std::string& device, unsigned flags) {
    // ".pfs" is tried before ".mp4". A package is mounted as FS_ZIP when the flags ask for
    // writing, else as FS_RUNZIP; without a package the device itself is mounted as a native
    // directory. MountedPath must search in the same order, or the error log would name the wrong
    // file.
    for (const char* extension : kPackageExtensions) {
        if (CEnv::IsFileExisting(device + extension)) {
            return CEnv::Mount(dir, device + extension, flags & PFS::MF_WRITABLE ? PFS::FS_ZIP : PFS::FS_RUNZIP, flags);
        }
    }
    return CEnv::Mount(dir, device, PFS::FS_NATIVE, flags);
}

}  // namespace

int CMountManager::MountDevicesFromXML(const std::string& path) {
    XMLIO::CFileReader reader;
    int result = path.starts_with('/') ? reader.OpenFile(path) : reader.OpenNativeFile(path);
    XMLIO::CINode root;
    if (result == XMLIO::kOk && !reader.GetRootNode(root)) result = XMLIO::kFailed;  // text, but no document
    if (result != XMLIO::kOk) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "%s: not a mount configuration (%d)\n", path.c_str(), result);
        return result;
    }
    for (const XMLIO::CINode& entry : root.GetChildren()) {
        // Only failures are stored, so a later success does not hide an earlier failure: codes 0,
        // 5, 0 answer 5.
        if (const int code = ParseOneXMLElement(entry); code != PFS::kOk) result = code;
    }
    return result;
}

bool CMountManager::Unmount() {
    for (auto point = mMountPoints.end(); point != mMountPoints.begin();) {
        // erase answers the place after the removed entry, and the next step moves before it, so
        // nothing is skipped. With A, B, C where B refuses, C and A go, B stays for the next call
        // and the answer is false.
        if (CEnv::Unmount(*--point, true)) point = mMountPoints.erase(point);
    }
    return mMountPoints.empty();
}

int CMountManager::ParseOneXMLElement(const XMLIO::CINode& node) {
    if (!IsElement(node)) return PFS::kOk;
    const std::string name = node.GetName();
    if (EqualIgnoringCase(name, "option")) return ParseIgnorableOption(node);
    if (EqualIgnoringCase(name, "path")) return ParsePathElement(node);
    if (EqualIgnoringCase(name, "mount")) {
        return ParseMountElement(node.GetAttribute("dir"), node.GetAttribute("device"), node.GetAttribute("filter"),
                                 node.GetAttributeInteger("mt"));
    }
    // Elements with other names are passed over as success.
    return PFS::kOk;
}

int CMountManager::ParseIgnorableOption(const XMLIO::CINode& node) {
    const std::string name = node.GetAttribute("name"), value = node.GetAttribute("value");
    const int code = ParseOptionElement(node.GetAttributeInteger("group"), name, value);
    const std::string ignorable = node.GetAttribute("ignorable");
    if (code == PFS::kOk || !(EqualIgnoringCase(ignorable, "true") || ignorable == "1")) return code;

    MLogManager::Log(kEngineLog, ELogLevel::Warn, "WARN: invalid option: group=\"%s\" name=\"%s\" value=\"%s\".\n",
                     node.GetAttribute("group").c_str(), name.c_str(), value.c_str());
    return PFS::kOk;
}

int CMountManager::ParseOptionElement(int group, const std::string& name, const std::string& value) {
    return CEnv::SetOption(group, name, value) ? PFS::kOk : CEnv::GetLastError();
}

int CMountManager::ParseMountElement(const std::string& dir, const std::string& device, const std::string& filter,
                                     unsigned flags) {
    if (!MountDevice(dir, device, flags)) {
        // An ignorable mount that fails counts as success, but is neither logged nor recorded for
        // Unmount.
        if (flags & PFS::MF_IGNORABLE) return PFS::kOk;
        const int code = CEnv::GetLastError();
        MLogManager::Log(kEngineLog, ELogLevel::Error, "%s: cannot be mounted at %s: %s\n", MountedPath(device).c_str(),
                         dir.c_str(), PFS::DescribeError(code).c_str());
        MLogManager::Log(kEngineLog, ELogLevel::Warn, "ERROR: Mount %s to %s failed!\n", device.c_str(), dir.c_str());
        return code;
    }
    // Recorded before the filter is set, because the mount stands even if the filter fails, and
    // must still be undone.
    mMountPoints.push_back(dir);
    if (!filter.empty() && !CEnv::SetBaseFilter(dir, filter)) {
        MLogManager::Log(kEngineLog, ELogLevel::Warn, "WARN: set base filter for %s as %s failed!\n", dir.c_str(),
                         filter.c_str());
    }
    return PFS::kOk;
}

int CMountManager::ParsePathElement(const XMLIO::CINode& node) {
    const std::string name = node.GetAttribute("name");
    for (const XMLIO::CINode& child : node.GetChildren()) {
        if (IsElement(child) && child.GetName() == "point") CEnv::AddPathPoint(name, child.GetAttribute("dir"));
    }
    return PFS::kOk;
}

}  // namespace PFSX
