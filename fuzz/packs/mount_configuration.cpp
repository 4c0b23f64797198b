// Mount configurations: each entry mounts, sets or refuses; whatever was mounted reads, and unmounts again.

#include <unistd.h>

#include <cstdlib>

#include "packs/CMountManager.h"
#include "pfs/CEnv.h"
#include "support/pfs/MountedRoot.h"
#include "support/pfs/ZipBuilder.h"

namespace {

/// Relative device paths are native ones: they land in a folder of the entry's own.
void StayInAFolderOfOurOwn() {
    static const TempDir folder;
    if (chdir(folder.Path().c_str()) != 0) std::abort();
}

}  // namespace

/// The input is the configuration, beside a package "/ext/data.pfs" and a directory "/ext/dir".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string package = ZipBuilder().Stored("a.txt", "packed").Deflated("b/c.txt", "deflated").Build();
    StayInAFolderOfOurOwn();
    const MountedRoot root;
    root.Write("/cfg/mount.lmx", std::string_view(reinterpret_cast<const char*>(data), size));
    root.Write("/ext/data.pfs", package);
    root.Write("/ext/dir/a.txt", "native");

    PFSX::CMountManager mounts;
    mounts.MountDevicesFromXML("/cfg/mount.lmx");
    for (const char* path : {"/data/a.txt", "/data/b/c.txt", "/dir/a.txt", "/a.txt"}) {
        PFS::CEnv::IsFileExisting(path);
    }
    mounts.Unmount();
    return 0;
}
