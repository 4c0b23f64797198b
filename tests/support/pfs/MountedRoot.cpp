/*
 * Lays a temporary folder over the virtual file system as its root, with the repository's and the
 * build's data behind it on request. Write and Read go to the native folder directly, after
 * turning a virtual path into a relative one.
 */
#include "support/pfs/MountedRoot.h"

#include <stdexcept>

#include "pfs/CPacketFileSystem.h"
#include "pfs/Names.h"
#include "support/platform/Paths.h"

namespace {

/// The empty mount point is a prefix of every path. Only the unchecked mount table accepts it.
const std::string kRoot;
const std::string kData = "/.data";
const std::string kGeneratedData = "/.generated";

void Mount(const std::string& point, const std::string& directory, unsigned flags) {
    if (PFS::CPacketFileSystem::GetInstance().Mount(point, directory, PFS::FS_NATIVE, flags | PFS::MF_NOMETA) != 0)
        throw std::runtime_error("cannot mount " + directory);
}

// The test for the slash counts as 1 or 0 characters to skip, so "/UI/A.layout" and "ui/a.layout"
// both give "ui/a.layout".
std::string Relative(std::string_view path) {
    return PFS::Lowered(std::string(path.substr(path.starts_with('/'))));
}

}  // namespace

MountedRoot::MountedRoot(Content content) {
    if (content == kWithData) {
        Mount(kData, SourcePath("data"), 0);
        Mount(kGeneratedData, BuildPath("data"), 0);
        for (const std::string& point : {kRoot, kData, kGeneratedData})
            PFS::CPacketFileSystem::GetInstance().AddPathPoint(kRoot, point);
    }
    // This mount comes last, because after it native absolute paths, such as those of the data
    // folders above, would be taken as virtual ones.
    Mount(kRoot, Path(), PFS::MF_WRITABLE);
}

std::string MountedRoot::Write(std::string_view path, std::string_view bytes) const {
    return TempDir::Write(Relative(path), bytes);
}

std::string MountedRoot::Read(std::string_view path) const {
    return TempDir::Read(Relative(path));
}
