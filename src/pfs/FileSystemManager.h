#pragma once

#include <functional>
#include <string>

#include "pfs/XBuffer.h"

namespace Zandrel {

/// Whole files by virtual path, for the engines, the script loader and the GUI. Mounted once at start-up;
/// from then on any thread may read.
class FileSystemManager {
public:
    static FileSystemManager& GetInstance();

    /// Performs the mount configuration at a virtual path; 0 on success.
    using MountConfigurationLoader = std::function<int(const std::string& path)>;

    /// Mounts "/ext", "/su", "/doc" and "/pkg" on the application's directories, then hands the mount
    /// configuration to `load`. True when the file system is usable. The configuration is XML, which lies
    /// above this module: the engine starts through InitFileSystem() of packs/FileSystemStartup.h.
    bool Init(const MountConfigurationLoader& load);
    /// The mounts stay until the process ends.
    bool Destroy() { return true; }

    /// Makes `out` a read-only view of the file. The bytes are not copied, unless the file is scrambled: it
    /// then arrives unscrambled and without its tag. False, with `out` unchanged, for a missing, empty or
    /// unreadable file.
    bool GetFileImage(const std::string& path, XBuffer& out);

    bool IsFileExisting(const std::string& path);

private:
    FileSystemManager() = default;
};

/// Scrambles or unscrambles: every byte becomes its complement.
void simple_crypt(const unsigned char* source, unsigned char* destination, int size);

}  // namespace Zandrel
