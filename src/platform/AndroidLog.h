#pragma once

#include <functional>

namespace Platform {

enum class LogPriority { Verbose = 2, Debug, Info, Warn, Error };

/// Writes one entry to the Android log. Off the device only the observer sees it. Any thread.
void WriteAndroidLog(LogPriority priority, const char* tag, const char* text);

/// Sees every entry, one call at a time, on the thread that wrote it. It must not log.
using LogObserver = std::function<void(LogPriority priority, const char* tag, const char* text)>;

/// Installs the one observer (empty for none) and answers the one it replaces.
LogObserver SetAndroidLogObserver(LogObserver observer);

}  // namespace Platform
