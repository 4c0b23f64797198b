#pragma once

#include <string>
#include <utility>

/// The application's native directories. Each call asks the Java half again; a path it cannot tell is empty.
class CFileUtil {
public:
    CFileUtil() = delete;

    /// The writable root, which also serves for documents and the cache.
    static std::string GetRootDir();
    static std::string GetDocDir() { return GetRootDir(); }
    static std::string GetCacheDir() { return GetRootDir(); }
    static std::string GetTempDir();
    /// Both are paths of files.
    static std::string GetApkDir();
    static std::string GetExpansionFilePath();

    /// Joins with exactly one "/"; empty when `directory` is.
    static std::string MakePath(const char* directory, const char* name);

    /// The native path and face index of the first font in "/cfg/system_font_android.cfg" that this device
    /// has; an empty path and -1 when there is none.
    static std::pair<std::string, int> GetSystemFontPath();
};
