#pragma once

#include <functional>
#include <string>

namespace Platform {

/// The places of the application on the device, which only the Java half knows.
enum class AppDirectory {
    AssetsOut,      ///< the writable root
    Apk,            ///< the application's package (a file)
    ExpansionFile,  ///< the expansion package (a file)
};

/// Answers a native path, or the empty string when it cannot tell. Called on any thread.
using AppDirectoryProvider = std::function<std::string(AppDirectory)>;

/// Installed at start-up, before other threads run. An empty provider removes the current one.
void SetAppDirectoryProvider(AppDirectoryProvider provider);

/// Asks the provider anew at every call; empty without one.
std::string GetAppDirectory(AppDirectory which);

/// Where temporary files go: below the writable root. It need not exist yet.
std::string GetAppTempDirectory();

}  // namespace Platform
