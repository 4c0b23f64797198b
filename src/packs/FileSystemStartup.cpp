/*
 * Starts the file system by giving its manager a callback that mounts whatever configuration path
 * it receives.
 */
#include "packs/FileSystemStartup.h"

#include "packs/CMountManager.h"
#include "pfs/FileSystemManager.h"

namespace Zandrel {

bool InitFileSystem() {
    static PFSX::CMountManager mounts;
    return FileSystemManager::GetInstance().Init(
        [](const std::string& path) { return mounts.MountDevicesFromXML(path); });
}

}  // namespace Zandrel
