#pragma once

namespace Zandrel {

/// Mounts the application's directories, then all that the mount configuration lists: FileSystemManager::Init
/// with the process's own mount manager, which commits and unmounts when the process ends. For the main
/// thread, before others read files. True when the file system is usable.
bool InitFileSystem();

}  // namespace Zandrel
