#pragma once

#include "base/log/ELogLevel.h"

namespace Fennibar {

/// The logger of the engines and of failed assertions.
inline constexpr const char* kEngineLog = "engine.log";
/// The logger of the application shell.
inline constexpr const char* kAppLog = "app.log";

/// The process-wide registry of named loggers, each one file in the log directory. An accepted line
/// goes to standard output, the Android log and its logger's file. Any thread may call.
class MLogManager {
public:
    MLogManager() = delete;

    static void SetLogDir(const char* directory);

    /// Creates (or empties) the file `name` in the log directory; does nothing when the logger
    /// exists. Asserts that the directory has been set.
    static void AddLogger(const char* name, ELogLevel level);

    /// Sets the least level that a logger accepts; a null name means the console (Warn at first).
    static void SetLogLevel(const char* name, ELogLevel level);

    /// Writes "[Level][date time]text". A null name addresses the console alone; a line for an
    /// unknown name or below its logger's level is dropped. The text is cut to 4095 bytes.
    [[gnu::format(printf, 3, 4)]] static void Log(const char* name, ELogLevel level, const char* format, ...);

    /// Writes a profiling line to the console, unfiltered.
    [[gnu::format(printf, 1, 2)]] static void Log(const char* format, ...);

    /// Closes every logger and returns to the state at process start.
    static void Shutdown();
};

}  // namespace Fennibar
